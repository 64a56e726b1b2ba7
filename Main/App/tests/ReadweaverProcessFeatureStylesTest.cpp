// The default feature style editor as a person reaches it: Preferences, the Feature, Motif page,
// its Default Feature Styles button; the key list switched to its outline, the default key's name
// template typed on, misc_feature underlined, OK. The changes, and the built-in keys, are in the
// preferences the program writes as it quits.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheDefaultFeatureStylesAreEditedFromThePreferences)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("feature-styles").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_FALSE(preferences.empty());
    ASSERT_TRUE(activate(preferences, "Preferences"));
    // From Settings, the down arrow walks the pages and passes over the headings: Auto-Save,
    // Confidence, External Data, Label & Name, Menu, New Project, Sound, Chromatogram, Contig
    // Chromatogram, Contig, then Feature, Motif.
    // Each once the program has handled the one before.
    for (int press = 0; press < 11; ++press)
        ASSERT_TRUE(keyAndWait("Preferences", "Down"));
    screenshot("feature-styles-1.png");
    // The page's button (item 6), in the page area that starts at 180, 10.
    clickAt("Preferences", 180 + 120, 10 + 242);
    ASSERT_TRUE(waitForText(log_, "shown \"Default Feature Styles\"")) << readFile(log_);
    const std::string editor = windowNamed("Default Feature Styles");
    ASSERT_TRUE(activate(editor, "Default Feature Styles"));
    screenshot("feature-styles-2.png");

    // The outline order, then the default key's template typed on at the field's end.
    clickAt("Default Feature Styles", 60, 289);
    clickAt("Default Feature Styles", 544, 20);
    xdotool({"key", "End"});
    xdotool({"type", "--delay", "20", "XQZ"});
    // The list's second row, misc_feature, underlined: a key of the list, so the whole list is
    // written.
    clickAt("Default Feature Styles", 60, 34 + 18 + 9);
    // The editor runs a loop of its own, where the program does not sleep: the picture and Return
    // once it has said it got the last click (what came before queues ahead of it).
    ASSERT_TRUE(clickAndReceived("Default Feature Styles", 274, 137));
    screenshot("feature-styles-3.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Default Feature Styles")) << readFile(log_);

    xdotool({"windowactivate", "--sync", preferences});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    std::string order, keyRecord, keyList;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        if (entry.is_regular_file()) {
            const std::string text = readFile(entry.path());
            if (const std::size_t at = text.find("IsFeatureKeyListHierarchical"); at != std::string::npos)
                order = text.substr(at, 60);
            if (const std::size_t at = text.find("CurrentFeatureKeyInfo"); at != std::string::npos)
                keyList = text.substr(at, 20000);
            if (const std::size_t at = text.find("XQZ"); at != std::string::npos)
                keyRecord = text.substr(at > 80 ? at - 80 : 0, 120);
        }
    EXPECT_FALSE(order.empty()) << "the key order was never stored";
    EXPECT_FALSE(keyRecord.empty()) << "the default key's template was never stored";
    // A fresh preference file still has every built-in key (it had none but the two special ones).
    EXPECT_NE(keyList.find("\"CDS\""), std::string::npos) << keyList.substr(0, 400);
    const std::size_t misc = keyList.find("\"misc_feature\"");
    ASSERT_NE(misc, std::string::npos) << keyList.substr(0, 400);
    const std::string miscKey = keyList.substr(misc, keyList.find('>', misc) - misc);
    EXPECT_NE(miscKey.find("underline=\"1\""), std::string::npos) << miscKey;
}

// Features of an opened GenBank entry take their key's default style and a name from its template;
// then restyled and renamed from the same editor: misc_feature's name template
// typed and Underline ticked, its "This Key's Features..." button, the rename choice of the
// "Update Features" dialog and OK. The message counts the key's two features; they read over the
// socket as the template made them, and the CDS, of another key, keeps its name. The Reset
// Styles... warning answered with Cancel leaves the editor and its styles as they were.
class ReadweaverDefaultStylesApply : public ReadweaverToolProcess {
protected:
    static constexpr const char* kEditor = "Default Feature Styles";
    static constexpr const char* kApply = "Update Features";
};

TEST_F(ReadweaverDefaultStylesApply, ThisKeysFeaturesRestylesAndRenamesThem)
{
    std::mt19937 random(1222);
    const fs::path entry = folder_ / "Styled.gb";
    std::ofstream(entry) << genBankText("LOCUS       Styled                   200 bp    DNA     linear   UNK 01-JAN-1980\n"
                                        "DEFINITION  features to restyle.\n"
                                        "ACCESSION   Styled\n"
                                        "FEATURES             Location/Qualifiers\n"
                                        "     misc_feature    11..40\n"
                                        "                     /gene=\"tstA\"\n"
                                        "     misc_feature    61..90\n"
                                        "                     /gene=\"tstB\"\n"
                                        "     CDS             101..190\n"
                                        "                     /gene=\"tstC\"\n",
                                        RandomBases(random, 200));
    ASSERT_NO_FATAL_FAILURE(launchForTools("default-styles-apply"));
    EXPECT_EQ(client({"open", entry.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string before = client({"get", "pFea", "fragment", "1"});
    ASSERT_NE(before.find("tstC"), std::string::npos) << before;
    EXPECT_EQ(before.find("tstA region"), std::string::npos) << before;
    {
        // Opened, each annotation became a feature in its key's default style, named from the
        // key's template: the CDS ("[gene] CDS") reads "tstC CDS", blue, with its translation.
        const std::size_t cds = before.find("Name : tstC CDS\r");
        ASSERT_NE(cds, std::string::npos) << before;
        const std::string fields = before.substr(cds, before.find("\rName", cds + 1) - cds);
        EXPECT_NE(fields.find("Color : Blue\t"), std::string::npos) << fields;
        EXPECT_NE(fields.find("Style : protein translation"), std::string::npos) << fields;
    }

    // Preferences, the Feature, Motif page (eleven pages down from Settings), its button.
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_TRUE(activate(preferences, "Preferences"));
    for (int press = 0; press < 11; ++press)
        ASSERT_TRUE(keyAndWait("Preferences", "Down"));
    clickAt("Preferences", 180 + 120, 10 + 242);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kEditor + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(kEditor), kEditor));

    // The outline order, its second row (misc_feature), the template replaced, Underline ticked.
    clickAt(kEditor, 60, 289);
    clickAt(kEditor, 60, 34 + 18 + 9);
    clickAt(kEditor, 430, 20);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "20", "[gene] region"});
    // The editor runs a loop of its own, where the program does not sleep: the next step once it
    // has said it got the last click (what came before queues ahead of it).
    ASSERT_TRUE(clickAndReceived(kEditor, 274, 137));
    screenshot("default-styles-apply-1.png");

    // The warning of Reset Styles..., answered with Cancel, changes nothing.
    const std::string warning = "Warning: Resetting will cause you to immediately lose all of your Readweaver preferences. "
                                "This is not Undo-able.";
    clickAt(kEditor, 80, 356);
    ASSERT_TRUE(waitForMore(log_, warning, 0)) << readFile(log_);
    screenshot("default-styles-apply-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));
    ASSERT_TRUE(activate(windowNamed(kEditor), kEditor));

    clickAt(kEditor, 300, 356);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kApply + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(kApply), kApply));
    {
        // Behind the dialog the editor's key list (18 to 202 across, 34 to 270 down) still shows
        // its keys: its top rows, clear of the dialog, hold more than one colour.
        ScreenPixels::XScreen screen;
        ASSERT_TRUE(screen.open());
        auto [x, y] = contentPoint(log_, kEditor, 22, 38);
        const int colours = settledMeasure([&, x = x, y = y] { return screen.colours(ScreenPixels::Area{x, y, 150, 60}, 1); });
        EXPECT_GT(colours, 1) << "the key list behind the dialog is blank";
    }
    ASSERT_TRUE(clickAndReceived(kApply, 100, 91));
    screenshot("default-styles-apply-3.png");
    clickAt(kApply, 353, 160);
    ASSERT_TRUE(waitForMore(log_, " 2 feature(s) now have default styles applied.\"", 0)) << readFile(log_);
    screenshot("default-styles-apply-4.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_TRUE(windowGone(kApply)) << readFile(log_);

    ASSERT_TRUE(activate(windowNamed(kEditor), kEditor));
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(kEditor)) << readFile(log_);
    xdotool({"windowactivate", "--sync", preferences});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    std::string after;
    for (int attempt = 0; attempt < 50 && after.find("tstA region") == std::string::npos; ++attempt) {
        after = client({"get", "pFea", "fragment", "1"});
        std::this_thread::sleep_for(200ms); // the look period of this ten-second wait
    }
    for (const char* name : {"tstA region", "tstB region"}) {
        const std::size_t at = after.find(std::string("Name : ") + name);
        ASSERT_NE(at, std::string::npos) << name << "\n" << after;
        const std::size_t style = after.find("Style : ", at);
        ASSERT_NE(style, std::string::npos) << after;
        EXPECT_NE(after.substr(style, after.find('\n', style) - style).find("underline"), std::string::npos) << name << "\n" << after;
    }
    EXPECT_EQ(after.find("tstC region"), std::string::npos) << "a feature of another key renamed\n" << after;
    EXPECT_NE(after.find("tstC"), std::string::npos) << after;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
