// Labelled version parsing and the samtools check.
#include "BridgeGateWay/Services/ToolVersion.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ToolProbe.h"

#include <boost/format.hpp>

#include <iterator>
#include <optional>
#include <sstream>
#include <tuple>

namespace Services {

namespace {

// Reads digits from position and leaves it on the first character after them, where the caller
// looks for the dot or the suffix. No digit at all, or a number beyond 32 bits, gives nullopt.
std::optional<std::uint32_t> versionNumber(const std::string& text, std::size_t& position)
{
    const std::size_t start = position;
    std::uint64_t value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + std::uint64_t(text[position] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow: 4294967295 passes,
        // 4294967296 is refused at its last digit.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
        ++position;
    }
    if (position == start)
        return std::nullopt;
    return std::uint32_t(value);
}

} // namespace

ToolVersion parseLabelledVersion(const std::string& text, const std::string& label)
{
    const std::size_t found = text.find(label);
    // find() reports an empty label at offset 0, so it has to be refused explicitly.
    if (label.empty() || found == std::string::npos)
        return {};
    std::size_t position = found + label.size();
    ToolVersion version;
    std::optional<std::uint32_t> parts[3];
    for (int index = 0; index < 3; ++index) {
        if (index > 0) {
            if (position >= text.size() || text[position] != '.')
                return {};
            ++position;
        }
        parts[index] = versionNumber(text, position);
        if (!parts[index])
            return {};
    }
    version.major = *parts[0];
    version.minor = *parts[1];
    version.patch = *parts[2];
    // The search starts behind the patch number: for "0.7.17-r1188" followed by a line feed, the
    // suffix becomes "-r1188".
    const std::size_t lineEnd = text.find_first_of("\r\n", position);
    version.suffix = text.substr(position, lineEnd == std::string::npos ? std::string::npos : lineEnd - position);
    return version;
}

ToolVersion parseLabelledVersion(std::istream& stream, const std::string& label)
{
    stream >> std::noskipws;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return parseLabelledVersion(text, label);
}

bool isBelow(const ToolVersion& detected, const ToolVersion& required)
{
    // Numeric comparison puts 0.1.9 below 0.1.18, which a text comparison would not. An empty
    // suffix sorts first, so a minimum without a suffix also accepts 0.1.18 with any suffix.
    return std::tie(detected.major, detected.minor, detected.patch, detected.suffix)
        < std::tie(required.major, required.minor, required.patch, required.suffix);
}

std::string formatVersion(const ToolVersion& version)
{
    return (boost::format("%1%.%2%.%3%%4%") % version.major % version.minor % version.patch % version.suffix).str();
}

ToolVersion probeLabelledVersion(const boost::filesystem::path& exe, const std::string& label)
{
    return parseLabelledVersion(readToolOutput(exe, {}, ProbedStream::StandardError), label);
}

// Starts the tool once to learn its version. The executable member must stay declared before
// version, because detectVersion reads it while the members are being initialised.
SamtoolsCommand::SamtoolsCommand(boost::filesystem::path exe, ToolVersion required)
    : executable(std::move(exe))
    , version(detectVersion(executable))
{
    validate(required, version);
}

ToolVersion SamtoolsCommand::detectVersion(const boost::filesystem::path& exe)
{
    try {
        return probeLabelledVersion(exe, "Version: ");
    } catch (const ExternalProcessNotFound&) {
        // Replaces the general launch error so that callers can tell which tool is missing.
        throw SamToolsExternalProcessNotFound();
    }
}

void SamtoolsCommand::validate(const ToolVersion& required, const ToolVersion& detected)
{
    if (isBelow(detected, required))
        throw SamToolsUnsupportedVersion();
}

} // namespace Services
