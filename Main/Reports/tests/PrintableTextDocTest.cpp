// The text report window: line feeds shown as line breaks and cut at 32000 characters, the whole
// text saved with its line feeds into a ".txt" file (added when the name lacks it, kept in any
// letter case), the save dialog's folder remembered, and the Print button printing the text pane.
#include "Main/Reports/PrintableTextDoc.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test creates its own document and leaves it in the fixture, which deletes it. The report
// window, the preference store and the scratch folder all last for one test.
class TextReportWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // The unique name gives each test an empty folder, which the file count in the first test
        // relies on.
        folder = (TemporaryFolderPath() / ("text-report-" + Path::uniqueName().utf8())).ensureDirectory().utf8();
        // The user's preferences as the preference manager hands them over, empty.
        store = ExtendedAttributeStore::FromText("");
        // The table gets a bare pointer while the fixture keeps ownership, so TearDown takes it
        // back before the store is destroyed.
        ThePreferenceTable().SetUserStore(store.get());
    }
    void TearDown() override
    {
        // The document goes first, while the application is still running. Deleting null is
        // harmless when a test stopped before creating one.
        delete document;
        ThePreferenceTable().SetUserStore(nullptr);
        fs::remove_all(folder);
        stopApplication();
    }
    std::string Shown()
    {
        // A handle points to a pointer to the characters, with no terminating zero, so the length
        // comes from the handle's size.
        Handle text = document->GetTextPane()->GetTextHandle();
        return std::string(*text, std::size_t(GetHandleSize(text)));
    }
    // Binary mode keeps the line endings exactly as written. A file that can't be opened reads as
    // an empty string, so the comparison fails.
    static std::string Slurp(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PrintableTextDoc* document = nullptr;
    std::string folder;
    std::unique_ptr<ExtendedAttributeStore> store;
};

TEST_F(TextReportWindow, ShowsLineBreaksAndSavesLineFeeds)
{
    // The blank line and the final line feed check that every line feed becomes one return, even
    // two in a row.
    const std::string report = "Profile 1\nHV1 16024-16365\n\nAgree: 12\n";
    document = new PrintableTextDoc("mtDNA profile report", report);
    EXPECT_EQ(Shown(), "Profile 1\rHV1 16024-16365\r\rAgree: 12\r");
    Str255 title{};
    document->GetWindow()->GetTitle(title);
    // A Pascal string holds its length in byte 0 and its characters from byte 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "mtDNA profile report");

    // The window as drawn: the two buttons above the text; kept where RW_SCREENSHOT_DIR says.
    CWindow* window = document->GetWindow();
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1000});
    Platform::TeeCanvas both(screen, *image);
    // The canvas is set by pointer to a local, so the screen must be put back before this test
    // returns.
    Platform::SetScreenCanvas(&both);
    // Emptied first, so the texts found below come from this redraw alone.
    screen.clear();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> drawn = screen.texts();
    for (const char* text : {"Print Report", "Save Report to File", "Agree: 12"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/text-report-window.png"));
    }

    Platform::SetResponderScript("save dialog -> " + folder + "/analyst\n");
    document->HandleCommand(cmdSave);
    EXPECT_EQ(Slurp(folder + "/analyst.txt"), report) << "line feeds kept, the extension added";
    EXPECT_EQ(ThePreferenceTable().GetMRUforForensicExport().utf8(), folder);

    Platform::SetResponderScript("save dialog -> " + folder + "/Second.TXT\n");
    document->HandleCommand(cmdSave);
    EXPECT_TRUE(fs::exists(folder + "/Second.TXT"));
    EXPECT_FALSE(fs::exists(folder + "/Second.TXT.txt"));

    Platform::SetResponderScript("save dialog -> cancel\n");
    document->HandleCommand(cmdSave);
    // The two files are analyst.txt and Second.TXT from the saves above.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 2u) << "a cancelled save writes nothing";
}

TEST_F(TextReportWindow, LongTextsAreShownCutAndSavedWhole)
{
    std::string report;
    // The size is tested before each append, so the text ends just past 40000 characters, well
    // over the 32000 shown. Numbered lines make a lost or repeated stretch visible in the
    // comparison.
    for (int line = 0; report.size() <= 40000; ++line)
        report += "line " + std::to_string(line) + " of a long analyst report\n";
    document = new PrintableTextDoc(std::string(300, 'T'), report);
    EXPECT_EQ(Shown().size(), 32000u);
    Str255 title{};
    document->GetWindow()->GetTitle(title);
    EXPECT_EQ(title[0], 255) << "the title cut to 255 characters";
    Platform::SetResponderScript("save dialog -> " + folder + "/long.txt\n");
    document->HandleCommand(cmdSave);
    EXPECT_EQ(Slurp(folder + "/long.txt"), report);
}

TEST_F(TextReportWindow, SelectionCommandsAndPrinting)
{
    document = new PrintableTextDoc("Report", "alpha\nbeta\n");
    document->HandleCommand(cmdSelectAllReportText);
    long start = -1, end = -1;
    // Starting from -1 makes a call that sets nothing fail the checks.
    document->GetTextPane()->GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    // Five letters, a break, four letters and a break make 11; a return replaces a line feed one
    // for one.
    EXPECT_EQ(end, 11);
    document->HandleCommand(cmdSelectNoReportText);
    document->GetTextPane()->GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    // Jobs are counted from here, since the list may already hold earlier ones.
    const std::size_t before = Platform::PrintedDocuments().size();
    Platform::SetResponderScript("print dialog -> " + folder + "/report.pdf\n");
    document->HandleCommand(cmdPrint);
    const auto printed = Platform::PrintedDocuments();
    // This must stop the test on failure, because back() on an empty list is undefined.
    ASSERT_EQ(printed.size(), before + 1);
    std::string texts;
    for (PicHandle page : printed.back())
        for (const std::string& text : textsOf(page))
            texts += text + "\n";
    EXPECT_NE(texts.find("alpha"), std::string::npos) << texts;
    EXPECT_NE(texts.find("beta"), std::string::npos);
}

} // namespace
