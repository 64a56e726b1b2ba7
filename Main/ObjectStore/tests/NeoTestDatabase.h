// Shared helpers of the database tests: a temporary folder, whole-file reads, and a store
// application for the duration of a test.
#pragma once

#include "Main/ObjectStore/CNeoApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Gives each test a folder of its own, emptied at the start and removed with the object, and moves
// whole files between disk and byte vectors.
class NeoTemporaryFolder {
public:
    NeoTemporaryFolder()
    {
        // There is a current test only while one runs, so the folder has to be created inside a
        // test or its fixture.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        fPath = std::filesystem::temp_directory_path() / ("neo-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an interrupted run with the same process ID and test name may have left.
        std::filesystem::remove_all(fPath);
        std::filesystem::create_directories(fPath);
    }
    ~NeoTemporaryFolder() { std::filesystem::remove_all(fPath); }
    std::string File(const std::string& name) const { return (fPath / name).string(); }

private:
    std::filesystem::path fPath;
};

inline std::vector<unsigned char> NeoReadWholeFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty vector, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void NeoWriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
