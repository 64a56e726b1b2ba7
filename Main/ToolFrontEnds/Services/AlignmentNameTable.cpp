/*
 * Carries items to an alignment tool as short-named FASTA records and brings the aligned text back
 * onto them. The name table must be filled before records are written or output is read, because
 * both look items up in it. While the output is parsed, each record's letters are checked against
 * a strand probe and its gaps are gathered as runs. The item itself is changed only at the
 * record's end, first its strand, then its gaps.
 */
#include "Main/ToolFrontEnds/Services/AlignmentNameTable.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/FileFormats/Formats/FastaGrammar.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <algorithm>

namespace {

constexpr char kGapLetter = ':';

// Taken by value because the decoding overwrites the codes with letters in place.
std::string LettersOf(std::vector<std::uint8_t> codes)
{
    if (!codes.empty())
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    return std::string(codes.begin(), codes.end());
}

std::vector<std::uint8_t> StoredBases(const CPersistentAlignment& item)
{
    return item.GetData()->GetKeptBases();
}

// A base code on the other strand: A and T, C and G swap; gap and grading bits stay.
std::uint8_t Complement(std::uint8_t code)
{
    const std::uint8_t bases = code & 0x0F;
    // A code for several bases swaps bit by bit: A or C (1 + 2 = 3) becomes T or G (8 + 4 = 12).
    const std::uint8_t swapped = std::uint8_t(((bases & 1) << 3) | ((bases & 8) >> 3) | ((bases & 2) << 1) | ((bases & 4) >> 1));
    return std::uint8_t((code & 0xF0) | swapped);
}

} // namespace

void AlignmentNameTable::Add(CPersistentAlignment* item)
{
    // Skipping nulls and repeats keeps the numbering dense: the third distinct item is "S2"
    // however often the first two were added.
    if (!item || fByItem.count(item))
        return;
    const std::string name = "S" + std::to_string(fByName.size());
    fByItem[item] = name;
    fByName[name] = item;
}

std::string AlignmentNameTable::NameOf(const CPersistentAlignment* item) const
{
    const auto found = fByItem.find(item);
    return found == fByItem.end() ? std::string() : found->second;
}

CPersistentAlignment* AlignmentNameTable::ItemNamed(const std::string& name) const
{
    const auto found = fByName.find(name);
    return found == fByName.end() ? nullptr : found->second;
}

void AlignmentNameTable::SetOutputNumber(const CPersistentAlignment* item, std::int32_t number)
{
    if (fByItem.count(item))
        fOutputNumbers[item] = number;
}

std::int32_t AlignmentNameTable::OutputNumber(const CPersistentAlignment* item) const
{
    const auto found = fOutputNumbers.find(item);
    return found == fOutputNumbers.end() ? 0 : found->second;
}

std::vector<CPersistentAlignment*> AlignmentNameTable::InOutputOrder(const std::vector<CPersistentAlignment*>& items) const
{
    std::vector<CPersistentAlignment*> ordered;
    for (CPersistentAlignment* item : items)
        if (item)
            ordered.push_back(item);
    // Number 0 sorts behind every other number, and the stable sort keeps such items in their
    // given order: numbers 2, 0, 1 come out as 1, 2, 0.
    std::stable_sort(ordered.begin(), ordered.end(), [this](const CPersistentAlignment* a, const CPersistentAlignment* b) {
        const std::int32_t first = OutputNumber(a), second = OutputNumber(b);
        return first != 0 && (second == 0 || first < second);
    });
    return ordered;
}

AlignmentNameTable MakeNameTable(const std::vector<CPersistentAlignment*>& items)
{
    AlignmentNameTable table;
    for (CPersistentAlignment* item : items)
        table.Add(item);
    return table;
}

void WriteAlignmentFastaRecord(const CPersistentAlignment& item, const AlignmentNameTable& table, std::ostream& out)
{
    std::string letters = LettersOf(StoredBases(item));
    // The decoded gap letter is a colon, while the record has to carry "-".
    std::replace(letters.begin(), letters.end(), kGapLetter, '-');
    out << '>' << table.NameOf(&item) << '\r' << letters << '\r';
}

StrandProbe FindStrandProbe(const CPersistentAlignment& item)
{
    const std::vector<std::uint8_t> codes = StoredBases(item);
    std::vector<std::uint8_t> reversed(codes.rbegin(), codes.rend());
    for (std::uint8_t& code : reversed)
        code = Complement(code);
    std::string forward = LettersOf(codes);
    std::string backward = LettersOf(reversed);
    // Gaps go from both strands, so the index counts letters only and stays valid wherever the
    // tool puts its gaps. AAGT against its reverse ACTT gives position 1, expected A; ACGT equals
    // its reverse and leaves -1.
    std::erase(forward, kGapLetter);
    std::erase(backward, kGapLetter);
    StrandProbe probe;
    const std::size_t common = std::min(forward.size(), backward.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (forward[i] != backward[i]) {
            probe.position = std::int32_t(i);
            probe.expected = forward[i];
            break;
        }
    }
    return probe;
}

AlignedFastaContig::AlignedFastaContig(const char* begin, const char* end, AlignmentNameTable& table) : fTable(table)
{
    FastaCallbacks callbacks;
    callbacks.onName = [this](const std::string& name) { BeginRecord(name); };
    // The tool's output is outside input: a header with text after the name (a program that
    // appends its own notes, say) names the same row, and the text is no business of the row's.
    callbacks.onDescription = [](const std::string&) {};
    callbacks.onBases = [this](std::pair<const char*, const char*> run) { Letters(run.first, run.second); };
    callbacks.onOther = [this](int length) { Gaps(length); };
    callbacks.onRecordEnd = [this] { EndRecord(); };
    // All the work happens during this call: the callbacks drive the members below in text order,
    // and an empty or null range changes no item.
    if (begin && end && begin < end)
        (void)ParseFastaText(begin, end, callbacks);
}

void AlignedFastaContig::BeginRecord(const std::string& name)
{
    fItem = fTable.ItemNamed(name);
    // Starts with an empty run at 0, which leading gaps extend. If the record starts with a
    // letter, it stays empty and InsertGapRun drops it.
    fGapRuns.assign(1, GapRun{});
    fLettersSeen = 0;
    fPosition = 0;
    fMismatch = false;
    fProbe = StrandProbe{};
    if (!fItem)
        return;
    fProbe = FindStrandProbe(*fItem);
    // Counted only for names the table holds, so skipped records leave no holes in the numbers.
    fTable.SetOutputNumber(fItem, fOutputCounter);
    ++fOutputCounter;
}

void AlignedFastaContig::Letters(const char* begin, const char* end)
{
    const auto length = std::int32_t(end - begin);
    // Letters may come in several pieces, so the probe is looked for in the piece that covers it:
    // with 60 letters seen and the probe at 70, it is letter 10 of this piece. A probe of -1
    // matches no piece, so the strand is kept.
    if (fProbe.position >= fLettersSeen && fProbe.position < fLettersSeen + length) {
        const char letter = char(std::toupper(static_cast<unsigned char>(begin[fProbe.position - fLettersSeen])));
        fMismatch = letter != fProbe.expected;
    }
    fLettersSeen += length;
    fPosition += length;
}

void AlignedFastaContig::Gaps(std::int32_t count)
{
    if (count <= 0)
        return;
    // Gaps that follow directly on the last run extend it: two gaps at 3 make the run 3 to 5, and
    // three more make it 3 to 8. Positions count letters and gaps together.
    if (!fGapRuns.empty() && fGapRuns.back().end == fPosition)
        fGapRuns.back().end += count;
    else
        fGapRuns.push_back(GapRun{fPosition, fPosition + count});
    fPosition += count;
}

void AlignedFastaContig::EndRecord()
{
    if (!fItem)
        return;
    // The strand must be settled first: the runs are measured along the output's strand, and
    // turning the item after inserting them would mirror their places.
    if (fMismatch)
        fItem->ReverseComplement(*CAmbiguityMgr::Instance());
    for (const GapRun& run : fGapRuns)
        InsertGapRun(run);
    fItem = nullptr;
}

void AlignedFastaContig::InsertGapRun(const GapRun& run)
{
    // Positions of the aligned record are the item's own indices: runs are applied left to right,
    // so each earlier run has already moved the item's letters to their aligned places.
    const std::int32_t length = fItem->GetData()->GetStoredLength(false);
    // A run that starts at or past the item's present length is dropped, so trailing gaps are not
    // added: with 5 stored codes, the run 5 to 8 clamps to nothing. The length is read anew for
    // each run because earlier runs made the item longer.
    const std::int32_t start = std::max(run.start, 0);
    const std::int32_t end = std::min(run.end, length);
    if (end <= start)
        return;
    std::vector<std::uint8_t> codes(std::size_t(end - start));
    (void)fItem->GetData()->ReadBases(codes.data(), start, end - start, false);
    std::int32_t present = 0;
    // A code counts as a gap when its gap bit is set and its base bits are empty; the bits above
    // are ignored.
    while (present < std::int32_t(codes.size()) && (codes[std::size_t(present)] & 0x1F) == 0x10)
        ++present;
    // Measured on the whole run, not the clamped part: the run 4 to 9 with two gaps already at 4
    // gets three more, inserted at 6.
    const std::int32_t missing = (run.end - run.start) - present;
    if (missing <= 0)
        return;
    const std::vector<std::uint8_t> gaps(std::size_t(missing), 0x10);
    fItem->InsertGapRun(gaps.data(), start + present, missing);
}

