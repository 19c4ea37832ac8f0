#!/usr/bin/env python3
"""Writes the table of every text in the given translation files, with its
context, as C++ initialisers: {"context", "source"}, one per line."""
import sys
import xml.etree.ElementTree as ET


def cxx(text):
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c in '\\"':
            out.append("\\" + c)
        elif 0x20 <= byte < 0x7F:
            out.append(c)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def main():
    output, sources = sys.argv[1], sys.argv[2:]
    lines = []
    seen = set()
    for ts in sources:
        for context in ET.parse(ts).getroot().iter("context"):
            name = context.findtext("name") or ""
            for message in context.iter("message"):
                source = message.findtext("source") or ""
                translation = message.find("translation")
                if translation is not None and translation.get("type") in ("vanished", "obsolete"):
                    continue
                if not source or (name, source) in seen:
                    continue
                seen.add((name, source))
                lines.append("    {%s, %s},\n" % (cxx(name), cxx(source)))
    text = "".join(lines)
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


main()
