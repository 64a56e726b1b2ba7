// The ABIF reader (see the header for the layout and the codes).
#include "Main/FileFormats/Exchange/AbiFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Abi {

std::size_t MemorySource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    if (offset >= fLength)
        return 0;
    const std::size_t available = std::min<std::uint64_t>(count, fLength - offset);
    std::memcpy(buffer, fBytes + offset, available);
    return available;
}

namespace {

std::uint16_t Big16(const std::uint8_t* bytes)
{
    return std::uint16_t((unsigned(bytes[0]) << 8) | bytes[1]);
}

std::uint32_t Big32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

struct ShortRead {};

class Reader {
public:
    explicit Reader(Source& source) : fSource(source), fSize(source.Size()) {}

    // `count` bytes at `offset`, or ShortRead when the file does not hold them all. The range is
    // checked against the file's length first, so a size from a damaged entry never allocates.
    std::vector<std::uint8_t> Bytes(std::uint64_t offset, std::uint64_t count)
    {
        if (offset > fSize || count > fSize - offset)
            throw ShortRead{};
        std::vector<std::uint8_t> bytes(count);
        if (count && fSource.ReadAt(offset, bytes.data(), bytes.size()) != bytes.size())
            throw ShortRead{};
        return bytes;
    }

    // The data of an entry: from the entry itself when 4 bytes or less, else from its offset.
    std::vector<std::uint8_t> Data(const DirectoryEntry& entry)
    {
        if (entry.dataSize <= 0)
            return {};
        if (entry.dataSize <= 4)
            return {entry.inlineData.begin(), entry.inlineData.begin() + entry.dataSize};
        return Bytes(entry.dataOffset, std::uint32_t(entry.dataSize));
    }

    // The data of an entry as big-endian 16-bit values (an odd last byte is not a value), read
    // straight into the values' buffer.
    std::vector<std::uint16_t> Shorts(const DirectoryEntry& entry)
    {
        if (entry.dataSize <= 4) {
            const std::vector<std::uint8_t> bytes = Data(entry);
            std::vector<std::uint16_t> values(bytes.size() / 2);
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = Big16(&bytes[2 * i]);
            return values;
        }
        const std::uint64_t size = std::uint32_t(entry.dataSize);
        if (entry.dataOffset > fSize || size > fSize - entry.dataOffset)
            throw ShortRead{};
        std::vector<std::uint16_t> values(size / 2);
        const std::size_t bytes = values.size() * 2;
        if (bytes && fSource.ReadAt(entry.dataOffset, values.data(), bytes) != bytes)
            throw ShortRead{};
        if constexpr (std::endian::native == std::endian::little)
            for (std::uint16_t& value : values)
                value = std::uint16_t((value >> 8) | (value << 8)); // one vector loop over the samples
        return values;
    }

    std::uint64_t Size() const { return fSize; }

private:
    Source& fSource;
    std::uint64_t fSize;
};

class Directory {
public:
    std::vector<DirectoryEntry> entries;

    const DirectoryEntry* Find(std::uint32_t tag, std::int32_t number) const
    {
        for (const DirectoryEntry& entry : entries)
            if (entry.tag == tag && entry.number == number)
                return &entry;
        return nullptr;
    }
};

DirectoryEntry ParseEntry(const std::uint8_t* bytes)
{
    DirectoryEntry entry;
    entry.tag = Big32(bytes);
    entry.number = std::int32_t(Big32(bytes + 4));
    entry.elementType = std::int16_t(Big16(bytes + 8));
    entry.elementSize = std::int16_t(Big16(bytes + 10));
    entry.elementCount = std::int32_t(Big32(bytes + 12));
    entry.dataSize = std::int32_t(Big32(bytes + 16));
    entry.dataOffset = Big32(bytes + 20);
    std::memcpy(entry.inlineData.data(), bytes + 20, 4);
    return entry;
}

// A length-prefixed string: from the entry when its data is 4 bytes or less, else the data size
// read from its offset, cut to 254 bytes. The text is the length byte's count of characters, never
// more than was read. Absent when it cannot be read.
std::optional<std::string> String(Reader& reader, const Directory& directory, std::uint32_t tag, std::int32_t number)
{
    const DirectoryEntry* entry = directory.Find(tag, number);
    if (!entry || entry->dataSize <= 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (entry->dataSize <= 4) {
        bytes.assign(entry->inlineData.begin(), entry->inlineData.begin() + entry->dataSize);
    } else {
        try {
            bytes = reader.Bytes(entry->dataOffset, std::min<std::uint32_t>(std::uint32_t(entry->dataSize), 254));
        } catch (const ShortRead&) {
            return std::nullopt;
        }
    }
    const std::size_t length = std::min<std::size_t>(bytes[0], bytes.size() - 1);
    return std::string(bytes.begin() + 1, bytes.begin() + 1 + std::ptrdiff_t(length));
}

// A 16-bit value kept in the entry: the first two bytes of its offset field.
std::optional<std::int16_t> Short(const Directory& directory, std::uint32_t tag, std::int32_t number)
{
    if (const DirectoryEntry* entry = directory.Find(tag, number))
        return std::int16_t(Big16(entry->inlineData.data()));
    return std::nullopt;
}

void ReadRunInformation(Reader& reader, const Directory& directory, Trace& out)
{
    out.sampleName = String(reader, directory, Tag("SMPL"), 1);
    out.comment = String(reader, directory, Tag("CMNT"), 1);
    out.gelName = String(reader, directory, Tag("GELN"), 1);
    out.mobilityFile = String(reader, directory, Tag("PDMF"), 1);
    out.combFile = String(reader, directory, Tag("CMBF"), 1);
    out.machineName = String(reader, directory, Tag("MCHN"), 1);
    out.matrixFile = String(reader, directory, Tag("MTXF"), 1);
    out.collectionSoftware = String(reader, directory, Tag("SVER"), 1);
    out.analysisSoftware = String(reader, directory, Tag("SVER"), 2);
    for (std::int32_t which : {1, 2}) {
        const DirectoryEntry* date = directory.Find(Tag("RUND"), which);
        const DirectoryEntry* time = directory.Find(Tag("RUNT"), which);
        if (date && time)
            (which == 1 ? out.runStart : out.runStop) = RunTime{date->dataOffset, time->dataOffset};
    }
    if (const DirectoryEntry* spacing = directory.Find(Tag("SPAC"), 1)) {
        float value;
        static_assert(sizeof value == 4);
        const std::uint32_t bits = spacing->dataOffset;
        std::memcpy(&value, &bits, sizeof value);
        out.spacing = value;
    }
    out.lane = Short(directory, Tag("LANE"), 1);
    out.navg = Short(directory, Tag("NAVG"), 1);
    out.analysisEnd = Short(directory, Tag("AEPt"), 1);
    out.analysisStart = Short(directory, Tag("ASPt"), 1);
    out.firstBasePoint = Short(directory, Tag("B1Pt"), 1);
    out.peakPosition = Short(directory, Tag("PPOS"), 1);
    if (const DirectoryEntry* limits = directory.Find(Tag("LIMC"), 1)) {
        // A failed read of LIMC only leaves its fallbacks unused.
        try {
            const std::vector<std::uint8_t> bytes = reader.Bytes(limits->dataOffset, 10);
            std::array<std::int16_t, 5> values{};
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = std::int16_t(Big16(&bytes[2 * i]));
            out.limits = values;
        } catch (const ShortRead&) {
        }
    }
}

std::int16_t ReadChecked(Source& source, Trace& out, const std::function<bool()>& cancelled)
{
    auto cancel = [&] { return cancelled && cancelled(); };
    if (cancel())
        return kCancelled;
    Reader reader(source);
    const std::vector<std::uint8_t> header = reader.Bytes(0, kHeaderSize);
    const std::int32_t entryCount = std::int32_t(Big32(&header[18]));
    const std::uint32_t directoryOffset = Big32(&header[26]);

    // A negative count, or one whose entries do not fit between the offset and the end of the
    // file, cannot be read in full: refused before the directory buffer is made.
    if (entryCount < 0)
        return kShortRead;
    const std::vector<std::uint8_t> raw = reader.Bytes(directoryOffset, std::uint64_t(entryCount) * kEntrySize);
    Directory directory;
    directory.entries.reserve(std::size_t(entryCount));
    // A tag and number written twice is read from its first entry (each look-up takes the first
    // match): the trace stays readable, as other readers of the format read it.
    for (std::int32_t i = 0; i < entryCount; ++i)
        directory.entries.push_back(ParseEntry(&raw[std::size_t(i) * kEntrySize]));

    // Look-ups in their fixed order, stopping at the first absent tag.
    struct Wanted {
        std::uint32_t tag;
        std::int32_t number;
    };
    static constexpr std::array<Wanted, 8> kWanted{{{Tag("PBAS"), 1},
                                                     {Tag("FWO_"), 1},
                                                     {Tag("PLOC"), 1},
                                                     {Tag("DATA"), 9},
                                                     {Tag("DATA"), 10},
                                                     {Tag("DATA"), 11},
                                                     {Tag("DATA"), 12},
                                                     {Tag("S/N%"), 1}}};
    std::array<DirectoryEntry, 8> found{}; // zero sizes and offsets for the ones not looked up
    std::array<bool, 8> present{};
    for (std::size_t i = 0; i < kWanted.size(); ++i) {
        const DirectoryEntry* entry = directory.Find(kWanted[i].tag, kWanted[i].number);
        if (!entry)
            break;
        found[i] = *entry;
        present[i] = true;
    }
    const DirectoryEntry& bases = found[0];
    const DirectoryEntry& dyeOrder = found[1];
    const DirectoryEntry& peaks = found[2];
    const DirectoryEntry& signal = found[7];

    if (present[1]) {
        if (dyeOrder.dataSize >= 5) {
            const std::vector<std::uint8_t> bytes = reader.Bytes(dyeOrder.dataOffset, 4);
            std::copy(bytes.begin(), bytes.end(), out.dyeOrder.begin());
        } else {
            std::copy(dyeOrder.inlineData.begin(), dyeOrder.inlineData.end(), out.dyeOrder.begin());
        }
    }

    if (bases.dataSize > 0) {
        if (cancel())
            return kCancelled;
        out.letters = reader.Data(bases);
        const DirectoryEntry* confidences = directory.Find(Tag("PCON"), 1);
        const std::int32_t baseCount = std::int32_t(out.letters.size());
        if (confidences && confidences->dataSize > 0 && confidences->dataSize == baseCount) {
            std::vector<std::uint8_t> values = reader.Data(*confidences);
            const std::int32_t low = std::int32_t(std::count_if(values.begin(), values.end(), [](std::uint8_t v) { return v < 2; }));
            if (low <= 4 * baseCount / 5) {
                out.confidences = std::move(values);
                out.confidencesAccepted = true;
            }
        }
    }
    if (cancel())
        return kCancelled;

    // The i-th dye character takes DATA 8 + i; a repeated letter takes the later entry.
    std::array<const DirectoryEntry*, 4> channelEntries{};
    for (std::size_t i = 0; i < 4; ++i) {
        static constexpr char kLetters[] = "ACGT";
        if (const char* letter = std::strchr(kLetters, out.dyeOrder[i]); letter && *letter)
            channelEntries[std::size_t(letter - kLetters)] = &found[3 + i];
    }
    if (std::any_of(channelEntries.begin(), channelEntries.end(), [](const DirectoryEntry* e) { return !e; }))
        return kMalformed;

    if (peaks.dataSize > 0)
        out.peaks = reader.Shorts(peaks);
    const std::int32_t aSize = channelEntries[0]->dataSize;
    if (aSize > 0) {
        // The sample count comes from A; channels of another length would be read past their end
        // by everything that walks the four together.
        for (const DirectoryEntry* entry : channelEntries)
            if (entry->dataSize != aSize)
                return kMalformed;
        for (std::size_t channel = 0; channel < 4; ++channel)
            out.channels[channel] = reader.Shorts(*channelEntries[channel]);
        const std::int32_t sampleCount = out.SampleCount();
        // A peak outside the trace would be drawn and measured from samples that do not exist.
        if (std::any_of(out.peaks.begin(), out.peaks.end(), [&](std::uint16_t p) { return p >= sampleCount; }))
            return kMalformed;
    }

    if (present[7] && signal.dataOffset != 0 && signal.dataSize > 0 && signal.dataSize <= 10) {
        std::array<std::uint8_t, 10> bytes{};
        const std::vector<std::uint8_t> data = reader.Data(signal);
        std::copy(data.begin(), data.end(), bytes.begin());
        for (std::size_t i = 0; i < 4; ++i)
            out.signal[i] = std::int16_t(Big16(&bytes[2 * i]));
        out.signalRead = true;
        out.signalDataSize = signal.dataSize;
    }

    ReadRunInformation(reader, directory, out);
    return 0;
}

} // namespace

std::int16_t Read(Source& source, Trace& out, const std::function<bool()>& cancelled)
{
    out = Trace{};
    try {
        return ReadChecked(source, out, cancelled);
    } catch (const ShortRead&) {
        return kShortRead;
    }
}

void MergeSharedPeaks(std::vector<std::uint8_t>& codes, std::vector<std::uint16_t>& peaks,
                      std::vector<std::uint8_t>* confidences)
{
    const std::size_t count = codes.size();
    if (count == 0 || peaks.size() != count || (confidences && confidences->size() != count))
        return;
    // Walks from the end, writing kept bases backwards into the tail of the same arrays.
    std::size_t write = count - 1;
    for (std::size_t i = count - 1; i-- > 0;) {
        if (peaks[i] == peaks[write]) {
            // The earlier base stays; the one it absorbs is at `write`.
            std::uint8_t code = codes[i];
            if (code != codes[write])
                code = std::uint8_t((code | codes[write]) & 0x0F);
            codes[write] = code;
            if (confidences)
                (*confidences)[write] = std::min((*confidences)[i], (*confidences)[write]);
        } else {
            --write;
            codes[write] = codes[i];
            peaks[write] = peaks[i];
            if (confidences)
                (*confidences)[write] = (*confidences)[i];
        }
    }
    const auto removed = std::ptrdiff_t(write);
    codes.erase(codes.begin(), codes.begin() + removed);
    peaks.erase(peaks.begin(), peaks.begin() + removed);
    if (confidences)
        confidences->erase(confidences->begin(), confidences->begin() + removed);
}

} // namespace Abi
