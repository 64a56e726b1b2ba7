#!/usr/bin/env python3
"""Independent reader of the project record layouts.

Decodes records from a byte image with the struct module, from layout tables of its own, and
compares each decoded field with the values a manifest says were stored. The image is laid out as
the object store lays out records in project files: a record at its mark starts with the flags
word (each byte bit-reversed) and a 4-byte object version; a blob reference is a 4-byte mark and a
4-byte length; a part list is count, mark, list class, key tag, part class, two flags and the
4-byte list location ID. With --id-lists, the IDs of a part list are read as big-endian longs at
its mark (the test image's stand-in for the store's ID-list tree).

usage: read_records.py IMAGE MANIFEST [--id-lists]
Exit status 0 when every expected field matches, 1 otherwise (mismatches printed).
"""
import json
import struct
import sys

# Layout tables: (field name, type). Types: bool u8 s16 s32 u32 f32 fcount id blob plist
# ('chunk', n) ('pstr', n) ('cstr', n).
ALIGNMENT_V23 = [
    ("projectRoot", "bool"), ("complemented", "s32"), ("contigOffset", "s32"), ("sortOrder", "s32"),
    ("creationDate", "u32"), ("modificationDate", "u32"), ("sourceKind", "s16"),
    ("numberingOrigin", "s32"), ("iconLeft", "s16"), ("iconTop", "s16"), ("refrigerator", "bool"),
    ("numberingFlags", "u8"), ("labelColor", "s16"), ("sourceTag", "u32"), ("children", "plist"),
    ("bases", "blob"), ("originalData", "id"), ("notes", "blob"), ("sourceAlias", "blob"),
    ("enzymeSelection", "blob"), ("sourceFileName", "blob"), ("features", "plist"),
    ("numberingOriginSet", "bool"), ("spareValue", "s32"), ("trimmedLength", "s32"),
    ("trimStart", "s32"), ("spareByte", "u8"), ("secondFeatures", "plist"), ("confidences", "blob"),
    ("secondValues", "blob"), ("tracePositions", "blob"), ("name", "blob"), ("labelText", "blob"),
    ("spareWordA", "s32"), ("spareBlob", "blob"), ("referenceOrigin", "s32"), ("spareWordB", "s32"),
]
ALIGNMENT_V1 = [
    ("projectRoot", "bool"), ("name", ("pstr", 36)), ("complemented", "s32"), ("contigOffset", "s32"),
    ("sortOrder", "s32"), ("creationDate", "u32"), ("modificationDate", "u32"), ("sourceKind", "s16"),
    ("numberingOrigin", "s32"), ("iconLeft", "s16"), ("iconTop", "s16"), ("refrigerator", "bool"),
    ("numberingFlags", "u8"), ("labelColor", "s16"), ("labelText", ("pstr", 22)),
    ("sourceTag", "u32"), ("children", "plist"), ("bases", "blob"), ("trailingByteCount", "fcount"),
    ("originalData", "id"), ("traceIndices", "blob"), ("notes", "blob"), ("sourceAlias", "blob"),
    ("enzymeSelection", "blob"), ("sourceFileName", "blob"), ("features", "plist"),
]


def with_has(name, kind):
    return [(name, kind), ("has" + name[0].upper() + name[1:], "bool")]


ORIGINAL_DATA_V1 = (
    [("dataKind", "u32"), ("sourceFormat", "u8"), ("traceByteCount", "s32"), ("creationDate", "u32"),
     ("modificationDate", "u32"), ("signalMax", "s16"), ("signalMin", "s16"), ("peakMax", "s16"),
     ("peakTenth", "s16"), ("peakMean20", "s16"), ("peakMean50", "s16"), ("spareByte", "u8"),
     ("spare1", "s16"), ("spare2", "s16"), ("spare3", "s16"), ("spare4", "s16"),
     ("fileName", "blob"), ("sampleName", "blob"), ("comment", "blob")]
    + with_has("lane", "s16") + with_has("lastDataPoint", "s32") + with_has("baseCount", "s32")
    + [("runStartText", "blob"), ("runStopText", "blob"), ("gelName", "blob"), ("dye", "blob"),
       ("primer", "blob"), ("combFile", "blob"), ("machineName", "blob"),
       ("collectionSoftware", "blob")]
    + with_has("firstBasePoint", "s32") + with_has("analysisStart", "s32")
    + with_has("analysisEnd", "s32")
    + sum((with_has("signalStrength%d" % channel, "s16") for channel in range(4)), [])
    + [("matrixFile", "blob")] + with_has("navg", "s16") + [("analysisSoftware", "blob")]
    + with_has("peakSpacing", "f32")
    + [("sequencingVector", "blob"), ("template", "blob"), ("baseCaller", "blob"), ("stolen", "blob")]
    + with_has("stadenID", "s32") + [("processStatus", "blob")]
    + with_has("insertSizeMin", "s32") + with_has("insertSizeMax", "s32")
    + [("ligationNumber", "blob"), ("bases", "blob"), ("confidences", "blob"),
       ("secondValues", "blob"), ("peakPositions", "blob"), ("traceA", "blob"), ("traceC", "blob"),
       ("traceG", "blob"), ("traceT", "blob"), ("features", "plist")]
)
ORIGINAL_DATA_V2 = ORIGINAL_DATA_V1 + [
    ("text1", "blob"), ("text2", "blob"), ("text3", "blob"),
    ("reserved1", "blob"), ("reserved2", "blob"), ("reserved3", "blob")]

FEATURE_V1 = [
    ("name", ("cstr", 128)), ("start", "s32"), ("end", "s32"), ("tagType", ("cstr", 5)),
    ("shown", "bool"), ("complement", "bool"), ("sequencingVector", "bool"),
    ("cloningVector", "bool"), ("style", "u8")]
FEATURE_V2 = [
    ("start", "s32"), ("end", "s32"), ("shown", "bool"), ("complement", "bool"), ("style", "u8"),
    ("flags", "u32"), ("name", "blob"), ("tagType", "blob")]

PARAMETER_V1 = [
    ("settingsBlock", ("chunk", 256)), ("algorithm", "s16"), ("maxLoopSize", "s16"),
    ("minOverlap", "s16"), ("minMatchPercentage", "s16")]
PARAMETER_V2 = PARAMETER_V1 + [
    ("assembleToReference", "bool"), ("useRealigner", "bool"), ("spareSetting", "s16"),
    ("spareShort1", "s16"), ("spareShort2", "s16"), ("spareFlag1", "bool"), ("spareFlag2", "bool")]

AMBIGUITY = [("setName", ("chunk", 256)), ("codeMode", "u8")] + sum(
    ([("codeClass%d" % code, "u8"), ("allowedRestricted%d" % code, "bool"),
      ("allowedFull%d" % code, "bool"), ("codeLetter%d" % code, "u8"), ("firstKey%d" % code, "u8"),
      ("secondKey%d" % code, "u8"), ("firstLowerKey%d" % code, "u8"),
      ("secondLowerKey%d" % code, "u8")] for code in range(41)), [])

PROJECT_HEADER = [
    ("savedByVersion", "s32"), ("contigCounter", "s32"), ("untitledCounter", "s32"),
    ("spareValue", "s32"), ("windowTop", "s16"), ("windowLeft", "s16"), ("windowBottom", "s16"),
    ("windowRight", "s16"), ("findFieldSetting", "s32"), ("displayModeC", "s16"),
    ("displayModeA", "s16"), ("displayModeB", "s16"), ("rootID", "s32")]


def layout(kind, version):
    v3 = [("attributeText", "blob")] if version == 3 else []
    if kind == "alignment":
        return ALIGNMENT_V1 if version == 1 else ALIGNMENT_V23 + v3
    if kind == "originalData":
        return ORIGINAL_DATA_V1 if version == 1 else ORIGINAL_DATA_V2 + v3
    if kind == "feature":
        return FEATURE_V1 if version == 1 else FEATURE_V2 + v3
    if kind == "parameter":
        return PARAMETER_V1 if version == 1 else PARAMETER_V2 + v3
    if kind == "ambiguity":
        return AMBIGUITY
    if kind == "projectHeader":
        return PROJECT_HEADER
    raise ValueError("unknown record kind " + kind)


def reverse_bits(byte):
    return int("{:08b}".format(byte)[::-1], 2)


class Decoder:
    def __init__(self, image, mark, id_lists):
        self.image = image
        self.position = mark
        self.id_lists = id_lists

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.position + size > len(self.image):
            raise ValueError("record runs past the end of the image at %d" % self.position)
        values = struct.unpack_from(fmt, self.image, self.position)
        self.position += size
        return values

    def bytes_at(self, mark, length):
        if length == 0:
            return b""
        if mark == 0 or mark + length > len(self.image):
            raise ValueError("blob of %d bytes at mark %d outside the image" % (length, mark))
        return self.image[mark:mark + length]

    def header(self):
        low, high, object_version = self.take(">BBI")
        return reverse_bits(low) | reverse_bits(high) << 8, object_version

    def field(self, kind):
        if kind == "bool":
            return self.take(">B")[0] != 0
        if kind == "u8":
            return self.take(">B")[0]
        if kind == "s16":
            return self.take(">h")[0]
        if kind in ("s32", "id"):
            return self.take(">i")[0]
        if kind == "u32":
            return self.take(">I")[0]
        if kind == "f32":
            return self.take(">f")[0]
        if kind == "fcount":
            return int(self.take(">f")[0])
        if kind == "blob":
            mark, length = self.take(">II")
            return self.bytes_at(mark, length).hex()
        if kind == "plist":
            count, mark, list_class, key_tag, part_class, unordered, duplicates, location = \
                self.take(">IIIIIBBI")
            result = {"count": count, "listClass": list_class, "keyTag": key_tag,
                      "partClass": part_class, "unordered": unordered != 0,
                      "duplicates": duplicates != 0, "location": location}
            if self.id_lists:
                result["ids"] = list(struct.unpack_from(">%di" % count, self.bytes_at(mark, 4 * count)))
            return result
        what, size = kind
        raw = self.take(">%ds" % size)[0]
        if what == "chunk":
            return raw.hex()
        if what == "pstr":
            return raw[1:1 + min(raw[0], size - 1)].hex()
        if what == "cstr":
            return raw[:size - 1].split(b"\0", 1)[0].hex()
        raise ValueError(kind)


def same(expected, decoded):
    if isinstance(expected, dict):
        return all(key in decoded and same(value, decoded[key]) for key, value in expected.items())
    if isinstance(expected, float) or isinstance(decoded, float):
        return abs(float(expected) - float(decoded)) <= 1e-6 * max(1.0, abs(float(expected)))
    return expected == decoded


def main(argv):
    image = open(argv[1], "rb").read()
    manifest = json.load(open(argv[2]))
    id_lists = "--id-lists" in argv[3:]
    failures = 0
    for record in manifest["records"]:
        decoder = Decoder(image, record["mark"], id_lists)
        flags, object_version = decoder.header()
        decoded = {"objectFlags": flags, "objectVersion": object_version}
        for name, kind in layout(record["kind"], record["version"]):
            decoded[name] = decoder.field(kind)
        decoded["length"] = decoder.position - record["mark"]
        for name, expected in record["expect"].items():
            if name not in decoded or not same(expected, decoded[name]):
                failures += 1
                print("%s: field %s is %r, expected %r" % (record["name"], name,
                                                            decoded.get(name), expected))
    print("%d records, %d mismatches" % (len(manifest["records"]), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
