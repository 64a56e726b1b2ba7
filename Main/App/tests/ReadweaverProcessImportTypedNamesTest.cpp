// Names typed into File > Import Sequence Files (Ctrl+I), as a person types them:
// - a FASTA file ending in ".fa" (like ".gbk", ".embl", ".ace" and ".caf", which the first type
//   list "Sequence and Trace Files" must hold) comes in, not dropped without a word;
// - a file of an ending no listed type has is refused with a message that says so, and comes in
//   once its own kind is added in the preferences;
// - two names typed in quotes in the folder the dialog shows, the second file new since the dialog
//   listed the folder, both come in (a dialog answering with its browser's selection would bring
//   only the first, since the selection holds only the files its listing knew).
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Platform/Files.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ImportTypedNames : public ReadweaverToolProcess {
protected:
    fs::path fasta(const std::string& file, const std::string& name)
    {
        const fs::path path = folder_ / "reads" / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << ">" << name << "\nACGTTGCAACGTAGGCTTAACGGATCCA\n";
        return path;
    }
    void openImportDialog()
    {
        const int opened = occurrences(log_, "file dialog open open");
        xdotool({"windowactivate", "--sync", window_});
        xdotool({"key", "--clearmodifiers", "ctrl+i"});
        ASSERT_TRUE(waitForMore(log_, "file dialog open open", opened)) << readFile(log_);
    }
};

TEST_F(ImportTypedNames, AFastaFileEndingInFaComesIn)
{
    ASSERT_NO_FATAL_FAILURE(launchForTools("import-fa"));
    const fs::path file = fasta("reads.fa", "short-ending");
    ASSERT_NO_FATAL_FAILURE(openImportDialog());
    answerFileDialog(log_, "open", file);
    EXPECT_EQ(eventually({"count", "fragments"}, "1", 30s), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "short-ending");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The file is then given a kind of its own, as a lab's program writes one; once that kind is added
// on the File Import page of the preferences (Add File Kind…, the file chosen), the same name typed
// into the import dialog comes in.
TEST_F(ImportTypedNames, AFileOfAnUnlistedEndingIsRefusedWithAWordUntilItsKindIsAdded)
{
    ASSERT_NO_FATAL_FAILURE(launchForTools("import-unlisted"));
    const fs::path file = fasta("reads.sequence-text", "odd-ending");
    ASSERT_NO_FATAL_FAILURE(openImportDialog());
    answerFileDialog(log_, "open", file);
    ASSERT_TRUE(waitForText(log_, "Nothing was opened: a file you named is not of the type", 30s)) << readFile(log_);
    EXPECT_NE(readFile(log_).find("not of the type \"Sequence and Trace Files\" that the dialog lists"), std::string::npos)
        << readFile(log_);
    screenshot("import-unlisted-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(client({"count", "fragments"}), "0");

    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(file.string(), &spec), noErr);
    FInfo info{};
    info.fdType = FOUR_CHAR_CODE("LSeq");
    info.fdCreator = FOUR_CHAR_CODE("LabX");
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
    // Preferences (Ctrl+comma), the File Import page (the 18th row of the page list), Add File Kind….
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    constexpr int kCategoryRowHeight = 18, kFileImportRow = 18;
    const std::size_t paged = logMark(log_);
    clickAt("Preferences", 10 + 40, 11 + kFileImportRow * kCategoryRowHeight + kCategoryRowHeight / 2);
    ASSERT_TRUE(inputArrived(log_, paged, "mouse up in \"Preferences\""));
    const int dialogs = occurrences(log_, "file dialog open open");
    clickAt("Preferences", 180 + 100, 10 + 300);
    ASSERT_TRUE(waitForMore(log_, "file dialog open open", dialogs)) << "Add File Kind did not ask\n" << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", file));
    screenshot("import-unlisted-2.png");
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    clickAt("Preferences", 550, 395); // OK
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    const int refusals = occurrences(log_, "Nothing was opened");
    ASSERT_NO_FATAL_FAILURE(openImportDialog());
    answerFileDialog(log_, "open", file);
    EXPECT_EQ(eventually({"count", "fragments"}, "1", 30s), "1") << "the file of the added kind was not taken\n" << readFile(log_);
    EXPECT_EQ(occurrences(log_, "Nothing was opened"), refusals) << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "odd-ending");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ImportTypedNames, TwoQuotedNamesBothComeIn)
{
    ASSERT_NO_FATAL_FAILURE(launchForTools("import-two-names"));
    const fs::path first = fasta("first.fasta", "first-read");
    const fs::path folder = first.parent_path();
    ASSERT_NO_FATAL_FAILURE(openImportDialog());
    // Into the folder: its path, Return.
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "open", folder.string() + "/"));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "file dialog lists first.fasta")) << readFile(log_);
    // The second file arrives now, and both names are typed at once, the completion list left as
    // the typing leaves it.
    (void)fasta("second.fasta", "second-read");
    ASSERT_NO_FATAL_FAILURE(focusNameField(log_, "open"));
    const std::string names = "\"first.fasta\" \"second.fasta\"";
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "10", names});
    ASSERT_TRUE(fileDialogBecomes(log_, "open", [&](const FileDialogState& s) { return s.nameSaid && s.name == names; }, 10s))
        << readFile(log_);
    xdotool({"key", "Return"});
    if (!waitForText(log_, "file dialog open chose", 10s)) {
        // A Return the completion list took: once more, as a person presses it again.
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "file dialog open chose", 10s)) << readFile(log_);
    }
    EXPECT_EQ(eventually({"count", "fragments"}, "2", 30s), "2") << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
