// Version detection by running the tool with its output on a pipe.
#include "BridgeGateWay/Services/DecimalVersion.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"

#include <cctype>
#include <cstdint>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <vector>

namespace Services {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of at most 32 bits starting at position, or nothing when the run of digits there is
// too long to fit. position is moved past the digits either way.
std::optional<unsigned> number(const std::string& text, std::size_t& position)
{
    std::uint64_t value = 0;
    bool fits = true;
    while (position < text.size() && isDigit(text[position])) {
        value = value * 10 + unsigned(text[position] - '0');
        if (value > 0xFFFFFFFFu) {
            fits = false;
            value = 0xFFFFFFFFFull; // keeps the comparison failing without overflowing
        }
        ++position;
    }
    if (!fits)
        return std::nullopt;
    return unsigned(value);
}

bool lexicallyLess(const DecimalVersion::Version& a, const DecimalVersion::Version& b)
{
    if (a.get<0>() != b.get<0>())
        return a.get<0>() < b.get<0>();
    if (a.get<1>() != b.get<1>())
        return a.get<1>() < b.get<1>();
    return a.get<2>() < b.get<2>();
}

} // namespace

DecimalVersion::Version DecimalVersion::checked(Version version, Version minimum)
{
    if (!isSupported(version, minimum))
        throw UnsupportedVersion();
    return version;
}

bool DecimalVersion::isSupported(Version version, Version minimum)
{
    return !lexicallyLess(version, minimum);
}

DecimalVersion::Version DecimalVersion::parse(const std::string& text)
{
    // The first place where a number that fits begins; a run of digits too long to fit is not
    // taken as a number where it starts, but the digits after its first one may still be.
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (!isDigit(text[start]))
            continue;
        std::size_t position = start;
        std::optional<unsigned> first = number(text, position);
        if (!first)
            continue;
        std::vector<unsigned> numbers { *first };
        while (position + 1 < text.size() && text[position] == '.' && isDigit(text[position + 1])) {
            std::size_t next = position + 1;
            std::optional<unsigned> more = number(text, next);
            if (!more)
                break;
            numbers.push_back(*more);
            position = next;
        }
        if (numbers.size() < 2)
            return Version(0, 0, 0);
        return Version(numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : 0);
    }
    return Version(0, 0, 0);
}

DecimalVersion::Version DecimalVersion::parse(std::istream& stream)
{
    stream >> std::noskipws;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return parse(text);
}

DecimalVersion::Version DecimalVersion::detect(const boost::filesystem::path& exe, const std::string& argument)
{
    process::file_descriptor_ray pipe;
    process::args arguments;
    if (!argument.empty())
        arguments += argument;
    const process::child started = process::executor().exec(process::paths(exe), arguments,
        process::throw_on_launch_error<ExternalProcessNotFound>(), process::no_console(),
        process::std_out_to(pipe.writeEnd()));
    pipe.closeWriteEnd();
    const std::string output = pipe.readAll();
    process::monitor(started).join();
    return parse(output);
}

std::ostream& operator<<(std::ostream& stream, const DecimalVersion& version)
{
    return stream << boost::tuples::set_delimiter('.') << version.version();
}

} // namespace Services
