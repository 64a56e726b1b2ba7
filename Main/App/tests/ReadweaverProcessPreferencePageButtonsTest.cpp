// Buttons of the preference pages that lead out of the dialog, clicked as a person clicks them:
// the File Import page's Add File Kind… takes the kind (creator and type) of a file chosen in the
// open dialog into the preference file, once; its Trim Settings… brings up the trim parameters
// over the preferences, which stay open behind it; the New Project page's Open Templates Folder
// hands the templates folder to the desktop's opener.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Platform/Files.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The record at the head of the preference file (big-endian): six 32-bit creators, then six
// 32-bit types, of the file kinds the import offers besides its own.
constexpr std::size_t kFileKindCreators = 2156, kFileKindTypes = 2180;

class ReadweaverPreferencePageButtons : public ReadweaverProcess {
protected:
    static constexpr int kCategoryListLeft = 10, kCategoryListTop = 11, kCategoryRowHeight = 18;
    static constexpr int kNewProjectRow = 7, kFileImportRow = 18;
    static constexpr int kPageLeft = 180, kPageTop = 10;
    // The buttons' middles in their pages.
    static constexpr int kAddFileKindH = 100, kTrimSettingsH = 280, kImportButtonsV = 300;
    static constexpr int kTemplatesFolderH = 115, kTemplatesFolderV = 180;

    void openThePage(int row, const std::string& shot)
    {
        const std::string window = projectWindow();
        ASSERT_FALSE(window.empty()) << readFile(log_);
        ASSERT_TRUE(activate(window, "sample.rwp"));
        xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
        ASSERT_NO_FATAL_FAILURE(clickInPreferences(kCategoryListLeft + 40,
                                                   kCategoryListTop + row * kCategoryRowHeight + kCategoryRowHeight / 2));
        screenshot(shot);
    }
    void clickInPreferences(int h, int v)
    {
        const std::size_t clicked = logMark(log_);
        clickAt("Preferences", h, v);
        ASSERT_TRUE(inputArrived(log_, clicked, "mouse up in \"Preferences\""));
    }
    // Add File Kind… clicked and the open dialog answered with `file`.
    void addTheKindOf(const fs::path& file)
    {
        const int dialogs = occurrences(log_, "file dialog open open");
        ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
        clickAt("Preferences", kPageLeft + kAddFileKindH, kPageTop + kImportButtonsV);
        ASSERT_TRUE(waitForMore(log_, "file dialog open open", dialogs)) << "Add File Kind did not ask\n" << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", file));
    }
    void okAndQuit()
    {
        ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
        clickAt("Preferences", 550, 395);
        ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
        const std::string window = projectWindow();
        ASSERT_TRUE(activate(window, "sample.rwp"));
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
    }
    static std::uint32_t WordAt(const std::string& bytes, std::size_t at)
    {
        std::uint32_t word = 0;
        for (std::size_t byte = 0; byte < 4; ++byte)
            word = (word << 8) | static_cast<unsigned char>(bytes[at + byte]);
        return word;
    }
};

// A file of a kind of its own is taken; the same file again, and a file without any kind (as every
// file made on this system is), add nothing.
TEST_F(ReadweaverPreferencePageButtons, AddFileKindKeepsTheChosenFilesKindOnce)
{
    const fs::path typed = folder_ / "lab export.seq";
    std::ofstream(typed) << "ACGTACGT\n";
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(typed.string(), &spec), noErr);
    FInfo info{};
    info.fdType = FOUR_CHAR_CODE("LSeq");
    info.fdCreator = FOUR_CHAR_CODE("LabX");
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
    const fs::path plain = folder_ / "plain.txt";
    std::ofstream(plain) << "ACGT\n";

    launch({"RW_SCREENSHOT=" + screenshotPath("file-kind").string()});
    ASSERT_NO_FATAL_FAILURE(openThePage(kFileImportRow, "file-kind-1.png"));
    ASSERT_NO_FATAL_FAILURE(addTheKindOf(typed));
    ASSERT_NO_FATAL_FAILURE(addTheKindOf(typed));
    ASSERT_NO_FATAL_FAILURE(addTheKindOf(plain));
    ASSERT_NO_FATAL_FAILURE(okAndQuit());

    const fs::path file = preferenceFile();
    ASSERT_FALSE(file.empty());
    const std::string bytes = readFile(file);
    ASSERT_GE(bytes.size(), kFileKindTypes + 6 * 4);
    EXPECT_EQ(WordAt(bytes, kFileKindCreators), std::uint32_t(FOUR_CHAR_CODE("LabX")));
    EXPECT_EQ(WordAt(bytes, kFileKindTypes), std::uint32_t(FOUR_CHAR_CODE("LSeq")));
    EXPECT_EQ(WordAt(bytes, kFileKindCreators + 4), 0u) << "a second entry was added";
    EXPECT_EQ(WordAt(bytes, kFileKindTypes + 4), 0u);
}

// Trim Settings… with no ends-trimming window open: the trim parameters dialog; Escape leaves it
// and the preferences take clicks again.
TEST_F(ReadweaverPreferencePageButtons, TrimSettingsOpensTheTrimParametersOverThePreferences)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("import-trim-settings").string()});
    ASSERT_NO_FATAL_FAILURE(openThePage(kFileImportRow, "import-trim-settings-1.png"));
    const int shown = occurrences(log_, "shown \"Trim Parameters\"");
    clickAt("Preferences", kPageLeft + kTrimSettingsH, kPageTop + kImportButtonsV);
    ASSERT_TRUE(waitForMore(log_, "shown \"Trim Parameters\"", shown)) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Trim Parameters"), "Trim Parameters"));
    screenshot("import-trim-settings-2.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Trim Parameters")) << readFile(log_);
    EXPECT_FALSE(windowNamed("Preferences").empty()) << "the preferences closed with the trim parameters";
    ASSERT_NO_FATAL_FAILURE(okAndQuit());
}

// Open Templates Folder on a fresh start (no Templates folder yet): the folder is made and handed
// to the desktop's opener (here one that writes down what it was given); an opener that finds no
// program for folders is told of with the folder's path, the preferences staying open.
struct TemplatesFolderOpenerCase {
    const char* name;
    const char* exitStatus;      // what the opener answers
    const char* alertBeginning;  // the alert that follows, none when empty
};

class ReadweaverTemplatesFolderButton : public ReadweaverPreferencePageButtons,
                                        public ::testing::WithParamInterface<TemplatesFolderOpenerCase> {};

TEST_P(ReadweaverTemplatesFolderButton, HandsTheFolderToTheDesktopsOpener)
{
    const TemplatesFolderOpenerCase& opening = GetParam();
    const fs::path data = folder_ / "data";
    const fs::path templates = data / "Brindle Works" / "Readweaver" / "Templates";
    const fs::path opener = folder_ / "opener", opened = folder_ / "opened.txt";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\nexit " << opening.exitStatus << "\n";
    fs::permissions(opener, fs::perms::owner_all);

    const std::string shots = std::string("templates-folder-") + opening.name;
    launch({"RW_SCREENSHOT=" + screenshotPath(shots).string(), "XDG_DATA_HOME=" + data.string(),
            "READWEAVER_OPENER=" + opener.string()});
    ASSERT_NO_FATAL_FAILURE(openThePage(kNewProjectRow, shots + "-1.png"));
    const int alerts = alertsSaying(log_);
    ASSERT_NO_FATAL_FAILURE(clickInPreferences(kPageLeft + kTemplatesFolderH, kPageTop + kTemplatesFolderV));
    for (int tries = 0; tries < 100 && readFile(opened).empty(); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait for the opener
    EXPECT_EQ(readFile(opened), templates.string() + "\n") << readFile(log_);
    EXPECT_TRUE(fs::is_directory(templates));
    if (*opening.alertBeginning) {
        const std::string words = std::string(opening.alertBeginning) + templates.string();
        ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
        EXPECT_EQ(alertsSaying(log_, words), 1) << words << "\n" << readFile(log_);
        screenshot(shots + "-2.png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    } else {
        ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"Preferences\""));
        EXPECT_EQ(alertsSaying(log_), alerts) << "an alert came\n" << readFile(log_);
    }
    ASSERT_NO_FATAL_FAILURE(okAndQuit());
}

INSTANTIATE_TEST_SUITE_P(Openers, ReadweaverTemplatesFolderButton,
                         ::testing::Values(TemplatesFolderOpenerCase{"Shown", "0", ""},
                                           TemplatesFolderOpenerCase{"NoProgram", "3", "The file could not be opened: no program showed \""}),
                         [](const ::testing::TestParamInfo<TemplatesFolderOpenerCase>& info) { return std::string(info.param.name); });

} // namespace
