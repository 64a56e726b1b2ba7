// The protein export of an item: labels, inserted spaces, the naming style, every frame under
// every built-in genetic code against EMBOSS transeq, the proposed file name with the file written
// through the save panel, the copy to the clipboard, and the dialog that confirms the choice; and
// runs of base codes copied to the clipboard as letters.
#include "Main/ContigModel/ProteinExport.h"

#include "Main/ContigModel/BaseRangeClipboard.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/UI/Responder.h"
#include "ContigTestSupport.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// Sets the process-wide naming style for one scope. The destructor writes 1, not the value it
// found, so a scope nested in another would leave style 1 for the rest of the outer one. Only
// style 3 gives three-letter names in the rows below; 1 and 2 give single letters.
struct NameStyleScope {
    explicit NameStyleScope(std::int16_t style) { LegacyPreferenceRecord().aminoAcidNameStyle = style; }
    ~NameStyleScope() { LegacyPreferenceRecord().aminoAcidNameStyle = 1; }
};

TEST(ProteinExport, ChoicesLabelsAndSpaces)
{
    struct Row {
        const char* name;
        const char* bases;
        // The selection, a zero-based start and a number of bases, counts only for choice 0;
        // choices 1 to 3 translate a whole frame.
        std::int32_t first, count, choice;
        std::int16_t style;
        const char* label;
        const char* text;
    };
    // For frame 2, ATGGCCTAAGG is read as TGG CCT AAG and the last G is dropped, giving WPK. A
    // selection is cut at the end of the item: 6 with 50 bases leaves TAAGG, one whole codon, so a
    // single stop. Choice 6 is 6 modulo 4, frame 2. Colons are inserted spaces: three in a codon
    // give no letter, while one among bases gives a question mark.
    const Row rows[] = {
        {"frame 1", "ATGGCCTAAGG", 0, 0, 1, 1, " 1st Frame protein translation", "MA."},
        {"frame 2", "ATGGCCTAAGG", 0, 0, 2, 1, " 2nd Frame protein translation", "WPK"},
        {"frame 3", "ATGGCCTAAGG", 0, 0, 3, 1, " 3rd Frame protein translation", "GLR"},
        {"choice taken modulo 4", "ATGGCCTAAGG", 0, 0, 6, 1, " 2nd Frame protein translation", "WPK"},
        {"selected bases", "ATGGCCTAAGG", 3, 6, 0, 1, " selected bases protein translation", "A."},
        {"selection past the end", "ATGGCCTAAGG", 6, 50, 0, 1, " selected bases protein translation", "."},
        {"no selection", "ATGGCCTAAGG", 4, 0, 0, 1, " selected bases protein translation", ""},
        {"a codon of spaces gives nothing", "ATG:::GCC", 0, 0, 1, 1, " 1st Frame protein translation", "MA"},
        {"a codon with one space", "AT:GCC", 0, 0, 1, 1, " 1st Frame protein translation", "?A"},
        {"three-letter names", "ATGGCCTAA", 0, 0, 1, 3, " 1st Frame protein translation", "METAlaSTP"},
        {"style 2 is one-letter", "ATGGCC", 0, 0, 1, 2, " 1st Frame protein translation", "MA"},
    };
    for (const Row& r : rows) {
        // The style is not an argument of the translation, so it has to be in force while
        // TranslateForExport runs.
        NameStyleScope style(r.style);
        Item item = ItemOf(r.bases);
        const ProteinTranslation translation = TranslateForExport(*item, r.first, r.count, r.choice);
        EXPECT_EQ(translation.label, r.label) << r.name;
        EXPECT_EQ(translation.text, r.text) << r.name;
    }
}

TEST(ProteinExport, EveryFrameAndCodeAgreesWithTranseq)
{
    // A fixed seed makes the same bases on each run. 1500 bases hold 500 codons in frame 1, about
    // eight for each of the 64 codons, so a wrong entry in a code table is very likely to show.
    std::mt19937 random(1217);
    std::string letters;
    for (int i = 0; i < 1500; ++i)
        letters.push_back("ACGT"[random() % 4]);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("rw-protein-" + std::to_string(::getpid()) + ".fa");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before transeq reads it.
    std::ofstream(file) << ">s\n" << letters << "\n";
    Item item = ItemOf(letters);
    for (const BuiltInGeneticCode& code : BuiltInGeneticCodes()) {
        CodeScope scope(code.id);
        for (int frame = 1; frame <= 3; ++frame) {
            // The standard code is table 1 in the list, but transeq keeps its plain standard table
            // under 0 and uses 1 for the variant with alternative start codons.
            const std::string expected = FastaLetters(RunTool({"transeq", "-sequence", file.string(), "-outseq", "stdout", "-frame",
                                                               std::to_string(frame), "-table", std::to_string(code.tableNumber == 1 ? 0 : code.tableNumber),
                                                               "-auto"}));
            std::string ours = TranslateForExport(*item, 0, 0, frame).text;
            // A stop is a full stop in the export and an asterisk in transeq.
            std::replace(ours.begin(), ours.end(), '.', '*');
            // Has to come before the trimming below, where size() - 1 would wrap round on an empty
            // string.
            ASSERT_FALSE(expected.empty()) << "transeq gave nothing";
            // transeq also translates the one or two bases after the last whole codon; the export
            // stops at the last whole codon.
            const bool leftOver = (letters.size() - std::size_t(frame - 1)) % 3 != 0;
            // Frame 1 uses all 1500 bases and needs no cut. Frame 2 has 1499, which is 499 codons
            // and two bases over, so transeq gives 500 letters and the last one goes.
            const std::string whole = leftOver ? expected.substr(0, expected.size() - 1) : expected;
            // Equal lengths are a precondition of the next step: std::mismatch is given no end for
            // the second string and would read past it.
            ASSERT_EQ(ours.size(), whole.size()) << code.name << ", frame " << frame;
            const auto differs = std::mismatch(ours.begin(), ours.end(), whole.begin());
            EXPECT_EQ(differs.first, ours.end()) << code.name << ", frame " << frame << ": codon " << (differs.first - ours.begin());
        }
    }
    std::filesystem::remove(file);
}

// Runs the export against a live application whose dialogs are answered by a script. The clipboard
// is made after the application starts and deleted before it stops; each test gets an empty folder
// of its own.
class ProteinExportWindows : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        clipboard = new CClipboard(app, false);
        folder = std::filesystem::temp_directory_path() / ("rw-export-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Scripts and log are global, so they are cleared here to keep one test's answers out of
        // the next.
        Platform::ResetResponder();
        // May be null, since one test deletes the clipboard itself; deleting null does nothing.
        delete clipboard;
        stopApplication();
        std::filesystem::remove_all(folder);
    }
    std::string ClipboardText()
    {
        const long size = long(clipboard->GetDataSize(FOUR_CHAR_CODE("TEXT")));
        // A size of zero or less is treated as no text. The extra byte keeps the buffer from being
        // empty, and the resize below removes it again.
        std::string text(std::size_t(std::max<long>(size, 0)) + 1, '\0');
        if (size > 0) {
            EXPECT_TRUE(clipboard->GetText(text.data(), size));
        }
        text.resize(std::size_t(std::max<long>(size, 0)));
        return text;
    }
    std::filesystem::path folder;
    CClipboard* clipboard = nullptr;
};

TEST_F(ProteinExportWindows, FileNamedAfterTheItemAndFrame)
{
    Item item = ItemOf("ATGGCCTAAGG");
    item->Rename("Clone7", false);
    // The space between name and label is the label's own first character.
    EXPECT_EQ(ProteinExportFileName(item->GetName(), TranslateForExport(*item, 0, 0, 2).label),
              "Clone7 2nd Frame protein translation.txt");

    const std::filesystem::path target = folder / "out.txt";
    Platform::SetResponderScript("save dialog -> \"" + target.string() + "\"");
    EXPECT_TRUE(ExportChosenProteinTranslation(*item, 0, 0, 2, true));
    std::ifstream written(target);
    std::stringstream text;
    text << written.rdbuf();
    // The file ends with a newline, which the copied text does not have.
    EXPECT_EQ(text.str(), "WPK\n");
    bool proposed = false;
    for (const std::string& entry : Platform::ResponderLog())
        proposed = proposed || entry.find("(Clone7 2nd Frame protein translation.txt)") != std::string::npos;
    EXPECT_TRUE(proposed) << "the save panel proposes the item's name and the label";

    Platform::SetResponderScript("save dialog -> cancel");
    EXPECT_TRUE(ExportChosenProteinTranslation(*item, 0, 0, 1, true)) << "a cancelled panel still made the text";
    // The one entry is out.txt from the first export, so the cancelled panel wrote no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(ProteinExportWindows, CopyPutsTheTextOnTheClipboard)
{
    Item item = ItemOf("ATGGCCTAAGG");
    EXPECT_TRUE(ExportChosenProteinTranslation(*item, 3, 6, 0, false));
    // Two characters for GCC TAA: the size includes neither a terminator nor a newline.
    ASSERT_EQ(clipboard->GetDataSize(FOUR_CHAR_CODE("TEXT")), 2);
    char buffer[3] = {};
    ASSERT_TRUE(clipboard->GetText(buffer, 2));
    EXPECT_STREQ(buffer, "A.");

    // Without a clipboard to take it the user is told once and the command still ends normally.
    delete clipboard;
    // TearDown deletes this pointer too, so it must not keep the old address.
    clipboard = nullptr;
    Platform::SetResponderScript("always alert 140 -> item 1");
    EXPECT_TRUE(ExportChosenProteinTranslation(*item, 0, 0, 1, false));
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("An error occurred while writing to the clipboard. The command was not completed."),
              std::string::npos)
        << Platform::ResponderLog()[0];
}

TEST_F(ProteinExportWindows, TheDialogConfirmsOrChangesTheChoice)
{
    Item item = ItemOf("ATGGCCTAAGG");
    item->Rename("Clone7", false);
    const std::filesystem::path target = folder / "chosen.txt";
    // The rows run in order and share one clipboard. The cancelled row expects WPK because the row
    // before it put that there, so moving or removing rows changes what it should find.
    const struct {
        const char* name;
        std::int32_t first, count, choice;
        bool toFile;
        std::string script;
        bool made;
        const char* heading;
        const char* text; // on the clipboard, or in the file when exporting
    } cases[] = {
        {"the selection confirmed and copied", 3, 6, 0, false, "dialog 3200 -> item 1\n", true, "Copy Protein", "A."},
        {"changed to the third frame and exported", 0, 0, 1, true,
         "dialog 3200 -> item 7\ndialog 3200 -> item 1\nsave dialog -> \"" + target.string() + "\"\n", true, "Export Protein", "GLR\n"},
        {"without a selection the first frame stands in", 4, 0, 0, false, "dialog 3200 -> item 1\n", true, "Copy Protein", "MA."},
        {"the choice is taken modulo 4", 0, 0, 6, false, "dialog 3200 -> item 1\n", true, "Copy Protein", "WPK"},
        // Cancelled: nothing is copied, the clipboard keeps the previous text.
        {"cancelled", 0, 0, 2, false, "dialog 3200 -> item 6\ndialog 3200 -> item 2\n", false, "Copy Protein", "WPK"},
    };
    for (const auto& c : cases) {
        // Clears the log as well, so that entry 0 below is this row's dialog and not an earlier
        // one.
        Platform::ResetResponder();
        Platform::SetResponderScript(c.script);
        EXPECT_EQ(item->Windows().ExportProteinTranslation(c.first, c.count, c.choice, c.toFile), c.made) << c.name;
        ASSERT_FALSE(Platform::ResponderLog().empty()) << c.name;
        EXPECT_NE(Platform::ResponderLog()[0].find(c.heading), std::string::npos) << c.name << ": " << Platform::ResponderLog()[0];
        if (c.toFile) {
            std::ifstream written(target);
            std::stringstream text;
            text << written.rdbuf();
            EXPECT_EQ(text.str(), c.text) << c.name;
        } else {
            EXPECT_EQ(ClipboardText(), c.text) << c.name;
        }
    }
    // A cancelled export never reaches the save panel.
    Platform::ResetResponder();
    Platform::SetResponderScript("dialog 3200 -> item 2\n");
    // Cancelling the dialog gives false, as no text was made; cancelling the later save panel
    // gives true.
    EXPECT_FALSE(item->Windows().ExportProteinTranslation(0, 0, 1, true));
    for (const std::string& entry : Platform::ResponderLog())
        EXPECT_EQ(entry.find("save dialog"), std::string::npos) << entry;
}

TEST_F(ProteinExportWindows, BaseRunsGoToTheClipboardAsLetters)
{
    // A, C, G, T, N, a gap, an edited A (mark bit 7) and a Probably-A (17).
    const std::uint8_t codes[] = {1, 2, 4, 8, 15, 16, 0x81, 17};
    // The two numbers are a start and an end that is not included: 0 to 5 takes the first five
    // codes, and 4 to 8 the last four.
    CopyBaseRangeToClipboard(codes, 0, 5);
    EXPECT_EQ(ClipboardText(), "ACGTN");
    CopyBaseRangeToClipboard(codes, 4, 8);
    // The letter is asked of the shared set instead of being written out, so the check holds for
    // whatever letter that set has for code 17.
    const std::string probably(1, char(CAmbiguityMgr::Instance()->GetLetterForCode(17, true)));
    EXPECT_EQ(ClipboardText(), "N:A" + probably);

    // An empty run leaves the clipboard as it was, and nobody is asked anything.
    Platform::ResetResponder();
    CopyBaseRangeToClipboard(codes, 3, 3);
    // An end before the start counts as an empty run.
    CopyBaseRangeToClipboard(codes, 5, 2);
    EXPECT_EQ(ClipboardText(), "N:A" + probably);
    EXPECT_TRUE(Platform::ResponderLog().empty());

    // The letters are the given set's.
    CAmbiguityMgr renamed(*CAmbiguityMgr::Instance());
    // The change is made to a copy, so the shared set keeps its letter for 15. Codes 3 to 5 are 8
    // and 15, hence T and X.
    renamed.SetLetterForCode(15, 'X');
    CopyBaseRangeToClipboard(codes, 3, 5, &renamed);
    EXPECT_EQ(ClipboardText(), "TX");
}

TEST(ProteinExport, TextFiltersOfferTextFilesThenEverything)
{
    const FileTypeFilterList filters = MakeTextFileFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Text Files");
    EXPECT_EQ(filters[0].extensions, std::set<std::string>{"txt"});
    EXPECT_EQ(filters[0].types, std::set<OSType>{FOUR_CHAR_CODE("TEXT")});
    EXPECT_EQ(filters[1].description, "All Documents");
    EXPECT_EQ(filters[1].extensions, std::set<std::string>{"*"});
}

} // namespace
