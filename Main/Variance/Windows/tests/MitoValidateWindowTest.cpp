// The Validate mtDNA Profiles window over two real profile contigs: the verdicts, names, ranges
// and coverage messages it shows (in red where they warn), the help tags over them, the position
// table with its colours, the warnings list, the analyst report and the export with their
// question on changed data, and the table's "No Differences" when the profiles agree.
#include "Main/Variance/Windows/MitoValidateDirector.h"
#include "Main/Variance/Windows/MitoValidationTable.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/Variance/tests/MitoTestSupport.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace MitoTest;

const char* const kSizeWarning = "The Reference Sequence does not have the correct circular genome size of 16569 set and enabled.";
const char* const kStaleQuestion = "The data on which this mtDNA Profile Validation is based has been changed.  Continue?";

bool SameColor(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::string FrontTitle()
{
    Str255 title{};
    GetWTitle(FrontWindow(), title);
    return PascalToString(title);
}

std::string QuestionsAsked()
{
    std::string text;
    for (const std::string& line : Platform::ResponderLog())
        text += line + "\n";
    return text;
}

class MitoValidateWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        Platform::ResetResponder();
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }
    // What the window draws, kept as a picture where RW_SCREENSHOT_DIR says.
    std::vector<Platform::DrawOp> Drawn(CWindow* window, const std::string& picture)
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 1000, 1000});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + picture));
        }
        return screen.ops;
    }
    // The centre of an item of the window, in window coordinates.
    static Point Centre(CMitoValidateDirector& director, SInt16 item)
    {
        auto* pane = dynamic_cast<CPane*>(director.GetDialog()->FindSubviewByID(item));
        EXPECT_NE(pane, nullptr) << item;
        if (!pane)
            return Point{-100, -100};
        LongRect frame{};
        pane->GetFrame(&frame);
        Rect inWindow{};
        pane->FrameToWindowRect(&frame, &inWindow);
        return Point{SInt16((inWindow.top + inWindow.bottom) / 2), SInt16((inWindow.left + inWindow.right) / 2)};
    }

    std::unique_ptr<ExtendedAttributeStore> store;
};

std::vector<std::string> GridCells(const CDataAdapter& adapter)
{
    std::vector<std::string> rows;
    for (std::int16_t row = 0; row < adapter.GetRowCount(); ++row) {
        std::string line;
        for (std::int16_t column = 0; column < adapter.GetColumnCount(); ++column)
            line += (column ? "|" : "") + adapter.GetCellText({row, column});
        rows.push_back(line);
    }
    return rows;
}

TEST_F(MitoValidateWindow, ShowsTheProfilesTheTableAndTheWarnings)
{
    const std::string reference = WithoutDash().substr(0, 60);
    const auto other = [&](std::size_t position, char instead, char otherwise) {
        return reference[position - 1] == instead ? otherwise : instead;
    };
    // Profile 1 differs at 10 and 55, profile 2 at 10 (alike) and 20: 10 agrees, 20 conflicts, and
    // 55 lies past profile 2's read (1-50), so it is unconfirmed and the ranges disagree.
    Profile first("Analyst A", reference, Changed(Changed(reference, 10, other(10, 'T', 'C')), 55, other(55, 'A', 'G')));
    Profile second("Analyst B", reference, Changed(Changed(reference.substr(0, 50), 10, other(10, 'T', 'C')), 20, other(20, 'G', 'C')));
    CAlignmentList selection;
    selection.Append(first.contig.Get());
    selection.Append(second.contig.Get());
    auto* director = new CMitoValidateDirector(app, nullptr, selection, RcrsShapedText());
    director->BeginDialog();

    const struct {
        SInt16 item;
        const char* text;
    } texts[] = {{4, "Disagree"}, {6, "Disagree"}, {8, "rCRS"}, {13, "Analyst A"}, {14, "Empty Range"}, {15, "1 to 60"},
                 {25, "Incomplete Coverage for HV1,HV2"}, {19, "Analyst B"}, {20, "Empty Range"}, {21, "1 to 50"},
                 {26, "Incomplete Coverage for HV1,HV2"}};
    for (const auto& t : texts)
        EXPECT_EQ(director->ItemText(t.item), t.text) << "item " << t.item;
    EXPECT_EQ(FrontTitle(), MitoValidateTitle(director->GetValidation().GetCreated()));
    DateTimeFields created;
    created.tm_year = 126;
    created.tm_mon = 11;
    created.tm_mday = 7;
    created.tm_hour = 21;
    created.tm_min = 5;
    EXPECT_EQ(MitoValidateTitle(created), "Validate mtDNA Profiles @ 12/07/26, 21:05 PM");

    // Help tags over the names, ranges and coverage messages only.
    EXPECT_EQ(director->FindHelpTag(Centre(*director, 13)), "Analyst A");
    EXPECT_EQ(director->FindHelpTag(Centre(*director, 21)), "1 to 50");
    EXPECT_EQ(director->FindHelpTag(Centre(*director, 26)), "HV1 from 16024 to 16365\nHV2 from 73 to 340");
    EXPECT_EQ(director->GetDialog()->FindHelpText(Centre(*director, 25)), "HV1 from 16024 to 16365\nHV2 from 73 to 340");
    for (const SInt16 untagged : {3, 4, 8, 10, 2})
        EXPECT_EQ(director->FindHelpTag(Centre(*director, untagged)), "") << "item " << untagged;

    // The table: positions with reference bases, the two profiles' bases, the statuses.
    MitoValidationTable* table = director->GetDialog()->GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetNoDifferencesText(), nullptr);
    EXPECT_EQ(GridCells(*table->GetColumnHeader()->GetAdapter()), std::vector<std::string>{"Profile 1|Profile 2"});
    const std::string ref = reference.substr(9, 1), ref20 = reference.substr(19, 1), ref55 = reference.substr(54, 1);
    EXPECT_EQ(GridCells(*table->GetRowHeader()->GetAdapter()), (std::vector<std::string>{"10|" + ref, "20|" + ref20, "55|" + ref55}));
    ASSERT_EQ(table->GetDataTable()->GetAdapter()->GetRowCount(), 3);
    EXPECT_EQ(table->GetDataTable()->GetAdapter()->GetColumnCount(), 2);

    // The warnings list: the reference's size is not set. The one warning, far wider than the
    // list, is wrapped at its blanks into several rows, each of them a line of that warning.
    CWarningTable* warnings = director->GetDialog()->GetWarningTable();
    ASSERT_NE(warnings, nullptr);
    const long rows = warnings->GetRowCount();
    EXPECT_GT(rows, 1) << "the warning is not wrapped to the list";
    std::string joined;
    for (long row = 0; row < rows; ++row) {
        EXPECT_EQ(warnings->WarningText(row), kSizeWarning) << "row " << row;
        EXPECT_FALSE(warnings->LineText(row).empty()) << "row " << row;
        joined += (row ? " " : "") + warnings->LineText(row);
    }
    EXPECT_EQ(joined, kSizeWarning);
    EXPECT_EQ(warnings->WarningText(rows), "");
    EXPECT_EQ(warnings->LineText(rows), "");

    // Drawn: the conflicting row's two profile cells in yellow and the unconfirmed row's position
    // cell, "Disagree" and the coverage messages in red.
    const std::vector<Platform::DrawOp> ops = Drawn(director->GetWindow(), "mito-validate-window.png");
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                            [](const Platform::DrawOp& op) {
                                return op.kind == Platform::DrawKind::PaintRect && SameColor(op.fore, kMitoYellow);
                            }),
              3);
    const RGBColor red{0xDD6B, 0x08C2, 0x06A2};
    for (const char* text : {"Disagree", "Incomplete Coverage for HV1,HV2"}) {
        const auto found = std::find_if(ops.begin(), ops.end(), [&](const Platform::DrawOp& op) { return op.text == text; });
        ASSERT_NE(found, ops.end()) << text;
        EXPECT_TRUE(SameColor(found->fore, red)) << text;
    }
    for (const char* text : {"Reference", "Profile 1", "Profile 2", "Warnings", "Analyst A", "10"})
        EXPECT_NE(std::find_if(ops.begin(), ops.end(), [&](const Platform::DrawOp& op) { return op.text == text; }), ops.end()) << text;

    // The analyst report opens at once while the data are as compared.
    director->HandleCommand(cmdMitoAnalystReport);
    EXPECT_EQ(FrontTitle(), "Analyst Report");
    EXPECT_EQ(QuestionsAsked(), "");

    // After an edit of a compared contig both buttons ask first; Cancel does nothing.
    second.contig->BroadcastChange(ChangeCode::kContents, nullptr);
    director->GetWindow()->Select();
    Platform::SetResponderScript("alert * -> item 2\nalert * -> item 2\n");
    director->HandleCommand(cmdMitoAnalystReport);
    director->HandleCommand(cmdMitoExport);
    EXPECT_EQ(FrontTitle(), MitoValidateTitle(director->GetValidation().GetCreated()));
    const std::string asked = QuestionsAsked();
    EXPECT_EQ(std::count_if(Platform::ResponderLog().begin(), Platform::ResponderLog().end(),
                            [](const std::string& line) { return line.find(kStaleQuestion) != std::string::npos; }),
              2)
        << asked;
    EXPECT_EQ(director->ItemText(4), "Disagree") << "the texts keep their first values";

    // OK goes on to the export, which asks about the reference's genome size first; No ends it.
    Platform::SetResponderScript("standard alert -> item 1\nstandard alert -> item 2\n");
    director->HandleCommand(cmdMitoExport);
    EXPECT_NE(QuestionsAsked().find("circular genome size of 16,569"), std::string::npos) << QuestionsAsked();
    director->HandleCommand(cmdMitoRefresh);

    EXPECT_TRUE(director->RequestClose(false));
}

TEST_F(MitoValidateWindow, AgreeingProfilesShowNoDifferences)
{
    const std::string reference = WithoutDash().substr(0, 40);
    Profile first("A", reference, reference);
    Profile second("B", reference, reference);
    CAlignmentList selection;
    selection.Append(first.contig.Get());
    selection.Append(second.contig.Get());
    auto* director = new CMitoValidateDirector(app, nullptr, selection, RcrsShapedText());
    director->BeginDialog();
    EXPECT_EQ(director->ItemText(4), "Agree");
    MitoValidationTable* table = director->GetDialog()->GetTable();
    ASSERT_NE(table->GetNoDifferencesText(), nullptr);
    EXPECT_EQ(table->GetNoDifferencesText()->Text(), "No Differences");
    SInt16 width = 0, height = 0;
    table->GetSize(&width, &height);
    EXPECT_EQ(height, table->GetColumnHeader()->GetDefaultRowHeight() + 100) << "the pane shrinks to the message";
    const std::vector<Platform::DrawOp> ops = Drawn(director->GetWindow(), "mito-validate-agree.png");
    EXPECT_NE(std::find_if(ops.begin(), ops.end(), [](const Platform::DrawOp& op) { return op.text == "No Differences"; }), ops.end());

    // The window closes with the project whose items it compares.
    CCollaborator project;
    director->WatchProject(&project);
    const std::string title = MitoValidateTitle(director->GetValidation().GetCreated());
    EXPECT_EQ(FrontTitle(), title);
    project.NotifyObservers(10072, nullptr);
    EXPECT_TRUE(FrontWindow() == nullptr || FrontTitle() != title);
}

TEST_F(MitoValidateWindow, ASelectionThatIsNotTwoProfilesOpensNothing)
{
    const std::string reference = WithoutDash().substr(0, 40);
    Profile only("A", reference, reference);
    CAlignmentList selection;
    selection.Append(only.contig.Get());
    try {
        CMitoValidateDirector director(app, nullptr, selection, RcrsShapedText());
        ADD_FAILURE() << "a window opened over one contig";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "mtDNA Profile validation requires selection of two contigs that contain identical Reference Sequences.");
    }
}

} // namespace
