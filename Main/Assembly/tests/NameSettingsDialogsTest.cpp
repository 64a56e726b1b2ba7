// The assemble-by-name settings dialog and its advanced expression dialog from the application's
// templates: the delimiter choices, the active handle and its names, the expression checked
// before OK and Test, and the preview of the project's fragment names.
#include "Main/Assembly/NameSettingsDialogs.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/AssemblyDialogs.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/Events.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace AssemblyTest;

namespace {

const std::array<std::string, 8> kNames{"Plate", "Well", "Primer", "Four", "Five", "Six", "Seven", "Eight"};

// Builds the expected text of a preview line: each column is padded or cut to 28 characters, with
// three blanks between columns. That makes 90 characters, well within the buffer.
std::string Columns3(const char* a, const char* b, const char* c)
{
    char text[200];
    std::snprintf(text, sizeof text, "%-28.28s   %-28.28s   %-28.28s", a, b, c);
    return text;
}

TEST(NameSettings, DelimiterChoices)
{
    // Rules are stored as expressions, so characters with a special meaning are escaped: "\\." is
    // the dot choice, while a bare "." is not a known rule. Unknown and empty rules fall back to
    // 15681, the underscore.
    const struct {
        const char* rules;
        long command;
    } cases[] = {{"_", 15681}, {"\\/", 15682}, {"\\.", 15683}, {":", 15684}, {" ", 15685}, {"\\*", 15686},
                 {"-", 15687}, {"\\|", 15688}, {"\\+", 15689}, {"\\$", 15693}, {"=", 15694},
                 {"#", 15681}, {"", 15681}, {".", 15681}};
    for (const auto& c : cases)
        EXPECT_EQ(DelimiterCommandForRule(c.rules), c.command) << '"' << c.rules << '"';
    EXPECT_EQ(DelimiterRuleForCommand(15683), "\\.");
    // The advanced choice counts as a delimiter command but brings no rule of its own, which is
    // why choosing it can leave the present rule in place.
    EXPECT_EQ(DelimiterRuleForCommand(kCommandAdvancedDelimiter), "");
    EXPECT_TRUE(IsDelimiterCommand(kCommandAdvancedDelimiter));
    EXPECT_FALSE(IsDelimiterCommand(15690)) << "the gaps in the numbering are not choices";
}

TEST(NameSettings, ExpressionsThatCompile)
{
    // The refused texts have an open group, an open bracket, a repeat with nothing before it and a
    // range that runs backwards.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"(\\w+)_(\\w+)", true}, {"_", true}, {"(abc", false}, {"[a-", false}, {"*x", false}, {"a{2,1}", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidExpression(c.text), c.valid) << c.text;
}

TEST(NameSettings, PreviewColumnsFollowTheFields)
{
    // Matching: D_E does not match three groups and gives no row.
    ExpressionPreview preview = MakeExpressionPreview({"A_B_C", "D_E"}, "(\\w+)_(\\w+)_(\\w+)", true, kNames);
    // The header names only as many handles as the expression has groups, here three of the eight.
    EXPECT_EQ(preview.header, Columns3("Plate", "Well", "Primer"));
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows[0], Columns3("A", "B", "C"));

    // As a delimiter the same text leaves an unmatched name whole: one field, one row, and the
    // rows take the widest count.
    preview = MakeExpressionPreview({"A_B_C", "D_E"}, "(\\w+)_(\\w+)_(\\w+)", false, kNames);
    ASSERT_EQ(preview.rows.size(), 2u);
    // The blank after D_E is the column's padding, which shows that the name was not divided.
    EXPECT_EQ(preview.rows[1].substr(0, 4), "D_E ");

    // Without rows the header names all eight handles; at most eight rows.
    preview = MakeExpressionPreview({}, "_", false, kNames);
    EXPECT_EQ(preview.header, FormatHandleHeader(kNames));
    std::vector<std::string> many(12, "x_y");
    EXPECT_EQ(MakeExpressionPreview(many, "_", false, kNames).rows.size(), 8u);
}

// Holds the settings and the dialog for tests that run against a started application. A test
// changes the settings, calls Open, queues key presses and then runs the dialog, reading the
// outcome from the dialog's own GetSettings().
class NameSettingsDialogs : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body.
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        for (int i = 0; i < 8; ++i)
            settings.SetHandleName(i, kNames[std::size_t(i)]);
    }
    void TearDown() override
    {
        // The dialog was given the application in Init, so it must be gone before the application
        // stops.
        dialog.reset();
        stopApplication();
    }
    // Changes a test makes to the settings have to come before this call, since Init hands them to
    // the dialog.
    void Open()
    {
        dialog = std::make_unique<CAbNSettingsDialog>();
        dialog->Init(app, settings);
    }
    std::string Text(std::int32_t item) { return GetDialogItemText(dialog->GetDialog(), item); }
    CPopUpMenuExt* Popup() { return dynamic_cast<CPopUpMenuExt*>(dialog->GetDialog()->FindSubviewByID(23)); }
    // The control's own state (the window is not active until it runs).
    bool Active(CDialog* window, std::int32_t item)
    {
        // An item that is absent or is no control counts as not active, because the cast then
        // gives null.
        auto* control = dynamic_cast<CControl*>(window->FindSubviewByID(item));
        return control && control->GetMacControl() && GetControlHilite(control->GetMacControl()) != kControlInactivePart;
    }
    // Puts a key press into the event queue, where it waits until a modal loop takes it. Keys
    // therefore have to be queued before RunModal or before a command that opens a dialog. The
    // character goes into the low byte and the key code into the next: Key(27, 53) gives 0x351B.
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Type(const std::string& text)
    {
        for (char c : text)
            Key(c);
    }

    AssemblyByNameSettings settings;
    std::unique_ptr<CAbNSettingsDialog> dialog;
};

TEST_F(NameSettingsDialogs, OpensOnTheSettings)
{
    // Handles are numbered from 0 here but from 1 in the dialog's text, so 1 is shown as "2 -
    // Well".
    settings.SetActiveHandle(1);
    settings.SetHandleName(2, std::string(40, 'p'));
    settings.SetRules("#");
    Open();
    EXPECT_EQ(Text(21), "Active Handle: 2 - Well");
    EXPECT_EQ(dynamic_cast<CRadioGroupPane*>(dialog->GetDialog()->FindSubviewByID(4))->GetStationID(), 7);
    EXPECT_EQ(Text(6), "Plate");
    EXPECT_EQ(Text(10), std::string(32, 'p')) << "names are shown cut to 32 characters";
    // A rule the menu does not offer shows "_" but is kept until another is chosen.
    EXPECT_EQ(Popup()->GetValue(), 2);
    EXPECT_FALSE(Active(dialog->GetDialog(), 24));
    // Return stands for OK. As nothing was changed, RunModal reports a cancel, and the caller need
    // not store anything.
    Key(13);
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandCancel) << "OK without a change";
    EXPECT_EQ(dialog->GetSettings().GetRules(), "#");
}

TEST_F(NameSettingsDialogs, ChoosingDelimitersAndTheAdvancedMode)
{
    Open();
    dialog->HandleCommand(15683);
    EXPECT_EQ(dialog->GetSettings().GetRules(), "\\.");
    EXPECT_FALSE(dialog->GetSettings().GetRuleIsComplex());
    // A plain delimiter still counts as an expression used to split. Only the complex flag tells
    // it from the advanced mode.
    EXPECT_TRUE(dialog->GetSettings().GetExprIsDelimiter());

    // Goes back to the underscore first, so that the check after the advanced choice has a known
    // rule to find unchanged.
    dialog->HandleCommand(15681);
    dialog->HandleCommand(kCommandAdvancedDelimiter);
    EXPECT_EQ(dialog->GetSettings().GetRules(), "_") << "the advanced choice keeps the rule";
    EXPECT_TRUE(dialog->GetSettings().GetRuleIsComplex());
    EXPECT_TRUE(dialog->GetSettings().GetExprIsDelimiter());
    // Item 24 is inactive for a plain delimiter, as the test above shows, and is enabled by the
    // advanced mode.
    EXPECT_TRUE(Active(dialog->GetDialog(), 24));
    Key(13);
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandOK);
}

TEST_F(NameSettingsDialogs, SelectingAHandleAndEditingItsName)
{
    settings.SetHandleName(3, "A rather long handle name that goes on and on");
    Open();
    // Selecting a handle also cuts its stored name to the 32 characters that the field can show.
    dialog->HandleCommand(kCommandFirstHandle + 3);
    EXPECT_EQ(dialog->GetSettings().GetActiveHandle(), 3);
    EXPECT_EQ(dialog->GetSettings().GetHandleName(3), "A rather long handle name that g") << "cut to 32";
    const std::string shown = Text(21);
    EXPECT_EQ(shown.rfind("Active Handle: 4 - A", 0), 0u) << shown;
    // 0xC9 is the ellipsis in the Mac Roman character set.
    EXPECT_EQ(shown.back(), '\xC9') << "shortened to its room";

    // Typing into the active handle's field (the fourth name field) renames it and updates the line.
    for (int i = 0; i < 3; ++i)
        Key(9);
    // The three tabs lead from the first name field to the fourth. The typed text replaces the old
    // name there instead of adding to it.
    Type("Lane");
    Key(13);
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandOK);
    EXPECT_EQ(dialog->GetSettings().GetHandleName(3), "Lane");
    EXPECT_EQ(Text(21), "Active Handle: 4 - Lane");
}

TEST_F(NameSettingsDialogs, AdvancedExpressionReachesTheSettings)
{
    Open();
    // The expression dialog starts with "_" selected in its field; typing replaces it.
    Type("(\\w+)-(\\d+)");
    Key(13);
    // Opens the expression dialog modally. It uses up the keys queued above, and Return closes it
    // before this call comes back.
    dialog->HandleCommand(kCommandAdvancedExpression);
    EXPECT_EQ(dialog->GetSettings().GetRules(), "(\\w+)-(\\d+)");
    EXPECT_FALSE(dialog->GetSettings().GetRuleIsComplex()) << "the check box was not touched";
    EXPECT_TRUE(dialog->SettingsChanged());

    // Cancelled: nothing changes.
    Type("zzz");
    // Escape closes the dialog, so the typed "zzz" is dropped and the rule from the first round
    // stays.
    Key(27, 53);
    dialog->HandleCommand(kCommandAdvancedExpression);
    EXPECT_EQ(dialog->GetSettings().GetRules(), "(\\w+)-(\\d+)");
}

TEST_F(NameSettingsDialogs, InvalidExpressionsAreRefusedAndTestShowsThePreview)
{
    Project project;
    // The names the preview will divide: the first fits three groups, the second does not.
    project.Add("A_B_C", "ACGT");
    project.Add("D_E", "ACGT");
    ExpressionSettings expression;
    std::copy(kNames.begin(), kNames.end(), expression.handleNames.begin());
    CRegExpressionDoc document;
    document.Init(app, expression);
    CRegExpressionDialog* window = document.GetExpressionDialog();
    EXPECT_EQ(window->buffer, "_");
    EXPECT_EQ(GetDialogItemText(window, 6), FormatHandleHeader(kNames));

    // Prepares one answer for each of the two alerts expected below, the first from OK and the
    // second from Test.
    Platform::SetResponderScript("alert 129 -> item 1\nalert 129 -> item 1\n");
    Type("(\\w+_");
    Key(13); // refused: the alert, and the loop goes on
    Key(27, 53);
    // The queued Return is refused because the group is not closed. The dialog stays open, and the
    // Escape behind it then ends the loop with a cancel.
    EXPECT_EQ(document.RunModal(kCommandOK), kCommandCancel);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find(kInvalidExpressionMessage), std::string::npos);
    EXPECT_EQ(window->buffer, "(\\w+_") << "the text stays";
    document.HandleCommand(kCommandTestExpression);
    EXPECT_EQ(Platform::ResponderLog().size(), 2u) << "Test refuses it too";

    window->buffer = "(\\w+)_(\\w+)_(\\w+)";
    document.HandleCommand(kCommandTestExpression);
    // Item 6 shows the header and the rows follow from item 7, one name to an item.
    EXPECT_EQ(GetDialogItemText(window, 6), Columns3("Plate", "Well", "Primer"));
    EXPECT_EQ(GetDialogItemText(window, 7), Columns3("A", "B", "C"));
    EXPECT_EQ(GetDialogItemText(window, 8), "") << "D_E does not match";

    // The check box makes the text a delimiter: D_E now gives one whole field.
    auto* box = dynamic_cast<CCheckBox*>(window->FindSubviewByID(5));
    box->SetValue(1);
    // The value is set by code and not by a click, so the command is sent by hand. It turns on
    // both working flags, the same pair that makes the name parser split at an expression.
    document.HandleCommand(kCommandExpressionIsDelimiter);
    EXPECT_TRUE(window->workingComplex);
    EXPECT_TRUE(window->workingIsDelimiter);
    document.HandleCommand(kCommandTestExpression);
    EXPECT_EQ(GetDialogItemText(window, 8).substr(0, 4), "D_E ");
}

} // namespace
