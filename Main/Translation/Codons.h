// Codons read from an item's gapped bases: gap columns inside a codon are stepped over, and a codon
// may continue from one range of the item into the next, so that a feature of several segments
// translates as one spliced sequence. The scan works on the item's base codes and its ranges as
// pairs of base indices (smaller, larger; both included); a container reads them through the
// item's codon source, which it holds.
#pragma once

#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Preferences/Numbering/CodonRunList.h"
#include "Main/Translation/AminoAcids.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCodon {
public:
    CCodon() = default;
    CCodon(std::uint8_t first, std::uint8_t second, std::uint8_t third, std::int32_t firstPosition,
           std::int32_t secondPosition, std::int32_t thirdPosition)
        : fPositions{firstPosition, secondPosition, thirdPosition}, fCodes{first, second, third}
    {
    }
    virtual ~CCodon() = default;
    CCodon(const CCodon&) = default;
    CCodon& operator=(const CCodon&) = default;

    const std::uint8_t* GetBases() const { return fCodes; }
    // The three bases as upper-case DNA letters, through the installed decoder.
    std::string GetText() const;
    std::int32_t GetPosition(int which) const { return fPositions[which]; }
    bool IsAllGaps() const;
    bool HasSameBases(const CCodon& other) const;
    std::uint8_t GetAminoAcidNumber() const;

private:
    std::int32_t fPositions[3] = {0, 0, 0};
    std::uint8_t fCodes[3] = {0, 0, 0};
};

// The letters of base codes come from the ambiguity set, which the contig model above this library
// keeps: the program installs its decoder (upper case, DNA) at start-up. Without one a codon's
// text is "???".
using CodonLetterDecoder = void (*)(std::uint8_t* codes, std::int32_t count);
void InstallCodonLetterDecoder(CodonLetterDecoder decoder);

class CodonOperation {
public:
    virtual ~CodonOperation() = default;
    virtual void operator()(const CCodon& codon) = 0;
};

struct CodonIndexPair {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

struct CodonScan {
    const std::uint8_t* codes = nullptr;
    std::int32_t count = 0;
    std::vector<CodonIndexPair> pairs; // sorted by their first index before use
    std::int32_t scanStart = 0;
    std::int32_t lowestFirst = 0;
    std::int32_t highestFirst = 0;
    bool gapCodons = false;
};
void ScanCodons(CodonScan scan, CodonOperation& operation);
// The first base of the frame (0-2) at or after minimum, counting non-gap bases from the first base
// of the first pair; -1 when there is none before limit.
std::int32_t FindFrameStart(const std::uint8_t* codes, std::int32_t count, std::vector<CodonIndexPair> pairs,
                            std::int32_t minimum, std::int32_t limit, std::int32_t frame);
// Every codon of the frame (0-2), from the frame's first base to the end, without gap codons.
void ForEachCodonInFrame(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                         const std::vector<CodonIndexPair>& pairs, CodonOperation& operation);

// The test of a codon difference record: two codons stand for the same amino acid when their
// amino acids (as the table, letters and genetic code stand now) are the same and known, or else
// when their base codes agree in their low six bits. So two gap codons are the same, two codons
// that both translate to unknown are the same only when their bases agree, and flag bits never
// make codons differ.
bool CodonsTranslateAlike(const CCodon& first, const CCodon& second);


// The item a codon container translates, as far as the container needs it: its length, its gapped
// base codes and its own ranges as index pairs. The model's items live above this library, so
// their side adapts an item to this (holding its own counted reference to the item); a container
// holds the source for its whole life, which keeps the item alive while the codons are in use.
class CodonSource {
public:
    virtual ~CodonSource() = default;
    virtual std::int32_t Length() const = 0;
    // The gapped base codes, Length() of them; none when the item's bases cannot be read.
    virtual std::vector<std::uint8_t> ReadCodes() const = 0;
    virtual std::vector<CodonIndexPair> OwnPairs() const = 0;
};
using CodonSourceRef = std::shared_ptr<const CodonSource>;
// A source over a copy of base codes, for codes that belong to no model item; its own pairs are
// the given ones, or the whole run when none are given.
CodonSourceRef MakeCodonSource(const std::uint8_t* codes, std::int32_t count, std::vector<CodonIndexPair> ownPairs = {});

// The codons of one item for a reading frame (0-2) or from a start position, over the item's
// ranges (index pairs), with their protein positions. Built whole by its maker; a new container is
// made when the item, frame, ranges or genetic code change. The codons hold copies of the codes;
// the container holds its item (through its source) until it goes.
class CCodonContainer {
public:
    using Codons = std::vector<CCodon>;

    // From the frame's first base over the item's own ranges.
    static CCodonContainer ForFrame(std::int32_t frame, CodonSourceRef item, bool gapCodons);
    // The frame's codons whose first base lies in [first, last], the frame counted from the item's
    // first base: the scan starts at the first in-frame base at or after max(first, 0).
    static CCodonContainer ForFrameWindow(std::int32_t frame, CodonSourceRef item, std::int32_t first, std::int32_t last,
                                          bool gapCodons);
    // From start, reading the bases before end, over the given pairs (the item's own when none).
    static CCodonContainer FromStart(CodonSourceRef item, std::int32_t start, std::int32_t end,
                                     const std::vector<CodonIndexPair>& pairs, bool gapCodons);
    // From start (which fixes the frame), reading up to and including end, keeping the codons whose
    // first base lies in [first, last].
    static CCodonContainer FromStartWindow(CodonSourceRef item, std::int32_t start, std::int32_t end, std::int32_t first,
                                           std::int32_t last, const std::vector<CodonIndexPair>& pairs, bool gapCodons);

    // The same over codes that belong to no model item (a source is made over a copy of them).

    // From the frame's first base over the whole item.
    static CCodonContainer ForFrame(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                                    const std::vector<CodonIndexPair>& pairs, bool gapCodons);
    // The frame's codons whose first base lies in [first, last], the frame counted from the item's
    // first base: the scan starts at the first in-frame base at or after max(first, 0).
    static CCodonContainer ForFrameWindow(std::int32_t frame, const std::uint8_t* codes, std::int32_t count,
                                          const std::vector<CodonIndexPair>& pairs, std::int32_t first,
                                          std::int32_t last, bool gapCodons);
    // From start, reading the bases before end.
    static CCodonContainer FromStart(const std::uint8_t* codes, std::int32_t count, std::int32_t start,
                                     std::int32_t end, const std::vector<CodonIndexPair>& pairs, bool gapCodons);
    // From start (which fixes the frame), reading up to and including end, keeping the codons whose
    // first base lies in [first, last].
    static CCodonContainer FromStartWindow(const std::uint8_t* codes, std::int32_t count, std::int32_t start,
                                           std::int32_t end, std::int32_t first, std::int32_t last,
                                           const std::vector<CodonIndexPair>& pairs, bool gapCodons);
    virtual ~CCodonContainer() = default;
    CCodonContainer(const CCodonContainer&) = default;
    CCodonContainer& operator=(const CCodonContainer&) = default;
    CCodonContainer(CCodonContainer&&) = default;
    CCodonContainer& operator=(CCodonContainer&&) = default;

    // The item translated.
    const CodonSourceRef& GetItem() const { return item_; }

    Codons::const_iterator begin() const { return codons_.begin(); }
    Codons::const_iterator end() const { return codons_.end(); }
    std::size_t size() const { return codons_.size(); }
    // The lowest and highest positions at which a codon may begin (the window; the item's length
    // for the whole item).
    std::int32_t GetFirst() const { return first_; }
    std::int32_t GetLast() const { return last_; }
    std::int32_t GetStart() const { return start_; }
    std::int32_t GetEnd() const { return end_; }
    std::int32_t GetFrame() const { return frame_; }
    // The index pairs the codons were read over, and whether gap codons were kept.
    const std::vector<CodonIndexPair>& GetPairs() const { return pairs_; }
    bool KeepsGapCodons() const { return gapCodons_; }
    Codons::const_iterator FindCodonAtOrAfter(std::int32_t position) const;
    // The frame's first base at or after the position over the ranges, or -1.
    std::int32_t FindFrameStartFrom(std::int32_t position) const;
    CPosition GetProteinPosition(Codons::const_iterator codon) const;
    void Truncate(std::size_t n);

private:
    CCodonContainer(CodonSourceRef item, std::vector<CodonIndexPair> pairs, std::int32_t first, std::int32_t last,
                    std::int32_t frame, bool gapCodons);
    void Rebuild(std::int32_t baseCount, std::int32_t start);

    CodonSourceRef item_;
    std::int32_t count_;
    std::vector<CodonIndexPair> pairs_;
    std::int32_t first_;
    std::int32_t last_;
    std::int32_t start_ = 0;
    std::int32_t end_ = 0;
    std::int32_t frame_;
    bool gapCodons_;
    std::vector<std::uint8_t> frameCodes_; // kept for FindFrameStartFrom
    Codons codons_;
    // Which codons hold gaps only, for the protein number of each codon: a codon of bases is
    // numbered by the codons of bases up to it, a gap codon by those before it and its place in
    // its run of gap codons.
    CodonRunList runs_;
};
