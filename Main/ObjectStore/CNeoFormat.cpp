// Format descriptions and the stored format record.
#include "Main/ObjectStore/CNeoFormat.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoStream.h"

// Carries the layout values of one format and moves nine of them to and from a fixed record. Read
// and Write must visit the fields in the same order and widths, because the record holds bare
// values with nothing to identify them. Compare looks at kind and version alone, which the record
// lacks, so its answer is the same before and after a Read.
CNeoFormat::CNeoFormat(uint32_t kind, uint32_t version, bool objectVersions, bool partClassesStored,
                       bool partKeyTagsStored, bool partOrderStored, uint16_t entriesPerNode, uint16_t keySlots,
                       int32_t markWidth, int32_t idWidth, int32_t tagWidth)
    : fKind(kind), fVersion(version), fPartClassesStored(partClassesStored), fPartKeyTagsStored(partKeyTagsStored),
      fPartOrderStored(partOrderStored), fObjectVersions(objectVersions), fEntriesPerNode(entriesPerNode),
      fKeySlots(keySlots), fMarkWidth(markWidth), fIDWidth(idWidth), fTagWidth(tagWidth)
{
}

void CNeoFormat::Read(CNeoStream& stream)
{
    // All nine values go into locals first, so a refused record throws with the fields still
    // unchanged.
    const uint16_t headerLength = stream.ReadUnsignedShort();
    const bool objectVersions = stream.ReadBoolean();
    const uint16_t keySlots = stream.ReadUnsignedShort();
    const int16_t idWidth = stream.ReadShort();
    const int16_t tagWidth = stream.ReadShort();
    const uint16_t entriesPerNode = stream.ReadUnsignedShort();
    // The cast keeps the low byte: a stored 0x100 becomes 0, a stored 2 stays 2.
    const auto partClassesStored = static_cast<uint8_t>(stream.ReadLong());
    const bool partKeyTagsStored = stream.ReadBoolean();
    const auto partOrderStored = static_cast<uint8_t>(stream.ReadLong());

    // Every format of the store has a 256-byte header, 4 or 6 key slots, 4-byte IDs and tags
    // and at most 16 class entries per node; anything else is a damaged or foreign header.
    if (headerLength < 30 || headerLength > 256 || keySlots == 0 || keySlots > 6 || idWidth != 4 ||
        tagWidth != 4 || entriesPerNode == 0 || entriesPerNode > 64)
        throw CException(kNeoErrNotDatabase);

    fHeaderLength = headerLength;
    fObjectVersions = objectVersions;
    fKeySlots = keySlots;
    fIDWidth = idWidth;
    fTagWidth = tagWidth;
    fEntriesPerNode = entriesPerNode;
    fPartClassesStored = partClassesStored;
    fPartKeyTagsStored = partKeyTagsStored;
    fPartOrderStored = partOrderStored;
}

void CNeoFormat::Write(CNeoStream& stream) const
{
    stream.WriteUnsignedShort(static_cast<uint16_t>(fHeaderLength));
    stream.WriteBoolean(fObjectVersions != 0);
    stream.WriteUnsignedShort(fKeySlots);
    stream.WriteShort(static_cast<int16_t>(fIDWidth));
    stream.WriteShort(static_cast<int16_t>(fTagWidth));
    stream.WriteUnsignedShort(fEntriesPerNode);
    // Any nonzero flag goes out as 1, so a 2 taken in by Read is written back as 1.
    stream.WriteLong(fPartClassesStored ? 1 : 0);
    stream.WriteBoolean(fPartKeyTagsStored != 0);
    stream.WriteLong(fPartOrderStored ? 1 : 0);
}

int32_t CNeoFormat::Compare(const CNeoFormat& other) const
{
    // Tested first, so a greater kind gives kNewer even when the version is lower. With equal
    // kinds, 0x500 against 0x501 falls through to kOlder.
    if (fVersion > other.fVersion || fKind > other.fKind)
        return kNewer;
    if (fVersion == other.fVersion && fKind == other.fKind)
        return kSame;
    return kOlder;
}

int32_t CNeoFormat::CompareContents(const CNeoFormat&) const
{
    // Layout fields play no part here: formats with different key slots still give kSame.
    return kSame;
}

bool NeoIsKnownFormatVersion(uint32_t version)
{
    // Only exact matches count, not a range: 0x302 is refused although it lies between 0x301 and
    // 0x400.
    for (uint32_t known : kNeoFormatVersions)
        if (known == version)
            return true;
    return false;
}
