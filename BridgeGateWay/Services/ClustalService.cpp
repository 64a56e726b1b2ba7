// The ClustalW runner.
#include "BridgeGateWay/Services/ClustalService.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/ToolProbe.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

// clustalw2 wins whenever it exists. When neither name exists the clustalw2 path is still
// returned, so the result does not prove that there is a file to run.
fs::path ClustalPaths::exe()
{
    const fs::path written = HXUtilities::Paths::posixExePath("clustalw2");
    if (!fs::exists(written) && fs::exists(HXUtilities::Paths::posixExePath("clustalw")))
        return HXUtilities::Paths::posixExePath("clustalw");
    return written;
}

ClustalVersion::ClustalVersion()
    : detected(Services::DecimalVersion::parse(Services::readToolOutput(ClustalPaths::exe(), { args() },
                   Services::ProbedStream::StandardOutput)),
          supported())
{
}

Services::Terminator& ClustalService::terminator() { return Services::toolTerminator(Services::ToolKind::Clustal); }

// Members are built in the order the class declares them: enrollment, version, paths, log. The
// tool is therefore probed before ClustalPaths makes the run's folder, and the folder stands
// before the log is opened.
ClustalService::ClustalService(const fs::path& resultsRoot)
    : enrollment(terminator())
    , paths(resultsRoot)
    , log(paths.logPath())
{
    // Boost streams a path in double quotes, so the tool's name appears in the log as "Clustal"
    // with its quotes.
    log << "\n" << "Using " << fs::path("Clustal") << " version " << '"' << version.version() << '"' << "." << "\n";
}

void ClustalService::run(CharRange sequences, CharRange argumentText, ResultCallback callback)
{
    // The input file has to be written before the alignment reads it. The log is marked completed
    // only when the helper returns true.
    if (Services::runCancellableSteps(terminator(), paths, log,
            { [&] { writeInputFile(sequences); }, [&] { runAlignment(argumentText); } }, [&] { invokeCallback(callback); }))
        log.completed();
}

void ClustalService::writeInputFile(CharRange sequences) { Services::writeInputText(log, inputPath(), sequences); }

Services::process::args ClustalService::userArgs(CharRange argumentText)
{
    Services::process::args list;
    const std::string text(argumentText.begin(), argumentText.end());
    // Options count only when the text opens with a space: "align" gives an empty list, " align"
    // gives "-align".
    if (text.empty() || text[0] != ' ')
        return list;
    // At the top of a turn position stands on a space. For " -align /tree" the first token spans 1
    // to 7 and stays "-align"; position moves to the space at 7, and "/tree" becomes "-tree".
    std::size_t position = 0;
    while (position < text.size() && text[position] == ' ') {
        ++position;
        const std::size_t end = std::min(text.find(' ', position), text.size());
        const std::string token = text.substr(position, end - position);
        // Readweaver's own text writes each option with its dash (or ClustalW's slash), which
        // becomes the dash; the bridge's documented form gives the option bare. Replacing the first
        // character of a bare option would lose its first letter (" align" would run "-lign"), so a
        // dash is added only where none stands.
        if (token.empty() || token[0] == '-' || token[0] == '/')
            list += "-" + (token.empty() ? std::string() : token.substr(1));
        else
            list += "-" + token;
        position = end;
    }
    return list;
}

Services::process::args ClustalService::alignmentArgs(CharRange argumentText) const
{
    Services::process::args list = userArgs(argumentText);
    // -outfile has to name alignmentPath(), because invokeCallback later hands that very file to
    // the caller.
    list += { "-batch", "-output=fasta", "-numiter=3", "-infile=" + inputPath().string(), "-outfile=" + alignmentPath().string() };
    return list;
}

void ClustalService::runAlignment(CharRange argumentText)
{
    log << HXUtilities::Log::Header("ALIGNING SEQUENCES");
    Services::runLoggedStep(log, terminator(), { ClustalPaths::exe(), alignmentArgs(argumentText), {}, {}, false });
}

void ClustalService::invokeCallback(const ResultCallback& callback)
{
    Services::handMappedFile(log, alignmentPath(), "alignment.fasta", paths.key(), callback);
}

void ClustalService::cancel() { terminator().cancel(); }
