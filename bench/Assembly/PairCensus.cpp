// PairCensus [--min-overlap N] [--match-percent P] [--every K] [--truth TRUTH.tsv] READS.fasta
// PairCensus [--min-overlap N] [--match-percent P] --pairs PAIRS.txt READS.fasta
//
// Where a Dirty Data pass spends its time as the read count grows: every K-th read (default 100)
// is compared, on both strands, with every other read the way a pass compares a pair (the diagonal
// finder, then the band around the densest diagonal when the diagonal is dense enough), and the
// pairs are counted by how far they got and timed by stage. With make_reads.py's truth, accepted
// overlaps whose reads do not come from overlapping places of the genome are counted apart (repeat
// copies, chance, chimeras): those are the pairs whose band work grows with the genome's repeats
// rather than with the coverage. Prints one line a figure, per sampled read:
//   reads N sampled S
//   pairs per read P (orientations 2P)
//   diagonal finder: X us an orientation
//   dense enough for the band: D per read, band Y us each
//   accepted: A per read (true T, elsewhere E)
//   density of the orientations aligned: counts in classes
// With --pairs, each line "READ1 READ2" of the file is compared instead and printed with what each
// orientation of READ2 gives against READ1: "READ1 READ2 STRAND density D offset O overlap L
// mismatches M gaps G score S" (score 0: not accepted; offset: where READ2 begins in READ1, negative
// when it begins before it), for checking a join the assembly made against the comparison.
// Single-threaded; the times are those of this process alone.
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/OverlapScoring.h"
#include "bench/Assembly/BenchReads.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Placement {
    std::int64_t start = 0;
    std::int64_t length = 0;
};

std::map<std::string, Placement> ReadTruth(const std::string& path)
{
    std::map<std::string, Placement> truth;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::string line;
    std::size_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string name;
        Placement place;
        if (!(fields >> name >> place.start >> place.length))
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": not \"read start length strand\"");
        truth[name] = place;
    }
    return truth;
}

// The two reads' stretches of the genome overlap by at least the minimum overlap; a chimera's second
// half lies elsewhere, so it counts by the stretch make_reads.py gives for its first half.
bool FromOverlappingPlaces(const Placement& a, const Placement& b, std::int64_t minimumOverlap)
{
    return std::min(a.start + a.length, b.start + b.length) - std::max(a.start, b.start) >= minimumOverlap;
}

struct Orientation {
    PairDiagonal diagonal;
    bool aligned = false;
    bool accepted = false;
    BandAlignment band;
    std::int32_t score = 0;
};

Orientation CompareOrientation(const std::vector<std::uint8_t>& first, const void* owner,
                               const std::vector<std::uint8_t>& second, double& diagonalSeconds, double& bandSeconds)
{
    Orientation result;
    const auto start = Clock::now();
    if (!FindPairDiagonal(first.data(), std::int32_t(first.size()), owner, false, second.data(),
                          std::int32_t(second.size()), result.diagonal))
        return result;
    const auto found = Clock::now();
    diagonalSeconds += std::chrono::duration<double>(found - start).count();
    result.aligned = result.diagonal.density >= DensityThreshold(GetProjectMinOverlap());
    if (!result.aligned)
        return result;
    std::int32_t best = 0;
    PairOverlap overlap;
    result.accepted = AcceptDirtyOverlap(result.diagonal, first.data(), std::int32_t(first.size()), second.data(),
                                         std::int32_t(second.size()), best, overlap, &result.band);
    result.score = result.accepted ? overlap.score : 0;
    bandSeconds += std::chrono::duration<double>(Clock::now() - found).count();
    return result;
}

int ComparePairs(const std::string& pairsPath, const std::vector<std::string>& names,
                 const std::vector<std::vector<std::uint8_t>>& codes,
                 const std::vector<std::vector<std::uint8_t>>& complements)
{
    std::map<std::string, std::size_t> indexOf;
    for (std::size_t i = 0; i < names.size(); ++i)
        indexOf[names[i]] = i;
    std::ifstream in(pairsPath);
    if (!in)
        throw std::runtime_error("cannot open " + pairsPath);
    std::string line;
    double unusedSeconds = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string a, b;
        if (!(fields >> a >> b))
            continue;
        const auto first = indexOf.find(a);
        const auto second = indexOf.find(b);
        if (first == indexOf.end() || second == indexOf.end()) {
            std::printf("%s %s: no such read\n", a.c_str(), b.c_str());
            continue;
        }
        for (const bool complemented : {false, true}) {
            const auto& s2 = complemented ? complements[second->second] : codes[second->second];
            const Orientation o = CompareOrientation(codes[first->second], &codes[first->second], s2, unusedSeconds,
                                                     unusedSeconds);
            std::printf("%s %s %c density %d offset %d overlap %d mismatches %d gaps %d score %d\n", a.c_str(),
                        b.c_str(), complemented ? '-' : '+', o.diagonal.density, o.band.offset, o.band.overlap,
                        o.band.mismatches, o.band.gaps, o.score);
        }
    }
    ReleaseWordIndex();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* usage = "usage: PairCensus [--min-overlap N] [--match-percent P] [--every K] [--truth TRUTH.tsv] "
                        "[--pairs PAIRS.txt] READS.fasta\n";
    std::int16_t minimumOverlap = 20;
    std::int16_t minMatch = 85;
    std::size_t every = 100;
    std::string readsPath, truthPath, pairsPath;
    for (int a = 1; a < argc; ++a) {
        const std::string argument = argv[a];
        if (BenchReads::TakeThresholdOption(argc, argv, a, minimumOverlap, minMatch))
            continue;
        if (argument == "--every" && a + 1 < argc)
            every = std::max<std::size_t>(1, std::stoul(argv[++a]));
        else if (argument == "--truth" && a + 1 < argc)
            truthPath = argv[++a];
        else if (argument == "--pairs" && a + 1 < argc)
            pairsPath = argv[++a];
        else if (readsPath.empty() && argument[0] != '-')
            readsPath = argument;
        else {
            std::cerr << usage;
            return 2;
        }
    }
    if (readsPath.empty()) {
        std::cerr << usage;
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
        if (!pairsPath.empty())
            return ComparePairs(pairsPath, names, codes, complements);

        std::map<std::string, Placement> truth;
        if (!truthPath.empty())
            truth = ReadTruth(truthPath);
        double diagonalSeconds = 0, bandSeconds = 0;
        std::size_t sampled = 0, orientations = 0, aligned = 0, accepted = 0, acceptedTrue = 0, acceptedElsewhere = 0;
        // Densities of the orientations aligned, in the classes the band treats alike.
        std::size_t denseClasses[4] = {};
        const std::int32_t classBounds[3] = {100, 200, 400};
        for (std::size_t i = 0; i < reads.size(); i += every) {
            ++sampled;
            for (std::size_t j = 0; j < reads.size(); ++j) {
                if (j == i)
                    continue;
                bool pairAccepted = false;
                for (const auto* second : {&codes[j], &complements[j]}) {
                    ++orientations;
                    const Orientation o = CompareOrientation(codes[i], &codes[i], *second, diagonalSeconds, bandSeconds);
                    if (!o.aligned)
                        continue;
                    ++aligned;
                    std::size_t c = 0;
                    while (c < 3 && o.diagonal.density >= classBounds[c])
                        ++c;
                    ++denseClasses[c];
                    pairAccepted = pairAccepted || o.accepted;
                }
                if (!pairAccepted)
                    continue;
                ++accepted;
                if (truth.empty())
                    continue;
                const auto a = truth.find(names[i]);
                const auto b = truth.find(names[j]);
                if (a != truth.end() && b != truth.end() && FromOverlappingPlaces(a->second, b->second, minimumOverlap))
                    ++acceptedTrue;
                else
                    ++acceptedElsewhere;
            }
        }
        ReleaseWordIndex();
        const double perRead = sampled ? 1.0 / double(sampled) : 0.0;
        std::printf("reads %zu sampled %zu\n", reads.size(), sampled);
        std::printf("pairs per read %zu (orientations %zu)\n", reads.size() - 1, 2 * (reads.size() - 1));
        std::printf("diagonal finder: %.2f us an orientation\n",
                    orientations ? 1e6 * diagonalSeconds / double(orientations) : 0.0);
        std::printf("dense enough for the band: %.1f per read, band %.1f us each\n", double(aligned) * perRead,
                    aligned ? 1e6 * bandSeconds / double(aligned) : 0.0);
        std::printf("accepted: %.1f per read", double(accepted) * perRead);
        if (!truth.empty())
            std::printf(" (true %.1f, elsewhere %.1f)", double(acceptedTrue) * perRead, double(acceptedElsewhere) * perRead);
        std::printf("\n");
        std::printf("density of the orientations aligned: 20-99 %.1f, 100-199 %.1f, 200-399 %.1f, 400 and more %.1f per read\n",
                    double(denseClasses[0]) * perRead, double(denseClasses[1]) * perRead, double(denseClasses[2]) * perRead,
                    double(denseClasses[3]) * perRead);
        std::printf("seconds: diagonal finder %.1f, band %.1f\n", diagonalSeconds, bandSeconds);
    } catch (const std::exception& error) {
        std::cerr << "PairCensus: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
