// Versions that a tool prints behind a fixed label ("Version: 0.7.17-r1188"), as samtools, bwa and
// the transcript-assembly tools do: three decimal numbers and a free suffix up to the line end.
//
// Grammar: skip to the first occurrence of the label (exact, case included); then major "." minor
// "." patch, each one or more digits that fit 32 bits; the suffix is everything after the patch up
// to a carriage return, a line feed or the end. Anything else, or no label, reads as 0.0.0 with an
// empty suffix, which every real minimum refuses. Only the first occurrence of the label is tried.
#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <istream>
#include <string>

namespace Services {

struct ToolVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    std::string suffix;

    friend bool operator==(const ToolVersion&, const ToolVersion&) = default;
};

ToolVersion parseLabelledVersion(std::istream& stream, const std::string& label);
ToolVersion parseLabelledVersion(const std::string& text, const std::string& label);
// Numbers first; the suffixes (as byte strings) only when all three are equal.
bool isBelow(const ToolVersion& detected, const ToolVersion& required);
// "%1%.%2%.%3%%4%": 0.7.17-r1188, 1.16.1 (using htslib 1.16).
std::string formatVersion(const ToolVersion& version);
// Runs exe without arguments and parses its standard error (time-limited, see ToolProbe.h).
ToolVersion probeLabelledVersion(const boost::filesystem::path& exe, const std::string& label);

// The samtools check: "Version: " on samtools' standard error, at least 0.1.18. A tool that cannot
// be started throws SamToolsExternalProcessNotFound; a lower or unreadable version throws
// SamToolsUnsupportedVersion.
class SamtoolsCommand {
public:
    SamtoolsCommand(boost::filesystem::path exe, ToolVersion required);

    static ToolVersion supportedVersion() { return { 0, 1, 18, "" }; }
    static ToolVersion detectVersion(const boost::filesystem::path& exe);
    static ToolVersion parse(std::istream& stream) { return parseLabelledVersion(stream, "Version: "); }
    static void validate(const ToolVersion& required, const ToolVersion& detected);

    const boost::filesystem::path& exe() const { return executable; }
    const ToolVersion& detected() const { return version; }
    std::string detectedVersionString() const { return formatVersion(version); }

    // samtools 1.3 dropped the "sort <in> <prefix>" form: from then on the output is named with -o.
    bool sortNeedsOutputOption() const { return !isBelow(version, { 1, 3, 0, "" }); }
    // samtools 1.0 moved variant calling to bcftools' "call" and its mpileup no longer takes -D.
    bool isHtslibGeneration() const { return !isBelow(version, { 1, 0, 0, "" }); }

private:
    boost::filesystem::path executable;
    ToolVersion version;
};

} // namespace Services
