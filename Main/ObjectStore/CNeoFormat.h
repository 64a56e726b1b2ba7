// CNeoFormat: one version of the database file format: widths of stored IDs, marks and tags,
// part-list and class-node layout, object versions and the header length.
//
// The 20-byte format record at the end of headers of version 0x500 and later holds, in order:
// header length (2), object versions (boolean, 1), key slots (2), ID width (2), tag width (2),
// entries per node (2), part classes stored (4, low byte kept), part key tags stored (boolean,
// 1), part order stored (4, low byte kept). Kind, version and mark width are in the header.
#pragma once

#include <cstdint>

class CNeoStream;

class CNeoFormat {
public:
    // Results of Compare and CompareContents.
    enum : int32_t { kOlder = 1, kSame = 2, kNewer = 6 };

    CNeoFormat(uint32_t kind, uint32_t version, bool objectVersions, bool partClassesStored,
               bool partKeyTagsStored, bool partOrderStored, uint16_t entriesPerNode, uint16_t keySlots,
               int32_t markWidth, int32_t idWidth, int32_t tagWidth);
    virtual ~CNeoFormat() = default;

    // Reads the nine record fields; kind, version, mark width and node capacity stay as they are.
    // Values no format of ours can have (a header longer than 256 bytes, a width or slot count
    // out of range) are refused with 28787, so that a damaged header cannot steer later reads.
    virtual void Read(CNeoStream& stream);
    virtual void Write(CNeoStream& stream) const;
    // 6 when this format is newer (version or kind greater, unsigned), 2 when both are equal,
    // 1 otherwise (older: the file can be converted).
    virtual int32_t Compare(const CNeoFormat& other) const;
    virtual int32_t CompareContents(const CNeoFormat& other) const;

    static constexpr int32_t kRecordLength = 20;

    uint32_t fKind;
    uint32_t fVersion;
    uint8_t fPartClassesStored;
    uint8_t fPartKeyTagsStored;
    uint8_t fPartOrderStored;
    uint8_t fObjectVersions;
    uint16_t fEntriesPerNode;
    uint16_t fKeySlots;
    int32_t fMarkWidth;
    int32_t fIDWidth;
    int32_t fTagWidth;
    int32_t fNodeCapacity = 32;
    int32_t fHeaderLength = 256;
};

// The seven versions a database file can have, oldest first.
inline constexpr uint32_t kNeoFormatVersions[7] = {0x200, 0x300, 0x301, 0x400, 0x500, 0x501, 0x502};
bool NeoIsKnownFormatVersion(uint32_t version);
