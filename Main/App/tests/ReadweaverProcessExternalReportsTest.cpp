// The commands on a run an outside tool made, from the project window's Project menu: with the
// one item of a GSNAP run selected they are enabled, and its SNP report, which the run never
// wrote, is answered with the message that says how to get one.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The sample project with one more top-level read, which a GSNAP run made.
void makeProjectWithARunRead(const fs::path& path)
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
    std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTACGTTTGACCAGGT");
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    fragment->GetRecord()->SetTrimStart(0);
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename("mapped read", false);
    fragment->SetExternalDataKey(ExternalDataKey("GSNAP", "Run00000000000000A1"));
    project->GetRootFolder()->AppendChild(fragment.Get(), false, true);
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

TEST_F(ReadweaverProcess, ARunsItemOffersItsReportsAndSaysWhenOneIsMissing)
{
    makeProjectWithARunRead(project_);
    fs::create_directories(folder_ / "data");
    // The reports come from the companion, which starts with the command.
    launch({"XDG_DATA_HOME=" + (folder_ / "data").string(), "XDG_RUNTIME_DIR=" + privateRuntime().string(),
            "RW_SCREENSHOT=" + screenshotPath("external-reports").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Project", "GSNAP SNP Report"));
    ASSERT_TRUE(waitForAlert(log_, 0, {}, 60s)) << readFile(log_);
    screenshot("external-reports-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
