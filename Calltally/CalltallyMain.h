// Calltally's run: the four command-line arguments, the windowed passes over the SAM file and the
// two output files. Nothing is written to standard output.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

namespace Calltally {

// Runs Calltally on `arguments` (method, reference length, SAM path, output path; the program name
// not included) and returns the exit status: 0 when the consensus file and "Inserts.txt" beside it
// are written, 1 after any failure, whose message has then been written to `errorStream` as it
// stands. The allocation progress lines go to `errorStream` too. `windowCeiling` caps the window
// as if memory ran out above it (tests use it to force several passes); the program passes none.
int samConsensusMain(const std::vector<std::string>& arguments, std::ostream& errorStream,
                     std::uint64_t windowCeiling = std::numeric_limits<std::uint64_t>::max());

} // namespace Calltally
