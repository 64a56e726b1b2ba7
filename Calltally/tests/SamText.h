// Small SAM texts for Calltally's tests, built from readable descriptions of their records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CalltallyTest {

inline const std::string kSamHeader = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:reference\tLN:100\n";

// One alignment line with eleven fields: QUAL is "*".
inline std::string samRecord(std::uint32_t position, const std::string& cigar,
                             const std::string& sequence, unsigned flag = 0)
{
    return "read\t" + std::to_string(flag) + "\treference\t" + std::to_string(position) +
           "\t60\t" + cigar + "\t*\t0\t0\t" + sequence + "\t*";
}

// The header and the lines, each ended by a line feed.
inline std::string samText(const std::vector<std::string>& lines)
{
    std::string text = kSamHeader;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The consensus file Calltally writes: the covered range, then one code per position.
inline std::string consensusFile(std::uint32_t firstCovered, std::uint32_t onePastLastCovered,
                                 const std::vector<int>& codes)
{
    std::string bytes;
    for (std::uint32_t value : {firstCovered, onePastLastCovered})
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    for (int code : codes)
        bytes += static_cast<char>(code);
    return bytes;
}

struct InsertedEntry {
    std::uint64_t position;
    std::uint64_t count;
    std::vector<int> codes;
};

// "Inserts.txt" as its readers expect it, byte for byte.
inline std::string insertsFile(const std::vector<InsertedEntry>& entries)
{
    std::string text = "22 serialization::archive 9 " + std::to_string(entries.size());
    if (!entries.empty())
        text += " 0 0";
    for (const InsertedEntry& entry : entries) {
        text += " " + std::to_string(entry.position) + " " + std::to_string(entry.count) + " " +
                std::to_string(entry.codes.size()) + " ";
        for (int code : entry.codes)
            text += static_cast<char>(code);
    }
    return text + "\n";
}

} // namespace CalltallyTest
