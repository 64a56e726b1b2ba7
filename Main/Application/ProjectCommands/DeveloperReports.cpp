// The developer reports of the called peaks (19191, "peakIndexValues.txt"), of where each current
// base came from in the original calls (19192, "shadowizedVals.txt"), of the clear ranges
// (19193, "clearRangeInfo.txt") and of the sequences whose trimmed ends hold edits that reverting
// could not bring back (19194, "unrevertTrimmableSequences.txt"), all written into the user's
// Documents folder. For the last two a contig writes a record for each of its fragments. A file
// that cannot be opened receives nothing.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/UIExtensions/Path.h"

#include <algorithm>
#include <chrono>
#include <fstream>

namespace ProjectWindowCommands {

namespace {

// Writes four plain-text reports on the selected items, each to its own file. Three of them start
// from BasesOf, which gathers an item's untrimmed bases, its original calls and its trim range
// into one ItemBases; the peak report reads the called positions directly. The shadow report
// aligns the calls of the first selected item with its current bases through RecoverShadow.
// WriteDeveloperReport empties its file, and the entry functions then reopen it in append mode for
// each record, so the emptying has to come first. An empty selection leaves earlier reports
// untouched.
struct ItemBases {
    std::vector<std::uint8_t> current;  // untrimmed
    std::vector<std::uint8_t> original; // the experimental data's called bases
    // Zero-based index into current of the first base inside the trim; the last one inside is
    // start + length - 1.
    std::int32_t start = 0;
    std::int32_t length = 0;
};

ItemBases BasesOf(CPersistentAlignment& item)
{
    ItemBases bases;
    CPersistentAlignmentData* data = item.GetData();
    // A negative length would turn into a huge size_t, so it is raised to 0 first.
    bases.current.resize(std::size_t(std::max(0, data->GetLength(true))));
    if (!bases.current.empty())
        (void)data->ReadBases(bases.current.data(), 0, std::int32_t(bases.current.size()), true);
    // Without experimental data original stays empty, which the callers then see as a size that
    // differs from current.
    if (data->HasOriginalData())
        if (COriginalData* original = data->GetOriginalData())
            bases.original = original->ReadBases();
    bases.start = item.GetRecord()->GetTrimStart();
    bases.length = item.GetRecord()->GetTrimmedLength();
    return bases;
}

// Bit 0x80 marks an edit only while bit 0x40 is clear: 0x81 counts as edited, 0xC1 and 0x01 do
// not.
bool IsEditedBase(std::uint8_t code)
{
    return (code & 0x80) != 0 && (code & 0x40) == 0;
}

// Both ends are inclusive and are clipped to the codes, so a range that is reversed or lies
// outside them gives false.
bool EditedWithin(const std::vector<std::uint8_t>& codes, std::int32_t first, std::int32_t last)
{
    for (std::int32_t index = std::max(first, 0); index <= last && index < std::int32_t(codes.size()); ++index)
        if (IsEditedBase(codes[std::size_t(index)]))
            return true;
    return false;
}

// Every letter is followed by a comma, the last one too. A range running past the end is cut
// short, and without an ambiguity set each base becomes '?'.
std::string Letters(const std::vector<std::uint8_t>& codes, std::size_t first, std::size_t count)
{
    const CAmbiguityMgr* ambiguity = CurrentProject().GetAmbiguityManager();
    std::string text;
    for (std::size_t index = first; index < first + count && index < codes.size(); ++index) {
        text += ambiguity ? char(ambiguity->GetLetterForCode(codes[index], true)) : '?';
        text += ',';
    }
    return text;
}

// A base's letter in the shadow report: the low five bits through the project's ambiguity set,
// ':' for the gap.
char ShadowLetter(std::uint8_t code)
{
    const std::uint8_t low = code & 0x1F;
    if (low == 16)
        return ':';
    const CAmbiguityMgr* ambiguity = CurrentProject().GetAmbiguityManager();
    return ambiguity ? char(ambiguity->GetLetterForCode(low, true)) : '?';
}

} // namespace

// Fills shadow with one entry per current base: the zero-based index of its call in original as
// stored, or -1 for a gap or a base without a call. It is a global alignment by edit distance. For
// current A, C, G and calls A, G the result is 0, -1, 1. On false every entry is -1.
bool RecoverShadow(const std::vector<std::uint8_t>& current, const std::vector<std::uint8_t>& original, bool complemented,
                   const CAmbiguityMgr* ambiguity, std::vector<std::int16_t>& shadow)
{
    const std::size_t n = current.size(), m = original.size();
    // Done before the checks, so that a failed call also leaves shadow at the length of current.
    shadow.assign(n, -1);
    // The table below holds (n + 1) x (m + 1) cells; past this the report says it failed rather
    // than hold the program up. Positions beyond 16 bits cannot be written either.
    if (m == 0 || (n + 1) * (m + 1) > std::size_t(64) << 20 || m > 32767)
        return false;
    // The original calls in the current orientation: reversed and complemented for a reversed item.
    std::vector<std::uint8_t> calls(original.size());
    // The top two bits carry edit marks rather than the base; left in, they would make equal bases
    // compare as different.
    for (std::size_t j = 0; j < m; ++j)
        calls[j] = original[j] & 0x3F;
    if (complemented) {
        if (!ambiguity)
            return false;
        std::reverse(calls.begin(), calls.end());
        ambiguity->ComplementCodes(calls.data(), std::int32_t(calls.size()));
        for (std::uint8_t& code : calls)
            code &= 0x3F;
    }
    // The fewest edits that turn the calls into the current bases: a changed base costs 1, a base
    // typed in or removed 1; a gap column of the current bases takes no call and costs nothing.
    std::vector<std::uint32_t> cost((n + 1) * (m + 1));
    // The table is one flat array with rows of m + 1 cells: i current bases used, j calls used.
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    for (std::size_t j = 0; j <= m; ++j)
        cost[at(0, j)] = std::uint32_t(j);
    for (std::size_t i = 1; i <= n; ++i) {
        const std::uint8_t base = current[i - 1] & 0x3F;
        const bool gap = base == 16;
        cost[at(i, 0)] = cost[at(i - 1, 0)] + (gap ? 0 : 1);
        for (std::size_t j = 1; j <= m; ++j) {
            if (gap) {
                // Copying the cell above lets a gap pass at no cost with the same number of calls
                // used; the way back relies on this when it only steps i.
                cost[at(i, j)] = cost[at(i - 1, j)];
                continue;
            }
            const std::uint32_t match = cost[at(i - 1, j - 1)] + (base == calls[j - 1] ? 0 : 1);
            cost[at(i, j)] = std::min({match, cost[at(i - 1, j)] + 1, cost[at(i, j - 1)] + 1});
        }
    }
    // Walks back from the full alignment. On equal costs pairing a base with a call wins, then
    // dropping a call, then an inserted base. A changed base therefore still gets its call's
    // index. Once j is 0 the remaining bases keep -1; calls left over when i reaches 0 are
    // ignored.
    for (std::size_t i = n, j = m; i > 0;) {
        const std::uint8_t base = current[i - 1] & 0x3F;
        if (base == 16) {
            --i;
            continue;
        }
        if (j > 0 && cost[at(i, j)] == cost[at(i - 1, j - 1)] + (base == calls[j - 1] ? 0 : 1)) {
            // The calls were reversed for a complemented item, so the index is turned back to the
            // stored order: with m = 5, j = 5 gives 0 and j = 1 gives 4.
            shadow[i - 1] = std::int16_t(complemented ? m - j : j - 1);
            --i;
            --j;
        } else if (j > 0 && cost[at(i, j)] == cost[at(i, j - 1)] + 1) {
            --j;
        } else {
            --i;
        }
    }
    return true;
}

void WriteShadowReport(CProjectGelsDoc& document)
{
    const CAlignmentList items = SelectedItems(document);
    if (items.GetCount() == 0)
        return;
    std::ofstream out((DocumentsFolderPath() / "shadowizedVals.txt").utf8(), std::ios::trunc | std::ios::binary);
    if (!out)
        return;
    // The list counts from 1, and only the first selected item is reported.
    CPersistentAlignment& item = *items.GetAt(1);
    const ItemBases bases = BasesOf(item);
    std::vector<std::int16_t> shadow;
    // The file is already emptied here, so a failure leaves the message as its whole content.
    if (bases.original.empty() ||
        !RecoverShadow(bases.current, bases.original, item.GetData()->IsComplemented(),
                       CurrentProject().GetAmbiguityManager(), shadow)) {
        out << "RecoverShadow failed";
        return;
    }
    out << "Orig: ";
    for (std::uint8_t code : bases.original)
        out << ShadowLetter(code) << ',';
    out << "\nCurr: ";
    for (std::uint8_t code : bases.current)
        out << ShadowLetter(code) << ',';
    // These numbers index the Orig line from 0, one for each entry of the Curr line.
    out << "\nShad: ";
    for (std::int16_t position : shadow)
        out << position << ',';
    out << "\n";
}

void WriteClearRangeEntry(CPersistentAlignment& item, const std::string& path)
{
    // A contig writes no record of its own. Recursing before the file is opened keeps a single
    // append stream open at a time.
    if (item.IsContig()) {
        for (std::int32_t index = 1; index <= item.CountChildren(); ++index)
            if (CPersistentAlignment* child = item.GetChild(index))
                WriteClearRangeEntry(*child, path);
        return;
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out)
        return;
    const ItemBases bases = BasesOf(item);
    const std::int32_t count = std::int32_t(bases.current.size());
    const std::int32_t end = bases.start + bases.length - 1;
    // A differing number of bases counts as an edit by itself, as happens when there are no
    // original calls. The ranges include the first and last kept base: start 10, length 80 and 100
    // bases check 0 to 10 and 89 to 99.
    bool edits = bases.original.size() != bases.current.size() || EditedWithin(bases.current, 0, bases.start);
    if (end < count)
        edits = edits || EditedWithin(bases.current, end, count - 1);
    out << item.GetName() << "\n";
    out << "Clear Range: start=" << bases.start << ", length=" << bases.length << "\n";
    out << "Seqn\t" << Letters(bases.current, std::size_t(std::max(0, bases.start)), std::size_t(std::max(0, bases.length))) << "\n";
    out << "Curr\t" << Letters(bases.current, 0, bases.current.size()) << "\n";
    out << "Orig\t" << Letters(bases.original, 0, bases.original.size());
    out << "\nEdits\t" << (edits ? "TRUE" : "FALSE") << "\n\n";
}

void WriteUnrevertTrimmableEntry(CPersistentAlignment& item, const std::string& path)
{
    if (item.IsContig()) {
        for (std::int32_t index = 1; index <= item.CountChildren(); ++index)
            if (CPersistentAlignment* child = item.GetChild(index))
                WriteUnrevertTrimmableEntry(*child, path);
        return;
    }
    const ItemBases bases = BasesOf(item);
    const std::int32_t count = std::int32_t(bases.current.size());
    const std::int32_t end = bases.start + bases.length - 1;
    // Unlike the clear range report, this looks at most 10 bases beyond each trim point. With
    // start 50, length 400 and 600 bases it checks 40 to 50 and 449 to 459.
    const bool listed = bases.original.size() != bases.current.size() ||
                        EditedWithin(bases.current, std::max(bases.start - 10, 0), bases.start) ||
                        EditedWithin(bases.current, end, std::min(bases.start + bases.length + 10, count) - 1);
    if (!listed)
        return;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out)
        out << item.GetName() << "\n";
}

// An item without experimental data still gets its line, with nothing after the tab. Contigs are
// not expanded into their fragments here.
void WritePeakIndexEntry(CPersistentAlignment& item, std::ostream& out)
{
    out << item.GetName() << "\t";
    CPersistentAlignmentData* data = item.GetData();
    if (data && data->HasOriginalData())
        if (COriginalData* original = data->GetOriginalData()) {
            const std::vector<std::uint16_t> peaks = original->ReadCalledPositions();
            for (std::size_t at = 0; at < peaks.size(); ++at)
                out << (at ? "," : "") << peaks[at];
        }
    out << "\n";
}

void WritePeakIndexReport(CProjectGelsDoc& document)
{
    const CAlignmentList items = SelectedItems(document);
    if (items.GetCount() == 0)
        return;
    std::ofstream out((DocumentsFolderPath() / "peakIndexValues.txt").utf8(), std::ios::trunc | std::ios::binary);
    if (!out)
        return;
    for (const auto& item : items)
        WritePeakIndexEntry(*item, out);
}

void WriteDeveloperReport(CProjectGelsDoc& document, bool unrevertTrimmable)
{
    const CAlignmentList items = SelectedItems(document);
    if (items.GetCount() == 0)
        return;
    const auto started = std::chrono::steady_clock::now();
    const std::string path =
        (DocumentsFolderPath() / (unrevertTrimmable ? "unrevertTrimmableSequences.txt" : "clearRangeInfo.txt")).utf8();
    { std::ofstream truncate(path, std::ios::trunc | std::ios::binary); }
    // The emptying stream above is closed by its own block before any entry reopens the path.
    for (const auto& item : items) {
        if (unrevertTrimmable)
            WriteUnrevertTrimmableEntry(*item, path);
        else
            WriteClearRangeEntry(*item, path);
    }
    // The time line is appended last, even when no sequence was listed.
    if (unrevertTrimmable) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out)
            out << "Total Time: " << elapsed << "ms\n";
    }
}

} // namespace ProjectWindowCommands
