// Finds the cut sites of 600 enzymes (the 586 built-in ones and 14 made with ambiguous sites) in a
// made genome of 5 Mb (or the size in Mb given) and prints the time, as a restriction map of the
// whole genome does it: one pass over the bases for every enzyme at once; first as a linear
// sequence, then as a circular one. The genome is random A, C, G, T with one N in 10,000 bases.
#include "Main/Restriction/RestrictionSiteIndex.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    const double megabases = argc > 1 ? std::atof(argv[1]) : 5.0;
    const auto length = static_cast<std::size_t>(megabases * 1e6);
    std::mt19937_64 random(35);
    const std::uint8_t bases[] = {1, 2, 4, 8};
    std::vector<std::uint8_t> genome(length);
    for (std::size_t i = 0; i < length; ++i)
        genome[i] = i % 10000 == 9999 ? 15 : bases[random() % 4];

    std::vector<RestEnzEntry> enzymes;
    for (const BuiltInEnzymeRow& row : BuiltInEnzymeRows())
        enzymes.push_back(MakeEnzymeEntry(row.name, row.site, 0, 0, 0, 0, row.topCut, row.bottomCut, false));
    const char* made[] = {"gcnngc", "rgatcy", "ccwgg", "gdgchc", "acnnnngt", "ggnncc", "ctryag",
                          "gaannnnttc", "cacnnngtg", "gcwgc", "yggccr", "gtmkac", "ccsgg", "tccrac"};
    for (int k = 0; k < 14; ++k)
        enzymes.push_back(MakeEnzymeEntry(("Made" + std::to_string(k)).c_str(), made[k], 0, 0, 0, 0, 1, 3, false));

    using Clock = std::chrono::steady_clock;
    for (const bool circular : {false, true}) {
        const auto start = Clock::now();
        const RestrictionSiteIndex index(genome.data(), std::int32_t(genome.size()), circular);
        const auto indexed = Clock::now();
        std::vector<RestrictionSiteIndex::Answer> answers;
        (void)index.FindCutSitesForEnzymes(enzymes, kAllCutterClasses, answers);
        std::size_t cuts = 0;
        std::size_t mapped = 0;
        for (const RestrictionSiteIndex::Answer& answer : answers) {
            mapped += answer.mapped;
            cuts += std::size_t(answer.count);
        }
        const auto done = Clock::now();
        const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
        std::printf("%.1f Mb %s, %zu enzymes: %.3f s (setting up %.3f s), %zu cuts, %zu enzymes mapped\n", megabases,
                    circular ? "circular" : "linear", enzymes.size(), seconds(start, done), seconds(start, indexed), cuts,
                    mapped);
    }
    return 0;
}
