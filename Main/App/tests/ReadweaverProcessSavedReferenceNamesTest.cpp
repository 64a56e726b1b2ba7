// A saved reference's name as a person types it into Assemble > Build BWA Index, with nothing
// selected: Return in the name field before a reference file is chosen does nothing; once one is,
// a name that starts with a period or that another entry of the saved references already uses (a
// plain file counts) is refused with its own message and the dialog stays; a colon cannot be typed
// and a name typed past 35 characters stops at 35, and the real bwa builds the index under that
// name. A selected sequence whose name cannot name a file asks for another in "Reference FASTA
// Filename": an emptied name is refused there, and its Cancel ends the Build and leaves the first
// dialog open with nothing built.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

// A name refused when Build is clicked, with the alert that says why.
struct RefusedReferenceNameCase {
    const char* name;
    const char* typed;
    const char* message;
};

const RefusedReferenceNameCase kRefusedReferenceNames[] = {
    {"LeadingPeriod", ".hidden",
     "A database name cannot contain the \"<leading-period>\" character. Please select a new name and try again."},
    {"TakenByAPlainFile", "taken-file", "A saved reference with that name already exists. Please select a new name and try again."},
};

class ReadweaverSavedReferenceNames : public ReadweaverToolProcess {
protected:
    static constexpr const char* kDialog = "Build BWA Index";
    static constexpr const char* kNaming = "Reference FASTA Filename";
    fs::path indexes() const { return folder_ / "documents" / "Brindle Works" / "Readweaver" / "BWA_Indexes"; }

    void openDialog()
    {
        const int shown = occurrences(log_, std::string("shown \"") + kDialog + "\"");
        choose("Assemble", kDialog);
        ASSERT_TRUE(waitForMore(log_, std::string("shown \"") + kDialog + "\"", shown, 600)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    }
    // The name field (300 x 20 at (20, 105)) emptied with the keys a person uses, then `typed`.
    void typeName(const std::string& typed)
    {
        ASSERT_TRUE(clickAndWait(kDialog, 20 + 290, 105 + 10));
        ASSERT_TRUE(keyAndWait(kDialog, "End"));
        const std::size_t mark = logMark(log_);
        for (int press = 0; press < 40; ++press)
            xdotool({"key", "BackSpace"});
        if (!typed.empty())
            xdotool({"type", "--delay", "20", typed});
        ASSERT_TRUE(programTookInput(log_, mark, std::string("key down in \"") + kDialog + "\"", {}, 30s,
                                     40 + int(typed.size())));
    }
    // Build (120 wide at the right of the dialog's foot), and the alert that says `message`,
    // answered; the dialog is still there and active afterwards.
    void buildIsRefusedWith(const std::string& message)
    {
        const int before = occurrences(log_, message);
        clickAt(kDialog, 470 + 60, 210 + 10);
        ASSERT_TRUE(waitForMore(log_, message, before)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog)) << "the dialog stays after a refused name";
    }
    bool built(const std::string& name, std::chrono::seconds limit = 120s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!fs::exists(indexes() / name / "SUCCESS") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(500ms); // the look period of a wait for bwa
        return fs::exists(indexes() / name / "SUCCESS");
    }
};

TEST_F(ReadweaverSavedReferenceNames, AreRefusedAsTypedOrAtBuildAndTheLongestIsThirtyFive)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    simulation.write(genomeFile, folder_ / "reads.fq");
    fs::create_directories(indexes());
    std::ofstream(indexes() / "taken-file") << "not a saved reference\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools("reference-names"));
    ASSERT_NO_FATAL_FAILURE(openDialog());

    // Return in the name field without a reference: no alert, the dialog stays, nothing is built.
    const int alerts = occurrences(log_, "alert says");
    ASSERT_NO_FATAL_FAILURE(typeName("early"));
    ASSERT_TRUE(keyAndWait(kDialog, "Return"));
    ASSERT_TRUE(programIdleAfter(log_, std::string("key down in \"") + kDialog + "\""));
    EXPECT_EQ(occurrences(log_, "alert says"), alerts) << readFile(log_);
    EXPECT_FALSE(windowNamed(kDialog).empty()) << "Return without a reference closed the dialog";
    EXPECT_FALSE(fs::exists(indexes() / "early"));

    clickAt(kDialog, 19 + 75, 30 + 10); // "Reference FASTA"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", genomeFile));
    ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    for (const RefusedReferenceNameCase& row : kRefusedReferenceNames) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(typeName(row.typed));
        ASSERT_NO_FATAL_FAILURE(buildIsRefusedWith(row.message));
    }
    EXPECT_FALSE(fs::exists(indexes() / ".hidden"));
    EXPECT_TRUE(fs::is_regular_file(indexes() / "taken-file")) << "the refused build left the other entry alone";

    // The colon is swallowed and the name stops at 35 characters: "ab" and 33 of the 37 c's.
    ASSERT_NO_FATAL_FAILURE(typeName("ab:" + std::string(37, 'c')));
    screenshot("reference-names-1.png");
    clickAt(kDialog, 470 + 60, 210 + 10); // "Build"
    const std::string kept = "ab" + std::string(33, 'c');
    ASSERT_TRUE(built(kept)) << readFile(log_);
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(indexes()))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{kept, "taken-file"}));
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ReadweaverSavedReferenceNames, AnEmptyFileNameIsRefusedAndCancelKeepsTheBuild)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    simulation.write(genomeFile, folder_ / "reads.fq");
    std::ofstream(genomeFile) << ">gen:ome\n" << simulation.genome << "\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools("reference-file-name"));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    ASSERT_NO_FATAL_FAILURE(openDialog());
    ASSERT_NO_FATAL_FAILURE(typeName("idx1"));

    const auto askedForAFileName = [this] {
        const int before = occurrences(log_, std::string("shown \"") + kNaming + "\"");
        clickAt(kDialog, 470 + 60, 210 + 10); // "Build"
        return waitForMore(log_, std::string("shown \"") + kNaming + "\"", before, 600) &&
               activate(shownWindowNamed(kNaming), kNaming);
    };
    ASSERT_TRUE(askedForAFileName()) << readFile(log_);
    // The offered "gen_ome" emptied in its field (380 x 20 at (10, 170)), then its Build.
    ASSERT_TRUE(clickAndWait(kNaming, 10 + 370, 170 + 10));
    ASSERT_TRUE(keyAndWait(kNaming, "End"));
    const std::size_t mark = logMark(log_);
    for (int press = 0; press < 12; ++press)
        xdotool({"key", "BackSpace"});
    ASSERT_TRUE(programTookInput(log_, mark, std::string("key down in \"") + kNaming + "\"", {}, 20s, 12));
    screenshot("reference-file-name-1.png");
    const std::string empty = "The reference fasta file name cannot be empty. Please provide a name for the reference fasta name.";
    const int refusals = occurrences(log_, empty);
    clickAt(kNaming, 10 + 320, 200 + 10); // its "Build", 120 wide at the right
    ASSERT_TRUE(waitForMore(log_, empty, refusals)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(kNaming), kNaming)) << "the file name dialog stays after the refusal";

    clickAt(kNaming, 10 + 190, 200 + 10); // its "Cancel", 120 wide, 10 left of Build
    ASSERT_TRUE(windowGone(kNaming)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog)) << "the Build dialog stays after the file name's Cancel";
    EXPECT_FALSE(fs::exists(indexes() / "idx1")) << "a cancelled file name built the index";

    // Build again asks again, and its Build now takes the offered name.
    ASSERT_TRUE(askedForAFileName()) << readFile(log_);
    clickAt(kNaming, 10 + 320, 200 + 10);
    ASSERT_TRUE(built("idx1")) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
