// "Restore Defaults" in Velvet's dialog as a person uses it: Assemble > Velvet Assembly, the hash
// length typed over and the viewer set to None, then Restore Defaults, and the dialog cancelled.
// The defaults are the user's preferences from then on, the hash length no longer than velveth
// takes (the default document's 35 is not), the viewer Tablet; the cancelled dialog ran nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, VelvetsRestoreDefaultsStoresTheDefaultDocumentsChoices)
{
    launchForTools("velvet-defaults");
    choose("Assemble", "Velvet Assembly");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Velvet Assembly")) << readFile(log_);
    const std::string dialog = "Assemble Using Velvet";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 20 + 30, 140 + 8); // the hash length
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "21"});
    // The keys are taken in their order, before the click after them.
    ASSERT_TRUE(clickAndWait(dialog, 10 + 270 + 8, 250 + 19 + 7)); // "None" under "View Results Using"
    screenshot("velvet-defaults-1.png");
    ASSERT_TRUE(clickAndWait(dialog, 10 + 60, 300 + 10)); // "Restore Defaults"

    screenshot("velvet-defaults-2.png"); // 31 and Tablet again
    clickAt(dialog, 240 + 60, 300 + 10); // "Cancel"
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();

    EXPECT_EQ(preferenceText("VelvetHashLength"), "31") << "the longest hash length velveth takes";
    EXPECT_EQ(preferenceText("VelvetStrandSpecific"), "0");
    EXPECT_EQ(preferenceText("ViewGsnapResultsUsing"), "1") << "Tablet";
    EXPECT_FALSE(fs::exists(folder_ / "documents" / "Brindle Works" / "Readweaver" / "Velvet")
                 && !fs::is_empty(folder_ / "documents" / "Brindle Works" / "Readweaver" / "Velvet"))
        << "the cancelled dialog started no run";
}

} // namespace
