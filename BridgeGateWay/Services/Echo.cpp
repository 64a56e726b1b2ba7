// Rendering of tool command lines for the run log.
#include "BridgeGateWay/Services/Echo.h"

namespace Services {

namespace {

std::string argumentsText(process::args const& arguments)
{
    std::string text;
    for (process::arg const& argument : arguments.items())
        text += argument.text() + " ";
    return text;
}

} // namespace

std::string quotedPath(boost::filesystem::path const& path)
{
    std::string quoted = "\"";
    for (char c : path.string()) {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    return quoted + "\"";
}

std::string echo(boost::filesystem::path const& exe, process::args const& arguments)
{
    return "Command-line:\n" + quotedPath(exe) + " " + argumentsText(arguments) + "\n\n";
}

std::string echo(boost::filesystem::path const& exe, process::args const& arguments, boost::filesystem::path const& output)
{
    return "Command-line:\n" + quotedPath(exe) + " " + argumentsText(arguments) + " > " + quotedPath(output) + "\n\n";
}

std::string echo(boost::filesystem::path const& exe, boost::filesystem::path const& input, process::args const& arguments)
{
    return "Command-line:\n" + quotedPath(exe) + " > " + quotedPath(input) + " " + argumentsText(arguments) + "\n\n";
}

} // namespace Services
