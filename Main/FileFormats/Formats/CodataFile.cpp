// The CODATA library reader.
#include "Main/FileFormats/Formats/CodataFile.h"

#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Indexes the entries of a library text, then reads them back on request and pulls base codes and
// site names out of them. BuildIndex has to succeed first, since it fills the entry list and
// settles the line-end style that LineEnd and both extractors rely on. LoadEntry opens the file
// again and returns text that still begins with the line end before its ENTRY word.
CCodataFile::CCodataFile(std::string path) : fPath(std::move(path)) {}

std::string CCodataFile::LineEnd() const
{
    return fLineEndStyle == 0 ? "\r\n" : fLineEndStyle == 1 ? "\n" : "\r";
}

bool CCodataFile::BuildIndex(bool)
{
    fEntries.clear();
    std::string text;
    try {
        StdFile file(fPath);
        const std::vector<char> bytes = file.ReadWhole();
        text.assign(bytes.begin(), bytes.end());
    } catch (const CException& error) {
        if (error.code == FormatCodes::kOutOfMemory)
            throw;
        return false;
    }
    const std::string head = text.substr(0, 3504);
    // CR LF is tried first because it contains both other styles; one CR LF in the head wins even
    // when a lone LF comes earlier.
    if (head.find("\r\n") != std::string::npos)
        fLineEndStyle = 0;
    else if (head.find('\n') != std::string::npos)
        fLineEndStyle = 1;
    else if (head.find('\r') != std::string::npos)
        fLineEndStyle = 2;
    else
        return false;
    const std::size_t mark = text.find("\\\\\\");
    if (mark == std::string::npos)
        return false;
    const std::string end = LineEnd();
    for (std::size_t at = text.find(end, mark); at != std::string::npos; at = text.find(end, at + 1)) {
        const std::size_t word = at + end.size();
        if (word + 5 > text.size() || strncasecmp(text.c_str() + word, "ENTRY", 5) != 0)
            continue;
        // An entry is stored as running to the end of the text and cut back when the next one
        // turns up: starts 100 and 460 give the first a length of 360. This precedes the limit
        // check, so the 175th entry still ends where a 176th begins.
        if (!fEntries.empty())
            fEntries.back().length = std::int64_t(at) - fEntries.back().start;
        if (std::int32_t(fEntries.size()) == kMaximumEntries)
            break;
        fEntries.push_back({text.substr(word + 5, 10), std::int64_t(at), std::int64_t(text.size() - at)});
    }
    return true;
}

bool CCodataFile::GetEntryName(std::int32_t index, std::string& name) const
{
    if (index < 1 || index > GetEntryCount())
        return false;
    name = fEntries[std::size_t(index - 1)].name;
    return true;
}

std::optional<std::string> CCodataFile::LoadEntry(std::int32_t index) const
{
    if (index < 1 || index > GetEntryCount())
        return std::nullopt;
    const Entry& entry = fEntries[std::size_t(index - 1)];
    try {
        StdFile file(fPath);
        const std::vector<char> bytes = file.ReadWhole(long(entry.start));
        return std::string(bytes.begin(), bytes.begin() + std::min<std::int64_t>(entry.length, std::int64_t(bytes.size())));
    } catch (const CException&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> CCodataFile::ExtractSequence(const std::string& entry) const
{
    const std::size_t marker = entry.find(LineEnd() + "SEQUENCE");
    if (marker == std::string::npos)
        return std::nullopt;
    std::vector<std::uint8_t> codes;
    for (std::size_t i = marker + LineEnd().size() + 8; i < entry.size(); ++i) {
        static constexpr struct {
            char letter;
            std::uint8_t code;
        } kCodes[] = {{'A', 1},  {'C', 2}, {'G', 4},  {'T', 8},  {'U', 8},  {'M', 3},  {'R', 5},  {'S', 6},
                      {'V', 7},  {'W', 9}, {'Y', 10}, {'H', 11}, {'K', 12}, {'D', 13}, {'B', 14}, {'N', 15}};
        const char letter = char(std::toupper(static_cast<unsigned char>(entry[i])));
        // The codes are bit sets over A 1, C 2, G 4 and T 8, so 'r' is raised to 'R' and gives 5,
        // A or G.
        for (const auto& known : kCodes)
            if (known.letter == letter) {
                codes.push_back(known.code);
                break;
            }
    }
    return codes;
}

std::optional<std::vector<std::string>> CCodataFile::ExtractPolylinker(const std::string& entry) const
{
    const std::string end = LineEnd();
    const std::size_t marker = entry.find(end + "POLYLINKER");
    if (marker == std::string::npos)
        return std::nullopt;
    std::vector<std::string> sites;
    std::string current;
    // Closes the name being gathered. Repeats are matched without regard to case and the first
    // spelling stays, so EcoRI-ECORI gives EcoRI alone; doubled dashes add nothing.
    auto keep = [&] {
        const bool duplicate = std::any_of(sites.begin(), sites.end(), [&](const std::string& site) {
            return site.size() == current.size() && strncasecmp(site.c_str(), current.c_str(), site.size()) == 0;
        });
        if (!current.empty() && !duplicate)
            sites.push_back(current);
        current.clear();
    };
    const char lineEnd = fLineEndStyle == 2 ? '\r' : '\n';
    for (std::size_t i = marker + end.size() + 10; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == ' ' || c == '(' || c == ')' || (fLineEndStyle == 0 && c == '\r'))
            continue;
        if (c == '-') {
            keep();
            continue;
        }
        if (c == lineEnd) {
            // A next line that begins with three spaces carries the list on without closing the
            // name, so Bam at a line's end and HI on the next become BamHI. Any other line ends
            // the list.
            if (entry.compare(i + 1, 3, "   ") == 0)
                continue;
            break;
        }
        if (current.size() < 12)
            current.push_back(c);
    }
    keep();
    return sites;
}
