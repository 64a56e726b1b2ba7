// Looking at a finished run outside the suite: Tablet on the run's alignment or assembly, and the
// HTML reports a run leaves, opened with the desktop's opener.
//
// A run folder is recognised by the name of its parent folder, the package name of the runner
// that made it ("GSNAP", "BWA", "Maq", "Velvet"; exact case), from the path text alone.
// Tablet is not installed with the suite: it is looked for as "tablet" in the tool root
// ($READWEAVER_TOOL_ROOT, else /usr/bin); where it is missing, the launch fails with
// ExternalProcessNotFound. Nothing waits for Tablet or the opener.
#pragma once

#include <boost/filesystem/path.hpp>

#include <exception>
#include <vector>

namespace Services {

enum class RunKind { Gsnap, Bwa, Maq, Velvet };
// Whether the folder is a run folder of that kind.
bool isRunFolderOf(RunKind kind, const boost::filesystem::path& runFolder);
// Tablet's arguments for a run of that kind: GSNAP and BWA-MEM give the alignment
// (sorted_alignment.bam when it exists, else alignment.sam) and the reference (the persistent
// database's FASTA that the run's uid_info leads to, else the run's reference.fasta); Maq gives
// alignment.txt and reference.fasta; Velvet velvet_asm.afg.
std::vector<boost::filesystem::path> tabletArgs(RunKind kind, const boost::filesystem::path& runFolder);

} // namespace Services

class TabletService {
public:
    // Throws ExternalDataHomeDNE when nothing exists at runFolder (or its status cannot be read).
    explicit TabletService(const boost::filesystem::path& runFolder);
    // Throws Services::ExternalProcessNotRecognized for a folder of no known kind.
    std::vector<boost::filesystem::path> getTabletArguments() const;
    // Starts Tablet and returns at once; Services::ExternalProcessNotFound when it cannot start.
    void viewInTablet();
    static boost::filesystem::path tabletExecutable();

private:
    boost::filesystem::path runFolder;
};

class AbstractReportService {
public:
    explicit AbstractReportService(const boost::filesystem::path& runFolder) : runFolder(runFolder) { }
    virtual void openReport() const = 0;

protected:
    ~AbstractReportService() = default;
    boost::filesystem::path runFolder;
};

class SnpReportService : public AbstractReportService {
public:
    class SnpReportServiceException : public std::exception { };
    class SnpReportNotFound : public SnpReportServiceException {
    public:
        const char* what() const noexcept override { return "SnpReportNotFound"; }
    };
    using AbstractReportService::AbstractReportService;
    // GSNAP runs: SNPaln.html; Maq runs: filteredSNPs.html.
    void openReport() const override;
};

class MethReportService : public AbstractReportService {
public:
    class MethReportServiceException : public std::exception { };
    class MethReportNotFound : public MethReportServiceException {
    public:
        const char* what() const noexcept override { return "MethReportNotFound"; }
    };
    using AbstractReportService::AbstractReportService;
    // GSNAP runs: METaln.html.
    void openReport() const override;
};

class RnaTolerantReportService : public AbstractReportService {
public:
    class RnaTolerantReportServiceException : public std::exception { };
    class RnaTolerantReportNotFound : public RnaTolerantReportServiceException {
    public:
        const char* what() const noexcept override { return "RnaTolerantReportNotFound"; }
    };
    using AbstractReportService::AbstractReportService;
    // GSNAP runs: RNAaln.html.
    void openReport() const override;
};
