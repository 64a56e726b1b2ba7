// What the translation tests share: base codes typed as IUPAC letters, a genetic code chosen for
// one scope (the standard code again afterwards), an outside program's output (a failed run is a
// test failure) and a file's text.
#pragma once

#include "Main/Translation/GeneticCode.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The base code of an IUPAC letter; anything else (the gap '-') is code 16.
inline std::uint8_t Code(char letter)
{
    switch (letter) {
    case 'A': return 1; case 'C': return 2; case 'G': return 4; case 'T': return 8;
    case 'M': return 3; case 'R': return 5; case 'W': return 9; case 'S': return 6;
    case 'Y': return 10; case 'K': return 12; case 'V': return 7; case 'H': return 11;
    case 'D': return 13; case 'B': return 14; case 'N': return 15;
    default: return 16;
    }
}

inline std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes;
    for (char letter : letters)
        codes.push_back(Code(letter));
    return codes;
}

struct CodeScope {
    explicit CodeScope(std::int16_t id) { SelectGeneticCode(id); }
    ~CodeScope() { SelectGeneticCode(1604); }
    CodeScope(const CodeScope&) = delete;
    CodeScope& operator=(const CodeScope&) = delete;
};

inline std::string RunProgram(const std::vector<std::string>& arguments)
{
    const TestSupport::ProgramRun run = TestSupport::RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << arguments[0] << " failed: " << run.errors;
    return run.output;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
