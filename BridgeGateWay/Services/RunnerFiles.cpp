// File helpers of the read-mapping runners.
#include "BridgeGateWay/Services/RunnerFiles.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/UidInfoFile.h"
#include "Model/IUPAC.h"

#include <boost/filesystem/operations.hpp>
#include <boost/iostreams/device/mapped_file.hpp>

#include <boost/filesystem/fstream.hpp>

namespace Services {

// Writes, copies and maps the files that tool runs take in and leave behind, and checks or repairs
// names before they reach a tool. The writers of tool input turn on stream exceptions, so a failed
// write stops the run, whereas the notes writer ignores failure. Helpers that take a log write
// their header or message there themselves. checkedToolName refuses a bad name, while
// toolSafeFileName rewrites one so that it meets the same rules.
void writeFastaFile(const boost::filesystem::path& file, const std::string& name, const BaseCodes& bases,
    const std::string& eol)
{
    boost::filesystem::ofstream stream;
    // Set before open so that a failed open throws as well.
    stream.exceptions(std::ios::failbit | std::ios::badbit);
    stream.open(file, std::ios::binary | std::ios::trunc);
    const IUPAC::CharFromFnc letters = IUPAC::dnaUpperCharFromFnc();
    stream << '>' << name << eol;
    std::string line;
    line.reserve(bases.size());
    for (unsigned char base : bases)
        line += letters[base & 15];
    // The bases go out as a single unwrapped line; an empty range still gives the header and one
    // empty line.
    stream << line << eol;
    // Closed explicitly because a flush that fails in the stream's destructor would go unreported.
    stream.close();
}

bool copyInputFile(HXUtilities::Log& log, const char* header, const boost::filesystem::path& source,
    const boost::filesystem::path& target)
{
    namespace fs = boost::filesystem;
    log << HXUtilities::Log::Header(header);
    try {
        log << "Copying file " << quotedPath(source) << " to " << quotedPath(target) << ".\n";
        fs::copy_file(source, target, fs::copy_option::overwrite_if_exists);
        // The copy can take over the source's mode, so a read-only source would otherwise leave a
        // target that its owner cannot overwrite. If this call fails, the result is false although
        // the data has been copied.
        fs::permissions(target, fs::owner_read | fs::owner_write | fs::group_read | fs::others_read);
        return true;
    } catch (const fs::filesystem_error& error) {
        log << "\n" << error.code().message() << "\n";
        return false;
    }
}

void writeReferenceFasta(HXUtilities::Log& log, const boost::filesystem::path& target, const std::string& name,
    const BaseCodes& bases, const std::string& eol)
{
    log << HXUtilities::Log::Header("WRITING REFERENCE FILE");
    log << "Writing file " << quotedPath(target) << "." << "\n";
    writeFastaFile(target, name, bases, eol);
}

std::vector<boost::filesystem::path> alignmentTabletArgs(const boost::filesystem::path& resultsFolder)
{
    boost::filesystem::path reference
        = UidInfoFile::getReferenceDatabaseFromConsumer(resultsFolder, resultsFolder.parent_path().parent_path());
    if (reference.empty())
        reference = resultsFolder / "reference.fasta";
    const boost::filesystem::path sorted = resultsFolder / "sorted_alignment.bam";
    return { boost::filesystem::exists(sorted) ? sorted : resultsFolder / "alignment.sam", reference };
}

void handMappedFile(HXUtilities::Log& log, const boost::filesystem::path& file, const std::string& fileName,
    const std::string& runKey, const MappedFileCallback& callback)
{
    try {
        // A zero-length file cannot be mapped, so it takes the branch with null pointers.
        if (boost::filesystem::file_size(file) != 0) {
            boost::iostreams::mapped_file_source mapped(file.string());
            // The mapping ends with this block, so the callback must copy whatever it wants to
            // keep.
            callback(mapped.data(), mapped.data() + mapped.size(), runKey.c_str());
        } else {
            callback(nullptr, nullptr, runKey.c_str());
        }
    } catch (const std::exception&) {
        log << "\n" << "Error opening the resultant " << fileName << " file. Please check this file for specific errors." << "\n";
        throw ExternalProcessFailed();
    }
}

void writeInputText(HXUtilities::Log& log, const boost::filesystem::path& target,
    const boost::iterator_range<const char*>& text)
{
    log << HXUtilities::Log::Header("WRITING INPUT FILE");
    log << "Writing file " << quotedPath(target) << "." << "\n";
    boost::filesystem::ofstream input;
    input.exceptions(std::ios::badbit | std::ios::failbit);
    input.open(target, std::ios::binary | std::ios::trunc);
    input.write(text.begin(), std::streamsize(text.size()));
    input.close();
}

void writeNotesFile(const boost::filesystem::path& file, const std::string& text)
{
    boost::filesystem::ofstream stream(file, std::ios::binary | std::ios::trunc);
    // The stream's exception mask stays at its default, so a failed open or write passes silently.
    if (stream)
        stream << text;
}

// Returns the very reference it was given, so the result lives only as long as the caller's
// string. Every call of refuse throws, which is why the empty test must come before front() is
// used.
const std::string& checkedToolName(const std::string& name, const char* what)
{
    const auto refuse = [&](const std::string& why) {
        throw InvalidToolName(std::string("The ") + what + " \"" + name + "\" " + why);
    };
    if (name.empty())
        refuse("is empty.");
    if (name.size() > 200)
        refuse("is longer than 200 characters.");
    if (name.front() == '.' || name.front() == '-')
        refuse("may not begin with \".\" or \"-\".");
    for (char c : name) {
        // Explicit ranges do not depend on the locale, and they refuse every byte of a non-ASCII
        // UTF-8 character.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!plain)
            refuse("may hold only letters, digits, \".\", \"_\" and \"-\".");
    }
    return name;
}

// "-my reads.fa" becomes "_my_reads.fa". Different names can give the same result, as "a b" and
// "a_b" do, and cutting a long name can remove its extension.
std::string toolSafeFileName(const std::string& name)
{
    if (name.empty())
        return "reference.fasta";
    std::string safe = name.substr(0, 200);
    for (char& c : safe) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!plain)
            c = '_';
    }
    // The loop lets "." and "-" through because they are allowed further in; only the first
    // position needs this extra step.
    if (safe.front() == '.' || safe.front() == '-')
        safe.front() = '_';
    return safe;
}

} // namespace Services
