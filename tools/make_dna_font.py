#!/usr/bin/env python3
"""Makes the enzyme editor's font "DNA" from a free monospaced TrueType font: the glyphs stay as
they are, the family, style, full and PostScript names become DNA's. The source font's copyright
and licence records are kept, as its licence asks of a renamed copy.

make_dna_font.py <source.ttf> <output.ttf>
"""
import struct
import sys

FAMILY = "DNA"
# Name records this tool writes: family, subfamily, unique id, full name, PostScript name.
OWN_IDS = {1: FAMILY, 2: "Regular", 3: FAMILY + " Regular", 4: FAMILY, 6: FAMILY}
# Records of the source that named it and so must not stay beside the new names.
DROPPED_IDS = set(OWN_IDS) | {16, 17, 18, 21, 22}


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def read_tables(font):
    version, count = struct.unpack(">IH", font[:6])
    tables = {}
    for index in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * index:28 + 16 * index])
        tables[tag] = font[offset:offset + length]
    return version, tables


def renamed(name_table):
    _, count, strings = struct.unpack(">HHH", name_table[:6])
    records = []
    for index in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(
            ">6H", name_table[6 + 12 * index:18 + 12 * index])
        if name_id in DROPPED_IDS:
            continue
        text = name_table[strings + offset:strings + offset + length]
        records.append((platform, encoding, language, name_id, text))
    for name_id, text in OWN_IDS.items():
        records.append((1, 0, 0, name_id, text.encode("latin-1")))
        records.append((3, 1, 0x409, name_id, text.encode("utf-16-be")))
    records.sort(key=lambda r: r[:4])
    header = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    entries, storage = b"", b""
    for platform, encoding, language, name_id, text in records:
        entries += struct.pack(">6H", platform, encoding, language, name_id, len(text), len(storage))
        storage += text
    return header + entries + storage


def build(version, tables):
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    directory = struct.pack(">IHHHH", version, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    offset = 12 + 16 * count
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return directory + body


def main():
    source, output = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        version, tables = read_tables(f.read())
    tables[b"name"] = renamed(tables[b"name"])
    # The whole font's checksum is fixed up in the head table, its adjustment zero while summing.
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"
    tables[b"head"] = bytes(head)
    font = build(version, tables)
    adjustment = (0xB1B0AFBA - checksum(font)) & 0xFFFFFFFF
    head[8:12] = struct.pack(">I", adjustment)
    tables[b"head"] = bytes(head)
    with open(output, "wb") as f:
        f.write(build(version, tables))


if __name__ == "__main__":
    main()
