// Small file helpers shared by the read-mapping runners: the reference FASTA written from the
// caller's base codes, the copy of an input file with logging, the one-sentence notes, and the
// check of names that become folder names or tool arguments.
#pragma once

#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>
#include <boost/range/iterator_range.hpp>

#include <string>

namespace Services {

using BaseCodes = boost::iterator_range<unsigned char const*>;

// ">" name eol, every base (low four bits) as an upper-case IUPAC letter on one line, eol.
// Throws std::ios_base::failure when the file cannot be created or written.
void writeFastaFile(const boost::filesystem::path& file, const std::string& name, const BaseCodes& bases,
    const std::string& eol);

// Creates or empties file and writes text; failures are ignored (the notes are a courtesy).
void writeNotesFile(const boost::filesystem::path& file, const std::string& text);

// A name that becomes one folder or file name and a tool argument: 1 to 200 characters from
// letters, digits, ".", "_" and "-", not beginning with "." or "-" (so it is never ".", "..", a
// hidden name or read as an option). Spaces are refused too: the GMAP database builder hands
// names to a shell of its own unquoted. Returns the name, or throws InvalidToolName naming
// what is wrong.
const std::string& checkedToolName(const std::string& name, const char* what);

class InvalidToolName : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace Services
