// A saved reference, built and used as a person does it: Assemble > Build GSNAP Database (or Build
// BWA Index) from the genome selected in the project, or from a FASTA file chosen in the dialog
// with nothing selected; a name, Build, and the real gmap_build (or bwa) writes it among the saved
// ones. The same name is then refused, and the alignment with that reference chosen in the dialog's
// reference pop-up maps the reads against it: the run folder names the reference it used by the
// reference's own identifier, and no contig joins the project (a saved reference makes none).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <regex>

namespace {

using namespace ReadweaverProcessTesting;

// One way of building a saved reference and aligning against it.
struct SavedReferenceCase {
    const char* name;
    bool fromSelection;         // the genome selected in the project; otherwise the file chosen in the dialog
    const char* kind;           // "GSNAP Database" or "BWA Index": the dialog is "Build " and the kind
    const char* folder;         // the folder of the saved references below the data home
    const char* noteEnd;        // how the database's notes end
    const char* versionPattern; // the tool's version line in the build log
    const char* aligner;        // the Assemble menu's alignment item; its dialog is "Align Using " and the
    const char* alignDialog;    // second word of this
    int noneRadioTop;           // "None" under "View Results Using" in the alignment dialog
    const char* runs;           // the aligner's run folders, below the data home
    const char* runLogName;
    const char* savedLine;      // the run log's line that names the saved reference
    const char* runNotes;       // the run's notes
    const char* copiedFile;     // a chosen "chosen genome.fasta" as the builder copies it (gmap_build's
                                // shell takes no space in a name; bwa is given it as one argument)
    const char* copyHeader;     // the build log's section of that copy
};
// A failing case is named by its row, not by its bytes.
void PrintTo(const SavedReferenceCase& row, std::ostream* out) { *out << row.name; }

// What the roads of a saved reference share: the build dialog, opened from the menu.
class SavedReferenceRoad : public ReadweaverToolProcess {
protected:
    // Assemble > Build <kind>, its dialog active; with nothing selected the reference file is
    // chosen through the input box's button (150 wide at (19, 30)).
    void openBuildDialog(const std::string& kind, bool fromSelection, const fs::path& genomeFile)
    {
        const std::string dialog = "Build " + kind;
        const int shown = occurrences(log_, "shown \"" + dialog + "\"");
        choose("Assemble", dialog);
        ASSERT_TRUE(waitForMore(log_, "shown \"" + dialog + "\"", shown, 600)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
        if (!fromSelection) {
            clickAt(dialog, 19 + 75, 30 + 10);
            ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", genomeFile));
            ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
        }
    }
    // The name typed into the dialog's name field, then "Build" clicked.
    void nameAndBuild(const std::string& kind, const std::string& name)
    {
        const std::string dialog = "Build " + kind;
        ASSERT_TRUE(clickAndWait(dialog, 20 + 150, 105 + 10)); // the name field
        const std::size_t typed = logMark(log_);
        xdotool({"type", "--delay", "20", name});
        ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, int(name.size())));
        clickAt(dialog, 470 + 60, 210 + 10); // "Build"
    }
    // The data home the builds write below.
    fs::path dataHome() const { return folder_ / "documents" / "Brindle Works" / "Readweaver"; }
};

class ReadweaverSavedReference : public SavedReferenceRoad, public testing::WithParamInterface<SavedReferenceCase> {
protected:
    // The one run folder below `runs`, once its log is closed; empty when none comes in time.
    fs::path finishedRunFolder(const fs::path& runs, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::error_code ignored;
            for (fs::directory_iterator entry(runs, ignored), end; entry != end; entry.increment(ignored))
                if (fs::exists(entry->path() / "SUCCESS") || fs::exists(entry->path() / "FAILED"))
                    return entry->path();
            if (std::chrono::steady_clock::now() >= deadline)
                return {};
            std::this_thread::sleep_for(500ms); // the look period of a wait for a real tool
        }
    }
    // The text between <tag> and </tag> of an identity file.
    static std::string identityElement(const std::string& text, const std::string& tag)
    {
        std::smatch match;
        if (!std::regex_search(text, match, std::regex("<" + tag + ">([^<]*)</" + tag + ">")))
            return {};
        return match[1];
    }
    void openBuildDialog(const SavedReferenceCase& saved, const fs::path& genomeFile)
    {
        SavedReferenceRoad::openBuildDialog(saved.kind, saved.fromSelection, genomeFile);
    }
};

TEST_P(ReadweaverSavedReference, IsBuiltThenRefusedAgainAndAlignsTheReads)
{
    const SavedReferenceCase saved = GetParam();
    const std::string dialog = std::string("Build ") + saved.kind;
    const std::string name = "saved1";
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "chosen genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    launchForTools(std::string("saved-reference-") + saved.name);
    if (saved.fromSelection) {
        EXPECT_EQ(client({"open", genomeFile.string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
        selectAll();
    }
    ASSERT_NO_FATAL_FAILURE(openBuildDialog(saved, genomeFile));
    // Build without a name is refused with a word.
    const std::string unnamed = "You must supply a unique reference name to continue.";
    const int alerts = occurrences(log_, unnamed);
    clickAt(dialog, 470 + 60, 210 + 10); // "Build"
    ASSERT_TRUE(waitForMore(log_, unnamed, alerts)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndWait(dialog, 20 + 150, 105 + 10)); // the name field
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "20", name});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, int(name.size())));
    screenshot(std::string("saved-reference-") + saved.name + "-1.png");
    clickAt(dialog, 470 + 60, 210 + 10); // "Build"

    const fs::path home = folder_ / "documents" / "Brindle Works" / "Readweaver";
    const fs::path database = home / saved.folder / name;
    const fs::path buildLogFile = database / (std::string(saved.folder) + ".log");
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    while (!fs::exists(database / "SUCCESS") && !fs::exists(database / "FAILED") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(500ms); // the look period of this wait for the index builder
    ASSERT_TRUE(fs::exists(database / "SUCCESS")) << readFile(buildLogFile) << readFile(log_);

    // The reference lies in the database folder: the chosen file under a name gmap_build's shell
    // takes whole (its space made "_"), or the selected sequence written out in one CR LF line
    // under the sequence's name; the notes and the log say which; the tool's own files are in the
    // folder of the database's name.
    const std::string copied = saved.fromSelection ? "genome.fasta" : saved.copiedFile;
    const std::string buildLog = readFile(buildLogFile);
    ASSERT_TRUE(fs::exists(database / copied)) << buildLog;
    if (saved.fromSelection) {
        EXPECT_EQ(readFile(database / copied), ">genome\r\n" + simulation.genome + "\r\n");
        EXPECT_EQ(readFile(database / "Notes.txt"),
                  std::string("genome from the Readweaver Project Window was used to create this ") + saved.noteEnd);
        EXPECT_NE(buildLog.find("***** WRITING REFERENCE FILE *****"), std::string::npos) << buildLog;
    } else {
        EXPECT_EQ(readFile(database / copied), readFile(genomeFile));
        EXPECT_EQ(readFile(database / "Notes.txt"),
                  copied + " is the reference sequence used to create this " + saved.noteEnd);
        EXPECT_NE(buildLog.find(std::string("***** ") + saved.copyHeader + " *****"), std::string::npos) << buildLog;
    }
    EXPECT_TRUE(std::regex_search(buildLog, std::regex(saved.versionPattern))) << buildLog;
    EXPECT_NE(buildLog.find("Reference Database Name: " + name), std::string::npos) << buildLog;
    EXPECT_TRUE(fs::is_directory(database / name)) << "the tool's own files";
    const std::string identity = readFile(database / "uid_info");
    const std::string databaseId = identityElement(identity, "uid_db");
    EXPECT_FALSE(databaseId.empty()) << identity;
    EXPECT_EQ(identityElement(identity, "reference_file"), copied) << identity;
    EXPECT_EQ(client({"count", "fragments"}), saved.fromSelection ? "1" : "0") << "the build adds nothing to the project";

    // The same name again: the dialog says it is taken and builds nothing.
    ASSERT_NO_FATAL_FAILURE(openBuildDialog(saved, genomeFile));
    ASSERT_TRUE(clickAndWait(dialog, 20 + 150, 105 + 10));
    xdotool({"type", "--delay", "20", name});
    const std::string taken = "A saved reference with that name already exists. Please select a new name and try again.";
    const int takenBefore = occurrences(log_, taken);
    clickAt(dialog, 470 + 60, 210 + 10); // "Build"
    ASSERT_TRUE(waitForMore(log_, taken, takenBefore)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    clickAt(dialog, 350 + 60, 210 + 10); // "Cancel"
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_EQ(identityElement(readFile(database / "uid_info"), "uid_db"), databaseId) << "the refused build left the database as it was";

    // The alignment against the saved reference, chosen in the reference pop-up (20 to 418 across,
    // 32 to 50 down), which lists the selected sequence and then the saved references.
    if (!saved.fromSelection) {
        EXPECT_EQ(client({"open", genomeFile.string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
        selectAll();
    }
    const std::string align = saved.alignDialog;
    choose("Assemble", saved.aligner);
    ASSERT_TRUE(waitForText(log_, "shown \"" + align + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(align), align));
    const int opened = occurrences(log_, "menu \"\" open");
    clickAt(align, 220, 41);
    ASSERT_TRUE(waitForMore(log_, "menu \"\" open", opened)) << readFile(log_);
    ASSERT_TRUE(walkMenuTo(log_, "", name)) << readFile(log_);
    const int chosen = occurrences(log_, "menu \"\" chose " + name);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "menu \"\" chose " + name, chosen)) << readFile(log_);
    ASSERT_TRUE(clickAndReceived(align, 19 + 80, 55 + 10)); // "Select Reads File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", reads));
    ASSERT_TRUE(activate(shownWindowNamed(align), align));
    ASSERT_TRUE(clickAndReceived(align, 10 + 270 + 8, saved.noneRadioTop + 7));
    screenshot(std::string("saved-reference-") + saved.name + "-2.png");
    xdotool({"key", "Return"});

    const fs::path run = finishedRunFolder(home / saved.runs, 240s);
    ASSERT_FALSE(run.empty()) << readFile(log_);
    const std::string runLog = readFile(run / saved.runLogName);
    ASSERT_TRUE(fs::exists(run / "SUCCESS")) << runLog;
    EXPECT_NE(runLog.find(std::string(saved.savedLine) + name + "\n"), std::string::npos) << runLog;
    // The aligner is given the tool's files of the saved reference: gsnap the folder that holds
    // them and their name, bwa the path they begin with.
    const bool bwaRun = std::string(saved.runs) == "BWA";
    const std::string referenceArguments = bwaRun ? (database / name / name).string() + " " + reads.string()
                                                  : "-D " + (database / name).string() + " -d " + name + " ";
    EXPECT_NE(runLog.find(referenceArguments), std::string::npos) << referenceArguments << "\n" << runLog;
    EXPECT_EQ(readFile(run / "Notes.txt"), name + saved.runNotes + "\n");
    // The run names the reference it used by the reference's identifier and its place below the
    // data home, so that a rebuilt reference no longer passes for the one the run used.
    const std::string consumer = readFile(run / "uid_info");
    EXPECT_EQ(identityElement(consumer, "uid_db"), databaseId) << consumer;
    EXPECT_EQ(identityElement(consumer, "path_db"), std::string(saved.folder) + "/" + name) << consumer;
    EXPECT_TRUE(fs::exists(run / "sorted_alignment.bam")) << runLog;
    EXPECT_FALSE(fs::exists(run / "reference.fasta")) << "a run on a saved reference writes no reference of its own";
    EXPECT_EQ(client({"count", "contigs"}), "0") << "a saved reference's run makes no consensus contig";
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

const char* const kGsnapVersionLine = "\nUsing GSNAP version \\d{4}-\\d{2}-\\d{2}\n";
const char* const kBwaVersionLine = "\nUsing BWA version \"[0-9][^\"]*\"\\.\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, ReadweaverSavedReference,
    testing::Values(SavedReferenceCase{"GsnapFromTheSelection", true, "GSNAP Database", "GSNAP_Databases", "GSNAP Database.",
                                       kGsnapVersionLine, "GSNAP Alignment", "Align Using GSNAP", 515 + 19, "GSNAP",
                                       "GSNAP.log", "Persistent Reference Database: ",
                                       " persistent database used to run alignment.", "chosen_genome.fasta", "COPYING REFERENCE FILE"},
                    SavedReferenceCase{"GsnapFromAChosenFile", false, "GSNAP Database", "GSNAP_Databases", "GSNAP Database.",
                                       kGsnapVersionLine, "GSNAP Alignment", "Align Using GSNAP", 515 + 19, "GSNAP",
                                       "GSNAP.log", "Persistent Reference Database: ",
                                       " persistent database used to run alignment.", "chosen_genome.fasta", "COPYING REFERENCE FILE"},
                    SavedReferenceCase{"BwaFromTheSelection", true, "BWA Index", "BWA_Indexes", "BWA index.", kBwaVersionLine,
                                       "BWA-MEM Alignment", "Align Using BWA-MEM", 305 + 19, "BWA", "BWA.log",
                                       "Persistent Reference Index: ", " persistent index used to run alignment.",
                                       "chosen genome.fasta", "COPYING INPUT FILES"},
                    SavedReferenceCase{"BwaFromAChosenFile", false, "BWA Index", "BWA_Indexes", "BWA index.", kBwaVersionLine,
                                       "BWA-MEM Alignment", "Align Using BWA-MEM", 305 + 19, "BWA", "BWA.log",
                                       "Persistent Reference Index: ", " persistent index used to run alignment.",
                                       "chosen genome.fasta", "COPYING INPUT FILES"}),
    [](const testing::TestParamInfo<SavedReferenceCase>& info) { return std::string(info.param.name); });


// A build cancelled from its progress window ("Building", its Cancel button) while the real tool
// works on a genome large enough to take it most of a minute: the window goes at once, nothing is
// said, the tool is stopped, and the name is free again, so that building under it once more is
// not refused as a saved reference that no list shows.
struct CancelledBuildCase {
    const char* name;
    const char* kind;       // the dialog is "Build " and the kind
    const char* folder;     // the folder of the saved references below the data home
    const char* toolHeader; // the build log's section of the tool's own work
};
void PrintTo(const CancelledBuildCase& row, std::ostream* out) { *out << row.name; }

class ReadweaverSavedReferenceCancel : public SavedReferenceRoad, public testing::WithParamInterface<CancelledBuildCase> {
protected:
    // A random genome of twenty million bases, seventy to a line.
    static void writeLargeGenome(const fs::path& file)
    {
        std::mt19937 random(7);
        std::ofstream out(file);
        out << ">large\n";
        std::string line(70, 'A');
        for (int lines = 0; lines < 20'000'000 / 70; ++lines) {
            for (char& base : line)
                base = "ACGT"[random() & 3];
            out << line << '\n';
        }
    }
    // Build under `name` and cancel once the tool is at work.
    void buildThenCancel(const std::string& name, const fs::path& genomeFile, const std::string& shot)
    {
        const CancelledBuildCase row = GetParam();
        const std::string dialog = std::string("Build ") + row.kind;
        ASSERT_NO_FATAL_FAILURE(openBuildDialog(row.kind, false, genomeFile));
        const int monitors = occurrences(log_, "shown \"Building\"");
        ASSERT_NO_FATAL_FAILURE(nameAndBuild(row.kind, name));
        ASSERT_TRUE(waitForMore(log_, "shown \"Building\"", monitors, 600)) << readFile(log_);
        const fs::path database = dataHome() / row.folder / name;
        const fs::path buildLog = database / (std::string(row.folder) + ".log");
        ASSERT_TRUE(waitForText(buildLog, std::string("***** ") + row.toolHeader + " *****", 120s)) << readFile(buildLog);
        ASSERT_GT(processesNaming(database.string()), 0) << "the tool is at work\n" << readFile(buildLog);
        screenshot(shot);
        const auto cancelled = std::chrono::steady_clock::now();
        clickAt("Building", 270 + 50, 150 + 10); // "Cancel"
        ASSERT_TRUE(windowGone("Building")) << readFile(log_);
        EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 10s) << "the window waited for the tool";
    }
};

TEST_P(ReadweaverSavedReferenceCancel, StopsTheToolAndFreesTheName)
{
    const CancelledBuildCase row = GetParam();
    const fs::path genomeFile = folder_ / "large genome.fasta";
    writeLargeGenome(genomeFile);
    ASSERT_NO_FATAL_FAILURE(launchForTools(std::string("saved-reference-cancel-") + row.name));
    const std::string name = "cancelled1";
    const fs::path database = dataHome() / row.folder / name;
    const int alerts = alertsSaying(log_);
    ASSERT_NO_FATAL_FAILURE(buildThenCancel(name, genomeFile, std::string("saved-reference-cancel-") + row.name + "-1.png"));

    // The tool is stopped, not left to finish on its own, and nothing of the build stays.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (processesNaming(database.string()) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms); // the look period of this wait for the tool's end
    EXPECT_EQ(processesNaming(database.string()), 0) << "the tool ran on after the cancel";
    std::this_thread::sleep_for(1s); // a message would come in this second
    EXPECT_EQ(alertsSaying(log_), alerts) << "a cancelled build says nothing\n" << readFile(log_);
    EXPECT_FALSE(fs::exists(database)) << "a cancelled build leaves its folder behind, and its name can no longer be used";

    // The same name again is taken as new: the build starts (and is cancelled once more).
    const std::string taken = "A saved reference with that name already exists. Please select a new name and try again.";
    ASSERT_NO_FATAL_FAILURE(buildThenCancel(name, genomeFile, std::string("saved-reference-cancel-") + row.name + "-2.png"));
    EXPECT_EQ(occurrences(log_, taken), 0) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Builders, ReadweaverSavedReferenceCancel,
                         testing::Values(CancelledBuildCase{"GsnapDatabase", "GSNAP Database", "GSNAP_Databases", "CREATING DATABASE"},
                                         CancelledBuildCase{"BwaIndex", "BWA Index", "BWA_Indexes", "INDEXING REFERENCE GENOME"}),
                         [](const testing::TestParamInfo<CancelledBuildCase>& info) { return std::string(info.param.name); });

} // namespace
