// The export option dialogs answered by the responder item by item: each click lands in the
// file-format settings at once, and the dialog ends only with OK.
#include "Main/UIExtensions/ModelBound/ExportOptionsDialogs.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the two export option dialogs without a real user and checks what their clicks leave behind
// in the format flags and the SCF version. A test queues its clicks through Answer, runs the
// dialog, then reads the settings back; the radio test instead sets flags and reads the controls.
// The settings and the responder script outlive a single dialog run, so the fixture resets the
// settings before each test and both of them after it.
class ExportOptions : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        FileFormatSettings::Instance().Reset();
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        FileFormatSettings::Instance().Reset();
        HeadlessWindowTest::TearDown();
    }
    // Answers the dialog's items in order, then OK.
    static void Answer(SInt16 id, std::initializer_list<int> items)
    {
        // One script line per click, in order: items {3, 2} become "item 3", "item 2" and the
        // closing "item 1". The script has to be set before the dialog is run.
        std::string script;
        for (int item : items)
            script += "dialog " + std::to_string(id) + " -> item " + std::to_string(item) + "\n";
        script += "dialog " + std::to_string(id) + " -> item 1\n";
        Platform::SetResponderScript(script);
    }
};

TEST_F(ExportOptions, TextExportClicksLandAtOnce)
{
    // Items 4, 5 and 15 act as one radio group stored in two flags. After {5, 15} flag 3 stays set
    // beside flag 6, while {15, 4} leaves both clear. Items 8 and 9 toggle, so {8, 9, 9} ends with
    // only flag 2 set.
    const struct {
        const char* name;
        std::initializer_list<int> items;
        bool lower, removeGaps, strand, ambiguitiesAsN, spare, shown;
    } cases[] = {
        {"nothing but OK", {}, false, false, false, false, false, false},
        {"lower case, then upper again", {3, 2}, false, false, false, false, false, false},
        {"lower case", {3}, true, false, false, false, false, false},
        {"strand", {5}, false, false, true, false, false, false},
        {"as shown after the strand", {5, 15}, false, false, true, false, false, true},
        {"back from as shown", {15, 4}, false, false, false, false, false, false},
        {"spare option on", {6}, false, false, false, false, true, false},
        {"check boxes toggle", {8, 9, 9}, false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags set by one row would otherwise carry over into the next.
        FileFormatSettings::Instance().Reset();
        Platform::ResetResponder();
        const int windows = CountWindows();
        Answer(kExportOptionsDialogID, c.items);
        RunExportOptionsDialog();
        EXPECT_EQ(GetFileFormatFlag(1), c.lower);
        EXPECT_EQ(GetFileFormatFlag(2), c.removeGaps);
        EXPECT_EQ(GetFileFormatFlag(3), c.strand);
        EXPECT_EQ(GetFileFormatFlag(4), c.ambiguitiesAsN);
        EXPECT_EQ(GetFileFormatFlag(5), c.spare);
        EXPECT_EQ(GetFileFormatFlag(6), c.shown);
        // The log holds one entry per answered click plus the OK, so {5, 15} gives 3.
        EXPECT_EQ(Platform::ResponderLog().size(), c.items.size() + 1);
        EXPECT_EQ(CountWindows(), windows);
    }
}

TEST_F(ExportOptions, TheRadiosShowTheFlags)
{
    DialogPtr dialog = GetNewDialog(kExportOptionsDialogID, nullptr, kFirstWindowOfClass);
    ASSERT_NE(dialog, nullptr);
    const auto value = [dialog](DialogItemIndex item) {
        ControlHandle control = nullptr;
        EXPECT_EQ(GetDialogItemAsControl(dialog, item, &control), noErr);
        // A missing control yields -1, which matches neither expected value, 0 or 1.
        return control ? GetControlValue(control) : -1;
    };
    const struct {
        const char* name;
        bool strand, shown;
        short radio4, radio5, radio15;
    } cases[] = {
        {"original orientation", false, false, 1, 0, 0},
        {"strand", true, false, 0, 1, 0},
        {"as shown turns 4 and 5 off", true, true, 0, 0, 1},
    };
    // The rows share one open dialog, so ShowExportOptions must also turn off the radio that the
    // row before turned on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFileFormatFlag(3, c.strand);
        SetFileFormatFlag(6, c.shown);
        ShowExportOptions(dialog);
        EXPECT_EQ(value(4), c.radio4);
        EXPECT_EQ(value(5), c.radio5);
        EXPECT_EQ(value(15), c.radio15);
    }
    DisposeDialog(dialog);
}

TEST_F(ExportOptions, TraceExportVersionAndCafFlags)
{
    // Item 3 picks version 2, item 5 sets flag 8, and the second click on item 6 takes back the
    // first, leaving flag 7 clear.
    Answer(kTraceExportOptionsDialogID, {3, 5, 6, 6});
    RunTraceExportOptionsDialog();
    EXPECT_EQ(FileFormatSettings::Instance().GetScfVersion(), 2);
    EXPECT_TRUE(GetFileFormatFlag(8));
    EXPECT_FALSE(GetFileFormatFlag(7));
    // Without a reset in between, the version starts at 2 here, so reading 3 shows that item 4
    // changed it.
    Answer(kTraceExportOptionsDialogID, {4});
    RunTraceExportOptionsDialog();
    EXPECT_EQ(FileFormatSettings::Instance().GetScfVersion(), 3);

    // Flags outside 1..8 are neither read nor written.
    SetFileFormatFlag(9, true);
    EXPECT_FALSE(GetFileFormatFlag(9));
    EXPECT_FALSE(GetFileFormatFlag(0));
}

} // namespace
