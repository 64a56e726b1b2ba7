// The program's part of the window system's file dialogs, used as a person uses it: Import
// Folder's "Include text files" box, switched in the folder dialog, decides whether the folder's
// text files come in beside its trace; the ambiguity editor's Open dialog offers its file types
// and lists only ambiguity files, or every document when its type list says so; Save Project As
// writes a copy in the older project format chosen from its type list; Import Sequence Files
// with All Documents chosen brings a saved project's items into the open project.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Files.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverFileDialog : public ReadweaverToolProcess {
protected:
    // Tab through the file dialog until the trace says the wanted part has the keyboard
    // ("file dialog focus \"Include text files\""); whether it came there.
    bool tabTo(const std::string& focus)
    {
        for (int press = 0; press < 24; ++press) {
            const int before = occurrences(log_, focus);
            xdotool({"key", "Tab"});
            if (waitForMore(log_, focus, before, 1s))
                return true;
        }
        return false;
    }
    // The names the dialog's browser lists in its folder, as the last word of the trace gives them.
    std::string lastListing()
    {
        const std::string text = readFile(log_);
        const std::string marker = "file dialog lists ";
        const std::size_t at = text.rfind(marker);
        if (at == std::string::npos)
            return {};
        return text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
    }
    // Where the dialog's type list lies on the screen: x, y, width, height.
    std::array<int, 4> typeListPlace()
    {
        const std::string marker = "file dialog type list at ";
        std::array<int, 4> place{};
        EXPECT_TRUE(waitForText(log_, marker)) << readFile(log_);
        const std::string text = readFile(log_);
        if (text.rfind(marker) != std::string::npos) {
            std::istringstream numbers(text.substr(text.rfind(marker) + marker.size()));
            numbers >> place[0] >> place[1] >> place[2] >> place[3];
        }
        return place;
    }
    // Chooses a type from the type list of the open dialog of that kind as a person does: a click
    // drops the list down (clicked again while the list has not come), the arrow keys walk `steps`
    // entries from the current one (down, or up when negative) and Return takes it. Then a click
    // into the name field gives it the keyboard again. Done before anything is typed: the
    // completion list that typing opens comes up late, over the type list, and would take the click.
    void chooseType(const std::string& kind, int steps, const std::string& type)
    {
        const auto [x, y, w, h] = typeListPlace();
        const std::string chosen = "file dialog type \"" + type + "\"";
        const int before = occurrences(log_, chosen);
        bool dropped = false;
        for (int attempt = 0; attempt < 3 && !dropped; ++attempt) {
            pointerTo(x + w / 2, y + h / 2);
            xdotool({"click", "1"});
            dropped = fileDialogBecomes(log_, kind, [](const FileDialogState& s) { return s.typeListShown; }, 5s);
        }
        ASSERT_TRUE(dropped) << "the type list did not drop down\n" << readFile(log_);
        for (int press = 0; press < std::abs(steps); ++press)
            xdotool({"key", steps > 0 ? "Down" : "Up"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, chosen, before)) << readFile(log_);
        ASSERT_TRUE(fileDialogBecomes(log_, kind, [](const FileDialogState& s) { return !s.typeListShown; }, 10s)) << readFile(log_);
        const FileDialogState now = fileDialogState(log_, kind);
        pointerTo(now.namePlace[0] + now.namePlace[2] / 2, now.namePlace[1] + now.namePlace[3] / 2);
        xdotool({"click", "1"});
        ASSERT_NO_FATAL_FAILURE(focusNameField(log_, kind));
    }
    bool listingBecomes(const std::string& wanted)
    {
        for (int tries = 0; tries < 100; ++tries) {
            if (lastListing() == wanted)
                return true;
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
        }
        return false;
    }
};

struct FolderRow {
    const char* name;
    bool untickTheBox;  // the box starts ticked, as the preferences' first value has it
    const char* fragments;
};

class ImportFolderOption : public ReadweaverFileDialog, public testing::WithParamInterface<FolderRow> {};

// A folder of one trace and one FASTA file named .txt: the text file comes in only while the box is
// ticked, and the box is reached with Tab and switched with the space bar.
TEST_P(ImportFolderOption, TheFolderDialogsBoxBringsTextFiles)
{
    const FolderRow& row = GetParam();
    const fs::path folder = folder_ / "to-import";
    fs::create_directories(folder);
    fs::copy_file(fs::path(RW_SOURCE_DIR) / "Main/FileFormats/Formats/fuzz/corpus/abi/310.ab1", folder / "trace.ab1");
    std::ofstream(folder / "extra.txt") << ">extra\nACGTACGTTTGACCAGGT\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools(std::string("import-folder-") + row.name));
    ASSERT_EQ(client({"count", "fragments"}), "0");

    choose("File", "Import Folder");
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Import Folder")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "folder", folder.string()));
    if (row.untickTheBox) {
        ASSERT_TRUE(tabTo("file dialog focus \"Include text files\"")) << readFile(log_);
        xdotool({"key", "space"});
        ASSERT_TRUE(waitForText(log_, "file dialog item \"Include text files\" value 0")) << readFile(log_);
    }
    const int alertsBefore = alertsSaying(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "file dialog folder chose " + folder.string())) << readFile(log_);
    // "2 files in the folder can be imported. Import them into the project?": Import.
    ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(eventually({"count", "fragments"}, row.fragments, 60s), row.fragments) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(TextFiles, ImportFolderOption,
                         testing::Values(FolderRow{"included", false, "2"}, FolderRow{"left", true, "1"}),
                         [](const testing::TestParamInfo<FolderRow>& info) { return std::string(info.param.name); });

TEST_F(ReadweaverFileDialog, TheAmbiguityOpenDialogListsAmbiguityFiles)
{
    const fs::path sets = folder_ / "sets";
    fs::create_directories(sets / "older");
    std::ofstream(sets / "mine.amb") << "not read: the dialog is cancelled";
    std::ofstream(sets / "notes.txt") << "a text beside the set\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools("ambiguity-open"));

    choose("Display", "Ambiguity Codes");
    ASSERT_TRUE(waitForText(log_, "shown \"Ambiguity Codes\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Ambiguity Codes"), "Ambiguity Codes"));
    // Opened twice: with the type it starts on, and with All Documents chosen.
    for (const bool allDocuments : {false, true}) {
        const int opened = occurrences(log_, "file dialog open open");
        // The Open… button, first of the file buttons in the top left corner.
        clickAt("Ambiguity Codes", 44, 21);
        ASSERT_TRUE(waitForMore(log_, "file dialog open open", opened)) << readFile(log_);
        EXPECT_TRUE(waitForText(log_, "file dialog types \"Ambiguity Files\" \"All Documents\"")) << readFile(log_);
        if (allDocuments) {
            ASSERT_NO_FATAL_FAILURE(chooseType("open", 1, "All Documents"));
        }
        const std::string wanted = allDocuments ? "mine.amb, notes.txt, older/" : "mine.amb, older/";

        // The folder typed into the name field (without a closing "/", which would make the
        // completion list follow into the folder) and entered with Return: the dialog goes into it.
        ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "open", sets.string()));
        xdotool({"key", "Return"});
        EXPECT_TRUE(listingBecomes(wanted)) << lastListing() << "\n" << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(cancelFileDialog(log_, "open"));
        ASSERT_TRUE(activate(shownWindowNamed("Ambiguity Codes"), "Ambiguity Codes"));
    }
    xdotool({"windowactivate", "--sync", windowNamed("Ambiguity Codes")});
    xdotool({"key", "Escape"});
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Save Project As offers the older format in its type list; chosen there, it writes a copy in that
// format beside the project, which keeps its own file and window.
TEST_F(ReadweaverFileDialog, SaveAsWritesACopyInTheOlderFormatChosenFromTheTypeList)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("save-as-formats").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "File");
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "File", "Save Project As", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Save Project As")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "file dialog save open")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "file dialog types \"Readweaver 4.1/4.2 Project\" \"Readweaver 4.0 Project\"")) << readFile(log_);

    // The type, then the name in place of the one offered; Return saves.
    const fs::path copy = folder_ / "older.rwp";
    ASSERT_NO_FATAL_FAILURE(chooseType("save", 1, "Readweaver 4.0 Project"));
    const int alertsBefore = alertsSaying(log_);
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "save", copy));
    ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << "the copy's alert, \"A copy of this project has been saved...\"\n"
                                                               << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(copy.string(), &spec), noErr);
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr) << copy;
    EXPECT_EQ(info.fdType, 0xA4345072u) << "the 4.0 project type";
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// Another project's items brought in through File > Import Sequence Files, its type list on All
// Documents (projects are no sequence or trace files): the saved project's contig, with its two
// reads and their bases, and its loose read join the open project, whose file is left as it was.
TEST_F(ReadweaverFileDialog, ImportSequenceFilesBringsASavedProjectsContigsAndReads)
{
    ASSERT_NO_FATAL_FAILURE(launchForTools("import-project-items"));
    const fs::path other = folder_ / "other lab.rwp";
    fs::copy_file(project_, other);
    const std::string before = readFile(other);
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(client({"count", "fragments"}), "0");

    const int opened = occurrences(log_, "file dialog open open");
    choose("File", "Import Sequence Files");
    ASSERT_TRUE(waitForMore(log_, "file dialog open open", opened)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseType("open", 1, "All Documents"));
    answerFileDialog(log_, "open", other);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 30s), "1") << "the project's contig did not come\n" << readFile(log_);
    EXPECT_EQ(eventually({"count", "fragments"}, "1"), "1") << "the project's loose read did not come\n" << readFile(log_);
    std::set<std::string> names;
    for (const char* index : {"1", "2"}) {
        const std::string name = client({"get", "name", "fragment", index, "of", "contig", "1"});
        EXPECT_FALSE(name.empty()) << "read " << index << " of the contig did not come\n" << readFile(log_);
        EXPECT_GT(client({"get", "bases", "fragment", index, "of", "contig", "1"}).size(), 10u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 2u) << "the contig's two reads";
    EXPECT_GT(client({"get", "bases", "fragment", "1"}).size(), 10u) << "the loose read's bases";
    screenshot("import-project-items-1.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(readFile(other), before) << "the imported project's file was changed";
}

} // namespace
