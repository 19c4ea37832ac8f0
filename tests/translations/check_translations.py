#!/usr/bin/env python3
"""Fails when a text the user reads has no English translation.

For each translation file, lupdate reads the sources again into a copy of
the file (the committed file may be behind the sources); every text of the
copy must then have a finished translation that keeps the source's %1 … %9
values, so no value is lost in English.
  check_translations.py LUPDATE [LUPDATE_OPTION...] -- TS_FILE DIR... [-- TS_FILE DIR...]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

MARK = re.compile(r"%([1-9])")


def groups(argv):
    split = [i for i, a in enumerate(argv) if a == "--"] + [len(argv)]
    lupdate = argv[:split[0]]
    return lupdate, [argv[a + 1:b] for a, b in zip(split, split[1:]) if b > a + 1]


def problems_of(ts):
    out = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            t = message.find("translation")
            kind = t.get("type") if t is not None else "unfinished"
            if kind in ("vanished", "obsolete"):
                continue
            text = (t.text or "") if t is not None else ""
            if t is not None and t.get("numerus") == "yes":
                text = " ".join(n.text or "" for n in t.iter("numerusform"))
            where = "%s: %r" % (name, source)
            if kind == "unfinished" or not text.strip():
                out.append("no translation: " + where)
            elif sorted(set(MARK.findall(source))) != sorted(set(MARK.findall(text))):
                out.append("values differ (%r): %s" % (text, where))
    return out


def main():
    lupdate, sets = groups(sys.argv[1:])
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for ts, *dirs in sets:
            copy = os.path.join(tmp, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            run = subprocess.run(lupdate + dirs + ["-ts", copy], capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr)
                return 1
            found = problems_of(copy)
            problems += ["%s: %s" % (os.path.basename(ts), p) for p in found]
    for p in problems:
        print(p)
    print("%d text(s) without a sound translation" % len(problems))
    return 1 if problems else 0


sys.exit(main())
