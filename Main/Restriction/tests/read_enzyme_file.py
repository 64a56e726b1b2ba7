#!/usr/bin/python3
"""An enzyme file (".rst") read without the program's code, from the format as written down:
no header, 52-byte entries; name and upper-cased name 12 bytes each, NUL-terminated; the packed
site 8 bytes (high nibble of byte 0 the base count, then the four-bit base codes, base 1 in the
low nibble of byte 0, bases 2k and 2k+1 in the high and low nibble of byte k); the levels byte and
a zero byte; top cut, bottom cut, next selected and position as big-endian 16-bit signed values;
the selected byte and a zero byte; 8 reserved zero bytes.

Usage: read_enzyme_file.py FILE.rst
Prints one line per entry: name, site letters, levels byte, top cut, bottom cut, next selected,
position, selected (0 or 1).
"""
import struct
import sys

LETTERS = "-acmgrsvtwyhkdbn"


def site_text(packed):
    count = packed[0] >> 4
    codes = []
    for i in range(1, count + 1):
        if i == 1:
            codes.append(packed[0] & 0x0F)
        elif i % 2 == 0:
            codes.append(packed[i // 2] >> 4)
        else:
            codes.append(packed[i // 2] & 0x0F)
    return "".join(LETTERS[c] for c in codes)


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) % 52:
        raise SystemExit(f"{sys.argv[1]}: {len(data)} bytes is no whole number of entries")
    for offset in range(0, len(data), 52):
        entry = data[offset:offset + 52]
        name = entry[0:12].split(b"\0", 1)[0].decode("latin-1")
        upper = entry[12:24].split(b"\0", 1)[0].decode("latin-1")
        if upper != name.upper():
            raise SystemExit(f"entry {offset // 52}: upper-cased name {upper!r} for {name!r}")
        top, bottom, next_selected, position = struct.unpack(">hhhh", entry[34:42])
        if entry[33] or entry[43] or any(entry[44:52]):
            raise SystemExit(f"entry {offset // 52}: unused or reserved bytes are not zero")
        print(name, site_text(entry[24:32]), entry[32], top, bottom, next_selected, position,
              1 if entry[42] else 0)


if __name__ == "__main__":
    main()
