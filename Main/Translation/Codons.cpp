/*
 * Reads gapped base codes into triplets and translates them. One scan walks the sorted ranges and
 * hands each finished codon to an operation; a second walk finds the index at which a reading
 * frame begins. A container reads its source's codes once when it is made, runs the scan, and
 * keeps the codons in step with a list of which ones are gaps. Codons store codes and positions
 * but no amino acid, so translation looks it up anew each time.
 */
#include "Main/Translation/Codons.h"

#include "Main/Translation/GeneticCode.h"

#include <algorithm>
#include <memory>
#include <utility>

bool CCodon::IsAllGaps() const
{
    // The mask ignores the top two bits, so 16 and 80 both count as gaps here.
    return std::all_of(std::begin(fCodes), std::end(fCodes), [](std::uint8_t code) { return (code & 63) == 16; });
}

bool CCodon::HasSameBases(const CCodon& other) const
{
    for (int i = 0; i < 3; ++i)
        if ((fCodes[i] & 63) != (other.fCodes[i] & 63))
            return false;
    return true;
}

namespace {
CodonLetterDecoder& InstalledCodonLetterDecoder()
{
    static CodonLetterDecoder decoder = nullptr;
    return decoder;
}
} // namespace

void InstallCodonLetterDecoder(CodonLetterDecoder decoder) { InstalledCodonLetterDecoder() = decoder; }

std::string CCodon::GetText() const
{
    const CodonLetterDecoder decoder = InstalledCodonLetterDecoder();
    if (!decoder)
        return "???";
    // A copy, because the decoder overwrites the codes with letters in place.
    std::uint8_t letters[3] = {fCodes[0], fCodes[1], fCodes[2]};
    decoder(letters, 3);
    return std::string(letters, letters + 3);
}

std::uint8_t CCodon::GetAminoAcidNumber() const
{
    return TranslateCodon(fCodes);
}

// The gap test comes first, so a codon of gaps is never sent to translation. The cast drops the
// table entry's name and keeps only its codes.
CAminoAcid::CAminoAcid(const CCodon& codon)
    : CAminoAcid(codon.IsAllGaps() ? CAminoAcid("   ", ' ') : CAminoAcid(TheAminoAcidTable()[codon.GetAminoAcidNumber()]))
{
}

namespace {

bool IsGap(std::uint8_t code)
{
    // Looks at one bit alone, where IsAllGaps wants the low six bits to be exactly 16: a code of
    // 17 is a gap to the scan but not to that test.
    return (code & 16) != 0;
}

void SortPairs(std::vector<CodonIndexPair>& pairs)
{
    // Reversed pairs are turned round before sorting, since the order depends on first.
    // Overlapping pairs are not merged, so the positions they share are visited once for each.
    for (CodonIndexPair& pair : pairs)
        if (pair.last < pair.first)
            std::swap(pair.first, pair.last);
    std::stable_sort(pairs.begin(), pairs.end(), [](const CodonIndexPair& a, const CodonIndexPair& b) { return a.first < b.first; });
}

} // namespace

void ScanCodons(CodonScan scan, CodonOperation& operation)
{
    SortPairs(scan.pairs);
    // Kept outside the loop over pairs so that a codon can run on into the next range. Without
    // gaps, the pairs 0-3 and 10-14 give the codons 0 1 2, 3 10 11 and 12 13 14.
    std::int32_t collected = 0;
    std::int32_t positions[3] = {0, 0, 0};
    bool seenBase = false;
    for (const CodonIndexPair& pair : scan.pairs) {
        // Keeps reads below count. The lower bound rests on scanStart, which must not be negative
        // if a pair could begin below 0.
        const std::int32_t last = std::min(pair.last, scan.count - 1);
        for (std::int32_t p = std::max(pair.first, scan.scanStart); p <= last; ++p) {
            const std::uint8_t c = scan.codes[p];
            if (collected == 0) {
                // Tested only while no codon is open, so a codon begun at or before the limit may
                // still take its later bases from beyond it.
                if (p > scan.highestFirst)
                    break;
                // Gaps ahead of the first base never form a codon. After that base they do,
                // provided gapCodons is set.
                if (IsGap(c)) {
                    if (!(scan.gapCodons && seenBase))
                        continue;
                } else {
                    seenBase = true;
                }
                // The kind of the codon is fixed here: later steps look at the last position taken
                // to tell a codon of bases, which skips gaps, from one of gaps.
                positions[collected++] = p;
            } else if (!IsGap(scan.codes[positions[collected - 1]])) {
                if (IsGap(c))
                    continue;
                positions[collected++] = p;
            } else {
                // One or two gaps already collected are dropped: with gapCodons set, ATG--CCC
                // gives ATG and CCC but no gap codon.
                if (!IsGap(c)) {
                    // A base ends the open gap codon; it opens a codon of its own.
                    positions[0] = p;
                    collected = 1;
                    continue;
                }
                positions[collected++] = p;
            }
            if (collected == 3) {
                // Checked once the codon is complete, so codons ahead of the window are still read
                // and the frame holds. Bases left over at the end of the scan, fewer than three,
                // are not reported.
                if (positions[0] >= scan.lowestFirst)
                    operation(CCodon(scan.codes[positions[0]], scan.codes[positions[1]], scan.codes[positions[2]], positions[0],
                                     positions[1], positions[2]));
                collected = 0;
            }
        }
    }
}

std::int32_t FindFrameStart(const std::uint8_t* codes, std::int32_t count, std::vector<CodonIndexPair> pairs,
                            std::int32_t minimum, std::int32_t limit, std::int32_t frame)
{
    SortPairs(pairs);
    // Counts bases across all pairs, also those before minimum, which ties the frame to the first
    // base of the ranges. For base, gap, base, base and frame 1 the result is index 2.
    std::int32_t ordinal = 0;
    for (const CodonIndexPair& pair : pairs) {
        const std::int32_t last = std::min(pair.last, count - 1);
        for (std::int32_t p = std::max(pair.first, 0); p <= last; ++p) {
            if (IsGap(codes[p]))
                continue;
            if (ordinal % 3 == frame && p >= minimum)
                return p;
            if (p >= limit)
                return -1;
            ++ordinal;
        }
    }
    return -1;
}

void ForEachCodonInFrame(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                         const std::vector<CodonIndexPair>& pairs, CodonOperation& operation)
{
    if (count <= 0)
        return;
    const std::int32_t start = FindFrameStart(codes, count, pairs, 0, count, frame);
    if (start < 0)
        return;
    // The window from 0 to count excludes nothing; start alone sets the frame.
    CodonScan scan{codes, count, pairs, start, 0, count, false};
    ScanCodons(scan, operation);
}

bool CodonsTranslateAlike(const CCodon& first, const CCodon& second)
{
    if (CAminoAcid(first).IsSameAs(CAminoAcid(second)))
        return true;
    return first.HasSameBases(second);
}

namespace {

CAminoAcid ShownAgainstReference(const CCodon& codon, const CCodon& reference)
{
    // Must precede the comparison, because a gap codon's own amino acid is blank and would be
    // shown as a blank instead of the mark.
    if (codon.IsAllGaps() && !reference.IsAllGaps())
        return CAminoAcid(std::string("\xC6  "), '\xC6');
    const CAminoAcid own(codon);
    // An unknown amino acid is never the same as another, so a codon translating to unknown shows
    // its own letter even against identical bases.
    if (!own.IsSameAs(CAminoAcid(reference)))
        return own;
    if (codon.IsAllGaps())
        return CAminoAcid("   ", ' ');
    return CAminoAcid("-  ", '-');
}

} // namespace

CAminoAcid::CAminoAcid(const CCodon& codon, const CCodon& reference) : CAminoAcid(ShownAgainstReference(codon, reference)) {}

namespace {

class FillCodonList : public CodonOperation {
public:
    FillCodonList(std::vector<CCodon>& codons, CodonRunList& runs) : codons_(codons), runs_(runs) {}
    void operator()(const CCodon& codon) override
    {
        // Both lists grow together, so index i means the same codon in each; GetProteinPosition
        // depends on that.
        codons_.push_back(codon);
        runs_.Append(codon.IsAllGaps());
    }

private:
    std::vector<CCodon>& codons_;
    CodonRunList& runs_;
};

} // namespace

namespace {

class CodesSource : public CodonSource {
public:
    // Copies the codes, so the caller's buffer may go afterwards. A null pointer or a count of 0
    // or less gives an empty source.
    CodesSource(const std::uint8_t* codes, std::int32_t count, std::vector<CodonIndexPair> ownPairs)
        : codes_(codes && count > 0 ? std::vector<std::uint8_t>(codes, codes + count) : std::vector<std::uint8_t>()),
          pairs_(ownPairs.empty() ? std::vector<CodonIndexPair>{{0, std::max(count, 0) - 1}} : std::move(ownPairs))
    {
    }
    std::int32_t Length() const override { return std::int32_t(codes_.size()); }
    std::vector<std::uint8_t> ReadCodes() const override { return codes_; }
    std::vector<CodonIndexPair> OwnPairs() const override { return pairs_; }

private:
    std::vector<std::uint8_t> codes_;
    std::vector<CodonIndexPair> pairs_;
};

} // namespace

CodonSourceRef MakeCodonSource(const std::uint8_t* codes, std::int32_t count, std::vector<CodonIndexPair> ownPairs)
{
    return std::make_shared<CodesSource>(codes, count, std::move(ownPairs));
}

CCodonContainer::CCodonContainer(CodonSourceRef item, std::vector<CodonIndexPair> pairs, std::int32_t first,
                                 std::int32_t last, std::int32_t frame, bool gapCodons)
    : item_(std::move(item)), count_(0), pairs_(std::move(pairs)), first_(first), last_(last), frame_(frame),
      gapCodons_(gapCodons)
{
    // Sorted here as well as in each scan, so GetPairs returns the ranges in ascending order.
    SortPairs(pairs_);
    if (item_) {
        frameCodes_ = item_->ReadCodes();
        // A source whose length and codes disagree gives what both cover.
        const std::int32_t length = std::max(item_->Length(), 0);
        if (std::int32_t(frameCodes_.size()) > length)
            frameCodes_.resize(std::size_t(length));
        count_ = std::int32_t(frameCodes_.size());
    }
}

CCodonContainer CCodonContainer::ForFrame(std::int32_t frame, CodonSourceRef item, bool gapCodons)
{
    // Read in a statement of its own, because the call below moves item away and the order in
    // which arguments are evaluated is not fixed.
    const std::int32_t length = item ? item->Length() : 0;
    return ForFrameWindow(frame, std::move(item), 0, length, gapCodons);
}

CCodonContainer CCodonContainer::ForFrameWindow(std::int32_t frame, CodonSourceRef item, std::int32_t first,
                                                std::int32_t last, bool gapCodons)
{
    std::vector<CodonIndexPair> own = item ? item->OwnPairs() : std::vector<CodonIndexPair>{};
    CCodonContainer container(std::move(item), std::move(own), first, last, frame, gapCodons);
    // A result of -1, when the frame has no base from there on, makes Rebuild leave the container
    // empty.
    const std::int32_t start = container.FindFrameStartFrom(std::max(first, 0));
    container.Rebuild(container.count_, start);
    return container;
}

CCodonContainer CCodonContainer::FromStart(CodonSourceRef item, std::int32_t start, std::int32_t end,
                                           const std::vector<CodonIndexPair>& pairs, bool gapCodons)
{
    const std::int32_t length = item ? item->Length() : 0;
    // Given pairs win over the item's own; without an item there are none to fall back on. This
    // must also happen before item is moved.
    std::vector<CodonIndexPair> used = !pairs.empty() || !item ? pairs : item->OwnPairs();
    CCodonContainer container(std::move(item), std::move(used), 0, length, 0, gapCodons);
    container.Rebuild(std::min(end, container.count_), start);
    return container;
}

CCodonContainer CCodonContainer::FromStartWindow(CodonSourceRef item, std::int32_t start, std::int32_t end,
                                                 std::int32_t first, std::int32_t last,
                                                 const std::vector<CodonIndexPair>& pairs, bool gapCodons)
{
    std::vector<CodonIndexPair> used = !pairs.empty() || !item ? pairs : item->OwnPairs();
    CCodonContainer container(std::move(item), std::move(used), first, last, 0, gapCodons);
    // The added 1 makes end inclusive: an end of 11 reads index 11 here, whereas FromStart stops
    // at 10.
    container.Rebuild(std::min(end + 1, container.count_), start);
    return container;
}

CCodonContainer CCodonContainer::ForFrame(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                                          const std::vector<CodonIndexPair>& pairs, bool gapCodons)
{
    return ForFrame(frame, MakeCodonSource(codes, count, pairs), gapCodons);
}

CCodonContainer CCodonContainer::ForFrameWindow(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                                                const std::vector<CodonIndexPair>& pairs, std::int32_t first,
                                                std::int32_t last, bool gapCodons)
{
    return ForFrameWindow(frame, MakeCodonSource(codes, count, pairs), first, last, gapCodons);
}

CCodonContainer CCodonContainer::FromStart(const std::uint8_t* codes, std::int32_t count, std::int32_t start,
                                           std::int32_t end, const std::vector<CodonIndexPair>& pairs, bool gapCodons)
{
    // The source gets no pairs, so its own range is the whole run; that is what is read when the
    // caller's pairs are empty.
    return FromStart(MakeCodonSource(codes, count), start, end, pairs, gapCodons);
}

CCodonContainer CCodonContainer::FromStartWindow(const std::uint8_t* codes, std::int32_t count, std::int32_t start,
                                                 std::int32_t end, std::int32_t first, std::int32_t last,
                                                 const std::vector<CodonIndexPair>& pairs, bool gapCodons)
{
    return FromStartWindow(MakeCodonSource(codes, count), start, end, first, last, pairs, gapCodons);
}

void CCodonContainer::Rebuild(std::int32_t baseCount, std::int32_t start)
{
    codons_.clear();
    runs_ = CodonRunList();
    // Codons and runs are already cleared, so each of these cases leaves a valid empty container
    // whose window and frame are unchanged.
    if (baseCount <= 0 || start < 0 || last_ < first_ || frameCodes_.empty()) {
        start_ = end_ = 0;
        return;
    }
    start_ = start;
    // Passing baseCount as the count stops reading there, while last_ limits only where a codon
    // may begin.
    CodonScan scan{frameCodes_.data(), baseCount, pairs_, start, first_, std::min(last_, baseCount), gapCodons_};
    FillCodonList fill(codons_, runs_);
    ScanCodons(scan, fill);
    // The third base of the last codon kept, not the end that was asked for; with no codon it
    // equals start_.
    end_ = codons_.empty() ? start_ : codons_.back().GetPosition(2);
}

CCodonContainer::Codons::const_iterator CCodonContainer::FindCodonAtOrAfter(std::int32_t position) const
{
    // A linear search from the front, giving end() when no codon begins that far on.
    return std::find_if(codons_.begin(), codons_.end(),
                        [position](const CCodon& codon) { return codon.GetPosition(0) >= position; });
}

std::int32_t CCodonContainer::FindFrameStartFrom(std::int32_t position) const
{
    if (frameCodes_.empty())
        return -1;
    // Searches the whole ranges, not just the window. Containers made from a start position hold
    // frame 0, so for them the count runs from the first base of the ranges, not from their start.
    return FindFrameStart(frameCodes_.data(), std::int32_t(frameCodes_.size()), pairs_, position,
                          std::int32_t(frameCodes_.size()), frame_);
}

CPosition CCodonContainer::GetProteinPosition(Codons::const_iterator codon) const
{
    // Lets a failed FindCodonAtOrAfter be passed straight in. Any other iterator must come from
    // this container, as its distance from the beginning is the index into the runs.
    if (codon == codons_.end())
        return CPosition{0, 0, 0};
    const NumberedPosition position = runs_.PositionOf(codon - codons_.begin());
    return CPosition{position.number, position.gapIndex, 0};
}

void CCodonContainer::Truncate(std::size_t n)
{
    if (codons_.size() <= n)
        return;
    codons_.resize(n);
    // The runs must be cut to the same length, or they would describe codons that are gone. The
    // stored start and end stay as the scan left them.
    runs_.Truncate(std::uint32_t(n));
}
