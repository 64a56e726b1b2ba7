// The GSNAP alignment run.
#include "BridgeGateWay/Services/GsnapService.h"

#include "BridgeGateWay/Services/CalltallyRun.h"
#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/UidInfoFile.h"
#include "Utilities/HtmlReportStream.h"
#include "Utilities/ProcessorCount.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <istream>
#include <ostream>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace {

// Runs one GSNAP alignment and turns its output into a consensus, a sorted BAM file and, for the
// special analyses, an HTML report. The analysis type number selects a row of a fixed table, which
// supplies gsnap's mode arguments and the names of the text output and report. Both public run
// methods go through runPipeline(), which prepares reads and database, aligns, and hands over to
// finish() for what follows the alignment. The steps share the results folder, the log and one
// terminator, which is asked again between steps so that a cancel skips the rest. Failures leave
// as exceptions and bypass finish().
struct Analysis {
    int type;
    std::vector<const char*> arguments;
    const char* textOutput;
    const char* label;
    const char* report;
    const char* title;
};

// Types 3 and 4 have no row and give null, like any other unlisted number. The table is static, so
// the returned pointer stays valid after the call.
const Analysis* analysisOf(int type)
{
    static const Analysis analyses[] = {
        { 0, { "--mode=standard" }, nullptr, nullptr, nullptr, nullptr },
        { 1, { "--mode=standard", "--use-snps=SNPList" }, "SNPaln.txt", " SNP OUTPUT", "SNPaln.html", "GSNAP SNP Analysis" },
        { 2, { "--mode=cmet-stranded" }, "METaln.txt", " METHYL STRANDED OUTPUT", "METaln.html",
            "GSNAP Methylation Analysis - Stranded" },
        { 5, { "--mode=cmet-nonstranded" }, "METaln.txt", " METHYL NON-STRANDED OUTPUT", "METaln.html",
            "GSNAP Methylation Analysis - Non-Stranded" },
        { 6, { "--mode=atoi-stranded" }, "RNAaln.txt", " RNA-TOLERANT STRANDED OUTPUT", "RNAaln.html",
            "GSNAP RNA Editing Tolerant Alignment - Stranded" },
        { 7, { "--mode=atoi-nonstranded" }, "RNAaln.txt", " RNA TOLERANT NON-STRANDED OUTPUT", "RNAaln.html",
            "GSNAP RNA Editing Tolerant Alignment - Non-Stranded" },
    };
    for (const Analysis& analysis : analyses)
        if (analysis.type == type)
            return &analysis;
    return nullptr;
}

// Boost can report "." as the file name of a path ending in a slash. For "/data/hg/" the loop
// steps up to "/data/hg", whose last part "hg" can then serve as the database name; without it the
// name would be ".".
fs::path gsnapWithoutTrailingSeparator(fs::path path)
{
    while (path.has_parent_path() && (path.filename() == "." || path.filename() == "/"))
        path = path.parent_path();
    return path;
}

} // namespace

Services::process::args GsnapArgs::asArgs() const
{
    Services::process::args list = exeArgs.asArgs();
    // Without a protocol the argument is left out: gsnap takes an empty argument for the name of a
    // reads file it cannot open and fails the run, and the command line would differ
    // from the companion's preview of the user's arguments by an extra space.
    if (const std::string quality = qualityProtocol(); !quality.empty())
        list += quality;
    list += nthreads();
    return list;
}

// Encodings other than 1 and 2 give an empty text, which asArgs() leaves out.
std::string GsnapArgs::qualityProtocol() const
{
    if (qualityEncoding == 2)
        return "--quality-protocol=sanger";
    if (qualityEncoding == 1)
        return "--quality-protocol=illumina";
    return "";
}

std::string GsnapArgs::nthreads() const { return "--nthreads=" + std::to_string(HXUtilities::physicalProcessorCount()); }

Services::Terminator& GsnapService::terminator() { return Services::toolTerminator(Services::ToolKind::Gsnap); }

// This form belongs with runWithCreateDatabase(): it alone receives the bases to build from and
// the consensus callback. persistentDatabase stays empty, which makes referencePath() point into
// the results folder.
GsnapService::GsnapService(int analysisType, int unalignedReadsOption, const fs::path& snpFile, const fs::path& firstReads,
    const fs::path& secondReads, GsnapArgs args, const fs::path& dataHome, const std::string& runId,
    const std::string& description, const std::string& referenceName, const Services::BaseCodes& referenceBases,
    ConsensusReady consensusReady)
    : enrollment(terminator())
    , analysisType(analysisType)
    , unalignedReadsOption(unalignedReadsOption)
    , snpFile(snpFile)
    , command(GsnapPaths::exe(), GsnapCommand::supportedVersion())
    , paths(firstReads, secondReads, dataHome, fs::path(), runId)
    , log(paths.logPath())
    , referenceName(referenceName)
    , referenceBases(referenceBases)
    , consensusReady(std::move(consensusReady))
    , databaseName("GSNAP_Database")
    , args(std::move(args))
    , samtools(runId, dataHome, log, paths.resultsDir(), terminator())
{
    openingLines(description);
    writeNotes(referenceName + " reference sequence used to run alignment.");
}

// This form belongs with runWithProvidedDatabase(). The folder is stripped of trailing separators
// at each use, so the paths, the stored folder and the database name agree; the folder's last part
// is the database name and must pass checkedToolName.
GsnapService::GsnapService(int analysisType, int unalignedReadsOption, const fs::path& snpFile, const fs::path& firstReads,
    const fs::path& secondReads, GsnapArgs args, const fs::path& dataHome, const std::string& runId,
    const std::string& description, const std::string& referenceName, const fs::path& databaseFolder)
    : enrollment(terminator())
    , analysisType(analysisType)
    , unalignedReadsOption(unalignedReadsOption)
    , snpFile(snpFile)
    , command(GsnapPaths::exe(), GsnapCommand::supportedVersion())
    , paths(firstReads, secondReads, dataHome, gsnapWithoutTrailingSeparator(databaseFolder), runId)
    , log(paths.logPath())
    , referenceName(referenceName)
    , persistentDatabase(gsnapWithoutTrailingSeparator(databaseFolder).string())
    , databaseName(Services::checkedToolName(gsnapWithoutTrailingSeparator(databaseFolder).filename().string(), "database name"))
    , args(std::move(args))
    , samtools(runId, dataHome, log, paths.resultsDir(), terminator())
{
    openingLines(description);
    UidInfoFile::createConsumerFile(persistentDatabase, paths.resultsDir(), dataHome);
    writeNotes(databaseName + " persistent database used to run alignment.");
}

void GsnapService::openingLines(const std::string& description)
{
    log << "\n" << "Using GSNAP version " << '"' << command.detectedVersionString() << '"' << "." << "\n" << description << "\n";
}

void GsnapService::writeNotes(std::string text) { Services::writeNotesFile(paths.resultPath("Notes.txt"), text + "\n"); }

// Marks both the paths and the log when a cancel is pending. finish() returns at the first true
// answer, so the marks are made once per run.
bool GsnapService::cancelledHere()
{
    if (!terminator().isCanceled())
        return false;
    paths.canceled();
    log.canceled();
    return true;
}

void GsnapService::runWithCreateDatabase() { runPipeline(true); }

void GsnapService::runWithProvidedDatabase() { runPipeline(false); }

// The flag decides both whether a database is built and whether a consensus is sent back. Each
// step is guarded separately, so a cancelled run still falls through to finish(), where it is
// recorded.
void GsnapService::runPipeline(bool temporaryDatabase)
{
    Services::process::args arguments = defaultCommandLineArgs(args);
    fs::path output;
    std::string label;
    if (!terminator().isCanceled())
        makePairedFile();
    if (temporaryDatabase && !terminator().isCanceled())
        writeReferenceFile(referenceName, referenceBases);
    if (temporaryDatabase && !terminator().isCanceled())
        generateDatabase();
    if (!terminator().isCanceled())
        determineAnalysisAndGenerateAdditionalIndexFiles(arguments, output, label);
    if (!terminator().isCanceled())
        generateAnalysisAndUnalignedFiles(arguments, output, label);
    finish(temporaryDatabase);
}

void GsnapService::finish(bool withConsensus)
{
    if (cancelledHere())
        return;
    // Only a run that built its own database has reference bases and a callback to work with.
    if (withConsensus)
        generateConsensusAndReturnReferenceToReadweaver(referenceBases.size(), consensusReady);
    bamifyResultingSamFile(paths.resultPath("alignment.sam"));
    // A cancel that came during the consensus or the conversion killed those steps: what they
    // left is no result.
    if (cancelledHere())
        return;
    createExtraHtmlReport();
    if (cancelledHere())
        return;
    log.completed();
}

Services::process::args GsnapService::defaultCommandLineArgs(const GsnapArgs& arguments) const
{
    Services::process::args list = arguments.asArgs();
    // The name appears twice: for a database "hg" in location L the arguments are "-D L/hg -d hg".
    list += { "-D", paths.databaseLocation() / databaseName, "-d", databaseName };
    return paths.appendReadArgs(list);
}

namespace {

// Copies one line up to "\n" or the end, writes "\n", and steps over the input's "\n".
std::string fastaCopyRecord(std::istream& input, std::ostream& output)
{
    std::string line;
    std::getline(input, line);
    // getline removes only "\n", so a file with Windows line ends would carry "\r" into the output
    // and the name comparison. "ACGT\r\n" is written as "ACGT\n".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    output << line << '\n';
    return line;
}

void fastaThrowIfEnd(std::istream& input)
{
    if (input.peek() == std::char_traits<char>::eof())
        throw std::runtime_error("damaged fasta file(s)");
}

// Skips blank lines between records and at the end of the file, so extra line ends there do not
// count as another sequence.
bool fastaTrailingData(std::istream& input)
{
    while (input.peek() == '\n' || input.peek() == '\r')
        input.get();
    return input.peek() != std::char_traits<char>::eof();
}

// A mate's name: the header's first word without ">" and without a final "/1" or "/2".
std::string mateName(const std::string& header)
{
    // ">read7/1 length=100" becomes "read7/1 length=100", then "read7/1", then "read7", which
    // matches its mate ">read7/2". The test for an empty header matters because substr(1) on an
    // empty string throws.
    std::string name = header.substr(header.empty() ? 0 : 1);
    name = name.substr(0, name.find_first_of(" \t"));
    if (name.size() >= 2 && name[name.size() - 2] == '/' && (name.back() == '1' || name.back() == '2'))
        name.resize(name.size() - 2);
    return name;
}

// A sequence spread over two lines is caught here too: its second line turns up where the next
// header is expected.
void checkHeader(const std::string& line)
{
    if (line.empty() || line[0] != '>')
        throw std::runtime_error("multi-line fasta records are not supported (one sequence line per record expected)");
}

} // namespace

// Writes three lines per pair: the first header, the first sequence and the second sequence.
// ">r1/1", "ACGT" and ">r1/2", "TTGA" give ">r1/1", "ACGT", "TTGA". The second header is read only
// to be checked and is not written.
void GsnapService::fastaInterleave(std::istream& first, std::istream& second, std::ostream& output)
{
    first >> std::noskipws;
    second >> std::noskipws;
    while (fastaTrailingData(first) && fastaTrailingData(second)) {
        const std::string firstHeader = fastaCopyRecord(first, output);
        checkHeader(firstHeader);
        fastaThrowIfEnd(first);
        std::string secondHeader;
        std::getline(second, secondHeader);
        if (!secondHeader.empty() && secondHeader.back() == '\r')
            secondHeader.pop_back();
        checkHeader(secondHeader);
        // Mates are matched by position, so files sorted differently must be refused here;
        // otherwise unrelated reads would be aligned as pairs.
        if (mateName(firstHeader) != mateName(secondHeader))
            throw std::runtime_error("mates \"" + mateName(firstHeader) + "\" and \"" + mateName(secondHeader)
                + "\" do not have the same name");
        fastaThrowIfEnd(second);
        const std::string firstSequence = fastaCopyRecord(first, output);
        const std::string secondSequence = fastaCopyRecord(second, output);
        if (firstSequence.empty() || firstSequence[0] == '>' || secondSequence.empty() || secondSequence[0] == '>')
            throw std::runtime_error("damaged fasta file(s)");
    }
    // The loop ends as soon as either file runs out. With three records against two, the third is
    // still waiting here and the run is refused.
    if (fastaTrailingData(first) || fastaTrailingData(second))
        throw std::runtime_error("paired fasta files don't have same number of sequences");
}

void GsnapService::makePairedFile()
{
    if (!paths.needsInterleave())
        return;
    try {
        log << HXUtilities::Log::Header("INTERLEAVE FASTA FILE");
        log << "Writing file " << Services::quotedPath(paths.pairedFile()) << "." << "\n";
        fs::ifstream first(paths.reads1File(), std::ios::binary);
        fs::ifstream second(paths.reads2File(), std::ios::binary);
        if (!first || !second)
            throw std::runtime_error("cannot open the paired fasta files");
        fs::ofstream paired;
        // Set before open() so that a failed open, write or close throws and reaches the handler
        // below.
        paired.exceptions(std::ios::failbit | std::ios::badbit);
        paired.open(paths.pairedFile(), std::ios::binary | std::ios::trunc);
        fastaInterleave(first, second, paired);
        // Closed explicitly because the last buffered data may fail to be written only now, and a
        // stream's destructor would not report that.
        paired.close();
    } catch (const std::exception& error) {
        // The cause is kept in the log, since the exception passed on does not carry its text.
        log << "Error interleaving files: " << error.what() << "." << "\n";
        throw Services::ExternalProcessFailed();
    }
}

fs::path GsnapService::referencePath() const
{
    if (persistentDatabase.empty())
        return paths.resultPath("reference.fasta");
    return paths.databaseLocation() / "reference.fasta";
}

void GsnapService::writeReferenceFile(const std::string& name, const Services::BaseCodes& bases)
{
    Services::writeReferenceFasta(log, referencePath(), name, bases, "\n");
}

void GsnapService::generateDatabase()
{
    GmapDatabase database(referencePath(), databaseName, paths.databaseLocation(), log);
    database.cancelledBy(terminator());
    database.make();
}

// Appends the mode arguments and fills output and label for the alignment step, building the index
// the mode needs on the way. The base database must already exist, so this runs after
// generateDatabase().
void GsnapService::determineAnalysisAndGenerateAdditionalIndexFiles(Services::process::args& arguments, fs::path& output,
    std::string& label)
{
    const Analysis* analysis = analysisOf(analysisType);
    if (!analysis)
        throw std::invalid_argument("unknown GSNAP analysis type " + std::to_string(analysisType));
    for (const char* argument : analysis->arguments)
        arguments += argument;
    // A standard alignment needs no extra index. It must return here because its table row holds
    // null for the text output and label, which the lines below would read.
    if (analysisType == 0) {
        output = paths.resultPath("alignment.sam");
        label = " ";
        return;
    }
    output = paths.resultPath(analysis->textOutput);
    label = analysis->label;
    if (analysisType == 1) {
        GmapWithSnpsDatabase database(referencePath(), databaseName, paths.databaseLocation(), log);
        database.cancelledBy(terminator());
        database.make(snpFile);
    } else if (analysisType == 2 || analysisType == 5) {
        GmapWithMethDatabase database(referencePath(), databaseName, paths.databaseLocation(), log);
        database.cancelledBy(terminator());
        database.make();
    } else {
        // Types 6 and 7 end up here by elimination, so a new row in the table would get this index
        // too unless it is given a branch of its own.
        GmapWithAtoiDatabase database(referencePath(), databaseName, paths.databaseLocation(), log);
        database.cancelledBy(terminator());
        database.make();
    }
}

// Option 4 makes a single run that yields only unaligned reads, with no SAM file. Otherwise type 0
// is aligned once, to SAM, while the other types are aligned twice: first to their text output,
// then to SAM.
void GsnapService::generateAnalysisAndUnalignedFiles(Services::process::args& arguments, fs::path& output, std::string& label)
{
    arguments += { "--use-sarray", "0", "--use-shared-memory=0" };
    if (unalignedReadsOption == 4) {
        arguments += "--failed-input=UNALIGNED";
        runAlignment(arguments, fs::path(), " UNALIGNED OUTPUT");
        return;
    }
    if (analysisType != 0 && !terminator().isCanceled()) {
        // A copy, so that this "--nofails" does not reach the SAM run, which with option 3 takes
        // "--failed-input" in its place.
        Services::process::args analysisArguments = arguments;
        analysisArguments += "--nofails";
        runAlignment(analysisArguments, output, label);
    }
    // With option 3 the unaligned reads are written by the SAM run alone, so the two runs do not
    // both write them.
    arguments += unalignedReadsOption == 3 ? "--failed-input=UNALIGNED" : "--nofails";
    if (!terminator().isCanceled()) {
        arguments += { "-A", "sam" };
        runAlignment(arguments, paths.resultPath("alignment.sam"), " SAM OUTPUT");
    }
}

void GsnapService::runAlignment(const Services::process::args& arguments, const fs::path& output, const std::string& label)
{
    HXUtilities::TimingInstance timing("ALIGNING READ SEQUENCES" + label, log);
    log << HXUtilities::Log::Header("ALIGNING READ SEQUENCES" + label);
    log << Services::echo(command.exe(), arguments, output);
    // The child writes its error output straight to the log's file descriptor. Text still buffered
    // here would otherwise land after the child's lines.
    log.flush();
    using namespace Services::process;
    // The results folder is the working folder, so the relative name "UNALIGNED" in the arguments
    // resolves there.
    const Services::process::paths where(command.exe(), paths.resultsDir());
    // An empty output path means standard output is not redirected to a file, as in the run for
    // unaligned reads only.
    const child started = output.empty()
        ? executor().exec(where, arguments, no_console(), throw_on_launch_error<Services::ExternalProcessNotFound>(),
              std_err_to(log.fileDescriptor()))
        : executor().exec(where, arguments, no_console(), throw_on_launch_error<Services::ExternalProcessNotFound>(),
              std_out_to_path(output), std_err_to(log.fileDescriptor()));
    terminator().checkedWait(started);
}

void GsnapService::generateConsensusAndReturnReferenceToReadweaver(unsigned long referenceLength, ConsensusReady function)
{
    // Option 4 wrote no alignment.sam to tally.
    if (unalignedReadsOption == 4)
        return;
    log << HXUtilities::Log::Header("SEND CONSENSUS TO READWEAVER");
    const Services::Calltally calltally(referenceLength, paths.resultPath("alignment.sam"), consensusPath(), log);
    // The methylation and RNA editing types are called by inclusivity; the standard and SNP types,
    // 0 and 1, by plurality.
    if (analysisType == 2 || analysisType == 5 || analysisType == 6 || analysisType == 7)
        calltally.makeByInclusivity(terminator());
    else
        calltally.makeByPlurality(terminator());
    try {
        HXUtilities::TimingInstance timing("Callback Readweaver with Consensus Data", log);
        // A cancel may have stopped the tally midway, so the callback must not be given its
        // consensus. Only the callback's exceptions are translated below; those from the tally
        // itself pass through unchanged.
        if (!terminator().isCanceled())
            function();
    } catch (const std::exception&) {
        log << "\n" << "Error opening the resultant " << Services::quotedPath(paths.resultPath("alignment.sam"))
            << " file. Please check this file for specific errors." << "\n";
        throw Services::ExternalProcessFailed();
    }
}

void GsnapService::bamifyResultingSamFile(const fs::path& sam)
{
    // The file is missing after a run with option 4, which is no error: there is simply nothing to
    // convert.
    if (!fs::exists(sam))
        return;
    samtools.runSamtoolsWorkflowWithDeleteTempFiles(sam);
    samtools.moveSortedBamTo(paths.resultPath("sorted_alignment.bam"));
}

void GsnapService::createExtraHtmlReport()
{
    if (unalignedReadsOption == 4)
        return;
    const Analysis* analysis = analysisOf(analysisType);
    // Type 0 has a row but no report name, so it ends here without a report.
    if (!analysis || !analysis->report)
        return;
    // The report stream shows the tool's text literally: it cannot end its preformatted block.
    HXUtilities::HtmlReportStream report(paths.resultPath(analysis->report), analysis->title);
    fs::ifstream text(paths.resultPath(analysis->textOutput), std::ios::binary);
    // Inserting a stream buffer that yields no characters sets the failure state of the receiving
    // stream, hence the look ahead. When the text is missing or empty, the report is still
    // created, without tool output.
    if (text && text.peek() != std::char_traits<char>::eof())
        report << text.rdbuf();
}

void GsnapService::cancel() { terminator().cancel(); }

void GsnapService::verifyAvailable()
{
    GsnapCommand::validate(GsnapCommand::supportedVersion(), GsnapCommand::detectVersion(GsnapPaths::exe()));
    try {
        // The result is dropped: parsing serves only to show that the default configuration can be
        // read. A version that validate() refuses is reported by its own exception, outside this
        // try block.
        ExeArgs::from(GsnapPaths::defaultConfig());
    } catch (const std::exception&) {
        throw Services::ServiceInstallationError();
    }
}

std::vector<fs::path> GsnapService::tabletArgs(const fs::path& resultsFolder)
{
    return Services::alignmentTabletArgs(resultsFolder);
}
