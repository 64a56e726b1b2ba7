// Vectors, the vector sites file and the screen of one read (see the header).
#include "Main/Trimming/VectorScreen.h"

#include "Main/FileFormats/Exchange/VectorEndScan.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Trimming/VectorMatchFilter.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes and reads the fixed-size vector sites file and trims vector sequence from both ends of a
// read. A VectorEntry holds polylinker codes in which 0 marks an insertion site; GetFlanks takes
// the bases outside its outermost sites, and PrepareScreeningVectors turns them into flanks that
// are both searched by where a match ends. ScreenReadAgainstVector tests one vector and
// VectorScreener a whole list, and both leave the trimming rules to CombineVector. The marks build
// up from vector to vector, so the order of the vectors can decide which one is named.
constexpr std::size_t kSettingsOffset = 772;
constexpr std::size_t kRecordsOffset = 1048;
constexpr std::size_t kRecordSize = 1014;
// This offset and the next count from the start of a record. Slot 2 starts at 1048 + 2 * 1014 =
// 3076, so its length is at 3588 and its codes begin at 3590.
constexpr std::size_t kRecordLengthOffset = 512;
constexpr std::size_t kRecordCodesOffset = 514;

// Never returns, so the checks in ParseVectorSitesFile can go on as if the value were good. Text
// too long for the message buffer is cut off.
[[noreturn]] void Refuse(const std::string& what)
{
    CException failure(10000);
    std::snprintf(failure.message, sizeof failure.message, "The vector sites file is damaged: %s.", what.c_str());
    throw failure;
}

// Reads numbers and strings at byte offsets, swapping the byte order if asked. It neither owns the
// bytes nor checks offsets, so the caller must check the size first and keep the buffer alive.
class FileReader {
public:
    FileReader(const std::uint8_t* bytes, bool swapped) : fBytes(bytes), fSwapped(swapped) {}
    std::int32_t Int32(std::size_t offset) const
    {
        std::uint32_t value = 0;
        // Copied rather than read through a cast pointer, since the offset need not be aligned for
        // the type.
        std::memcpy(&value, fBytes + offset, 4);
        if (fSwapped)
            value = __builtin_bswap32(value);
        return static_cast<std::int32_t>(value);
    }
    std::int16_t Int16(std::size_t offset) const
    {
        std::uint16_t value = 0;
        std::memcpy(&value, fBytes + offset, 2);
        if (fSwapped)
            value = __builtin_bswap16(value);
        return static_cast<std::int16_t>(value);
    }
    // The first byte is the length, so a string has at most 255 characters and no terminator, and
    // byte order does not matter.
    std::string Pascal(std::size_t offset) const
    {
        return std::string(reinterpret_cast<const char*>(fBytes + offset + 1), fBytes[offset]);
    }
    const std::uint8_t* At(std::size_t offset) const { return fBytes + offset; }

private:
    const std::uint8_t* fBytes;
    bool fSwapped;
};

// Writes in the machine's own byte order; the version number at offset 0 lets the reader tell
// which order that was.
void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Longer text is cut to 255 bytes, the most the length byte can express.
void PutPascal(std::string& bytes, std::size_t offset, const std::string& text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    bytes[offset] = static_cast<char>(length);
    std::memcpy(bytes.data() + offset + 1, text.data(), length);
}

} // namespace

// Clearing first removes the tail of a longer polylinker held before, so `codes` must not point
// into this entry's own array. A count of 0 or less gives an empty entry and `codes` is not read.
void VectorEntry::Assign(const std::string& newName, const std::uint8_t* codes, std::int32_t count)
{
    name = newName.substr(0, 255);
    polylinker.fill(0);
    length = static_cast<std::int16_t>(std::clamp<std::int32_t>(count, 0, kMaxPolylinkerLength));
    if (length > 0)
        std::memcpy(polylinker.data(), codes, std::size_t(length));
    FindSites();
}

// The positions come out ascending, and GetFlanks relies on that for the first and last site. It
// has to run again whenever the codes or the length change.
void VectorEntry::FindSites()
{
    sites.clear();
    for (std::int16_t i = 0; i < length; ++i)
        if (polylinker[std::size_t(i)] == 0)
            sites.push_back(i);
}

// With 120 codes and sites at 40 and 60, the 5' flank is positions 0 to 39 and the 3' flank 61 to
// 119; what lies between the two sites is in neither. Without a site the result is false and both
// flanks are empty. True does not promise bases: a site at position 0 leaves the 5' flank empty.
bool VectorEntry::GetFlanks(std::vector<std::uint8_t>& flank5, std::vector<std::uint8_t>& flank3) const
{
    flank5.clear();
    flank3.clear();
    if (sites.empty())
        return false;
    const std::int32_t first = sites.front();
    const std::int32_t last = sites.back();
    for (std::int32_t i = std::max(0, first - 250); i < first; ++i)
        if (polylinker[std::size_t(i)] != 0)
            flank5.push_back(polylinker[std::size_t(i)]);
    // The window starts on the mark itself, which is then skipped, so this flank has at most 249
    // codes.
    const std::int32_t window = std::min<std::int32_t>(250, length - last);
    for (std::int32_t i = last; i < last + window; ++i)
        if (polylinker[std::size_t(i)] != 0)
            flank3.push_back(polylinker[std::size_t(i)]);
    return true;
}

// Names the first value out of range and returns an empty string if there is none. A match
// percentage of 45 gives "the match percentage is 45, outside 50 to 100".
std::string VectorScreenParams::Problem() const
{
    struct Range {
        const char* name;
        std::int32_t value, low, high;
    };
    const Range ranges[] = {{"the shortest match", minMatchLength, 1, 8},
                            {"the match percentage", matchPercent, 50, 100},
                            {"the exact-match length", exactMatchLength, 5, 20},
                            {"the extra 5' bases", extra5Prime, 0, 99},
                            {"the extra 3' bases", extra3Prime, 0, 99}};
    for (const Range& range : ranges)
        if (range.value < range.low || range.value > range.high)
            return std::string(range.name) + " is " + std::to_string(range.value) + ", outside " +
                   std::to_string(range.low) + " to " + std::to_string(range.high);
    return {};
}

// The offsets must stay in step with ParseVectorSitesFile. Settings are written as given, and the
// parser refuses those that Problem() reports. Bytes not written here stay 0, among them the
// single vector's name and length, which therefore reads back as empty.
std::string BuildVectorSitesFile(const VectorScreenParams& params, const std::array<VectorEntry, kVectorSlotCount>& vectors)
{
    std::string bytes(kVectorSitesFileSize, '\0');
    PutInt32(bytes, 0, 5);
    PutInt32(bytes, kSettingsOffset, params.minMatchLength);
    PutInt32(bytes, kSettingsOffset + 4, params.exactMatchLength);
    PutInt32(bytes, kSettingsOffset + 8, params.matchPercent);
    PutInt32(bytes, kSettingsOffset + 12, params.extra5Prime);
    PutInt32(bytes, kSettingsOffset + 16, params.extra3Prime);
    for (std::size_t slot = 0; slot < vectors.size(); ++slot) {
        const std::size_t record = kRecordsOffset + slot * kRecordSize;
        const VectorEntry& vector = vectors[slot];
        PutPascal(bytes, record, vector.name);
        // The clamped length is both stored and used for the copy, so the record never claims more
        // codes than it received.
        const std::int16_t length = std::clamp<std::int16_t>(vector.length, 0, kMaxPolylinkerLength);
        std::memcpy(bytes.data() + record + kRecordLengthOffset, &length, 2);
        std::memcpy(bytes.data() + record + kRecordCodesOffset, vector.polylinker.data(), std::size_t(length));
    }
    return bytes;
}

VectorSitesData ParseVectorSitesFile(const std::uint8_t* bytes, std::size_t size)
{
    // The exact size is checked before anything is read, because the reads below do no bounds
    // checks of their own.
    if (size != kVectorSitesFileSize)
        Refuse("it holds " + std::to_string(size) + " bytes, not " + std::to_string(kVectorSitesFileSize));
    std::uint32_t version = 0;
    std::memcpy(&version, bytes, 4);
    // A 5 written in the other byte order reads as 0x05000000, so the version also tells whether
    // the numbers need swapping.
    if (version != 5 && version != 0x05000000u)
        Refuse("its version is " + std::to_string(version) + ", not 5");
    const FileReader reader(bytes, version != 5);
    VectorSitesData data;
    data.params.minMatchLength = reader.Int32(kSettingsOffset);
    data.params.exactMatchLength = reader.Int32(kSettingsOffset + 4);
    data.params.matchPercent = reader.Int32(kSettingsOffset + 8);
    data.params.extra5Prime = reader.Int32(kSettingsOffset + 12);
    data.params.extra3Prime = reader.Int32(kSettingsOffset + 16);
    if (const std::string problem = data.params.Problem(); !problem.empty())
        Refuse(problem);
    for (std::size_t slot = 0; slot < data.vectors.size(); ++slot) {
        const std::size_t record = kRecordsOffset + slot * kRecordSize;
        const std::int16_t length = reader.Int16(record + kRecordLengthOffset);
        // A writer never stores more than 250 codes: a longer record would read past its own
        // codes into the next record.
        if (length < 0 || length > kMaxPolylinkerLength)
            Refuse("vector " + std::to_string(slot + 1) + " claims " + std::to_string(length) +
                   " polylinker codes, outside 0 to 250 (byte " + std::to_string(record + kRecordLengthOffset) + ")");
        // Assign also finds the insertion sites, which the file does not store.
        data.vectors[slot].Assign(reader.Pascal(record), reader.At(record + kRecordCodesOffset), length);
    }
    // The single vector is laid out differently: its name takes bytes 4 to 259 (a length byte and
    // up to 255 characters), then comes a length of one byte, which needs no swapping, and the
    // codes from 261.
    const std::uint8_t singleLength = bytes[260];
    if (singleLength > kMaxPolylinkerLength)
        Refuse("the single vector claims " + std::to_string(singleLength) + " polylinker codes, more than 250");
    data.single.Assign(reader.Pascal(4), bytes + 261, singleLength);
    return data;
}

// The second flank must arrive complemented and reversed already. Both are held through pointers,
// so moving this object leaves the flanks where they are and a FlankBatch can keep pointing at
// them.
ScreeningVector::ScreeningVector(std::int32_t number, std::vector<std::uint8_t> flank5, std::vector<std::uint8_t> flank3Reversed)
    : fNumber(number),
      fFlank5(std::make_unique<PreparedVectorFlank>(std::move(flank5))),
      fFlank3(std::make_unique<PreparedVectorFlank>(std::move(flank3Reversed)))
{
}

// Defined here, where PreparedVectorFlank is a complete type, as unique_ptr needs in order to
// delete it.
ScreeningVector::~ScreeningVector() = default;
ScreeningVector::ScreeningVector(ScreeningVector&&) noexcept = default;

// Numbers are slot + 1 and are not closed up: if only slots 0 and 2 have sites, the vectors are
// numbered 1 and 3.
std::vector<ScreeningVector> PrepareScreeningVectors(const std::vector<VectorEntry>& entries,
                                                     const std::function<std::uint8_t(std::uint8_t)>& complement)
{
    std::vector<ScreeningVector> vectors;
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        std::vector<std::uint8_t> flank5;
        std::vector<std::uint8_t> flank3;
        if (!entries[slot].GetFlanks(flank5, flank3))
            continue;
        // Complemented here and reversed below, the flank ends with the base next to the insertion
        // site. A match's end then marks the border between vector and insert, just as for the 5'
        // flank.
        for (std::uint8_t& code : flank3)
            code = complement(code);
        if (flank3.size() >= 2)
            std::reverse(flank3.begin(), flank3.end());
        vectors.emplace_back(std::int32_t(slot + 1), std::move(flank5), std::move(flank3));
    }
    return vectors;
}

namespace {

// The four searches of one vector (5' flank and reversed 3' flank, in the read at the match
// percentage and in its reverse complement at ten less), combined with what earlier vectors marked.
// `locate` answers one search: (text is the reverse complement, flank is the 3' one, percent).
template <typename Locate>
void CombineVector(std::int32_t length, const ScreeningVector& vector, const VectorScreenParams& params,
                   VectorScreenMarks& marks, const Locate& locate)
{
    // A match ending at 0 trims that one base without the extra bases.
    std::int32_t fivePrime = locate(false, false, params.matchPercent);
    if (fivePrime > 0)
        fivePrime += params.extra5Prime;
    std::int32_t m = locate(false, true, params.matchPercent);
    if (m > 0)
        m += params.extra5Prime;
    // The match reaching further into the read wins; the value stays -1 if neither flank was
    // found.
    fivePrime = std::max(fivePrime, m);

    // Becomes the first base to cut, in read positions. In a read of 500, a match ending at 39 of
    // the reverse complement with 2 extra bases gives w = 41 and 500 - 41 - 1 = 458. A match
    // ending at 0 does not count here.
    std::int32_t threePrime = -1;
    m = locate(true, false, params.matchPercent - 10);
    if (m > 0)
        threePrime = length - std::max(1, m + params.extra3Prime) - 1;
    m = locate(true, true, params.matchPercent - 10);
    if (m > 0) {
        const std::int32_t w = std::max(1, m + params.extra3Prime);
        // The cut further left wins: after 458, a second match with w = 60 gives 439 and replaces
        // it.
        if (threePrime < 0 || length - w <= threePrime)
            threePrime = length - w - 1;
    }

    // vectorTrim5 is one past the last trimmed base, so a later vector ending at the same base
    // changes nothing: after an end at 30 the mark is 31, and another 30 fails the test. The new
    // mark stops at an existing 3' cut.
    if (fivePrime >= 0 && fivePrime >= marks.vectorTrim5) {
        marks.vectorTrim5 = marks.vectorCut3 < 0 || fivePrime < marks.vectorCut3 ? fivePrime + 1 : marks.vectorCut3;
        marks.vectorNumber5 = vector.Number();
    }
    // Runs after the 5' mark is updated, so the cut also respects what this same vector trimmed:
    // with vectorTrim5 at 36, a cut at 20 is stored as 36. On a tie the earlier vector keeps its
    // number.
    if (threePrime >= 0 && (marks.vectorCut3 == -1 || threePrime < marks.vectorCut3)) {
        marks.vectorCut3 = marks.vectorTrim5 >= 0 && threePrime < marks.vectorTrim5 ? marks.vectorTrim5 : threePrime;
        marks.vectorNumber3 = vector.Number();
    }
}

// The scan over the read up to its highest possible end (see VectorMatchFilter.h).
std::int32_t LocateUpTo(const std::vector<std::uint8_t>& text, std::int32_t highest, const PreparedVectorFlank& flank,
                        const VectorScreenParams& params, std::int32_t percent)
{
    // The filter found no end that could pass, so the answer is known without the scan.
    if (highest < 0)
        return -1;
    if (highest + 1 == static_cast<std::int32_t>(text.size()))
        return LocateVectorEndInCodes(text, flank.Codes(), params.minMatchLength, params.exactMatchLength, percent);
    const std::vector<std::uint8_t> head(text.begin(), text.begin() + highest + 1);
    return LocateVectorEndInCodes(head, flank.Codes(), params.minMatchLength, params.exactMatchLength, percent);
}

} // namespace

// Screens against one vector, adding to the marks already there. `reverseComplement` must be as
// long as `read`, because 3' cuts are converted using the read's length. Reads of 20 bases or
// fewer leave the marks as they were.
void ScreenReadAgainstVector(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& reverseComplement,
                             const ScreeningVector& vector, const VectorScreenParams& params, VectorScreenMarks& marks,
                             bool plain)
{
    if (marks.IsVectorThroughout())
        return;
    const auto length = static_cast<std::int32_t>(read.size());
    if (length <= 20)
        return;
    CombineVector(length, vector, params, marks, [&](bool reversed, bool flank3, std::int32_t percent) {
        const std::vector<std::uint8_t>& text = reversed ? reverseComplement : read;
        const PreparedVectorFlank& flank = flank3 ? vector.Flank3() : vector.Flank5();
        // Runs the full scan without the filter; the other path should give the same answers with
        // less work.
        if (plain)
            return LocateVectorEndInCodes(text, flank.Codes(), params.minMatchLength, params.exactMatchLength, percent);
        return flank.LocateEnd(text, params.minMatchLength, params.exactMatchLength, percent);
    });
}

// The batch points at the flanks inside `vectors`, so these must outlive the screener.
VectorScreener::VectorScreener(const std::vector<ScreeningVector>& vectors, const VectorScreenParams& params)
    : fVectors(vectors), fParams(params)
{
    std::vector<const PreparedVectorFlank*> flanks;
    for (const ScreeningVector& vector : vectors) {
        // The order fixes the indexes Screen uses: vector v has its 5' flank at 2 * v and its 3'
        // flank at 2 * v + 1.
        flanks.push_back(&vector.Flank5());
        flanks.push_back(&vector.Flank3());
    }
    fBatch = std::make_unique<FlankBatch>(flanks);
}

VectorScreener::~VectorScreener() = default;

void VectorScreener::Screen(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& reverseComplement,
                            VectorScreenMarks& marks) const
{
    const auto length = static_cast<std::int32_t>(read.size());
    if (length <= 20 || fVectors.empty())
        return;
    // Every flank's highest possible end in the read and in its reverse complement, in one pass each.
    thread_local std::vector<std::int32_t> forward, backward;
    fBatch->HighestPossibleEnds(read, fParams.minMatchLength, fParams.exactMatchLength, fParams.matchPercent, forward);
    // The percentage must be the one CombineVector passes for the reverse complement. A stricter
    // one here could rule out ends that the scan would accept.
    fBatch->HighestPossibleEnds(reverseComplement, fParams.minMatchLength, fParams.exactMatchLength,
                                fParams.matchPercent - 10, backward);
    for (std::size_t v = 0; v < fVectors.size(); ++v) {
        // Tested before each vector, since the one before may have changed the marks.
        if (marks.IsVectorThroughout())
            return;
        const ScreeningVector& vector = fVectors[v];
        CombineVector(length, vector, fParams, marks, [&](bool reversed, bool flank3, std::int32_t percent) {
            // For vector 3 this picks entry 6 or 7, from the pass over the same text the scan is
            // about to search.
            const std::int32_t highest = (reversed ? backward : forward)[2 * v + (flank3 ? 1 : 0)];
            return LocateUpTo(reversed ? reverseComplement : read, highest, flank3 ? vector.Flank3() : vector.Flank5(),
                              fParams, percent);
        });
    }
}
