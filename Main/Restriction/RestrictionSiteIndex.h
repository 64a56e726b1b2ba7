// The cut-site search of many enzymes over one long base run: the run is indexed once by its words
// of four bases, and each enzyme then tests only the offsets where a four-base window of its site
// can match, instead of every offset. The answers, their order included, are those of the plain
// scan (FindCutSitesInBases, or FindCutSitesInCircularBases for a circular run); only the time
// differs.
//
// Circular runs: an item that is a whole circular genome (its circular size equals its length)
// has sites that run over its end into its start; they are found, and every cut position is
// counted modulo the length (0 to length - 1). A site longer than the run is never found.
#pragma once

#include "Main/Restriction/RestrictionSites.h"

#include <cstdint>
#include <functional>
#include <vector>

// The plain scan of a circular run: offsets 0 to length - 1, the site read across the end into the
// start, positions modulo the length, kept in scan order without duplicates.
bool FindCutSitesInCircularBases(const std::uint8_t* bases, std::int32_t length, const RestEnzEntry& enzyme,
                                 std::int32_t cutterClasses, RestSiteEntry* out, std::int32_t* count);

class RestrictionSiteIndex {
public:
    RestrictionSiteIndex(const std::uint8_t* bases, std::int32_t length, bool circular);

    // FindCutSitesInBases (or its circular form) over the indexed run, with the same contract.
    bool FindCutSites(const RestEnzEntry& enzyme, std::int32_t cutterClasses, RestSiteEntry* out,
                      std::int32_t* count) const;

    // The same answers for many enzymes at once, in one pass over the bases: each position's word
    // wakes the enzymes whose site can match around it, and the site is tested while its bases
    // are at hand. `cancel` (may be empty) is asked every million positions; when it answers true
    // the pass stops and false is returned with nothing answered. Otherwise answers[k] holds what
    // FindCutSites would give for enzymes[k].
    struct Answer {
        RestSiteEntry entry;
        std::int32_t count = 0;
        bool mapped = false;
    };
    bool FindCutSitesForEnzymes(const std::vector<RestEnzEntry>& enzymes, std::int32_t cutterClasses,
                                std::vector<Answer>& answers, const std::function<bool()>& cancel = {}) const;

    std::int32_t Length() const { return fLength; }
    bool Circular() const { return fCircular; }

private:
    // Marks (one bit an offset, 0 to lastOffset) the offsets where the site can match: its
    // four-base window that accepts the fewest words, looked up in the word index, and every
    // offset whose window holds a base that is not A, C, G or T (fIrregular).
    void CandidateOffsets(const std::uint8_t* site, std::int32_t n, std::int32_t lastOffset,
                          std::vector<std::uint64_t>& marks) const;

    // The word index, made on the first search of a single enzyme (the one-pass search of many
    // needs none).
    void EnsureWordIndex() const;

    std::vector<std::uint8_t> fRun; // the bases, for a circular run followed by its first 15 again
    std::int32_t fLength = 0;
    bool fCircular = false;
    mutable bool fIndexed = false;
    mutable std::vector<std::int32_t> fWordStart;   // 257 entries: where each word's offsets begin
    mutable std::vector<std::int32_t> fWordOffsets; // offsets of every regular window, by word, ascending
    mutable std::vector<std::int32_t> fIrregular;   // offsets whose window is not four definite bases
};
