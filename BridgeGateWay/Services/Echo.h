// The command lines written to a run log before each tool step: the executable and any
// redirection file quoted, the arguments raw, each argument followed by one space.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace Services {

// The path between double quotes, with "&" put before every double quote or ampersand in it.
std::string quotedPath(boost::filesystem::path const& path);

// "Command-line:\n" "<exe>" <arg> <arg> ... "\n\n"
std::string echo(boost::filesystem::path const& exe, process::args const& arguments);
// As above, then " > " and the quoted output file.
std::string echo(boost::filesystem::path const& exe, process::args const& arguments, boost::filesystem::path const& output);
// "Command-line:\n" "<exe>" > "<input>" <arg> ... "\n\n" (">" although the file is the input).
std::string echo(boost::filesystem::path const& exe, boost::filesystem::path const& input, process::args const& arguments);

} // namespace Services
