// Small file helpers shared by the bridge library's and the tool framework's tests.
#pragma once

#include <boost/filesystem/path.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace BridgeTests {

// The whole file as bytes; empty when it cannot be read.
inline std::string readFile(const boost::filesystem::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace BridgeTests
