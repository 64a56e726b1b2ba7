// The default feature style editor as a person reaches it: Preferences, the Feature, Motif page,
// its Default Feature Styles button; the key list switched to its outline, the default key's name
// template typed on, misc_feature underlined, OK. The changes, and the built-in keys, are in the
// preferences the program writes as it quits.
#include "Main/App/tests/ReadweaverProcessFixture.h"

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

} // namespace
