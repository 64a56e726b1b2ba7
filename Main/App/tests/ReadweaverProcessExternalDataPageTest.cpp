// The Preferences dialog's External Data page as a person uses it: opened with Ctrl+comma and a
// click on its name, its explanation read whole on the screen (its lines used to run into the
// box's right edge, which cut their last letters off), Browse... answered with a folder's name,
// OK, and the program quit. With nothing chosen yet the home is the Documents folder: the folder
// dialog starts there. The written preference file holds the chosen home.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ProjectRecords/Base64.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// In the dialog's content: the category list's rows are 18 high from 11 down, External Data the
// fifth (after the General heading); the page lies at (180, 10), its two explanation texts at
// (50, 10) and (50, 70) in it, 285 wide, Browse... (75 x 20) at (250, 240), OK at (550, 395).
constexpr int kExternalDataRowMiddle = 11 + 4 * 18 + 9;
constexpr int kTextLeft = 180 + 50, kTextTop = 10 + 10, kTextRight = kTextLeft + 285, kTextsBottom = 10 + 70 + 30;
constexpr int kBrowseH = 180 + 250 + 37, kBrowseV = 10 + 240 + 10;

TEST_F(ReadweaverProcess, TheExternalDataPageReadsWholeStartsInDocumentsAndStoresTheChosenHome)
{
    // The new home, named to the folder dialog by its name alone: the dialog finds it only when
    // it starts in the Documents folder.
    const fs::path chosen = folder_ / "documents" / "runs home";
    fs::create_directories(chosen);

    launch({"RW_SCREENSHOT=" + screenshotPath("external-data").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string dialog = windowNamed("Preferences");
    ASSERT_FALSE(dialog.empty()) << readFile(log_);
    ASSERT_TRUE(activate(dialog, "Preferences"));
    ASSERT_TRUE(clickAndWait("Preferences", 50, kExternalDataRowMiddle));
    screenshot("external-data-1.png");

    // The texts' last four columns stay blank: no line reaches the edge where it would be cut.
    const auto [left, top] = contentPoint(log_, "Preferences", kTextLeft, kTextTop);
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const int drawn = screen.colours({left, top, kTextRight - kTextLeft - 10, kTextsBottom - kTextTop}, 1);
    EXPECT_GT(drawn, 1) << "the explanation is drawn";
    const int edge = screen.colours({left + kTextRight - kTextLeft - 4, top, 4, kTextsBottom - kTextTop}, 1);
    EXPECT_EQ(edge, 1) << "a line runs into the texts' right edge";

    clickAt("Preferences", kBrowseH, kBrowseV);
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "folder", chosen.filename().string()));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "file dialog folder chose " + chosen.string()))
        << "the dialog starts in the Documents folder: " << readFile(log_);
    // OK once the dialog has the activation back from the chooser.
    ASSERT_TRUE(activate(dialog, "Preferences"));
    screenshot("external-data-2.png");
    clickAt("Preferences", 550, 395); // OK
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    std::string preferences;
    preferences = readFile(preferenceFile());
    ASSERT_FALSE(preferences.empty()) << "no preference file under " << (folder_ / "config");
    const std::size_t element = preferences.find("key=\"MRUforExternalDataHome\"");
    ASSERT_NE(element, std::string::npos);
    // A path is kept as its text's bytes in Base64.
    const std::size_t start = preferences.find('>', element) + 1, end = preferences.find("</element>", element);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(MimeBase64DecodeText(preferences.substr(start, end - start)), chosen.string()) << preferences.substr(element, 200);
}

// A home folder's path is kept up to 184 bytes: one of 184 is stored as chosen, one of 185 is
// refused with a word and the Documents folder stored in its place, at once and without the
// dialog's OK having to say so again.
struct ExternalDataHomeLengthCase {
    const char* name;
    std::size_t pathBytes;
    bool kept;
};
void PrintTo(const ExternalDataHomeLengthCase& row, std::ostream* out) { *out << row.name; }

class ReadweaverExternalDataHomeLength : public ReadweaverProcess, public testing::WithParamInterface<ExternalDataHomeLengthCase> {};

TEST_P(ReadweaverExternalDataHomeLength, IsKeptUpToTheLongestPathOrResetToDocuments)
{
    const ExternalDataHomeLengthCase row = GetParam();
    const fs::path documents = folder_ / "documents";
    const std::size_t nameBytes = row.pathBytes - (documents.string().size() + 1);
    ASSERT_LT(nameBytes, 250u) << "the case's folder is too deep for a name to make up the length";
    const fs::path chosen = documents / std::string(nameBytes, 'h');
    ASSERT_EQ(chosen.string().size(), row.pathBytes);
    fs::create_directories(chosen);

    launch({"RW_SCREENSHOT=" + screenshotPath(std::string("external-data-length-") + row.name).string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string dialog = windowNamed("Preferences");
    ASSERT_TRUE(activate(dialog, "Preferences"));
    ASSERT_TRUE(clickAndWait("Preferences", 50, kExternalDataRowMiddle));

    int shots = 0; // the program numbers its pictures
    const std::string refusal = "The chosen path exceeds the maximum number of characters for saving data.";
    clickAt("Preferences", kBrowseH, kBrowseV);
    ASSERT_NO_FATAL_FAILURE(typeIntoFileDialog(log_, "folder", chosen.string()));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "file dialog folder chose " + chosen.string())) << readFile(log_);
    if (!row.kept) {
        ASSERT_TRUE(waitForText(log_, refusal)) << readFile(log_);
        screenshot(std::string("external-data-length-") + row.name + "-" + std::to_string(++shots) + ".png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }
    ASSERT_TRUE(activate(dialog, "Preferences"));
    EXPECT_EQ(occurrences(log_, refusal), row.kept ? 0 : 1) << readFile(log_);
    screenshot(std::string("external-data-length-") + row.name + "-" + std::to_string(++shots) + ".png");
    clickAt("Preferences", 550, 395); // OK
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_EQ(MimeBase64DecodeText(preferenceText("MRUforExternalDataHome")), (row.kept ? chosen : documents).string());
}

INSTANTIATE_TEST_SUITE_P(Lengths, ReadweaverExternalDataHomeLength,
                         testing::Values(ExternalDataHomeLengthCase{"Longest", 184, true},
                                         ExternalDataHomeLengthCase{"OneByteLonger", 185, false}),
                         [](const testing::TestParamInfo<ExternalDataHomeLengthCase>& info) { return std::string(info.param.name); });

} // namespace
