// Reading what a tool prints when it is started only to learn its version. The probe never waits
// without limit: a tool that keeps its output open past the time-out is killed (its whole process
// group) and what it printed until then is all that is parsed.
#pragma once

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace Services {

enum class ProbedStream { StandardOutput, StandardError };

inline constexpr std::chrono::milliseconds kDefaultProbeTimeout { 20000 };

// Starts exe with arguments in its own folder, an empty environment, standard input from
// /dev/zero and the other stream to /dev/null, reads the chosen stream to its end and reaps the
// tool; the exit status is not examined. A tool that cannot be started throws
// ExternalProcessNotFound.
std::string readToolOutput(const boost::filesystem::path& exe, const std::vector<std::string>& arguments,
    ProbedStream stream, std::chrono::milliseconds timeout = kDefaultProbeTimeout);

} // namespace Services
