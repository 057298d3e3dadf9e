#!/usr/bin/env python3
"""Reads a registry export file in the Unicode form, written from the form
alone: a UTF-16LE text with a byte-order mark, a header line, then blocks of a
bracketed key path and name=data value lines, lines ending in CR LF.

Prints one line per key and per value, texts as hex of their UTF-16LE bytes
so that any name passes through unchanged:
  K <path>
  V <path> <name> <type code> <data bytes>
"""
import sys

HEADER = "Windows Registry Editor Version 5.00"


def hex_text(text):
    return text.encode("utf-16-le").hex()


def read_quoted(line, start):
    """The text between the quote at `start` and its closing quote, and the
    index after that quote. A backslash takes the next character as it is."""
    out = []
    i = start + 1
    while i < len(line):
        c = line[i]
        if c == '"':
            return "".join(out), i + 1
        if c == "\\" and i + 1 < len(line):
            i += 1
            c = line[i]
        out.append(c)
        i += 1
    raise ValueError("unterminated quoted text: " + line)


def hex_bytes(listing):
    listing = listing.strip()
    if not listing:
        return b""
    return bytes(int(part.strip(), 16) for part in listing.split(","))


def read_data(data):
    if data.startswith('"'):
        text, end = read_quoted(data, 0)
        if end != len(data):
            raise ValueError("text after a quoted value: " + data)
        return 1, (text + "\0").encode("utf-16-le")
    if data.startswith("dword:"):
        return 4, int(data[len("dword:"):], 16).to_bytes(4, "little")
    if data.startswith("hex:"):
        return 3, hex_bytes(data[len("hex:"):])
    if data.startswith("hex("):
        close = data.index("):")
        return int(data[len("hex("):close], 16), hex_bytes(data[close + 2:])
    raise ValueError("unknown data: " + data)


def main(path):
    raw = open(path, "rb").read()
    if not raw.startswith(b"\xff\xfe"):
        raise ValueError("no UTF-16LE byte-order mark")
    lines = raw[2:].decode("utf-16-le").split("\r\n")
    if lines[0] != HEADER:
        raise ValueError("no header line")
    out = []
    key = None
    i = 1
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            out.append("K " + hex_text(key))
            continue
        if line.startswith("@="):
            name, rest = "", line[2:]
        else:
            name, end = read_quoted(line, 0)
            if line[end] != "=":
                raise ValueError("no '=' after a value name: " + line)
            rest = line[end + 1:]
        # A hex list goes on over lines that end in a backslash.
        while rest.endswith("\\") and not rest.startswith('"'):
            rest = rest[:-1] + lines[i].strip()
            i += 1
        code, data = read_data(rest)
        out.append("V %s %s %d %s" % (hex_text(key), hex_text(name), code, data.hex()))
    print("\n".join(sorted(out)))


if __name__ == "__main__":
    main(sys.argv[1])
