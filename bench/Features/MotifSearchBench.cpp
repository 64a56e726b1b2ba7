// Finds a motif with ambiguity codes (GANTC, both strands, ambiguous rule) in a made run of bases
// (100 Mb unless a size in Mb is given), then runs fuzznuc with the same pattern on the same
// bases written as FASTA, and prints both times, their ratio and the occurrence counts. The run is
// random A, C, G, T with one ambiguity code in every 50 bases, so the counts differ slightly
// (fuzznuc wants a run's ambiguity code inside the pattern's; the motif marks take any overlap).
// A second pattern name may be given after the size.
#include "Main/Features/MotifSearch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    const std::size_t megabases = argc > 1 ? std::size_t(std::strtoul(argv[1], nullptr, 10)) : 100;
    const std::string patternText = argc > 2 ? argv[2] : "GANTC";
    const std::size_t count = megabases * 1000 * 1000;
    std::vector<std::uint8_t> codes(count);
    std::string letters(count, 'A');
    std::mt19937_64 random(34);
    const char plain[4] = {'A', 'C', 'G', 'T'};
    const char ambiguous[11] = {'M', 'R', 'S', 'V', 'W', 'Y', 'H', 'K', 'D', 'B', 'N'};
    for (std::size_t i = 0; i < count; ++i) {
        letters[i] = i % 50 == 49 ? ambiguous[random() % 11] : plain[random() % 4];
        codes[i] = MotifCodeForLetter(letters[i]);
    }
    std::vector<std::uint8_t> pattern;
    for (char letter : patternText)
        pattern.push_back(MotifCodeForLetter(letter));

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    std::size_t ours = 0;
    const auto start = Clock::now();
    FindMotifOccurrences(codes.data(), std::int32_t(codes.size()), pattern.data(), std::int32_t(pattern.size()),
                         MotifRule::kAmbiguous, true, [&](std::int32_t, bool) { ++ours; });
    const auto done = Clock::now();

    const std::string fasta = "/tmp/motif-bench-" + std::to_string(::getpid()) + ".fa";
    const std::string report = fasta + ".out";
    {
        std::ofstream out(fasta);
        out << ">run\n";
        for (std::size_t i = 0; i < count; i += 60)
            out << letters.substr(i, 60) << '\n';
    }
    const auto toolStart = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/usr/bin/fuzznuc", "fuzznuc", "-sequence", fasta.c_str(), "-pattern", patternText.c_str(),
                "-complement", "-rformat", "excel", "-outfile", report.c_str(), "-auto", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto toolDone = Clock::now();
    std::size_t theirs = 0;
    {
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);)
            theirs += line.rfind("run\t", 0) == 0;
    }
    std::remove(fasta.c_str());
    std::remove(report.c_str());
    const double ourTime = seconds(start, done);
    const double toolTime = seconds(toolStart, toolDone);
    std::printf("%zu Mb, %s on both strands: ours %.3f s (%zu), fuzznuc %.3f s (%zu, exit %d), ours/fuzznuc %.2f\n",
                megabases, patternText.c_str(), ourTime, ours, toolTime, theirs,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, ourTime / toolTime);
    return 0;
}
