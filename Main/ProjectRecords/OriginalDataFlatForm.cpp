// The flat transfer form of original data, with its tag directory.
#include "Main/ProjectRecords/OriginalDataFlatForm.h"

#include "Main/ProjectRecords/BaseCallPacking.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/ProjectRecords/TagDirectory.h"
#include "Main/ProjectRecords/TraceArray.h"

#include <cstdio>
#include <cstring>

namespace {

using Text = CDBOriginalData::Text;

// Turns original data into one contiguous memory block and back. A caller asks GetFlatSize for the
// length, provides the block and has WriteFlat fill it; ReadFlat takes the same layouts apart
// again. The kind in the first four bytes selects the layout: a head with bases only, a head with
// bases and five trace arrays, or the latter with a longer head and a tag directory behind it.
// Numbers are copied in the machine's own byte order. On reading, lengths taken from the block are
// checked against its size, and a mismatch is reported through ThrowDamagedRecord.
constexpr std::int32_t kBaseHead = 20;
constexpr std::int32_t kChromatogramHead = 76;
constexpr std::uint32_t kFileNameTag = 0xA466696Cu;   // 0xA4 "fil"
constexpr std::uint32_t kBaseCountTag = 0xA4236273u;  // 0xA4 "#bs"
constexpr std::uint32_t kDataPointsTag = 0xA4237074u; // 0xA4 "#pt"

// Kinds whose flat form ends with the bases: no trace arrays and no directory follow.
bool IsBaseOnly(std::uint32_t kind)
{
    return kind == DataKind::kBases || kind == DataKind::kContigBases || kind == DataKind::kPackedBases
           || kind == DataKind::kPackedContigBases || kind == DataKind::kMacVector;
}

// Kinds that carry trace arrays but neither signal statistics nor a directory; ReadFlat fills the
// statistics with constants.
bool IsAbiLegacy(std::uint32_t kind)
{
    return kind == DataKind::kAbiLegacyC || kind == DataKind::kAbiLegacyD;
}

// Copies through memcpy, so the offset need not be aligned for T. The block must already reach
// past offset + sizeof(T); GetFlatSize supplies that length.
template <class T> void Put(std::uint8_t* block, std::size_t offset, T value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

template <class T> T Get(const std::uint8_t* block, std::int32_t size, std::size_t offset)
{
    // The end of the value is what must fit: the 4-byte directory length at offset 72 needs a
    // block of at least 76 bytes.
    if (offset + sizeof(T) > std::size_t(size))
        ThrowDamagedRecord("flat original data: a head of " + std::to_string(size) + " bytes is too short");
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

std::int32_t ArraysLength(const OriginalDataContent& content)
{
    std::int32_t length = 0;
    for (const std::string& array : content.arrays)
        length += std::int32_t(array.size());
    return length;
}

// Stores a Pascal string: "abc" becomes the four bytes 3, a, b, c. An empty text gets no entry at
// all, which ReadDirectory takes as "leave the field alone".
void PutText(std::string& directory, std::uint32_t tag, std::int16_t number, const std::string& text)
{
    if (text.empty())
        return;
    // The length has to fit the single leading byte, so a text of 300 bytes is cut to its first
    // 255.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    char* data = AppendEntry(directory, tag, number, std::uint32_t(length + 1));
    data[0] = static_cast<char>(length);
    std::memcpy(data + 1, text.data(), length);
}

// The entry is as long as the type of the value passed in, so changing a field's type changes the
// stored form and has to be matched by the read in ReadDirectory.
template <class T> void PutValue(std::string& directory, std::uint32_t tag, std::int16_t number, T value)
{
    std::memcpy(AppendEntry(directory, tag, number, sizeof value), &value, sizeof value);
}

// Appends entries only for fields that are set, in a fixed order. The order matters for 'AEPt',
// which is written twice with the same number: ReadDirectory tells the two apart only by their
// position. GetFlatSize and WriteFlat both call this, so equal content must give equal bytes.
std::string BuildDirectory(const OriginalDataContent& content)
{
    const OriginalDataScalarFields& f = content.fields;
    std::string directory;
    PutText(directory, kFileNameTag, 1, content.TextOf(Text::kFileName));
    PutText(directory, FOUR_CHAR_CODE("SMPL"), 1, content.TextOf(Text::kSampleName));
    PutText(directory, FOUR_CHAR_CODE("CMNT"), 1, content.TextOf(Text::kComment));
    if (f.fHasLane)
        PutValue(directory, FOUR_CHAR_CODE("LANE"), 1, f.fLane);
    // The last data point has to come before the analysis end, which uses the same tag and number
    // further down.
    if (f.fHasLastDataPoint)
        PutValue(directory, FOUR_CHAR_CODE("AEPt"), 1, f.fLastDataPoint);
    if (f.fHasBaseCount)
        PutValue(directory, kBaseCountTag, 1, f.fBaseCount);
    // Entry number 1 is the run's start and 2 its stop. Date and time are written together or not
    // at all; a text that ParseRunDateText refuses leaves no trace in the directory.
    for (const auto& [text, number] : {std::pair{Text::kRunStartText, 1}, std::pair{Text::kRunStopText, 2}}) {
        std::uint32_t date = 0;
        std::uint32_t time = 0;
        if (ParseRunDateText(content.TextOf(text), date, time)) {
            PutValue(directory, FOUR_CHAR_CODE("RUND"), std::int16_t(number), date);
            PutValue(directory, FOUR_CHAR_CODE("RUNT"), std::int16_t(number), time);
        }
    }
    PutText(directory, FOUR_CHAR_CODE("GELN"), 1, content.TextOf(Text::kGelName));
    const std::string& dye = content.TextOf(Text::kDye);
    const std::string& primer = content.TextOf(Text::kPrimer);
    // Dye and primer share one entry: dye "D" with primer "P" is stored as "D{P}", a dye alone as
    // "D", and a primer alone as "{P}".
    if (!dye.empty() || !primer.empty())
        PutText(directory, FOUR_CHAR_CODE("PDMF"), 1, primer.empty() ? dye : dye + "{" + primer + "}");
    PutText(directory, FOUR_CHAR_CODE("CMBF"), 1, content.TextOf(Text::kCombFile));
    PutText(directory, FOUR_CHAR_CODE("MCHN"), 1, content.TextOf(Text::kMachineName));
    PutText(directory, FOUR_CHAR_CODE("SVER"), 1, content.TextOf(Text::kCollectionSoftware));
    if (f.fHasFirstBasePoint)
        PutValue(directory, FOUR_CHAR_CODE("B1Pt"), 1, f.fFirstBasePoint);
    if (f.fHasAnalysisStart)
        PutValue(directory, FOUR_CHAR_CODE("ASPt"), 1, f.fAnalysisStart);
    if (f.fHasAnalysisEnd)
        PutValue(directory, FOUR_CHAR_CODE("AEPt"), 1, f.fAnalysisEnd);
    // The four strengths travel as one 8-byte entry, and the first flag decides for all of them.
    if (f.fHasSignalStrength[0])
        PutValue(directory, FOUR_CHAR_CODE("S/N%"), 1, f.fSignalStrength);
    PutText(directory, FOUR_CHAR_CODE("MTXF"), 1, content.TextOf(Text::kMatrixFile));
    if (f.fHasNavg)
        PutValue(directory, FOUR_CHAR_CODE("NAVG"), 1, f.fNavg);
    // Same tag as the collection software above; only the number 2 keeps the two apart.
    PutText(directory, FOUR_CHAR_CODE("SVER"), 2, content.TextOf(Text::kAnalysisSoftware));
    if (f.fHasPeakSpacing)
        PutValue(directory, FOUR_CHAR_CODE("SPAC"), 1, f.fPeakSpacing);
    return directory;
}

// Reads into a temporary first, so that a missing or empty entry leaves the field's present value
// in place.
void ReadTextEntry(std::string_view directory, std::uint32_t tag, std::int16_t number, std::string& field)
{
    std::string text;
    if (ReadText(directory, tag, number, text) == 0 && !text.empty())
        field = text;
}

// Takes over whatever entries are present; a field without an entry, or a fallback for it, keeps
// its value and its flag. The Read functions answer 0 when they found the value. Several fields
// accept a second or third source, tried in the order written here.
void ReadDirectory(OriginalDataContent& content, std::string_view directory)
{
    OriginalDataScalarFields& f = content.fields;
    ReadTextEntry(directory, kFileNameTag, 1, content.TextOf(Text::kFileName));
    ReadTextEntry(directory, FOUR_CHAR_CODE("SMPL"), 1, content.TextOf(Text::kSampleName));
    ReadTextEntry(directory, FOUR_CHAR_CODE("CMNT"), 1, content.TextOf(Text::kComment));
    if (ReadShort(directory, FOUR_CHAR_CODE("LANE"), 1, f.fLane) == 0)
        f.fHasLane = true;

    // The LIMC entry, when it holds four 16-bit values, stands in for the analysis limits.
    std::int16_t limits[4] = {};
    const auto limc = FindEntry(directory, FOUR_CHAR_CODE("LIMC"), 1);
    // Four 16-bit values take 8 bytes; a shorter entry is treated as if it were missing, and
    // further bytes are ignored.
    const bool hasLimits = limc && limc->size() >= 8;
    if (hasLimits)
        std::memcpy(limits, limc->data(), sizeof limits);

    std::int32_t value = 0;
    // Three sources in order of preference: the first 'AEPt' entry, the limits, then the data
    // point count entry.
    if (ReadLong(directory, FOUR_CHAR_CODE("AEPt"), 1, value) == 0) {
        f.fLastDataPoint = value;
        f.fHasLastDataPoint = true;
    } else if (hasLimits) {
        // The fourth limit lies one past the last point: a limit of 9000 gives 8999 here, while
        // the analysis end below takes 9000 itself.
        f.fLastDataPoint = limits[3] - 1;
        f.fHasLastDataPoint = true;
    } else if (ReadLong(directory, kDataPointsTag, 1, value) == 0) {
        f.fLastDataPoint = value;
        f.fHasLastDataPoint = true;
    }
    if (ReadLong(directory, kBaseCountTag, 1, value) == 0) {
        f.fBaseCount = value;
        f.fHasBaseCount = true;
    }
    // Both words must be present, since the text is built from the pair; with only one of them the
    // text stays as it was.
    for (const auto& [text, number] : {std::pair{Text::kRunStartText, 1}, std::pair{Text::kRunStopText, 2}}) {
        std::int32_t date = 0;
        std::int32_t time = 0;
        if (ReadLong(directory, FOUR_CHAR_CODE("RUND"), std::int16_t(number), date) == 0
            && ReadLong(directory, FOUR_CHAR_CODE("RUNT"), std::int16_t(number), time) == 0)
            content.TextOf(text) = FormatRunDateText(std::uint32_t(date), std::uint32_t(time));
    }
    ReadTextEntry(directory, FOUR_CHAR_CODE("GELN"), 1, content.TextOf(Text::kGelName));
    std::string dye;
    if (ReadText(directory, FOUR_CHAR_CODE("PDMF"), 1, dye) == 0 && !dye.empty()) {
        content.TextOf(Text::kDye) = dye;
        // The primer is what stands between the first "{" and the next "}". Without such a pair
        // the primer text is not touched.
        const auto open = dye.find('{');
        const auto close = open == std::string::npos ? std::string::npos : dye.find('}', open + 1);
        if (close != std::string::npos)
            content.TextOf(Text::kPrimer) = dye.substr(open + 1, close - open - 1);
    }
    ReadTextEntry(directory, FOUR_CHAR_CODE("CMBF"), 1, content.TextOf(Text::kCombFile));
    ReadTextEntry(directory, FOUR_CHAR_CODE("MCHN"), 1, content.TextOf(Text::kMachineName));
    ReadTextEntry(directory, FOUR_CHAR_CODE("SVER"), 1, content.TextOf(Text::kCollectionSoftware));
    // The 32-bit 'B1Pt' entry is preferred; failing that, the 16-bit 'PPOS' entry is widened into
    // the same field.
    if (ReadLong(directory, FOUR_CHAR_CODE("B1Pt"), 1, value) == 0) {
        f.fFirstBasePoint = value;
        f.fHasFirstBasePoint = true;
    } else if (std::int16_t position = 0; ReadShort(directory, FOUR_CHAR_CODE("PPOS"), 1, position) == 0) {
        f.fFirstBasePoint = position;
        f.fHasFirstBasePoint = true;
    }
    // Without an 'ASPt' entry the first of the four limits serves as the start.
    if (ReadLong(directory, FOUR_CHAR_CODE("ASPt"), 1, value) == 0) {
        f.fAnalysisStart = value;
        f.fHasAnalysisStart = true;
    } else if (hasLimits) {
        f.fAnalysisStart = limits[0];
        f.fHasAnalysisStart = true;
    }
    // The analysis end is written as a second 'AEPt' entry after the last data point's; reading
    // the first one for both (as a lookup by tag alone does) would lose the end whenever the two
    // differ, so the second entry wins when there is one.
    if (ReadLong(directory, FOUR_CHAR_CODE("AEPt"), 1, value, 1) == 0
        || ReadLong(directory, FOUR_CHAR_CODE("AEPt"), 1, value) == 0) {
        f.fAnalysisEnd = value;
        f.fHasAnalysisEnd = true;
    } else if (hasLimits) {
        f.fAnalysisEnd = limits[3];
        f.fHasAnalysisEnd = true;
    }
    // Only an entry of exactly 8 bytes is accepted, because it is copied whole over the four
    // values; all four flags are then set together.
    if (const auto strength = FindEntry(directory, FOUR_CHAR_CODE("S/N%"), 1); strength && strength->size() == 8) {
        std::memcpy(f.fSignalStrength.data(), strength->data(), 8);
        f.fHasSignalStrength = {true, true, true, true};
    }
    ReadTextEntry(directory, FOUR_CHAR_CODE("MTXF"), 1, content.TextOf(Text::kMatrixFile));
    if (ReadShort(directory, FOUR_CHAR_CODE("NAVG"), 1, f.fNavg) == 0)
        f.fHasNavg = true;
    ReadTextEntry(directory, FOUR_CHAR_CODE("SVER"), 2, content.TextOf(Text::kAnalysisSoftware));
    // The bytes are copied without conversion, hence the exact length of 4.
    if (const auto spacing = FindEntry(directory, FOUR_CHAR_CODE("SPAC"), 1); spacing && spacing->size() == 4) {
        std::memcpy(&f.fPeakSpacing, spacing->data(), 4);
        f.fHasPeakSpacing = true;
    }
}

// Bases and the five arrays after a head; answers where it ended.
std::size_t WriteBody(const OriginalDataContent& content, std::uint8_t* block, std::size_t at)
{
    std::memcpy(block + at, content.bases.data(), content.bases.size());
    at += content.bases.size();
    // The arrays follow one another without separators or a stored length. ReadBody finds the
    // borders from the head inside each array, so their order and their own heads must stay
    // intact.
    for (const std::string& array : content.arrays) {
        std::memcpy(block + at, array.data(), array.size());
        at += array.size();
    }
    return at;
}

// A checked view of part of the block. It copies nothing, so it is valid only as long as the block
// is. `what` names the part in the error message.
std::string_view Slice(const std::uint8_t* block, std::int32_t size, std::size_t at, std::size_t length,
                       const char* what)
{
    // The offset is tested first, so that size - at cannot wrap around, and the length is compared
    // with what is left instead of being added to the offset. In a block of 100 bytes, 30 bytes at
    // offset 76 are refused because only 24 remain.
    if (at > std::size_t(size) || length > std::size_t(size) - at)
        ThrowDamagedRecord(std::string("flat original data: ") + what + " of " + std::to_string(length)
                           + " bytes at offset " + std::to_string(at) + " runs past the block of "
                           + std::to_string(size) + " bytes");
    return {reinterpret_cast<const char*>(block + at), length};
}

// Bases (count of them stored as given) and the five arrays, each as long as its own head says.
std::size_t ReadBody(OriginalDataContent& content, const std::uint8_t* block, std::int32_t size, std::size_t at,
                     std::int32_t baseBytes)
{
    // Must come before the cast to std::size_t below, which would turn a negative count into a
    // huge length.
    if (baseBytes < 0)
        ThrowDamagedRecord("flat original data: a negative base count");
    const std::string_view bases = Slice(block, size, at, std::size_t(baseBytes), "the bases");
    StoreBaseCalls(content.fields.fDataKind, content.fields.fBaseCount, content.fields.fHasBaseCount, content.bases,
                   reinterpret_cast<const std::uint8_t*>(bases.data()), baseBytes);
    // Set after StoreBaseCalls, so that the count from the head stands whatever that call left in
    // the field.
    content.fields.fBaseCount = baseBytes;
    content.fields.fHasBaseCount = true;
    at += std::size_t(baseBytes);
    for (std::string& array : content.arrays) {
        // The first 12 bytes are enough to learn the array's total length, which includes that
        // head. The second Slice then checks the whole array. All five arrays must be present,
        // each with at least these 12 bytes.
        const std::uint32_t length = TraceArrayTotalLength(Slice(block, size, at, 12, "a trace array head"));
        array = std::string(Slice(block, size, at, length, "a trace array"));
        at += length;
    }
    // The directory of a chromatogram begins at this offset.
    return at;
}

} // namespace

// Gives the length to provide for WriteFlat. Packed bases of 50 stored bytes need 20 + 50 = 70.
// The content must not change between the two calls, as the directory is built anew in each.
std::int32_t GetFlatSize(const OriginalDataContent& content)
{
    const std::uint32_t kind = content.fields.fDataKind;
    const auto bases = std::int32_t(content.bases.size());
    if (IsBaseOnly(kind))
        return kBaseHead + bases;
    if (IsAbiLegacy(kind))
        return kChromatogramHead + bases + ArraysLength(content);
    // With 500 base bytes, five arrays of 1,000 bytes and a directory of 300 this is 76 + 500 +
    // 5,000 + 300 = 5,876.
    if (kind == DataKind::kChromatogram)
        return kChromatogramHead + bases + ArraysLength(content) + std::int32_t(BuildDirectory(content).size());
    // Other kinds have no flat form; WriteFlat writes nothing for them.
    return 0;
}

// Fills a block the caller provides, of at least GetFlatSize bytes for the same content. Offsets
// are literal numbers here and in ReadFlat, so a change to one has to be made in the other.
void WriteFlat(const OriginalDataContent& content, void* blockMemory)
{
    auto* block = static_cast<std::uint8_t*>(blockMemory);
    const OriginalDataScalarFields& f = content.fields;
    const std::uint32_t kind = f.fDataKind;
    if (IsBaseOnly(kind)) {
        Put(block, 0, kind);
        Put(block, 4, f.fCreationDate);
        Put(block, 8, f.fModificationDate);
        // For packed kinds the number of stored bytes is not the number of bases, so the base
        // count itself is written; ReadFlat gets the byte length from the block's size instead.
        Put(block, 12, DataKindIsPacked(kind) ? f.fBaseCount : std::int32_t(content.bases.size()));
        Put(block, 16, std::int32_t(0));
        std::memcpy(block + kBaseHead, content.bases.data(), content.bases.size());
    } else if (IsAbiLegacy(kind)) {
        Put(block, 0, kind);
        Put(block, 4, std::int32_t(content.bases.size()));
        Put(block, 8, f.fTraceByteCount);
        // The body starts at offset 20 in this layout, not at 76, and ReadFlat begins at the same
        // place.
        WriteBody(content, block, kBaseHead);
    } else if (kind == DataKind::kChromatogram) {
        // Built before the head is written, because the head holds its length.
        const std::string directory = BuildDirectory(content);
        Put(block, 0, kind);
        Put(block, 4, std::int32_t(content.bases.size()));
        Put(block, 8, f.fTraceByteCount);
        // The order fixes the offsets 12, 14 and so on up to 22, which ReadFlat reads one by one:
        // fPeakTenth, at index 3, lands at 12 + 2 * 3 = 18.
        const std::int16_t statistics[6] = {f.fSignalMax, f.fSignalMin, f.fPeakMax, f.fPeakTenth, f.fPeakMean20,
                                            f.fPeakMean50};
        for (std::size_t i = 0; i < 6; ++i)
            Put(block, 12 + 2 * i, statistics[i]);
        block[24] = f.fSourceFormat;
        block[26] = f.fSpareByte;
        Put(block, 28, f.fSpare1);
        Put(block, 30, f.fSpare2);
        Put(block, 32, f.fSpare3);
        Put(block, 34, f.fSpare4);
        // Clears offsets 36 to 67, the stretch between the last spare value and the two directory
        // lengths.
        std::memset(block + 36, 0, 32);
        // The length is stored twice, negated at 68 and plain at 72: 300 bytes give -300 and 300.
        // ReadFlat uses only the one at 72.
        Put(block, 68, -std::int32_t(directory.size()));
        Put(block, 72, std::int32_t(directory.size()));
        const std::size_t at = WriteBody(content, block, kChromatogramHead);
        std::memcpy(block + at, directory.data(), directory.size());
    }
}

// Reads a block into existing content. A block under 4 bytes or of an unknown kind changes
// nothing. Otherwise fields are set as the reading proceeds, so those set before a failed check
// keep their new values when the exception leaves.
void ReadFlat(OriginalDataContent& content, const void* blockMemory, std::int32_t size)
{
    const auto* block = static_cast<const std::uint8_t*>(blockMemory);
    if (size < 4)
        return;
    OriginalDataScalarFields& f = content.fields;
    const auto kind = Get<std::uint32_t>(block, size, 0);
    if (IsBaseOnly(kind)) {
        f.fDataKind = kind;
        f.fCreationDate = Get<std::uint32_t>(block, size, 4);
        f.fModificationDate = Get<std::uint32_t>(block, size, 8);
        const auto count = Get<std::int32_t>(block, size, 12);
        f.fBaseCount = count;
        f.fHasBaseCount = true;
        // Here the length of the bases comes from the count in the head, and bytes beyond them are
        // not read. The count is put back after the call; the kind stays as StoreBaseCalls leaves
        // it.
        if (kind == DataKind::kMacVector) {
            const std::string_view bases = Slice(block, size, kBaseHead, std::size_t(std::max(count, 0)), "the bases");
            StoreBaseCalls(f.fDataKind, f.fBaseCount, f.fHasBaseCount, content.bases,
                           reinterpret_cast<const std::uint8_t*>(bases.data()), std::int32_t(bases.size()));
            f.fBaseCount = count;
            f.fHasBaseCount = true;
            return;
        }
        // The stored bytes go through the plain writer, which keeps packed bytes as they are;
        // kind and count then come back from the head.
        const std::string_view bytes = Slice(block, size, kBaseHead, std::size_t(size - kBaseHead), "the bases");
        StoreBaseCalls(f.fDataKind, f.fBaseCount, f.fHasBaseCount, content.bases,
                       reinterpret_cast<const std::uint8_t*>(bytes.data()), std::int32_t(bytes.size()));
        f.fBaseCount = count;
        f.fDataKind = kind;
        return;
    }
    if (IsAbiLegacy(kind)) {
        f.fDataKind = kind;
        f.fTraceByteCount = Get<std::int32_t>(block, size, 8);
        // This layout stores none of these values, so fixed ones stand in for them, replacing
        // whatever the content held before.
        f.fSignalMax = 1200;
        f.fSignalMin = 0;
        f.fPeakMax = 1200;
        f.fPeakTenth = 1200;
        f.fPeakMean20 = 1200;
        f.fPeakMean50 = 1200;
        f.fSourceFormat = 2;
        f.fSpareByte = 0;
        f.fSpare1 = f.fSpare2 = f.fSpare3 = f.fSpare4 = 0;
        ReadBody(content, block, size, kBaseHead, Get<std::int32_t>(block, size, 4));
        return;
    }
    if (kind != DataKind::kChromatogram)
        return;
    f.fDataKind = kind;
    // Kept in a local until ReadBody has checked it against the block and set the base count from
    // it.
    const auto baseBytes = Get<std::int32_t>(block, size, 4);
    f.fTraceByteCount = Get<std::int32_t>(block, size, 8);
    f.fSignalMax = Get<std::int16_t>(block, size, 12);
    f.fSignalMin = Get<std::int16_t>(block, size, 14);
    f.fPeakMax = Get<std::int16_t>(block, size, 16);
    f.fPeakTenth = Get<std::int16_t>(block, size, 18);
    f.fPeakMean20 = Get<std::int16_t>(block, size, 20);
    f.fPeakMean50 = Get<std::int16_t>(block, size, 22);
    f.fSourceFormat = Get<std::uint8_t>(block, size, 24);
    f.fSpareByte = Get<std::uint8_t>(block, size, 26);
    f.fSpare1 = Get<std::int16_t>(block, size, 28);
    f.fSpare2 = Get<std::int16_t>(block, size, 30);
    f.fSpare3 = Get<std::int16_t>(block, size, 32);
    f.fSpare4 = Get<std::int16_t>(block, size, 34);
    const auto directoryLength = Get<std::int32_t>(block, size, 72);
    std::size_t at = kChromatogramHead;
    // A zero base count means that no body is read, neither bases nor arrays, and the directory is
    // then looked for right behind the head at offset 76.
    if (baseBytes != 0)
        at = ReadBody(content, block, size, at, baseBytes);
    if (directoryLength != 0) {
        // Refused before the cast to std::size_t, for the same reason as a negative base count.
        if (directoryLength < 0)
            ThrowDamagedRecord("flat original data: a negative directory length");
        ReadDirectory(content, Slice(block, size, at, std::size_t(directoryLength), "the tag directory"));
    }
}

// The date word holds the year in its upper 16 bits, then month and day in a byte each; the time
// word holds hour and minute in its two upper bytes, and its lower 16 bits are dropped. 0x07D0030F
// with 0x0E1E0000 gives "2000-03-15  14:30".
std::string FormatRunDateText(std::uint32_t dateWord, std::uint32_t timeWord)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u  %02u:%02u", dateWord >> 16, (dateWord >> 8) & 0xFF,
                  dateWord & 0xFF, timeWord >> 24, (timeWord >> 16) & 0xFF);
    return text;
}

// The reverse of FormatRunDateText, with the lower half of the time word set to 0. On refusal both
// words are left untouched.
bool ParseRunDateText(const std::string& text, std::uint32_t& dateWord, std::uint32_t& timeWord)
{
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int used = 0;
    // %n records how far the scan came and is not counted among the five results. Comparing it
    // with the text's size refuses trailing characters, such as seconds after "14:30". Only upper
    // limits are tested, so a month or day of 0 passes.
    if (std::sscanf(text.c_str(), "%4u-%2u-%2u  %2u:%2u%n", &year, &month, &day, &hour, &minute, &used) != 5
        || std::size_t(used) != text.size() || month > 12 || day > 31 || hour > 23 || minute > 59)
        return false;
    // The scan takes at most four characters for the year, so it fits the upper 16 bits.
    dateWord = (year << 16) | (month << 8) | day;
    timeWord = (hour << 24) | (minute << 16);
    return true;
}
