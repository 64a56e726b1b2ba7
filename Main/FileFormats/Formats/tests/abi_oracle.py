#!/usr/bin/python3
"""Reads every ABI chromatogram that Debian's packages ship with Biopython's reader and writes what
it finds beside an uncompressed copy of the file, for the ABI import test to compare with.

Usage: abi_oracle.py FOLDER
For each trace NAME it writes FOLDER/NAME (the file's bytes) and FOLDER/NAME.oracle, one value per
line as "key<TAB>values": letters (PBAS 1 in hex), confidences (PCON 1), peaks (PLOC 1), order
(FWO_ 1), DATA9 to DATA12, and the texts SMPL1, MCHN1 and CMNT1 in hex, or a single line
"refused<TAB>reason" when Biopython does not read the file. FOLDER/list names the traces.
"""
import glob
import gzip
import os
import sys

from Bio import SeqIO
from Bio.SeqIO import AbiIO

SOURCES = sorted(glob.glob("/usr/share/doc/python-biopython-doc/Tests/Abi/*")) + [
    "/usr/share/EMBOSS/test/data/abiview.abi",
]

# The 377 trace of emboss-test holds an SRKP entry whose size disagrees with its element count, a
# tag the import never reads; Biopython stops there, so such tags are skipped rather than fatal.
_parse_tag_data = AbiIO._parse_tag_data


def _tolerant_parse_tag_data(elem_code, elem_num, raw_data):
    try:
        return _parse_tag_data(elem_code, elem_num, raw_data)
    except AssertionError:
        return None


AbiIO._parse_tag_data = _tolerant_parse_tag_data


def numbers(values):
    return " ".join(str(v) for v in values)


def text_hex(raw, key):
    value = raw.get(key)
    if value is None:
        return "-"
    if isinstance(value, str):
        value = value.encode("latin-1")
    return value.hex()


def main():
    folder = sys.argv[1]
    names = []
    for source in SOURCES:
        name = os.path.basename(source)
        opener = gzip.open if name.endswith(".gz") else open
        name = name[:-3] if name.endswith(".gz") else name
        with opener(source, "rb") as stream:
            data = stream.read()
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(data)
        names.append(name)
        lines = []
        try:
            record = SeqIO.read(path, "abi")
            raw = record.annotations["abif_raw"]
            if "PBAS1" not in raw:
                raise ValueError("no PBAS 1")
            lines.append("letters\t" + raw["PBAS1"].hex())
            pcon = raw.get("PCON1")
            if pcon is not None:
                lines.append("confidences\t" + numbers(pcon.encode("latin-1") if isinstance(pcon, str) else pcon))
            lines.append("peaks\t" + numbers(raw["PLOC1"]))
            order = raw["FWO_1"]
            lines.append("order\t" + (order.decode("ascii") if isinstance(order, bytes) else order))
            for number in (9, 10, 11, 12):
                lines.append("DATA%d\t%s" % (number, numbers(raw["DATA%d" % number])))
            for key in ("SMPL1", "MCHN1", "CMNT1"):
                lines.append(key + "\t" + text_hex(raw, key))
        except Exception as failure:  # the import must refuse what Biopython refuses
            lines = ["refused\t" + repr(failure).replace("\t", " ").replace("\n", " ")]
        with open(path + ".oracle", "w") as out:
            out.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "list"), "w") as out:
        out.write("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
