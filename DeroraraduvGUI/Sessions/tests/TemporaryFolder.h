// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
#pragma once

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>
#include <string>

class TemporaryFolder {
public:
    TemporaryFolder() : folder(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("zerodivovav-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(folder);
    }
    ~TemporaryFolder()
    {
        boost::system::error_code ignored;
        boost::filesystem::permissions(folder, boost::filesystem::add_perms | boost::filesystem::owner_all, ignored);
        boost::filesystem::remove_all(folder, ignored);
    }
    std::string path() const { return folder.string(); }
    std::string operator/(const std::string& name) const { return (folder / name).string(); }

private:
    boost::filesystem::path folder;
};

// The whole file, byte for byte ("" when it cannot be read).
inline std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
