// Reads the readable source of a shipped argument set (see the header for the form).
#include "BridgeGateWay/Services/ArgumentSetSource.h"

#include <vector>

namespace Services {

namespace {

// Blank or empty text comes back as an empty string. The set of blanks includes "\r" because
// getline removes only "\n" and so leaves a carriage return on lines with CRLF endings.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // Once a non-blank was found, the search from the end must find one too. For "  on " the first
    // is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are kept.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Gives one field more than there are bars, empty ones included: "a||b" yields three, and a bar at
// the end adds an empty last field.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        result.push_back(trimmed(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            return result;
        start = bar + 1;
    }
}

} // namespace

ExeArgs readArgumentSource(std::istream& source, const std::string& sourceName)
{
    std::vector<CommandlineArg> arguments;
    std::string line;
    // Skipped lines are counted too, so the number in a message is the line's position in the
    // source.
    for (int lineNumber = 1; std::getline(source, line); ++lineNumber) {
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#')
            continue;
        const auto refuse = [&](const std::string& what) {
            throw ArgumentSourceError(sourceName + ":" + std::to_string(lineNumber) + ": " + what);
        };
        const std::vector<std::string> parts = fields(content);
        // This must come before the checks below, which index parts; refuse throws, so none of
        // them runs on a short list.
        if (parts.size() != 5)
            refuse("expected 5 fields separated by \"|\", found " + std::to_string(parts.size()));
        if (parts[0] != "on" && parts[0] != "off")
            refuse("the first field is \"" + parts[0] + "\", not on or off");
        if (parts[1] != "flag" && parts[1] != "valued")
            refuse("the second field is \"" + parts[1] + "\", not flag or valued");
        if (parts[2].empty())
            refuse("the argument is empty");
        arguments.emplace_back(parts[0] == "on", parts[1] == "flag" ? CommandlineArg::Flag : CommandlineArg::Valued,
            parts[2], parts[3], parts[4]);
    }
    // The loop ends alike at the end of the source and on a read error. Only bad() tells them
    // apart, and without it a set cut short would be returned as whole.
    if (source.bad())
        throw ArgumentSourceError(sourceName + ": cannot be read");
    return ExeArgs(std::move(arguments));
}

} // namespace Services
