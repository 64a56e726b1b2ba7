// The readable source of a shipped argument set: the build turns each tool's source in
// BridgeGateWay/Services/defaults/ into that tool's DefaultConfig.ser, so the binary file is never
// edited or checked in by hand.
//
// Form: one argument a line, five fields separated by "|", each trimmed of surrounding blanks:
//   on|off  |  flag|valued  |  argument  |  value  |  description
// Blank lines and lines starting with "#" are ignored. A field cannot hold "|"; a flag's value
// field may be empty. Anything else (another field count, an unknown switch or kind, an empty
// argument) is refused with ArgumentSourceError naming the source and the line.
#pragma once

#include "BridgeGateWay/Services/ExeArgs.h"

#include <istream>
#include <stdexcept>
#include <string>

namespace Services {

class ArgumentSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The argument set that source holds; sourceName only names it in messages.
ExeArgs readArgumentSource(std::istream& source, const std::string& sourceName);

} // namespace Services
