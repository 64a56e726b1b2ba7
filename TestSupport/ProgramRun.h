// Running an installed program to its end for a test, from an argument vector and never through a
// shell, with what it wrote. The tests compare the product with such programs (samtools, md5sum,
// Biopython), so a program that cannot be found must fail the test, not skip it.
#pragma once

#include <string>
#include <vector>

namespace TestSupport {

struct ProgramRun {
    // The exit code; -1 when the program could not be started or did not exit by itself.
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs arguments[0] (looked up on PATH when it holds no "/") with the other arguments; `input`
// is written to its standard input.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& input = {});

// The full path of a program on PATH, or "" when there is none.
std::string FindProgram(const std::string& name);

} // namespace TestSupport
