/*
 * Builds a throwaway PostgreSQL cluster in a temporary folder, runs it through the server's own
 * command-line tools and talks to it through Qt's SQL driver. The constructor does all the setup
 * in order, and a step that fails leaves a reason and ends it early, so callers check readiness
 * before using the server. Helpers report failure as a non-empty string and success as an empty
 * one, and the output of the spawned tools collects in one log from which error texts are cut. The
 * remaining functions turn a created database into workstation settings, run programs under test
 * and supply a predictable plant.
 */
#include "postgres_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Passed to each spawned program, so children inherit this process's environment, including the
// PATH by which openssl and runuser are found.
extern char** environ;

namespace gl::test {

namespace fs = std::filesystem;

namespace {

// Each byte becomes two digits, high half first: 0xA7 gives "a7", so 16 bytes make 32 characters.
// Hex output needs no escaping in the SQL and the password files it is put into.
std::string RandomHex(std::size_t bytes)
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string out;
    static const char* digits = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(random.get());
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A file that cannot be opened reads as an empty string, so callers building an error message need
// no separate check.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The last lines of a log, for a failure message.
std::string Tail(const fs::path& file, std::size_t chars = 1500)
{
    const std::string text = ReadText(file);
    return text.size() <= chars ? text : text.substr(text.size() - chars);
}

// Runs a program (no shell) with its output appended to log; its exit code,
// or -1 when it could not be started.
int Spawn(const std::vector<std::string>& argv, const fs::path& log)
{
    // The pointers borrow the strings of argv, which must outlive the spawn call. The list ends
    // with a null pointer, as exec requires.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appending keeps the output of earlier commands, which RunPg relies on when it cuts out its
    // own part by file position.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // This must follow the open above: file actions run in the order they were added, and stderr
    // is to share the log that stdout now points to.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal may interrupt the wait while the child still runs, so only other errors give
        // up.
        if (errno != EINTR) return -1;
    }
    // Death by a signal is reported the way a shell does it: SIGKILL, number 9, gives 137. It
    // therefore cannot be mistaken for -1, which means the program was not started or not waited
    // for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A connection of the superuser, closed and removed when it goes.
class SuperConnection {
public:
    SuperConnection(int port, const std::string& password, const std::string& database)
    {
        // Qt keeps connections in a process-wide registry by name, and adding a name already in
        // use replaces that connection. The counter gives each object its own name, also across
        // threads.
        static std::atomic<int> counter{0};
        name_ = QStringLiteral("postgres-fixture-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(QStringLiteral("postgres"));
        db.setPassword(QString::fromStdString(password));
        db.setDatabaseName(QString::fromStdString(database));
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        // A failed open does not throw; the text stays in error_, and callers must look at Error()
        // before using Db().
        if (!db.open()) error_ = "cannot connect as postgres: " + db.lastError().text().toStdString();
    }
    // Qt wants every QSqlDatabase and QSqlQuery on the connection gone before it is removed.
    // Callers therefore declare this object before their handles and queries, which are then
    // destroyed first.
    ~SuperConnection() { QSqlDatabase::removeDatabase(name_); }
    // The false argument stops Qt from opening a closed connection again on lookup.
    QSqlDatabase Db() const { return QSqlDatabase::database(name_, false); }
    const std::string& Error() const { return error_; }

private:
    QString name_;
    std::string error_;
};

}  // namespace

// Binding to port 0 makes the kernel pick an unused port, which getsockname then reads back. The
// socket is closed before returning, so the number is not reserved. A result of 0 means that no
// port was found.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// An early return still leaves a fully constructed object, so the destructor runs and removes
// whatever folder was made by then. ready_ turns true only after the server has started.
PostgresServer::PostgresServer(PostgresOptions options) : options_(options)
{
    const fs::path bin = fs::path(kPostgresBin);
    std::error_code ec;
    if (!fs::exists(bin / "initdb", ec) || !fs::exists(bin / "pg_ctl", ec)) {
        reason_ = "PostgreSQL 15 is not installed (no " + (bin / "initdb").string() + "); scripts/install-deps installs it";
        return;
    }
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        // The server does not run as root: the cluster is the postgres user's.
        const passwd* pw = ::getpwnam("postgres");
        if (pw == nullptr) {
            reason_ = "running as root and there is no \"postgres\" system user to run the server as";
            return;
        }
        uid = pw->pw_uid;
        gid = pw->pw_gid;
        asPostgresUser_ = true;
    }
    // mkdtemp replaces the six X characters in place, so the pattern holds the real path
    // afterwards. The folder is created with access for its owner only.
    std::string pattern = "/tmp/gensetlab-pg-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        reason_ = std::string("cannot make a folder for the cluster: ") + std::strerror(errno);
        return;
    }
    // Set only once the folder exists, because the destructor takes a non-empty path as something
    // to delete.
    folder_ = pattern;
    superPassword_ = RandomHex(16);
    {
        std::ofstream pw(folder_ / "pwfile");
        pw << superPassword_ << '\n';
    }
    ::chmod((folder_ / "pwfile").c_str(), 0600);
    // initdb and the server run as the postgres user, who must be able to create the data
    // directory in this folder and read the password file. This has to happen before the first
    // RunPg call.
    if (asPostgresUser_) {
        if (::chown(folder_.c_str(), uid, gid) != 0 || ::chown((folder_ / "pwfile").c_str(), uid, gid) != 0) {
            reason_ = std::string("cannot give the cluster folder to the postgres user: ") + std::strerror(errno);
            return;
        }
    }
    if (options_.Ssl) {
        if (std::string made = MakeCertificates(uid, gid); !made.empty()) {
            reason_ = "cannot make the server's certificates: " + made;
            return;
        }
    }
    // Only socket connections are trusted; TCP ones, which SuperConnection and the labs use, must
    // give a password. Syncing is skipped because the cluster is thrown away anyway.
    const std::string initdb = RunPg({(bin / "initdb").string(), "-D", (folder_ / "data").string(), "-U", "postgres",
                                      "--pwfile=" + (folder_ / "pwfile").string(), "--auth-local=trust",
                                      "--auth-host=scram-sha-256", "-E", "UTF8", "--no-locale", "--no-sync",
                                      "--no-instructions"});
    if (!initdb.empty()) {
        reason_ = "initdb failed: " + initdb;
        return;
    }
    // A port is free when picked but may be taken by the time the server
    // binds it: a few tries.
    std::string started;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt needs a new port, and it must be stored before Start(), which reads port_.
        port_ = FreeLoopbackPort();
        started = Start();
        if (started.empty()) break;
    }
    if (!started.empty()) {
        reason_ = "the server did not start: " + started;
        return;
    }
    ready_ = true;
}

PostgresServer::~PostgresServer()
{
    // The server has to be down before its data directory is deleted under it.
    if (running_) Stop();
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

std::string PostgresServer::RunPg(const std::vector<std::string>& argv)
{
    std::vector<std::string> full;
    // Under root the command is prefixed with runuser; the "--" ends runuser's own options, so
    // that a later "-D" reaches the PostgreSQL program.
    if (asPostgresUser_) full = {"runuser", "-u", "postgres", "--"};
    full.insert(full.end(), argv.begin(), argv.end());
    const fs::path log = folder_ / "commands.log";
    // Remembers where this command's output will begin. If the log held 4000 bytes before and 4200
    // after, only the last 200 go into the error text.
    const auto before = fs::exists(log) ? fs::file_size(log) : 0;
    const int code = Spawn(full, log);
    if (code == 0) return {};
    std::string output = ReadText(log).substr(static_cast<std::size_t>(before));
    if (output.size() > 1500) output = output.substr(output.size() - 1500);
    return (code < 0 ? std::string("could not run ") + full[0] : "exit code " + std::to_string(code)) + ": " + output;
}

// Three openssl runs that build on each other: a self-signed authority, a server key with its
// signing request, and the server certificate signed by that authority. They run as the current
// user, not through RunPg, so ownership is handed over afterwards. Both certificates are valid for
// two days.
std::string PostgresServer::MakeCertificates(uid_t uid, gid_t gid)
{
    const fs::path ssl = folder_ / "ssl";
    fs::create_directories(ssl);
    {
        // Clients that verify the host compare it with these names. They are given to the signing
        // step as an extension file.
        std::ofstream ext(ssl / "server.ext");
        ext << "subjectAltName = IP:127.0.0.1, DNS:localhost\n";
    }
    const fs::path log = folder_ / "commands.log";
    const std::vector<std::vector<std::string>> steps = {
        {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", (ssl / "ca.key").string(), "-out",
         (ssl / "ca.crt").string(), "-days", "2", "-subj", "/CN=GensetLab test authority"},
        {"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", (ssl / "server.key").string(), "-out",
         (ssl / "server.csr").string(), "-subj", "/CN=localhost"},
        {"openssl", "x509", "-req", "-in", (ssl / "server.csr").string(), "-CA", (ssl / "ca.crt").string(), "-CAkey",
         (ssl / "ca.key").string(), "-CAcreateserial", "-out", (ssl / "server.crt").string(), "-days", "2",
         "-extfile", (ssl / "server.ext").string()},
    };
    for (const auto& step : steps)
        if (Spawn(step, log) != 0) return "openssl failed: " + Tail(log);
    // PostgreSQL refuses a private key that its own user owns if group or others have access to
    // it, so both mode and owner must be set before the server starts.
    for (const char* f : {"server.key", "server.crt"}) {
        const fs::path file = ssl / f;
        ::chmod(file.c_str(), 0600);
        if (asPostgresUser_ && ::chown(file.c_str(), uid, gid) != 0) return std::string("chown: ") + std::strerror(errno);
    }
    if (asPostgresUser_ && ::chown(ssl.c_str(), uid, gid) != 0) return std::string("chown: ") + std::strerror(errno);
    return {};
}

std::string PostgresServer::Start()
{
    const fs::path bin = fs::path(kPostgresBin);
    // pg_ctl takes all server options as one string and has them split at spaces, so the folder
    // path must not contain any. The socket goes into that folder, since the default directory may
    // not be writable for this user.
    std::string serverOptions = "-p " + std::to_string(port_) +
                                " -c listen_addresses=127.0.0.1 -c unix_socket_directories=" + folder_.string() +
                                " -c max_connections=200";
    if (options_.Ssl)
        serverOptions += " -c ssl=on -c ssl_cert_file=" + (folder_ / "ssl" / "server.crt").string() +
                         " -c ssl_key_file=" + (folder_ / "ssl" / "server.key").string();
    // Trades crash durability for speed. A normal Stop() and Start() still keeps the data.
    if (!options_.Fsync) serverOptions += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    const std::string started = RunPg({(bin / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-l",
                                       (folder_ / "server.log").string(), "-w", "-t", "60", "-s", "-o",
                                       serverOptions, "start"});
    // pg_ctl itself says little about a failed start; the cause, such as a port already taken, is
    // in the server's own log.
    if (!started.empty()) return started + "\n" + Tail(folder_ / "server.log");
    running_ = true;
    return {};
}

std::string PostgresServer::Stop()
{
    const fs::path bin = fs::path(kPostgresBin);
    const std::string stopped =
        RunPg({(bin / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-m", "fast", "-w", "-t", "60", "-s", "stop"});
    // After a failed stop the flag stays true, so the destructor tries once more. port_ is
    // untouched, which lets Start() return on the same port.
    if (stopped.empty()) running_ = false;
    return stopped;
}

std::string PostgresServer::Exec(const std::string& database, const std::vector<std::string>& statements)
{
    SuperConnection c(port_, superPassword_, database);
    if (!c.Error().empty()) return c.Error();
    QSqlDatabase db = c.Db();
    // No transaction is opened, so statements before a failing one stay applied. CreateLab depends
    // on this, as CREATE DATABASE cannot run inside a transaction block.
    for (const std::string& s : statements) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromStdString(s))) return s + ": " + q.lastError().text().toStdString();
    }
    return {};
}

// An empty result may mean no rows or a failure; only *error tells them apart. It is not touched
// on success, so pass in an empty string.
std::vector<std::string> PostgresServer::Column(const std::string& database, const std::string& sql, std::string* error)
{
    std::vector<std::string> values;
    SuperConnection c(port_, superPassword_, database);
    if (!c.Error().empty()) {
        if (error) *error = c.Error();
        return values;
    }
    QSqlDatabase db = c.Db();
    QSqlQuery q(db);
    if (!q.exec(QString::fromStdString(sql))) {
        if (error) *error = sql + ": " + q.lastError().text().toStdString();
        return values;
    }
    while (q.next()) values.push_back(q.value(0).isNull() ? "<null>" : q.value(0).toString().toStdString());
    return values;
}

PostgresServer::Lab PostgresServer::CreateLab(const std::string& prefix)
{
    Lab lab;
    // The counter makes names unique within this object: the first lab with the default prefix
    // gets a name like "lab_db_1_3fa9c2".
    const std::string n = std::to_string(++labs_) + "_" + RandomHex(3);
    lab.Database = prefix + "_db_" + n;
    lab.User = prefix + "_user_" + n;
    lab.Password = RandomHex(12);
    // The role comes first because the database names it as owner. The connection goes to the
    // "postgres" database, as the new one does not exist yet. The prefix is placed in quoted
    // identifiers unescaped, so it must not contain a double quote.
    const std::string failed =
        Exec("postgres", {"CREATE ROLE \"" + lab.User + "\" LOGIN PASSWORD '" + lab.Password + "'",
                          "CREATE DATABASE \"" + lab.Database + "\" OWNER \"" + lab.User + "\" ENCODING 'UTF8'"});
    // An empty Database is the only sign of failure the caller gets.
    if (!failed.empty()) lab.Database.clear();
    return lab;
}

// The password is separate from lab.Password so that a test can store a wrong one and see the
// login refused.
RecordsSettings LabSettings(const PostgresServer& server, const PostgresServer::Lab& lab, const fs::path& dataRoot,
                            const std::string& workstation, const std::string& password)
{
    RecordsSettings s;
    s.DataRoot = dataRoot;
    s.Driver = RecordsDriver::Postgresql;
    s.Host = "127.0.0.1";
    s.Port = server.Port();
    s.Database = lab.Database;
    s.User = lab.User;
    s.Workstation = workstation;
    s.ConnectTimeoutSeconds = 10;
    fs::create_directories(dataRoot);
    // Kept as a bare name relative to the data root: workstation "ws1" gives "records-ws1.pw", so
    // several workstations can share one root.
    s.CredentialsFile = "records-" + workstation + ".pw";
    const fs::path file = dataRoot / s.CredentialsFile;
    {
        std::ofstream out(file, std::ios::trunc);
        out << password << '\n';
    }
    ::chmod(file.c_str(), 0600);
    return s;
}

// Empty text fields are left out instead of being written as blank keys. The data root must
// already exist; LabSettings creates it.
void WriteRecordsIni(const RecordsSettings& s)
{
    std::ofstream ini(s.DataRoot / "gensetlab.ini", std::ios::trunc);
    ini << "[records]\n";
    ini << "driver = " << (s.Driver == RecordsDriver::Postgresql ? "postgresql" : "sqlite") << "\n";
    if (!s.Host.empty()) ini << "host = " << s.Host << "\n";
    ini << "port = " << s.Port << "\n";
    if (!s.Database.empty()) ini << "database = " << s.Database << "\n";
    if (!s.User.empty()) ini << "user = " << s.User << "\n";
    if (!s.CredentialsFile.empty()) ini << "credentials_file = " << s.CredentialsFile.string() << "\n";
    if (!s.Workstation.empty()) ini << "workstation = " << s.Workstation << "\n";
    ini << "teacher_rights = " << s.TeacherRights << "\n";
    ini << "connect_timeout = " << s.ConnectTimeoutSeconds << "\n";
}

// Output goes to two temporary files, not pipes, so a program that writes a lot cannot block on a
// full pipe while this process waits for it to end. argv must not be empty.
CliRun RunProgram(const std::vector<std::string>& argv)
{
    CliRun run;
    char outName[] = "/tmp/gensetlab-run-out-XXXXXX";
    char errName[] = "/tmp/gensetlab-run-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    pid_t pid = -1;
    // Unlike Spawn, this does not search the PATH, so argv[0] has to be a usable path. If the
    // start fails, ExitCode keeps its -1.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
    run.Out = ReadText(outName);
    run.Err = ReadText(errName);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}

// Construction is tried once: if it fails, each later call returns the same unready server. Tests
// share the cluster, so each should work in a database of its own from CreateLab.
PostgresServer& SharedPostgres()
{
    // Built on first use, destroyed (server stopped, folder removed) when the
    // program exits.
    static PostgresServer server(PostgresOptions{.Fsync = false});
    return server;
}

Plant WavePlant()
{
    Plant p;
    p.ClockNow.Year = 2024;
    p.ClockNow.Month = 3;
    p.ClockNow.Day = 5;
    p.ClockNow.Hour = 9;
    p.ClockNow.Minute = 5;
    p.ClockNow.Second = 3;
    // Magnitude depends only on the channel and angle only on the slot, so swapped indices show up
    // in a comparison: channel 2, slot 10 holds 102.0, 30.0 and 50.0.
    for (int c = 0; c < kWaveChannels; ++c)
        for (int s = 0; s < kWaveSlots; ++s) {
            p.Wave.WaveRecord[c][s].Magnitude = 100.0 + c;
            p.Wave.WaveRecord[c][s].Angle = 3.0 * s;
            p.Wave.WaveRecord[c][s].Frequency = 50.0;
        }
    return p;
}

}  // namespace gl::test
