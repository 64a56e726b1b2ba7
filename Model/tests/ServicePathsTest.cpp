// Run folders on a real temporary folder: names, creation, clean-up after normal and cancelled
// runs, run ids, and the executable lookup in the external tools folder.
#include "Model/ServicePaths.h"

#include "Utilities/tests/ScopedEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

namespace fs = boost::filesystem;

// Points the system's temporary folder and the applications folder into a fresh folder of its own.
class ServicePathsTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / fs::unique_path("service-paths-%%%%%%%%");
        fs::create_directories(folder / "tmp");
        fs::create_directories(folder / "apps");
        environment.set("TMPDIR", (folder / "tmp").string());
        environment.set("READWEAVER_APPLICATIONS_DIR", (folder / "apps").string());
        environment.set("READWEAVER_TOOL_ROOT", std::nullopt);
        environment.set("READWEAVER_PACKAGED_TOOL_ROOT", std::nullopt);
        resultsRoot = folder / "Results";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path resultsRoot;
    ScopedEnvironment environment;
};

TEST_F(ServicePathsTest, LayoutOfARun)
{
    ServicePaths paths("Maq", resultsRoot, "0123456789abcdef");
    EXPECT_EQ(paths.dataDir(), folder / "tmp" / "MaqTemp0123456789abcdef");
    EXPECT_EQ(paths.resultsDir(), resultsRoot / "Maq" / "Run0123456789abcdef");
    EXPECT_EQ(paths.logPath(), resultsRoot / "Maq" / "Run0123456789abcdef" / "Maq.log");
    EXPECT_EQ(paths.key(), "Maq/Run0123456789abcdef");
    EXPECT_EQ(paths.runID(), "0123456789abcdef");
    EXPECT_EQ(paths.idSubDir("Run"), "Run0123456789abcdef");
    EXPECT_EQ(paths.packagedName(".sam"), "Maq.sam");
    EXPECT_EQ(paths.dataPath("reads.fastq"), paths.dataDir() / "reads.fastq");
    EXPECT_EQ(paths.resultPath("out.bam"), paths.resultsDir() / "out.bam");
    EXPECT_TRUE(fs::is_directory(paths.dataDir()));
    EXPECT_TRUE(fs::is_directory(paths.resultsDir()));
}

// A relative results folder means one in the current folder, whatever folder the tools are started
// in later: paths handed on relative would leave a tool started in its own folder unable to open
// its output there, which the run would report as a missing program.
TEST_F(ServicePathsTest, RelativeResultsFolderIsTakenFromTheCurrentFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    std::optional<ServicePaths> paths;
    try {
        paths.emplace("Maq", "Results", "0123456789abcdef");
    } catch (...) {
        fs::current_path(before);
        throw;
    }
    fs::current_path(before);
    EXPECT_EQ(paths->resultsDir(), folder / "Results" / "Maq" / "Run0123456789abcdef");
    EXPECT_EQ(paths->resultPath("out.sam"), folder / "Results" / "Maq" / "Run0123456789abcdef" / "out.sam");
    EXPECT_TRUE(fs::is_directory(paths->resultsDir()));
}

TEST_F(ServicePathsTest, TwoLevelPackageIsNamedByItsFirstLevel)
{
    ServicePaths paths("Cufflinks/cuffdiff", resultsRoot, "00000000000000aa");
    EXPECT_EQ(paths.dataDir(), folder / "tmp" / "CufflinksTemp00000000000000aa");
    EXPECT_EQ(paths.resultsDir(), resultsRoot / "Cufflinks" / "Run00000000000000aa");
    EXPECT_EQ(paths.logPath().filename(), "Cufflinks.log");
    EXPECT_EQ(ServicePaths::findPackageName("Cufflinks/cuffdiff"), fs::path("Cufflinks"));
    EXPECT_EQ(ServicePaths::findPackageName("Velvet"), fs::path("Velvet"));

    testing::internal::CaptureStderr();
    EXPECT_THROW(ServicePaths::findPackageName("A/B/C"), std::runtime_error);
    testing::internal::GetCapturedStderr();
}

TEST_F(ServicePathsTest, NoResultsDirectoryCreatesOnlyTheDataFolder)
{
    ServicePaths paths("Velvet", resultsRoot, ServicePaths::NoResultsDirectory);
    EXPECT_TRUE(fs::is_directory(paths.dataDir()));
    EXPECT_FALSE(fs::exists(paths.resultsDir()));
    EXPECT_EQ(paths.resultsDir(), resultsRoot / "Velvet" / ("Run" + paths.runID()));
}

TEST_F(ServicePathsTest, DestructionRemovesTheDataFolderAndKeepsResults)
{
    fs::path dataDir, resultsDir;
    {
        ServicePaths paths("BWA/Rev01", resultsRoot);
        dataDir = paths.dataDir();
        resultsDir = paths.resultsDir();
        std::ofstream(paths.dataPath("input.fa").string()) << ">r\nACGT\n";
        fs::create_directories(dataDir / "nested" / "deeper");
        std::ofstream(paths.resultPath("out.sam").string()) << "@HD\n";
    }
    EXPECT_FALSE(fs::exists(dataDir));
    EXPECT_TRUE(fs::exists(resultsDir / "out.sam"));
}

TEST_F(ServicePathsTest, CancelledRunRemovesBothFolders)
{
    fs::path dataDir, resultsDir;
    {
        ServicePaths paths("BWA", resultsRoot);
        dataDir = paths.dataDir();
        resultsDir = paths.resultsDir();
        std::ofstream(paths.resultPath("partial.sam").string()) << "@HD\n";
        paths.canceled();
        EXPECT_TRUE(paths.wasCanceled());
    }
    EXPECT_FALSE(fs::exists(dataDir));
    EXPECT_FALSE(fs::exists(resultsDir));
    EXPECT_TRUE(fs::is_directory(resultsRoot / "BWA")) << "only the run's own folder goes";
}

TEST_F(ServicePathsTest, DestructionSwallowsErrors)
{
    auto paths = std::make_unique<ServicePaths>("BWA", resultsRoot);
    fs::remove_all(paths->dataDir());
    environment.set("TMPDIR", (folder / "gone").string()); // the temporary folder's name cannot be worked out now
    paths->canceled();
    EXPECT_NO_THROW(paths.reset());
}

TEST_F(ServicePathsTest, FolderCreationFailureThrows)
{
    std::ofstream((folder / "file").string()) << "x";
    EXPECT_THROW(ServicePaths("BWA", folder / "file" / "Results"), fs::filesystem_error);
}

// A run id from outside must not lead the folders, and so the clean-up, out of the run's own place.
TEST_F(ServicePathsTest, RunIdsWithPathSeparatorsAreRefused)
{
    fs::create_directories(folder / "precious");
    for (const std::string& runId : { std::string("/../../precious"), std::string("a/b"), std::string(), std::string("ab\0cd", 5) }) {
        EXPECT_THROW(ServicePaths("BWA", resultsRoot, runId), std::invalid_argument) << runId;
    }
    EXPECT_TRUE(fs::is_directory(folder / "precious"));
}

TEST_F(ServicePathsTest, RunIdsAreSixteenLowerCaseHexDigitsAndDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string runId = ServicePaths::makeRunId();
        ASSERT_EQ(runId.size(), 16u);
        EXPECT_EQ(runId.find_first_not_of("0123456789abcdef"), std::string::npos) << runId;
        seen.insert(runId);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST_F(ServicePathsTest, ExecutableLookup)
{
    // Nothing in the external tools folder: the tool root, where Debian installs the tools.
    EXPECT_EQ(ServicePaths::exe(false, "Maq", "maq"), fs::path("/usr/bin/maq"));
    EXPECT_EQ(ServicePaths::exe(false, "BWA/Rev01", "bwa"), fs::path("/usr/bin/bwa"));

    // Anything at the candidate wins, even a folder.
    const fs::path tools = folder / "apps" / "Readweaver External Tools";
    fs::create_directories(tools / "Maq");
    std::ofstream((tools / "Maq" / "maq").string()) << "#!/bin/sh\n";
    fs::create_directories(tools / "BWA" / "Rev01" / "bwa");
    EXPECT_EQ(ServicePaths::exe(false, "Maq", "maq"), tools / "Maq" / "maq");
    EXPECT_EQ(ServicePaths::exe(false, "BWA/Rev01", "bwa"), tools / "BWA" / "Rev01" / "bwa");
    EXPECT_EQ(ServicePaths::packageFrom(tools / "Maq" / "maq"), "Maq");

    EXPECT_EQ(ServicePaths::exeOrPerl(false, "Maq", "x.pl"), fs::path("/usr/bin/perl")) << "does not look in the tools folder";
    EXPECT_FALSE(ServicePaths::isExeInReadweaverExternalToolsDir("Maq", "maq"));
    EXPECT_EQ(ServicePaths::asPerlScript(false, "cuffcompare.pl"), fs::path("/usr/local/bin/cuffcompare.pl"));
    EXPECT_FALSE(ServicePaths::asPerlScript(true, "cuffcompare.pl"));
}

} // namespace
