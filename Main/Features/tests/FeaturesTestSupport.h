// What the feature table and motif tests share: an outside program's output (a failed run is a
// test failure), and a file's text, read through gzip when it is compressed.
#pragma once

#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string RunProgram(const std::vector<std::string>& arguments)
{
    const TestSupport::ProgramRun run = TestSupport::RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << arguments[0] << " failed: " << run.errors;
    return run.output;
}

inline std::string ReadText(const std::string& path)
{
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0)
        return RunProgram({"/bin/gzip", "-dc", path});
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
