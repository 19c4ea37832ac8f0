"""The account tests' FTP server: pyftpdlib serving one folder to one account.

--send-limit N   the data connection sends at most N bytes a second
--no-size        SIZE is refused, so the client learns no file size in advance
--clobber-renames N
                 for the first N renames onto an existing file, the file's old
                 bytes are written back just after the rename, as a stale
                 upload from another client landing right after ours would
--refuse-overwriting-rename
                 a rename onto an existing file is refused (550), as some
                 servers do; other renames work
--tls-cert FILE  explicit TLS (AUTH TLS) with this certificate and key (PEM),
                 required on the control and the data connections
"""
import os
import argparse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--root", required=True)
parser.add_argument("--writable", action="store_true")
parser.add_argument("--send-limit", type=int, default=0)
parser.add_argument("--no-size", action="store_true")
parser.add_argument("--clobber-renames", type=int, default=0)
parser.add_argument("--refuse-overwriting-rename", action="store_true")
parser.add_argument("--tls-cert", default="")
args = parser.parse_args()

config_logging()
authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT" if args.writable else "elr")


if args.tls_cert:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class EarlyHandshakeDTP(TLS_DTPHandler):
        # libcurl starts the data connection's TLS handshake before it sends
        # RETR or STOR; pyftpdlib 1.5 takes a data connection that is readable
        # before its transfer command for a dropped one and closes it.
        def readable(self):
            if self._ssl_requested and not self._ssl_established:
                return True
            return super().readable()

    class Handler(TLS_FTPHandler):
        certfile = args.tls_cert
        tls_control_required = True
        tls_data_required = True
        dtp_handler = EarlyHandshakeDTP
else:
    class Handler(FTPHandler):
        pass


Handler.authorizer = authorizer
if args.send_limit:
    class Slow(ThrottledDTPHandler):
        write_limit = args.send_limit
    if args.tls_cert:
        raise SystemExit("--send-limit and --tls-cert do not go together")
    Handler.dtp_handler = Slow
if args.no_size:
    def refuse_size(self, path):
        self.respond("502 SIZE not implemented.")
    Handler.ftp_SIZE = refuse_size

if args.clobber_renames:
    left = [args.clobber_renames]
    plain_rnto = Handler.ftp_RNTO

    def clobbering_rnto(self, path):
        before = None
        if left[0] > 0 and os.path.isfile(path):
            with open(path, "rb") as f:
                before = f.read()
        plain_rnto(self, path)
        if before is not None and os.path.isfile(path):
            left[0] -= 1
            with open(path, "wb") as f:
                f.write(before)
    Handler.ftp_RNTO = clobbering_rnto

if args.refuse_overwriting_rename:
    allowed_rnto = Handler.ftp_RNTO

    def refusing_rnto(self, path):
        if os.path.exists(path):
            self._rnfr = None
            self.respond("550 Not overwriting an existing file.")
            return
        allowed_rnto(self, path)
    Handler.ftp_RNTO = refusing_rnto

FTPServer(("127.0.0.1", args.port), Handler).serve_forever()
