// Tablet arguments by run kind, the Tablet launch and the report openers.
#include "BridgeGateWay/Services/ReportServices.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/UidInfoFile.h"
#include "Utilities/Launch.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/operations.hpp>


namespace fs = boost::filesystem;

namespace Services {

namespace {

// Recognises a finished run by its parent folder's name and from that picks the files to show,
// either in Tablet or as an HTML report. The kind's package name is the key for both:
// TabletService tries the kinds in turn and builds Tablet's argument list, while the report
// services pass their own kind and file name pairs to one shared template. Tablet is launched and
// then left to run, with a detached thread to collect it. A folder that matches no kind ends in an
// exception and nothing is opened.
const char* packageName(RunKind kind)
{
    switch (kind) {
    case RunKind::Gsnap: return "GSNAP";
    case RunKind::Bwa: return "BWA";
    case RunKind::Maq: return "Maq";
    case RunKind::Velvet: return "Velvet";
    }
    return "";
}

// Answers false when the status cannot be read, so callers treat an unreadable file as an absent
// one and no filesystem_error escapes.
bool existsQuietly(const fs::path& path)
{
    boost::system::error_code error;
    return fs::exists(path, error) && !error;
}

// The alignment and the reference of a GSNAP or BWA-MEM run.
std::vector<fs::path> alignerTabletArgs(const fs::path& runFolder)
{
    const fs::path sorted = runFolder / "sorted_alignment.bam";
    const fs::path alignment = existsQuietly(sorted) ? sorted : runFolder / "alignment.sam";
    // The second argument is the folder two levels up: for /data/BWA/run1 it is /data. An empty
    // result means no database reference was found.
    fs::path reference = UidInfoFile::getReferenceDatabaseFromConsumer(runFolder, runFolder.parent_path().parent_path());
    if (reference.empty())
        reference = runFolder / "reference.fasta";
    return { alignment, reference };
}

// The parent folder's name; a trailing "/" on the run folder is not a component of its own.
std::string parentName(fs::path runFolder)
{
    // For "/data/GSNAP/run1/" the file name is ".", so one step up gives "/data/GSNAP/run1", whose
    // parent is named "GSNAP".
    while (runFolder.filename() == "." && runFolder.has_parent_path())
        runFolder = runFolder.parent_path();
    return runFolder.parent_path().filename().string();
}

} // namespace

bool isRunFolderOf(RunKind kind, const fs::path& runFolder)
{
    return parentName(runFolder) == packageName(kind);
}

// The Maq and Velvet paths are built without looking at the disk, so a returned file need not
// exist.
std::vector<fs::path> tabletArgs(RunKind kind, const fs::path& runFolder)
{
    switch (kind) {
    case RunKind::Gsnap:
    case RunKind::Bwa: return alignerTabletArgs(runFolder);
    case RunKind::Maq: return { runFolder / "alignment.txt", runFolder / "reference.fasta" };
    case RunKind::Velvet: return { runFolder / "velvet_asm.afg" };
    }
    return {};
}

} // namespace Services

TabletService::TabletService(const fs::path& runFolder) : runFolder(runFolder)
{
    boost::system::error_code error;
    if (!fs::exists(runFolder, error) || error)
        throw ExternalDataHomeDNE();
}

std::vector<fs::path> TabletService::getTabletArguments() const
{
    // The four package names differ, so at most one kind matches and the order of the list does
    // not matter.
    for (Services::RunKind kind : { Services::RunKind::Gsnap, Services::RunKind::Bwa, Services::RunKind::Maq, Services::RunKind::Velvet })
        if (Services::isRunFolderOf(kind, runFolder))
            return Services::tabletArgs(kind, runFolder);
    throw Services::ExternalProcessNotRecognized();
}

fs::path TabletService::tabletExecutable()
{
    return HXUtilities::Paths::posixExePath("tablet");
}

void TabletService::viewInTablet()
{
    // Built before the launch, so an unrecognised folder throws before any process is started.
    const std::vector<fs::path> arguments = getTabletArguments();
    Services::process::args list;
    for (const fs::path& argument : arguments)
        list += argument;
    // A viewer is a window: it needs this process's display and settings variables, and with an
    // empty environment it would end at once while the export reported success.
    const Services::process::child started = Services::process::executor().exec(Services::process::paths(tabletExecutable()), list,
        Services::process::throw_on_launch_error<Services::ExternalProcessNotFound>(), Services::process::environment());
    Services::leaveRunning(started);
}

namespace {

// The first choice whose kind fits the folder decides: if its file is absent, NotFound is thrown
// and later choices are not tried. For a Maq run the SNP report skips the Gsnap pair and opens
// filteredSNPs.html. NotFound is a template parameter so that each service throws its own
// exception type.
template <class NotFound>
void openReportFile(const fs::path& runFolder, std::initializer_list<std::pair<Services::RunKind, const char*>> choices)
{
    for (const auto& [kind, fileName] : choices) {
        if (!Services::isRunFolderOf(kind, runFolder))
            continue;
        const fs::path report = runFolder / fileName;
        if (!Services::existsQuietly(report))
            throw NotFound();
        HXUtilities::launchFile(report);
        return;
    }
    throw NotFound();
}

} // namespace

void SnpReportService::openReport() const
{
    openReportFile<SnpReportNotFound>(runFolder, { { Services::RunKind::Gsnap, "SNPaln.html" }, { Services::RunKind::Maq, "filteredSNPs.html" } });
}

void MethReportService::openReport() const
{
    openReportFile<MethReportNotFound>(runFolder, { { Services::RunKind::Gsnap, "METaln.html" } });
}

void RnaTolerantReportService::openReport() const
{
    openReportFile<RnaTolerantReportNotFound>(runFolder, { { Services::RunKind::Gsnap, "RNAaln.html" } });
}
