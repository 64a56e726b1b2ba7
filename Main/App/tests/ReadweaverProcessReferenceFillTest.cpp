// Display > Reference Fills Gaps in Consensus on a running program, chosen in the project window's
// menu as a person chooses it: a contig
// whose reference sequence runs past its one read; switched on, the reference fills the columns
// the read leaves, off the stored consensus keeps only the read's, and the saved project holds
// the consensus a full recomputation gives and the switch in its header.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Preferences/SharedRunFlags.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"

namespace {

using namespace ReadweaverProcessTesting;

using ReadweaverReferenceFillProcess = ReadweaverContigRoad;

TEST_F(ReadweaverReferenceFillProcess, TheSwitchRecomputesTheConsensusThatIsSaved)
{
    saveContigProject(project_, {{"read-1", "ATGCA", 0}, {"genome", "ATGCATTTTGGGG", 0}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    const std::string whole = "ATGCATTTTGGGG";
    ASSERT_EQ(eventually({"get", "bases", "contig", "1"}, whole), whole) << readFile(log_);
    ASSERT_EQ(client({"set", "pRef", "true", "fragment", "genome", "of", "contig", "1"}), "");

    // The switch starts off (the preferences' default): on, the reference fills the columns the
    // read leaves; off, the consensus is the read's alone; on again for the save.
    const std::string menu = "Reference Fills Gaps in Consensus";
    const std::string chose = "menu \"Display\" chose " + menu;
    const struct {
        const char* state;
        std::string bases;
    } choices[] = {{"on", whole}, {"off", "ATGCA::::::::"}, {"on again", whole}};
    for (const auto& choice : choices) {
        ASSERT_TRUE(chooseNamedInWindow("sample.rwp", "Display", menu)) << choice.state << "\n" << readFile(log_);
        // The choice is carried out after the menu has gone; the next question waits for it.
        EXPECT_TRUE(programIdleAfter(log_, chose)) << choice.state;
        EXPECT_EQ(eventually({"get", "bases", "contig", "1"}, choice.bases), choice.bases) << choice.state;
    }

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    ASSERT_NE(project->GetProjectHeader(), nullptr);
    EXPECT_EQ(project->GetProjectHeader()->GetDisplayModeCHigh(), 256) << "the switch is kept with the project";
    EXPECT_EQ(project->GetProjectHeader()->GetDisplayModeC() & 0xFF, 2) << "and the method beside it";
    CPersistentAlignment* contig = project->GetRootFolder()->GetChild(1);
    ASSERT_NE(contig, nullptr);
    CPersistentAlignmentData& data = *contig->GetData();
    const std::vector<std::uint8_t> stored = data.GetKeptBases();
    // Worked out again here with the reference filling, as the program had it when it saved.
    const std::uint8_t fills = SharedRunFlags().refSeqFillsInHoles;
    SharedRunFlags().refSeqFillsInHoles = 1;
    data.RecomputeConsensus(0, data.GetStoredLength(false));
    SharedRunFlags().refSeqFillsInHoles = fills;
    EXPECT_EQ(data.GetKeptBases(), stored) << "the saved consensus is a full recomputation's";
}

} // namespace
