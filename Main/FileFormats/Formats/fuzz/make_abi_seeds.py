#!/usr/bin/python3
"""Writes the ABI fuzz seeds: real traces (abi_oracle.py's folder, or any ABIF files) cut down to
their first 30 calls and the samples under them, with every other entry over 300 bytes dropped, so
that each seed keeps the directory and tags of its instrument at a few kilobytes.

Usage: make_abi_seeds.py OUTPUT_FOLDER TRACE...
"""
import os
import struct
import sys

CALLS = 30


def cut(data):
    count, = struct.unpack(">i", data[18:22])
    offset, = struct.unpack(">I", data[26:30])
    entries = []
    for i in range(count):
        tag, number, etype, esize, ecount, size, doff, handle = struct.unpack(
            ">4sihhiiIi", data[offset + 28 * i: offset + 28 * i + 28])
        payload = data[offset + 28 * i + 20: offset + 28 * i + 24] if size <= 4 else data[doff: doff + size]
        entries.append([tag, number, etype, esize, payload, handle])
    peaks = next(struct.unpack(">%dH" % CALLS, e[4][:2 * CALLS]) for e in entries if e[0] == b"PLOC" and e[1] == 1)
    samples = peaks[-1] + 6
    kept = []
    for tag, number, etype, esize, payload, handle in entries:
        if tag in (b"PBAS", b"PCON") and number in (1, 2):
            payload = payload[:CALLS]
        elif tag == b"PLOC" and number in (1, 2):
            payload = payload[:2 * CALLS]
        elif tag == b"DATA" and 9 <= number <= 12:
            payload = payload[:2 * samples]
        elif len(payload) > 300:
            continue
        kept.append((tag, number, etype, esize, payload, handle))
    out = bytearray(128)
    places = []
    for entry in kept:
        places.append(len(out))
        if len(entry[4]) > 4:
            out += entry[4]
    directory = len(out)
    for (tag, number, etype, esize, payload, handle), place in zip(kept, places):
        field = payload.ljust(4, b"\0") if len(payload) <= 4 else struct.pack(">I", place)
        out += struct.pack(">4sihhii", tag, number, etype, esize, len(payload) // max(esize, 1), len(payload))
        out += field + struct.pack(">i", handle)
    out[0:30] = b"ABIF" + struct.pack(">H4sihhiiI", 101, b"tdir", 1, 1023, 28, len(kept), 28 * len(kept), directory)
    return bytes(out)


def main():
    folder = sys.argv[1]
    for path in sys.argv[2:]:
        with open(path, "rb") as stream:
            seed = cut(stream.read())
        with open(os.path.join(folder, os.path.basename(path)), "wb") as out:
            out.write(seed)


if __name__ == "__main__":
    main()
