// Reads as the assembly benchmarks take them: a FASTA file's records in upper case under their
// first word, encoded as the engine's base codes, and their reverse complements.
#pragma once

#include "Main/ContigModel/CAmbiguityMgr.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace BenchReads {

inline std::vector<std::string> ReadFasta(const std::string& path, std::vector<std::string>& names)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<std::string> sequences;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '>') {
            sequences.emplace_back();
            names.push_back(line.substr(1, line.find_first_of(" \t") == std::string::npos ? std::string::npos
                                                                                            : line.find_first_of(" \t") - 1));
            continue;
        }
        if (sequences.empty())
            throw std::runtime_error(path + ": text before the first '>' line");
        for (const char c : line)
            if (c > ' ')
                sequences.back().push_back(char(std::toupper(static_cast<unsigned char>(c))));
    }
    return sequences;
}

inline std::vector<std::uint8_t> Encode(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

inline std::string ReverseComplement(const std::string& letters)
{
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out) {
        switch (c) {
        case 'A': c = 'T'; break;
        case 'C': c = 'G'; break;
        case 'G': c = 'C'; break;
        case 'T': c = 'A'; break;
        default: c = 'N'; break; // only the plain bases matter to the comparison's words
        }
    }
    return out;
}

// Both strands of each read as base codes, in the file's order.
struct EncodedReads {
    std::vector<std::string> names;
    std::vector<std::string> letters;
    std::vector<std::vector<std::uint8_t>> codes;
    std::vector<std::vector<std::uint8_t>> complements;
};

inline EncodedReads ReadEncoded(const std::string& path)
{
    EncodedReads reads;
    reads.letters = ReadFasta(path, reads.names);
    for (const std::string& read : reads.letters) {
        reads.codes.push_back(Encode(read));
        reads.complements.push_back(Encode(ReverseComplement(read)));
    }
    return reads;
}

// Takes argv[a] when it is --min-overlap N or --match-percent P (moving a past the value): the
// comparison's two thresholds, which every benchmark of the comparison accepts alike.
inline bool TakeThresholdOption(int argc, char** argv, int& a, std::int16_t& minimumOverlap, std::int16_t& minMatch)
{
    const std::string argument = argv[a];
    if (a + 1 >= argc || (argument != "--min-overlap" && argument != "--match-percent"))
        return false;
    (argument == "--min-overlap" ? minimumOverlap : minMatch) = std::int16_t(std::stoi(argv[++a]));
    return true;
}

} // namespace BenchReads
