// GSNAP locations, version and the GMAP database builders.
#include "BridgeGateWay/Services/GsnapTools.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/ToolProbe.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <sstream>

namespace fs = boost::filesystem;

// An empty secondReads path means a run with one reads file, and an empty databaseLocation makes
// databaseLocation() fall back to the data folder, where the temporary database is built.
GsnapPaths::GsnapPaths(const fs::path& firstReads, const fs::path& secondReads, const fs::path& root,
    fs::path databaseLocation, const std::string& runId)
    : ServicePaths(packagePath(), root, runId, CreateResultsDirectory)
    , reads1(firstReads)
    , reads2(secondReads)
    , database(std::move(databaseLocation))
{
}

// Peeking leaves the character in the stream, so a caller can still read the first header. An
// empty stream yields end of file, which is not '>', and so counts as not FASTA.
bool GsnapPaths::isFasta(std::istream& stream) { return stream.peek() == '>'; }

// Only the first byte decides: ">r1" is FASTA, "@r1" is not. A file that is missing or cannot be
// opened gives false instead of an exception.
bool GsnapPaths::isFasta(const fs::path& path)
{
    if (!fs::exists(path))
        return false;
    fs::ifstream stream(path, std::ios::binary);
    return stream && isFasta(stream);
}

// The second file alone is examined, and the hasReads2() test comes first so that an empty path is
// never probed.
bool GsnapPaths::needsInterleave() const { return hasReads2() && isFasta(reads2); }

std::optional<Services::process::arg> GsnapPaths::reads2FileArg() const
{
    if (!hasReads2())
        return std::nullopt;
    return Services::process::arg(reads2);
}

// The reads go after whatever the caller already put in the list. Two FASTQ files add two
// arguments, while a FASTA second file makes both give way to the one merged file, which must be
// written before gsnap starts.
Services::process::args GsnapPaths::appendReadArgs(Services::process::args arguments) const
{
    if (needsInterleave()) {
        arguments += pairedFileArg();
        return arguments;
    }
    arguments += reads1FileArg();
    if (auto second = reads2FileArg())
        arguments += *second;
    return arguments;
}

bool GsnapPaths::isPackagedPath(const fs::path& path) { return fs::path(packageFrom(path)) == findPackageName(packagePath()); }

bool GsnapPaths::isExeInReadweaverExternalToolsDir()
{
    return ServicePaths::isExeInReadweaverExternalToolsDir(packagePath(), "gsnap");
}

fs::path GsnapPaths::tool(const std::string& name)
{
    const fs::path found = ServicePaths::exe(isExeInReadweaverExternalToolsDir(), packagePath(), name);
    // Debian's package keeps the helper programs out of /usr/bin; only that layout is completed
    // from its library folder, so a tool root of another layout finds nothing it does not hold.
    if (!fs::exists(found) && found.parent_path() == "/usr/bin" && fs::exists(fs::path("/usr/lib/gmap") / name))
        return fs::path("/usr/lib/gmap") / name;
    // When neither place holds the tool this path does not exist, and the failure appears only
    // when the tool is started.
    return found;
}

// The version is read through the member, not the parameter, which has been moved from by then;
// this needs executable to stay declared before version. Construction runs the tool and throws for
// a refused release, so an existing object holds an accepted version.
GsnapCommand::GsnapCommand(fs::path exe, boost::gregorian::date minimum)
    : executable(std::move(exe))
    , version(detectVersion(executable))
{
    validate(minimum, version);
}

boost::gregorian::date GsnapCommand::detectVersion(const fs::path& exe)
{
    std::istringstream output(Services::readToolOutput(exe, { "--version" }, Services::ProbedStream::StandardOutput));
    return parse(output);
}

boost::gregorian::date GsnapCommand::parse(std::istream& stream)
{
    stream >> std::noskipws;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    static const std::string marker = "Part of GMAP package, version ";
    const std::size_t found = text.find(marker);
    if (found == std::string::npos)
        return boost::gregorian::date(boost::date_time::not_a_date_time);
    // For "Part of GMAP package, version 2021-12-17" and a line feed, found is 0, start is 30 and
    // end is 40, which leaves "2021-12-17". Without a line end the rest of the text is taken.
    const std::size_t start = found + marker.size();
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::string versionText = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    try {
        return boost::gregorian::from_string(versionText);
    } catch (const boost::bad_lexical_cast&) {
        // Text that is no date becomes the same value as a missing marker, so validate() refuses
        // both alike.
        return boost::gregorian::date(boost::date_time::not_a_date_time);
    }
}

void GsnapCommand::validate(boost::gregorian::date minimum, boost::gregorian::date detected)
{
    // Not-a-date is tested by itself because a less-than comparison cannot be relied on to refuse
    // it. The minimum itself passes: with 2015-09-29, a release of that day is accepted and one of
    // 2015-09-28 is not.
    if (detected.is_not_a_date() || detected < minimum)
        throw Services::UnsupportedVersion();
}

std::string GsnapCommand::detectedVersionString(boost::gregorian::date date) { return boost::gregorian::to_iso_extended_string(date); }

GmapDatabase::GmapDatabase(fs::path referenceFile, const std::string& name, const fs::path& folder, HXUtilities::Log& log)
    : referenceFile(std::move(referenceFile))
    , databaseFolder(folder / name)
    , log(log)
{
    // An existing folder is no error, so a second builder can be set up over a database that
    // another one has made. The log is kept by reference and must outlive the builder.
    fs::create_directories(databaseFolder);
}

void GmapDatabase::runStep(const char* title, const fs::path& exe, const Services::process::args& arguments,
    const std::optional<fs::path>& standardInput) const
{
    using namespace Services::process;
    // A cancelled step returns normally and logs nothing, so callers run on through their
    // remaining steps, each of which stops here too.
    if (terminator && terminator->isCanceled())
        return;
    log << HXUtilities::Log::Header(title);
    log << (standardInput ? Services::echo(exe, *standardInput, arguments) : Services::echo(exe, arguments));
    // The tool writes straight to the log's descriptor, so text still buffered here would land
    // after the tool's own messages.
    log.flush();
    // The tool starts in the reference file's folder, which lets gmapBuildArgs() pass the bare
    // file name.
    const paths where(exe, referenceFile.parent_path());
    const child started = standardInput
        ? executor().exec(where, arguments, no_console(), throw_on_launch_error<Services::ExternalProcessNotFound>(),
              std_in_from_path(*standardInput), std_err_to(log.fileDescriptor()))
        : executor().exec(where, arguments, no_console(), throw_on_launch_error<Services::ExternalProcessNotFound>(),
              std_err_to(log.fileDescriptor()));
    if (terminator)
        terminator->checkedWait(started);
    else
        monitor(started).join<Services::ExternalProcessFailed>();
}

Services::process::args GmapDatabase::gmapBuildArgs() const
{
    // gmap_build finds its helper programs in the folder given by -B; where the executable is a
    // link (Debian links /usr/bin/gmap_build into /usr/lib/gmap), that is the link's target folder.
    boost::system::error_code error;
    fs::path exe = GsnapPaths::gmap_build_exe();
    const fs::path resolved = fs::canonical(exe, error);
    // If the path cannot be resolved, the unresolved one is kept and the start of the tool reports
    // the problem.
    if (!error)
        exe = resolved;
    // For folder "/t" and name "DB" this gives -d DB and -D /t, so gmap_build writes into "/t/DB".
    return { "-d", databaseName(), "-D", databasePath(), "-B", exe.parent_path(), "--build-sarray=0", referenceFile.filename() };
}

void GmapDatabase::make()
{
    HXUtilities::TimingInstance timing("CREATING DATABASE", log);
    runStep("CREATING DATABASE", GsnapPaths::gmap_build_exe(), gmapBuildArgs());
}

// Hides the base make() and does not call it: the plain database must already be built. The index
// file has to come first because snpindex reads it.
void GmapWithSnpsDatabase::make(const fs::path& snpFile)
{
    fs::create_directory(databaseMapsPath());
    makeIitFile(snpFile);
    makeSnpDbFiles();
}

void GmapWithSnpsDatabase::makeIitFile(const fs::path& snpFile) const
{
    // The SNP file is fed to iit_store on standard input, so it does not appear among the
    // arguments.
    runStep("CREATING INDEXED SNP FILE", GsnapPaths::iit_store_exe(), { "-o", indexedSNPListPath() }, snpFile);
}

void GmapWithSnpsDatabase::makeSnpDbFiles() const
{
    // Here -D is the database folder itself, not its parent as for gmap_build. The name "SNPList"
    // must match the stem of the file in indexedSNPListPath().
    runStep("CREATING SNP DB FILES", GsnapPaths::snpindex_exe(),
        { "-D", databasePath() / databaseName(), "-d", databaseName(), "--snpsdb=SNPList", indexedSNPListPath() });
}

bool GmapDatabase::takesBuildSarray(const fs::path& exe)
{
    // Read from the tool's own list of options: the GMAP releases differ in it and the release
    // date alone does not tell. Debian's cmetindex and atoiindex (2021-12-17) refuse the option,
    // and passing it there fails every methylation and RNA-tolerant analysis.
    try {
        const std::string help = Services::readToolOutput(exe, { "--help" }, Services::ProbedStream::StandardOutput);
        return help.find("--build-sarray") != std::string::npos;
    } catch (const std::exception&) {
        // A tool that cannot be run is treated as lacking the option; if it is missing, runStep()
        // then reports that with its own exception.
        return false;
    }
}

Services::process::args GmapDatabase::convertedIndexArgs(const fs::path& exe) const
{
    Services::process::args arguments;
    if (takesBuildSarray(exe)) {
        // For folder "/t" and name "DB", -F and -D are "/t/DB" in this branch and "/t" in the one
        // below.
        const fs::path database = databasePath() / databaseName();
        arguments += { "--build-sarray", "0", "-F", database, "-D", database, "-d", databaseName() };
        return arguments;
    }
    // The releases without the option read and write below -F and -D the folder named by -d, as
    // gmap_build's own -D does: they take the folder that holds the database.
    arguments += { "-F", databasePath(), "-D", databasePath(), "-d", databaseName() };
    return arguments;
}

void GmapWithMethDatabase::makeMethDbFiles() const
{
    // Looked up once, so that the program asked for its options is also the one that is run.
    const fs::path exe = GsnapPaths::cmetindex_exe();
    runStep("CREATING METHYL DB FILES", exe, convertedIndexArgs(exe));
}

// Adds to a built database as makeMethDbFiles() does, but probes atoiindex itself, since the
// option is decided for each tool separately.
void GmapWithAtoiDatabase::makeAtoiDbFiles() const
{
    const fs::path exe = GsnapPaths::atoiindex_exe();
    runStep("CREATING RNA Tolerant DB FILES", exe, convertedIndexArgs(exe));
}
