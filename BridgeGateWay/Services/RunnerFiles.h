// Small file helpers shared by the read-mapping runners: the reference FASTA written from the
// caller's base codes, the copy of an input file with logging, the one-sentence notes, and the
// check of names that become folder names or tool arguments.
#pragma once

#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>
#include <boost/range/iterator_range.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Services {

using BaseCodes = boost::iterator_range<unsigned char const*>;

// ">" name eol, every base (low four bits) as an upper-case IUPAC letter on one line, eol.
// Throws std::ios_base::failure when the file cannot be created or written.
void writeFastaFile(const boost::filesystem::path& file, const std::string& name, const BaseCodes& bases,
    const std::string& eol);

// The reference copy of the index and database builders: a section header, "Copying file
// <source> to <target>.", the copy (overwriting), and owner read-write, others read-only
// permissions. On a file-system error the error's text is logged and false returned.
[[nodiscard]] bool copyInputFile(HXUtilities::Log& log, const char* header, const boost::filesystem::path& source,
    const boost::filesystem::path& target);
// "WRITING REFERENCE FILE", "Writing file <target>.", then writeFastaFile.
void writeReferenceFasta(HXUtilities::Log& log, const boost::filesystem::path& target, const std::string& name,
    const BaseCodes& bases, const std::string& eol);

// What Tablet opens for an aligner's results folder: "sorted_alignment.bam" (else
// "alignment.sam"), then the reference the run's consumer file names (else the folder's own
// "reference.fasta").
std::vector<boost::filesystem::path> alignmentTabletArgs(const boost::filesystem::path& resultsFolder);

using MappedFileCallback = std::function<void(const char*, const char*, const char*)>;
// Calls callback once with the whole file as a read-only mapping and the run key; an empty file
// gives two null pointers. Any failure (file missing, mapping, the callback itself) is logged as
// "Error opening the resultant <fileName> file. ..." and becomes ExternalProcessFailed.
void handMappedFile(HXUtilities::Log& log, const boost::filesystem::path& file, const std::string& fileName,
    const std::string& runKey, const MappedFileCallback& callback);

// The multiple-alignment runners' input: "WRITING INPUT FILE", "Writing file <target>.", then
// the caller's characters unchanged. Throws std::ios_base::failure when the file cannot be written.
void writeInputText(HXUtilities::Log& log, const boost::filesystem::path& target,
    const boost::iterator_range<const char*>& text);

// Creates or empties file and writes text; failures are ignored (the notes are a courtesy).
void writeNotesFile(const boost::filesystem::path& file, const std::string& text);

// A name that becomes one folder or file name and a tool argument: 1 to 200 characters from
// letters, digits, ".", "_" and "-", not beginning with "." or "-" (so it is never ".", "..", a
// hidden name or read as an option). Spaces are refused too: the GMAP database builder hands
// names to a shell of its own unquoted. Returns the name, or throws InvalidToolName naming
// what is wrong.
const std::string& checkedToolName(const std::string& name, const char* what);

// The name under which a file the user chose is copied where a tool takes it as such a name: each
// character that checkedToolName refuses becomes "_", as does a leading "." or "-", and the name
// is cut to 200 characters; an empty name becomes "reference.fasta". The result always passes
// checkedToolName, so any file the user picks can be copied and used.
std::string toolSafeFileName(const std::string& name);

class InvalidToolName : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace Services
