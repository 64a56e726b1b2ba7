#!/usr/bin/python3
"""An independent reading of the multi-phase end-trimming rule, run on real chromatograms.

Usage: trim_oracle.py FOLDER SET_FILE... -- TRACE...
Each SET_FILE holds the 460 stored bytes of a phase set (five phases of 92 bytes: one-byte
switches, 32-bit little-endian numbers at the offsets below). Each TRACE is an ABI file, read with
Biopython: the called letters (PBAS 1) and, when the file's PCON 1 has one value a base and at most
four fifths of them are below 2, the confidences. FOLDER gets an uncompressed copy of each trace
(named without ".gz") and the file "results", one line per trace and set:
"trace<TAB>set index<TAB>5' total<TAB>3' total<TAB>emptied (0 or 1)", or "trace<TAB>refused".

Written from the rule, not from the C++ code: windows are counted afresh, not slid, and every
phase works on a trimmed copy of the lists. The trace criteria (primer blobs, weak peaks) need the
chromatogram analysis and are left out: the sets given here keep them off.
"""
import gzip
import os
import struct
import sys

from Bio import SeqIO
from Bio.SeqIO import AbiIO

# The 377 trace of emboss-test holds an SRKP entry whose size disagrees with its element count, a
# tag trimming never reads; Biopython stops there, so such tags are skipped rather than fatal.
_parse_tag_data = AbiIO._parse_tag_data


def _tolerant_parse_tag_data(elem_code, elem_num, raw_data):
    try:
        return _parse_tag_data(elem_code, elem_num, raw_data)
    except AssertionError:
        return None


AbiIO._parse_tag_data = _tolerant_parse_tag_data

FIELDS = [  # name, offset, kind (b switch, i number)
    ("enabled", 0, "b"), ("trimPrimerBlobs", 1, "b"), ("offScaleRun", 2, "i"),
    ("trim5Ambiguous", 6, "b"), ("window5Ambiguous", 8, "i"), ("maxAmbiguous5", 12, "i"),
    ("trim5LowConfidence", 16, "b"), ("window5Confidence", 18, "i"), ("maxLowConfidence5", 22, "i"),
    ("confidenceThreshold5", 26, "i"), ("trim5AtLeast", 30, "b"), ("atLeast5", 32, "i"),
    ("trim3Peaks", 36, "b"), ("peakRun", 38, "i"), ("peakPercent", 42, "i"),
    ("trim3AmbiguousAfter5", 46, "b"), ("startAfter5", 48, "i"), ("windowAfter5", 52, "i"),
    ("maxAmbiguousAfter5", 56, "i"), ("trim3Ambiguous", 60, "b"), ("window3Ambiguous", 62, "i"),
    ("maxAmbiguous3", 66, "i"), ("trim3LowConfidence", 70, "b"), ("window3Confidence", 72, "i"),
    ("maxLowConfidence3", 76, "i"), ("confidenceThreshold3", 80, "i"), ("limitLength", 84, "b"),
    ("maxLength", 86, "i"), ("trimAmbiguousEnds", 90, "b"),
]


def read_phases(data):
    assert len(data) == 460, len(data)
    phases = []
    for n in range(5):
        block = data[92 * n:92 * (n + 1)]
        phase = {}
        for name, offset, kind in FIELDS:
            if kind == "b":
                phase[name] = block[offset] != 0
            else:
                phase[name] = struct.unpack_from("<i", block, offset)[0]
        phases.append(phase)
    return phases


def five_prime(bad, w, t):
    n = len(bad) // 4
    length = len(bad)
    if length > n + w:
        for s in range(0, n):
            if sum(bad[s:s + w + 1]) < t:
                return s
        return n
    count = sum(bad[:min(w, length)])
    if count < t or length < 4:
        return 0
    for i in range(n):
        count -= bad[i]
        if count < t:
            return i + 1
    return n


def three_prime(bad, w, t, left):
    length = len(bad)
    if length <= w:
        count = sum(bad)
        if count < t or length == 0:
            return length
        for j in range(length - 1, -1, -1):
            count -= bad[j]
            if count < t:
                return j
        return length
    if length - 1 <= left:
        return left
    p = length - 1 - w
    while p >= left + 1:
        if sum(bad[p:p + w + 1]) < t:
            return p + w + 1
        p -= 1
    return left


def after_trim(bad, s, w, t, left):
    length = len(bad)
    b = left + s
    if sum(bad[max(b, 0):min(b + w + 1, length)]) > t:
        return b
    c = b + 1
    while c + w <= length - 1:
        if sum(bad[max(c, 0):c + w + 1]) > t:
            return c
        c += 1
    return length


def phase_trims(p, ambiguous, confidences):
    length = len(ambiguous)
    if length == 0:
        return 0, 0
    left, end = 0, length
    if p["trim5Ambiguous"]:
        left = max(left, five_prime(ambiguous, p["window5Ambiguous"], p["maxAmbiguous5"]))
    if p["trim5LowConfidence"] and confidences is not None:
        low = [1 if c < p["confidenceThreshold5"] else 0 for c in confidences]
        left = max(left, five_prime(low, p["window5Confidence"], p["maxLowConfidence5"]))
    if p["trim5AtLeast"]:
        left = max(left, p["atLeast5"])
    if p["trim3Ambiguous"]:
        end = min(end, three_prime(ambiguous, p["window3Ambiguous"], p["maxAmbiguous3"], left))
    if p["trim3LowConfidence"] and confidences is not None:
        low = [1 if c < p["confidenceThreshold3"] else 0 for c in confidences]
        end = min(end, three_prime(low, p["window3Confidence"], p["maxLowConfidence3"], left))
    if p["trim3AmbiguousAfter5"]:
        end = min(end, after_trim(ambiguous, p["startAfter5"], p["windowAfter5"], p["maxAmbiguousAfter5"], left))
    end = max(end, left)
    if p["limitLength"] and end - left > p["maxLength"]:
        end = left + p["maxLength"]
    if p["trimAmbiguousEnds"]:
        if left < length and left < end:
            i = left
            while i < length and i < end and ambiguous[i]:
                i += 1
            left = i
        if end <= length:
            while end > left and end > 0 and ambiguous[end - 1]:
                end -= 1
    five = 0 if left > length else left
    three = max(0, length - end)
    return five, min(three, length - five)


def run_phases(phases, ambiguous, confidences):
    five_total = three_total = 0
    for p in phases:
        if not p["enabled"]:
            continue
        five, three = phase_trims(p, ambiguous, confidences)
        length = len(ambiguous)
        if length > 0 and five + three >= length:
            return five_total, three_total, 1
        ambiguous = ambiguous[five:length - three]
        if confidences is not None:
            confidences = confidences[five:length - three]
        five_total += five
        three_total += three
    return five_total, three_total, 0


def read_trace(path):
    with open(path, "rb") as stream:
        record = SeqIO.read(stream, "abi")
    raw = record.annotations["abif_raw"]
    letters = raw["PBAS1"]
    if isinstance(letters, str):
        letters = letters.encode("latin-1")
    ambiguous = [0 if chr(x) in "ACGTacgt" else 1 for x in letters]
    confidences = None
    pcon = raw.get("PCON1")
    if pcon is not None:
        values = list(pcon.encode("latin-1") if isinstance(pcon, str) else pcon)
        if 0 < len(values) == len(letters) and sum(1 for v in values if v < 2) <= 4 * len(letters) // 5:
            confidences = values
    return ambiguous, confidences


def main():
    folder = sys.argv[1]
    split = sys.argv.index("--")
    sets = []
    for name in sys.argv[2:split]:
        with open(name, "rb") as stream:
            sets.append(read_phases(stream.read()))
    lines = []
    for trace in sys.argv[split + 1:]:
        name = os.path.basename(trace)
        opener = gzip.open if name.endswith(".gz") else open
        name = name[:-3] if name.endswith(".gz") else name
        with opener(trace, "rb") as stream, open(os.path.join(folder, name), "wb") as copy:
            copy.write(stream.read())
        try:
            ambiguous, confidences = read_trace(os.path.join(folder, name))
        except Exception:
            lines.append("%s\trefused" % name)
            continue
        for index, phases in enumerate(sets):
            five, three, emptied = run_phases(phases, ambiguous, confidences)
            lines.append("%s\t%d\t%d\t%d\t%d" % (name, index, five, three, emptied))
    with open(os.path.join(folder, "results"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
