// Byte-level reader and writer of the record layouts for tests: a memory image laid out as the
// object store lays out its records in the formats of project files (0x501 and 0x502): a record at
// its mark begins with the persistent-object header (flags word with each byte bit-reversed, then
// the 4-byte object version), blob references are a 4-byte mark and a 4-byte length, and a part
// list is written in the store's part-list form. The part list's own tree is the store's business;
// here its IDs sit at the list mark as plain big-endian longs, which is all the tests need.
#pragma once

#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace RecordBytes {

constexpr std::uint32_t kFormat501 = 0x501;
constexpr std::uint32_t kFormat502 = 0x502;
constexpr std::uint16_t kNewObjectFlags = 0x0C03;
constexpr std::uint32_t kHeaderLength = 6;
constexpr std::uint32_t kBlobReferenceLength = 8;

// Count, list mark, list class, key tag, part class, two flags and, above format 0x500, the ID of
// the list location: 26 bytes in both project-file formats.
constexpr std::uint32_t kPartListLength = 26;

inline std::uint32_t FormatOfVersion(int version)
{
    return version == 1 ? kFormat501 : kFormat502;
}

struct TestBlob {
    std::string bytes;
    bool operator==(const TestBlob&) const = default;
};

struct TestPartList {
    std::vector<std::int32_t> ids;
    std::int32_t partClass = 1;
    bool unordered = false;
    bool duplicates = false;
    bool operator==(const TestPartList&) const = default;
};

inline std::uint8_t ReverseBits(std::uint8_t byte)
{
    std::uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1u << bit))
            out |= std::uint8_t(0x80u >> bit);
    return out;
}

// A file-like image: mark 0 means "nothing", so the first 8 bytes stay unused; blocks are
// allocated in multiples of 8 bytes at the end.
class Image {
public:
    Image() : fBytes(8, 0) {}
    std::uint32_t Allocate(std::size_t length)
    {
        const std::uint32_t mark = static_cast<std::uint32_t>(fBytes.size());
        fBytes.resize(fBytes.size() + ((length + 7) / 8) * 8, 0);
        return mark;
    }
    void Put(std::uint32_t mark, const std::vector<std::uint8_t>& bytes)
    {
        std::memcpy(fBytes.data() + mark, bytes.data(), bytes.size());
    }
    const std::vector<std::uint8_t>& Bytes() const { return fBytes; }
    std::vector<std::uint8_t>& Bytes() { return fBytes; }

private:
    std::vector<std::uint8_t> fBytes;
};

class Writer {
public:
    Writer(Image& image, std::uint32_t format) : fImage(image), fFormat(format) {}
    static constexpr bool Reading() { return false; }
    const std::vector<std::uint8_t>& Out() const { return fOut; }

    void Header(std::uint16_t flags = kNewObjectFlags, std::uint32_t objectVersion = 1)
    {
        fOut.push_back(ReverseBits(std::uint8_t(flags & 0xFF)));
        fOut.push_back(ReverseBits(std::uint8_t(flags >> 8)));
        Put32(objectVersion);
    }
    void Boolean(const bool& v) { fOut.push_back(v ? 0xFF : 0x00); }
    void Byte(const std::uint8_t& v) { fOut.push_back(v); }
    void Short(const std::int16_t& v) { Put16(std::uint16_t(v)); }
    void Long(const std::int32_t& v) { Put32(std::uint32_t(v)); }
    void UnsignedLong(const std::uint32_t& v) { Put32(v); }
    void ObjectID(const std::int32_t& v) { Put32(std::uint32_t(v)); }
    void Float(const float& v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put32(bits);
    }
    void FloatCount(const std::int32_t& v) { Float(static_cast<float>(v)); }
    void Chunk(const std::uint8_t* data, std::size_t count) { fOut.insert(fOut.end(), data, data + count); }
    void FixedText(const std::string& text, std::size_t fieldSize, bool pascal)
    {
        const std::size_t length = std::min(text.size(), fieldSize - 1);
        std::vector<std::uint8_t> field(fieldSize, 0);
        const std::size_t start = pascal ? 1 : 0;
        if (pascal)
            field[0] = std::uint8_t(length);
        std::memcpy(field.data() + start, text.data(), length);
        fOut.insert(fOut.end(), field.begin(), field.end());
    }
    void Blob(const TestBlob& blob)
    {
        std::uint32_t mark = 0;
        if (!blob.bytes.empty()) {
            mark = fImage.Allocate(blob.bytes.size());
            fImage.Put(mark, std::vector<std::uint8_t>(blob.bytes.begin(), blob.bytes.end()));
        }
        Put32(mark);
        Put32(std::uint32_t(blob.bytes.size()));
    }
    void PartList(const TestPartList& list)
    {
        std::uint32_t mark = 0;
        if (!list.ids.empty()) {
            std::vector<std::uint8_t> ids;
            for (const std::int32_t id : list.ids)
                for (int shift = 24; shift >= 0; shift -= 8)
                    ids.push_back(std::uint8_t(std::uint32_t(id) >> shift));
            mark = fImage.Allocate(ids.size());
            fImage.Put(mark, ids);
        }
        Put32(std::uint32_t(list.ids.size()));
        Put32(mark);
        Put32(11);                       // list class: an ID list
        Put32(FOUR_CHAR_CODE("ID  "));     // key tag
        Put32(std::uint32_t(list.partClass));
        Boolean(list.unordered);
        Boolean(list.duplicates);
        if (fFormat > 0x500)
            Put32(0); // no list location: the parts live in the owner's database
    }

private:
    void Put16(std::uint16_t v)
    {
        fOut.push_back(std::uint8_t(v >> 8));
        fOut.push_back(std::uint8_t(v));
    }
    void Put32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            fOut.push_back(std::uint8_t(v >> shift));
    }

    Image& fImage;
    std::uint32_t fFormat;
    std::vector<std::uint8_t> fOut;
};

// Reads with every length and mark checked against the image; a violation is a DamagedRecord.
class Reader {
public:
    Reader(const Image& image, std::uint32_t mark, std::uint32_t format)
        : fBytes(image.Bytes()), fPosition(mark), fFormat(format)
    {}
    static constexpr bool Reading() { return true; }
    std::uint32_t Position() const { return fPosition; }

    void Header(std::uint16_t& flags, std::uint32_t& objectVersion)
    {
        const std::uint8_t low = ReverseBits(Get8());
        const std::uint8_t high = ReverseBits(Get8());
        flags = std::uint16_t(low | (high << 8));
        objectVersion = Get32();
    }
    void Boolean(bool& v) { v = Get8() != 0; }
    void Byte(std::uint8_t& v) { v = Get8(); }
    void Short(std::int16_t& v) { v = std::int16_t(Get16()); }
    void Long(std::int32_t& v) { v = std::int32_t(Get32()); }
    void UnsignedLong(std::uint32_t& v) { v = Get32(); }
    void ObjectID(std::int32_t& v) { v = std::int32_t(Get32()); }
    void Float(float& v)
    {
        const std::uint32_t bits = Get32();
        std::memcpy(&v, &bits, 4);
    }
    void FloatCount(std::int32_t& v)
    {
        float f;
        Float(f);
        v = (f >= 0 && f < 2147483520.0f) ? static_cast<std::int32_t>(f) : 0;
    }
    void Chunk(std::uint8_t* data, std::size_t count)
    {
        Need(count);
        std::memcpy(data, fBytes.data() + fPosition, count);
        fPosition += std::uint32_t(count);
    }
    void FixedText(std::string& text, std::size_t fieldSize, bool pascal)
    {
        Need(fieldSize);
        const char* field = reinterpret_cast<const char*>(fBytes.data() + fPosition);
        if (pascal) {
            const std::size_t length = std::min<std::size_t>(std::uint8_t(field[0]), fieldSize - 1);
            text.assign(field + 1, length);
        } else {
            text.assign(field, strnlen(field, fieldSize - 1));
        }
        fPosition += std::uint32_t(fieldSize);
    }
    void Blob(TestBlob& blob)
    {
        const std::uint32_t mark = Get32();
        const std::uint32_t length = Get32();
        blob.bytes = std::string(Range(mark, length, "blob"), length);
    }
    void PartList(TestPartList& list)
    {
        const std::uint32_t count = Get32();
        const std::uint32_t mark = Get32();
        Get32(); // list class
        Get32(); // key tag
        list.partClass = std::int32_t(Get32());
        Boolean(list.unordered);
        Boolean(list.duplicates);
        if (fFormat > 0x500)
            Get32();
        if (std::uint64_t(count) * 4 > fBytes.size())
            ThrowDamagedRecord("part list of " + std::to_string(count) + " parts in a smaller image");
        const char* ids = Range(mark, count * 4, "part list");
        list.ids.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t id = 0;
            for (int k = 0; k < 4; ++k)
                id = (id << 8) | std::uint8_t(ids[i * 4 + k]);
            list.ids.push_back(std::int32_t(id));
        }
    }

private:
    void Need(std::uint64_t count)
    {
        if (fPosition + count > fBytes.size())
            ThrowDamagedRecord("record runs past the end of the data at byte " + std::to_string(fPosition));
    }
    const char* Range(std::uint32_t mark, std::uint32_t length, const char* what)
    {
        if (length == 0)
            return "";
        if (mark == 0 || std::uint64_t(mark) + length > fBytes.size())
            ThrowDamagedRecord(std::string(what) + " of " + std::to_string(length) + " bytes at mark "
                               + std::to_string(mark) + " lies outside the data");
        return reinterpret_cast<const char*>(fBytes.data() + mark);
    }
    std::uint8_t Get8()
    {
        Need(1);
        return fBytes[fPosition++];
    }
    std::uint16_t Get16()
    {
        const std::uint16_t high = Get8();
        return std::uint16_t((high << 8) | Get8());
    }
    std::uint32_t Get32()
    {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | Get8();
        return v;
    }

    const std::vector<std::uint8_t>& fBytes;
    std::uint32_t fPosition;
    std::uint32_t fFormat;
};

// Test records: the scalar fields of each layout with plain blobs and part lists.
struct Alignment : AlignmentScalarFields {
    TestPartList fChildren, fFeatures, fSecondFeatures;
    TestBlob fBases, fNotes, fSourceAlias, fEnzymeSelection, fSourceFileName, fConfidences, fSecondValues,
        fTracePositions, fName, fLabelText, fSpareBlob, fAttributeText, fTraceIndices;
};

struct OriginalData : OriginalDataScalarFields {
    TestBlob fFileName, fSampleName, fComment, fRunStartText, fRunStopText, fGelName, fDye, fPrimer,
        fCombFile, fMachineName, fCollectionSoftware, fMatrixFile, fAnalysisSoftware, fSequencingVector,
        fTemplate, fBaseCaller, fStolen, fProcessStatus, fLigationNumber, fBases, fConfidences,
        fSecondValues, fPeakPositions, fTraceA, fTraceC, fTraceG, fTraceT, fText1, fText2, fText3,
        fReserved1, fReserved2, fReserved3, fAttributeText;
    TestPartList fFeatures;
};

struct Feature : FeatureScalarFields {
    TestBlob fName, fTagType, fAttributeText;
};

struct Parameter : ParameterScalarFields {
    TestBlob fAttributeText;
};

struct Ambiguity : AmbiguityScalarFields {};
struct ProjectHeader : ProjectHeaderScalarFields {};

// Writes a record (header and fields) into the image and answers its mark.
template <class Record, class Transfer>
std::uint32_t Store(Image& image, Record& record, int version, Transfer transfer)
{
    Writer writer(image, FormatOfVersion(version));
    writer.Header();
    transfer(writer, record, version);
    const std::uint32_t mark = image.Allocate(writer.Out().size());
    image.Put(mark, writer.Out());
    return mark;
}

template <class Record, class Transfer>
Record Load(const Image& image, std::uint32_t mark, int version, Transfer transfer)
{
    Record record;
    Reader reader(image, mark, FormatOfVersion(version));
    std::uint16_t flags = 0;
    std::uint32_t objectVersion = 0;
    reader.Header(flags, objectVersion);
    transfer(reader, record, version);
    return record;
}

} // namespace RecordBytes
