// Screens 10,000 reads (or the count given) of 500 to 800 bases against a library of 100 vectors
// and prints the time. Each vector is a polylinker of 60 to 130 random bases (the cloning site and
// the primer sites around it) with an insertion site in its middle third; every fifth read starts
// in one of the vectors and every tenth also ends in it, with one sequencing error in 40 bases.
// The screen runs as the vector manager runs it, read after read against every vector, each read
// in its own orientation and reverse-complemented.
#include "Main/Trimming/VectorScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::uint8_t Complement(std::uint8_t code)
{
    // A, C, G, T as 1, 2, 4, 8: the complement reverses the four base bits.
    std::uint8_t out = code & 0xF0;
    for (int bit = 0; bit < 4; ++bit)
        if (code & (1 << bit))
            out |= std::uint8_t(1 << (3 - bit));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int readCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int vectorCount = argc > 2 ? std::atoi(argv[2]) : 100;
    std::mt19937 random(35);
    const std::uint8_t bases[] = {1, 2, 4, 8};
    auto randomBases = [&](std::size_t n) {
        std::vector<std::uint8_t> codes(n);
        for (std::uint8_t& code : codes)
            code = bases[random() % 4];
        return codes;
    };

    std::vector<VectorEntry> entries(static_cast<std::size_t>(vectorCount));
    for (int v = 0; v < vectorCount; ++v) {
        std::vector<std::uint8_t> polylinker = randomBases(60 + random() % 71);
        polylinker[polylinker.size() / 3 + random() % (polylinker.size() / 3)] = 0;
        entries[std::size_t(v)].Assign("vector" + std::to_string(v + 1), polylinker.data(), std::int32_t(polylinker.size()));
    }
    const std::vector<ScreeningVector> vectors = PrepareScreeningVectors(entries, Complement);

    std::vector<std::vector<std::uint8_t>> reads;
    std::vector<std::vector<std::uint8_t>> reverses;
    for (int n = 0; n < readCount; ++n) {
        std::vector<std::uint8_t> read = randomBases(500 + random() % 301);
        if (n % 5 == 0) {
            std::vector<std::uint8_t> flank5, flank3;
            entries[random() % entries.size()].GetFlanks(flank5, flank3);
            std::vector<std::uint8_t> start(flank5.end() - std::ptrdiff_t(std::min<std::size_t>(flank5.size(), 40)), flank5.end());
            read.insert(read.begin(), start.begin(), start.end());
            if (n % 10 == 0)
                read.insert(read.end(), flank3.begin(), flank3.begin() + std::ptrdiff_t(std::min<std::size_t>(flank3.size(), 30)));
            for (std::uint8_t& code : read)
                if (random() % 40 == 0)
                    code = bases[random() % 4];
        }
        std::vector<std::uint8_t> reverse(read.rbegin(), read.rend());
        std::transform(reverse.begin(), reverse.end(), reverse.begin(), Complement);
        reads.push_back(std::move(read));
        reverses.push_back(std::move(reverse));
    }

    const VectorScreenParams params;
    std::vector<VectorScreenMarks> marks(reads.size());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const VectorScreener screener(vectors, params);
    for (std::size_t n = 0; n < reads.size(); ++n)
        screener.Screen(reads[n], reverses[n], marks[n]);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto found = std::count_if(marks.begin(), marks.end(), [](const VectorScreenMarks& m) { return m.Found(); });
    std::printf("%d reads against %d vectors screened in %.3f s (%ld reads with vector)\n", readCount, vectorCount,
                seconds, long(found));
    return 0;
}
