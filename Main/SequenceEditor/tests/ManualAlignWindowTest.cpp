// The manual alignment window driven through its tables: choosing a candidate lists what overlaps
// it (or says nothing does), choosing a match previews the pair and offers Join, and Join puts the
// new contig in the pair's place at the top of the candidates.
#include "Main/SequenceEditor/CManualAlignDoc.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CBaseMapPane.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Held = HXCounted<CPersistentAlignment>;

// The sequence has 96 letters. The fixture cuts it into its first 60 letters and everything from
// column 30, so the two pieces share columns 30 to 59. The figures the tests expect follow from
// this: overlap 30, joined length 96, second piece starting at column 30.
const std::string kGenome = "GATTACAGGCTTACCGATCGGCTAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCCGGGTACCATCGGATCGATTCGGCTAGCATCGACTG";

// Holds a window over three items in one folder: two that overlap and one of fifty A's that
// overlaps neither. The order left, right, lone fixes the row numbers the tests use. The window is
// declared last, so it is destroyed before the list and the items it was built from.
class ManualAlignWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // Alerts are answered with their item 1, so a test does not wait for a person.
        Platform::SetResponderScript("always alert * -> item 1");
        // Stored items, as a project holds them.
        const auto stored = [](const std::string& letters) {
            return Held::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), letters).Get()));
        };
        folder = Held::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 1, false));
        left = stored(kGenome.substr(0, 60));
        right = stored(kGenome.substr(30));
        lone = stored(std::string(50, 'A'));
        left->Rename("left", false);
        right->Rename("right", false);
        lone->Rename("lone", false);
        for (Held* item : {&left, &right, &lone}) {
            folder->AddChild(item->Get(), 100000, false);
            candidates.Append(item->Get());
        }
        window = std::make_unique<CManualAlignDoc>(app, candidates);
    }
    void TearDown() override
    {
        // The window has to go first, while the application it was made with still runs.
        window.reset();
        // The qualified name calls the base class version directly, past any override in the
        // application's class.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    // Rows count from 0 here, while GetSelectedCandidate and the list's GetAt count from 1:
    // choosing row 2 gives candidate 3.
    void Choose(CTable& table, std::int16_t row) { table.SelectCell(Cell{row, 0}, false, true); }

    Held folder, left, right, lone;
    CAlignmentList candidates;
    std::unique_ptr<CManualAlignDoc> window;
};

TEST_F(ManualAlignWindow, ACandidateListsItsMatchesAndAMatchIsPreviewedAndJoined)
{
    CDLOGManualAlign& panes = *window->GetDialogPanes();
    CButton* join = panes.FindButton(cmdJoinManualPair);
    ASSERT_NE(join, nullptr);
    EXPECT_FALSE(join->IsEnabled()) << "nothing previewed";

    // The item without matches is chosen first, so the next choice must also clear the message
    // left here.
    Choose(*panes.candidates, 2);
    EXPECT_EQ(window->GetSelectedCandidate(), 3);
    EXPECT_EQ(window->GetMatches().GetCount(), 0);
    EXPECT_EQ(window->GetMessage(), "No item overlaps the chosen one.");

    Choose(*panes.candidates, 0);
    EXPECT_EQ(window->GetSelectedCandidate(), 1);
    ASSERT_EQ(window->GetMatches().GetCount(), 1);
    EXPECT_EQ(window->GetMatches().GetAt(1), right.Get());
    EXPECT_EQ(window->GetMessage(), "");
    EXPECT_EQ(panes.candidateBases->GetLetters(), kGenome.substr(0, 60));
    EXPECT_EQ(panes.matchBases->GetItem(), nullptr);
    LongRect shared{};
    panes.candidateBases->GetCellBounds(&shared);
    EXPECT_EQ(shared.right, 60) << "the candidate's columns, though the match row was emptied after";

    Choose(*panes.matches, 0);
    ASSERT_NE(window->GetPreview(), nullptr);
    // Both start at -1, so a call that wrote nothing would fail the check below.
    std::int32_t previewColumn = -1, previewRow = -1;
    // The right piece starts at column 30 of the joined pair, and 30 - 25 = 5, which leaves part
    // of the left piece in view before the overlap.
    panes.preview->GetPosition(&previewColumn, &previewRow);
    EXPECT_EQ(previewColumn, 5) << "from 25 columns before the later start";
    EXPECT_TRUE(join->IsEnabled());
    // The joined length is 60 + 66 - 30 = 96, the whole sequence, since the shared letters are
    // identical and need no gaps.
    EXPECT_EQ(window->GetMessage(), "Overlap 30, joined length " + std::to_string(kGenome.size()) + ", gaps 0, mismatches 0, identity 100.00%");
    EXPECT_EQ(panes.preview->GetLetters(), kGenome);
    // The match row uses the joined pair's columns: 30 blanks stand before its first letter so
    // that it lines up with the preview.
    EXPECT_EQ(panes.matchBases->GetLetters(), std::string(30, ' ') + kGenome.substr(30));
    EXPECT_NE(panes.candidateIcon->GetIcon(), 0);
    EXPECT_NE(panes.matchIcon->GetIcon(), 0);

    // The joined pair's base map scrolls with the rows; its switch steps the mode, which the next
    // preview keeps.
    ASSERT_NE(panes.map, nullptr);
    ASSERT_NE(panes.mapSwitch, nullptr);
    std::int32_t mapColumn = -1, mapRow = -1;
    panes.map->GetPosition(&mapColumn, &mapRow);
    EXPECT_EQ(mapColumn, previewColumn);
    LongRect mapCells{};
    panes.map->GetCellBounds(&mapCells);
    EXPECT_EQ(mapCells.right, std::int32_t(kGenome.size()));
    EXPECT_EQ(panes.map->GetMode(), 0);
    window->HandleCommand(CBaseMapPane::kCommandNextMode);
    EXPECT_EQ(panes.map->GetMode(), 1);
    EXPECT_EQ(panes.message->Text(), "Base map: consensus translated in frame 1.");
    EXPECT_FALSE(panes.mapSwitch->IsReferenceButtonEnabled()) << "no reference sequence";
    // The same row is chosen again to build a second preview; the mode must stay 1 and not fall
    // back to 0.
    Choose(*panes.matches, 0);
    EXPECT_EQ(panes.map->GetMode(), 1) << "a new preview keeps the mode";

    // A look at the window.
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 700, 1000});
    // Drawing goes to the usual screen canvas and to the image at once.
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    CWindow* w = window->GetWindow();
    w->Show();
    w->Select();
    // The whole port is invalidated so that Update paints the complete window into the image, not
    // just a changed part.
    w->InvalidateRect(&GetWindowPort(w->GetMacWindow())->portRect);
    w->Update();
    // The usual canvas must be set again before the local tee canvas goes out of scope, or later
    // drawing would use a destroyed object.
    Platform::SetScreenCanvas(&screen);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/manual-alignment.png"));
    }

    const std::string name = "Joined pair";
    ASSERT_TRUE(window->JoinSelectedPair(&name));
    // Three items, less the pair, plus the new contig, make two. The fixture's own list shows the
    // change, so the window works on that list and not on a copy.
    ASSERT_EQ(candidates.GetCount(), 2);
    EXPECT_EQ(candidates.GetAt(1)->GetName(), name);
    EXPECT_EQ(candidates.GetAt(2), lone.Get());
    EXPECT_EQ(left->GetParent(), candidates.GetAt(1));
    EXPECT_EQ(window->GetSelectedCandidate(), 1) << "the new contig is chosen";
    EXPECT_EQ(panes.candidateBases->GetItem(), candidates.GetAt(1));
    EXPECT_EQ(panes.candidateBases->GetLetters(), kGenome) << "the new contig's bases";
    std::int32_t column = -1, row = -1;
    panes.candidateBases->GetPosition(&column, &row);
    EXPECT_EQ(column, 0) << "shown from its start";
    LongRect cells{};
    panes.candidateBases->GetCellBounds(&cells);
    EXPECT_EQ(cells.right, std::int32_t(kGenome.size())) << "all its columns, not those of the emptied rows";
    EXPECT_EQ(window->GetMatches().GetCount(), 0) << "the lone item overlaps nothing";
    EXPECT_FALSE(join->IsEnabled());
}

TEST_F(ManualAlignWindow, TheProposedNameOfTwoFragmentsTakesNoNumber)
{
    CDLOGManualAlign& panes = *window->GetDialogPanes();
    Choose(*panes.candidates, 0);
    Choose(*panes.matches, 0);
    const std::string first = window->ProposeJoinName();
    EXPECT_EQ(first.substr(0, 7), "Contig[");
    // The second call must give the same answer, so asking for a name does not use one up.
    EXPECT_EQ(window->ProposeJoinName(), first) << "asking again proposes the same number";
}

// The wheel scrolls the target table by a line, not past its top.
TEST_F(ManualAlignWindow, TheWheelScrollsTheTargetTable)
{
    // Twenty items on top of the fixture's three give 23 rows, enough for the table to scroll.
    std::vector<Held> more;
    for (int k = 0; k < 20; ++k) {
        more.push_back(ItemOf("ACGTTGCA"));
        candidates.Append(more.back().Get());
    }
    CDLOGManualAlign& panes = *window->GetDialogPanes();
    // The target is a global, so it is put back at the end. The checks in between are EXPECTs,
    // which do not leave the test early.
    CBureaucrat* saved = gTarget;
    gTarget = panes.candidates;
    std::int32_t h = 0, v = -1;
    window->DoMouseWheel(-1);
    panes.candidates->GetPosition(&h, &v);
    EXPECT_EQ(v, 1) << "down a line";
    window->DoMouseWheel(1);
    window->DoMouseWheel(1);
    panes.candidates->GetPosition(&h, &v);
    EXPECT_EQ(v, 0) << "up, and no further than the top";
    // With the matches table as target, the candidates table must keep its position.
    gTarget = panes.matches;
    window->DoMouseWheel(-1);
    panes.candidates->GetPosition(&h, &v);
    EXPECT_EQ(v, 0) << "only the target table scrolls";
    gTarget = saved;
}

} // namespace
