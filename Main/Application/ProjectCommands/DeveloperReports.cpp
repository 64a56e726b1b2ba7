// The developer reports of the called peaks (19191, "peakIndexValues.txt"), of the clear ranges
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

struct ItemBases {
    std::vector<std::uint8_t> current;  // untrimmed
    std::vector<std::uint8_t> original; // the experimental data's called bases
    std::int32_t start = 0;
    std::int32_t length = 0;
};

ItemBases BasesOf(CPersistentAlignment& item)
{
    ItemBases bases;
    CPersistentAlignmentData* data = item.GetData();
    bases.current.resize(std::size_t(std::max(0, data->GetLength(true))));
    if (!bases.current.empty())
        (void)data->ReadBases(bases.current.data(), 0, std::int32_t(bases.current.size()), true);
    if (data->HasOriginalData())
        if (COriginalData* original = data->GetOriginalData())
            bases.original = original->ReadBases();
    bases.start = item.GetRecord()->GetTrimStart();
    bases.length = item.GetRecord()->GetTrimmedLength();
    return bases;
}

bool IsEditedBase(std::uint8_t code)
{
    return (code & 0x80) != 0 && (code & 0x40) == 0;
}

bool EditedWithin(const std::vector<std::uint8_t>& codes, std::int32_t first, std::int32_t last)
{
    for (std::int32_t index = std::max(first, 0); index <= last && index < std::int32_t(codes.size()); ++index)
        if (IsEditedBase(codes[std::size_t(index)]))
            return true;
    return false;
}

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

} // namespace

void WriteClearRangeEntry(CPersistentAlignment& item, const std::string& path)
{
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
    const bool listed = bases.original.size() != bases.current.size() ||
                        EditedWithin(bases.current, std::max(bases.start - 10, 0), bases.start) ||
                        EditedWithin(bases.current, end, std::min(bases.start + bases.length + 10, count) - 1);
    if (!listed)
        return;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out)
        out << item.GetName() << "\n";
}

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
    for (const auto& item : items) {
        if (unrevertTrimmable)
            WriteUnrevertTrimmableEntry(*item, path);
        else
            WriteClearRangeEntry(*item, path);
    }
    if (unrevertTrimmable) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out)
            out << "Total Time: " << elapsed << "ms\n";
    }
}

} // namespace ProjectWindowCommands
