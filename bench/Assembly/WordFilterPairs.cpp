// WordFilterPairs [--min-overlap N] [--match-percent P] [--words K ...] [--scores FILE] READS.fasta
//
// The pair-set comparison of the shared-word filter: compares every pair of the reads (both
// orientations) the way a Dirty Data pass does, and lists which pairs' overlaps are accepted; then,
// for the word length the filter would use at these thresholds (GuaranteedWordLength) and for each
// length given with --words, how many pairs the filter keeps and how many accepted overlaps it
// would lose. --scores also writes each accepted pair as a line "READ1 READ2 SCORE OVERLAP
// MISMATCHES GAPS STRAND" (STRAND "-" when READ2's reverse complement overlapped), for looking at
// which partner a read's best overlap is, as in a repeat. Prints one line a word length:
//   words K: kept PAIRS of ALL (PERCENT), accepted ACCEPTED, lost LOST
// A lost count above 0 for the guaranteed length is a fault; for the other lengths it shows what a
// filter that is not sure of its words costs. Single-threaded: the comparisons share one index.
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/OverlapScoring.h"
#include "Main/Assembly/SharedWordPairs.h"
#include "bench/Assembly/BenchReads.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>


int main(int argc, char** argv)
{
    std::int16_t minimumOverlap = 20;
    std::int16_t minMatch = 85;
    std::vector<std::int32_t> lengths;
    std::string readsPath;
    std::string scoresPath;
    for (int a = 1; a < argc; ++a) {
        const std::string argument = argv[a];
        if (BenchReads::TakeThresholdOption(argc, argv, a, minimumOverlap, minMatch))
            continue;
        if (argument == "--scores" && a + 1 < argc)
            scoresPath = argv[++a];
        else if (argument == "--words") {
            while (a + 1 < argc && std::isdigit(static_cast<unsigned char>(argv[a + 1][0])))
                lengths.push_back(std::stoi(argv[++a]));
        } else if (readsPath.empty() && argument[0] != '-')
            readsPath = argument;
        else {
            std::cerr << "usage: WordFilterPairs [--min-overlap N] [--match-percent P] [--words K ...] [--scores FILE] READS.fasta\n";
            return 2;
        }
    }
    if (readsPath.empty()) {
        std::cerr << "usage: WordFilterPairs [--min-overlap N] [--match-percent P] [--words K ...] [--scores FILE] READS.fasta\n";
        return 2;
    }
    try {
        SetProjectMinOverlap(minimumOverlap);
        SetProjectMinMatchPercentage(minMatch);
        const BenchReads::EncodedReads encoded = BenchReads::ReadEncoded(readsPath);
        const std::vector<std::string>& names = encoded.names;
        const std::vector<std::string>& reads = encoded.letters;
        const auto& codes = encoded.codes;
        const auto& complements = encoded.complements;
        std::ofstream scores;
        if (!scoresPath.empty()) {
            scores.open(scoresPath);
            if (!scores)
                throw std::runtime_error("cannot write " + scoresPath);
        }
        std::size_t longest = 0;
        for (const std::string& read : reads)
            longest = std::max(longest, read.size());
        const std::int32_t guaranteed = GuaranteedWordLength(minimumOverlap, minMatch, std::int32_t(longest));
        std::printf("minimum overlap %d, match %d %%: every accepted overlap holds a run of %d equal bases%s\n",
                    minimumOverlap, minMatch, guaranteed,
                    guaranteed >= kShortestUsefulWord ? "" : " (too short: the engine compares every pair)");
        if (guaranteed > 0)
            lengths.insert(lengths.begin(), guaranteed);

        // The accepted pairs, as a pass would find them: each item against every later one, on
        // both strands of the later one.
        std::vector<std::vector<std::uint32_t>> accepted(reads.size());
        std::size_t acceptedCount = 0;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            for (std::size_t j = i + 1; j < reads.size(); ++j) {
                bool found = false;
                for (const auto* second : {&codes[j], &complements[j]}) {
                    std::int32_t best = 0;
                    PairOverlap result;
                    if (CompareDirtyData(codes[i].data(), std::int32_t(codes[i].size()), &codes[i], false, second->data(),
                                         std::int32_t(second->size()), best, result)) {
                        found = true;
                        if (scores.is_open())
                            scores << names[i] << ' ' << names[j] << ' ' << result.score << ' '
                                   << result.alignedLength - result.gaps << ' ' << result.mismatches << ' ' << result.gaps
                                   << ' ' << (second == &codes[j] ? '+' : '-') << '\n';
                    }
                }
                if (found) {
                    accepted[i].push_back(std::uint32_t(j));
                    ++acceptedCount;
                }
            }
        }
        ReleaseWordIndex();

        std::vector<const std::vector<std::uint8_t>*> sequences;
        for (const auto& item : codes)
            sequences.push_back(&item);
        const std::size_t all = reads.size() * (reads.size() - 1) / 2;
        for (const std::int32_t length : lengths) {
            const SharedWordPairs pairs(sequences, std::size_t(-1), length);
            std::size_t lost = 0;
            for (std::size_t i = 0; i < reads.size(); ++i) {
                const auto& partners = pairs.PartnersAfter(i);
                for (const std::uint32_t j : accepted[i])
                    lost += !std::binary_search(partners.begin(), partners.end(), j);
            }
            std::printf("words %d: kept %zu of %zu (%.1f %%), accepted %zu, lost %zu\n", length, pairs.PairCount(), all,
                        all ? 100.0 * double(pairs.PairCount()) / double(all) : 0.0, acceptedCount, lost);
        }
    } catch (const std::exception& error) {
        std::cerr << "WordFilterPairs: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
