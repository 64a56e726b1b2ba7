// The alignment-to-reference dialog in a running application over a real library folder: the
// alerts of candidates without a usable segment, the failed-file notice, the overlapping
// references listed with estimated figures and then exact ones, the rows lined up at the match,
// and the join into a new contig of the project, confirmed or cancelled in the naming dialog; the
// panes laid out from the dialog's template.
#include "Main/Trimming/ReferenceLibraryAlignDlg.h"
#include "Main/Trimming/tests/TrimmingTestSupport.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CProjectParamMgr.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Translation/Translate.h"
#include "Main/Trimming/ReferenceLibrary.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Resources.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"
#include "Main/Framework/CWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;

// Starts the application with a current project and writes a small reference library to disk. A
// subfolder stands for a segment number: 2 holds references, 3 exists but is empty, and 4 is left
// out, which gives the tests three different outcomes.
class ReferenceAlignDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rwrefdlg.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        library = pattern;
        genome = SampleReference();
        ASSERT_EQ(genome.size(), 5000u) << "samples/reference.fasta";
        // The fixed seed gives the same unrelated sequence on each run, so whether it overlaps a
        // candidate can't change from run to run.
        std::mt19937 random(11);
        std::string unrelated;
        for (int i = 0; i < 1500; ++i)
            unrelated += "ACGT"[random() % 4];
        // early covers genome positions 0 to 2000 and late 1500 to 3500. A candidate from 1800 to
        // 2400 thus overlaps early by its first 200 bases and lies wholly within late. The name is
        // the first word of the header, here "early".
        Write("2/early.fa", ">early first part\n" + genome.substr(0, 2000) + "\n");
        Write("2/late.fa", ">late\n" + genome.substr(1500, 2000) + "\n");
        Write("2/unrelated.fa", ">unrelated\n" + unrelated + "\n");
        // Neither of these two files contributes a reference. The hidden one isn't a sequence, and
        // the one with two records is reported in the notice window.
        Write("2/.hidden", "not a reference");
        Write("2/two.fa", ">a\nACGT\n>b\nACGT\n");
        // An existing but empty folder leads to another alert than a missing one.
        fs::create_directories(library / "3");

        // The application has to run before the project is made, and the project must be current
        // and have its root registered before a dialog is opened on its items.
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        NewProject(factory, project, -1);
        ASSERT_TRUE(project);
        project->MakeCurrent();
        SetAssemblyProjectRoot(project->GetRootFolder());
        // These limits are set here so that the expected lists don't depend on default project
        // settings: 20 bases of overlap at 85 percent are easily met by 200 bases with one
        // difference.
        SetProjectMinOverlap(20);
        SetProjectMinMatchPercentage(85);
        // The tests start from algorithm 0 and switch to 1 or 2 themselves; TearDown sets it back
        // because a later test would otherwise inherit the choice.
        SetProjectAssemblyAlgorithm(0);
        // A standing answer for alerts lets a test run on with nobody there to press the button.
        // The alerts are still logged, and Alerts() reads them from there.
        Platform::AddResponderLine("always alert * -> item 1");
    }
    // The order matters: the registered root folder is cleared before the project that owns it is
    // let go, and the project goes before the application stops.
    void TearDown() override
    {
        SetProjectAssemblyAlgorithm(0);
        SetAssemblyProjectRoot(nullptr);
        Platform::ResetResponder();
        project = {};
        stopApplication();
        fs::remove_all(library);
    }
    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((library / relative).parent_path());
        std::ofstream(library / relative, std::ios::binary) << text;
    }
    // Adds a fragment to the project as a user's read would stand there: made by the project, kept
    // at full length and placed in the root folder. The joining tests later check whether it has
    // moved from that parent.
    HXCounted<CPersistentAlignment> Read(const std::string& name, const std::string& letters)
    {
        HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
        // The letters are copied as bytes and then turned into base codes in place, so the same
        // buffer is what SetBases receives.
        std::vector<std::uint8_t> codes(letters.begin(), letters.end());
        (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        project->GetRootFolder()->AppendChild(fragment.Get(), false, true);
        return fragment;
    }
    // 600 bases of the genome from 1800 with three substitutions.
    std::string Candidate() const
    {
        std::string letters = genome.substr(1800, 600);
        // A becomes C and the other letters become A, so each of the three positions is sure to
        // change. In the genome they lie at 1850, 2100 and 2350, and just the first falls inside
        // early.
        for (std::size_t i : {50u, 300u, 550u})
            letters[i] = letters[i] == 'A' ? 'C' : 'A';
        return letters;
    }
    // The alert texts shown since the last call.
    std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        // Reading starts at the position remembered by the previous call, so alerts from one
        // selection aren't mistaken for those of the next. A test must therefore call this after
        // each step whose alerts it wants to tell apart.
        for (std::size_t k = seen; k < Platform::ResponderLog().size(); ++k)
            if (Platform::ResponderLog()[k].rfind("alert", 0) == 0 || Platform::ResponderLog()[k].rfind("standard alert", 0) == 0)
                texts.push_back(Platform::ResponderLog()[k]);
        seen = Platform::ResponderLog().size();
        return texts;
    }
    static bool Mentions(const std::vector<std::string>& alerts, const std::string& text)
    {
        return std::any_of(alerts.begin(), alerts.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    static void Choose(AlignmentListTable& table, const std::string& name)
    {
        // Table rows and list positions both start at 1 and run in parallel, so the position of
        // the name is also the row to select. A name that isn't found is recorded as a failure;
        // the caller goes on with the old selection.
        for (std::int32_t row = 1; row <= table.List()->GetCount(); ++row)
            if (table.List()->GetAt(row)->GetName() == name) {
                table.SelectRow(row, true);
                return;
            }
        ADD_FAILURE() << name << " is not listed";
    }
    static std::vector<std::string> Names(const CAlignmentList& list)
    {
        std::vector<std::string> names;
        for (const auto& item : list)
            names.push_back(item->GetName());
        return names;
    }
    // Puts a key press in the event queue. It has to be called before the command that opens a
    // dialog, because that command doesn't return until the dialog is answered.
    static void Key(char character)
    {
        EventRecord e{};
        e.what = keyDown;
        // Escape is known by its key code (53) as well as its character.
        e.message = UInt32(static_cast<unsigned char>(character)) | (character == 0x1B ? 53u << 8 : 0u);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    std::int32_t ContigCounter() { return project->GetProjectParamData()->GetContigCounter(); }

    fs::path library;
    std::string genome;
    CProjectFactory factory;
    HXCounted<CProject> project;
    // The number of log entries that Alerts() has already looked at.
    std::size_t seen = 0;
};

} // namespace

// Walks through the ways a candidate name can fail to lead to a reference. Each must show its own
// alert and leave both the match list and the preview empty.
TEST_F(ReferenceAlignDialog, CandidatesWithoutAUsableSegmentAreRefusedWithTheirAlerts)
{
    CAlignmentList candidates{Read("abc", "ACGTACGTAC"), Read("abc_9", "ACGTACGTAC"), Read("read_3", "ACGTACGTAC"),
                              Read("other_3", "ACGTACGTAC"), Read("ref_2", "ACGTACGTAC")};
    // Positions start at 1, so this marks ref_2. Its segment 2 does have references, so what
    // refuses it is its being a reference itself, not its name.
    candidates.GetAt(5)->SetAsReference(true, false);
    QrvReferenceLibrary references(project->GetDatabase(), library.string());
    ReferenceLibraryAlignDlg dialog(candidates, references, app);
    EXPECT_EQ(Names(dialog.Candidates()), (std::vector<std::string>{"abc", "abc_9", "other_3", "read_3", "ref_2"}))
        << "listed by name";
    {
        // With the Shift key held as the dialog opens, the order is reversed.
        Platform::SetKeyDown(56, true);
        // Shift is released right after the constructor, so the order must have been settled while
        // the dialog was being built.
        ReferenceLibraryAlignDlg reversed(candidates, references, app);
        Platform::SetKeyDown(56, false);
        EXPECT_EQ(Names(reversed.Candidates()), (std::vector<std::string>{"ref_2", "read_3", "other_3", "abc_9", "abc"}));
    }
    const std::string explanation = "The segment ID is located before the first dash or after the last underscore "
                                    "(e.g.  211716c1_9_2-f3f.24-30 or  2111716c1_2).";
    struct Case {
        const char* candidate;
        const char* alert;
    };
    // abc has neither dash nor underscore, so there is no segment to read; abc_9 has one outside 1
    // to 8. Two candidates share segment 3 on purpose: the second finds the empty folder already
    // loaded and must still get the alert.
    const Case cases[] = {
        {"abc", "No segment identifier was found in the selected candidate name."},
        {"abc_9", "A valid segment identifier (1..8) was not found in the selected candidate name."},
        {"read_3", "There are no valid reference sequences in the folder for the chosen segment."},
        {"other_3", "There are no valid reference sequences in the folder for the chosen segment."},
        {"ref_2", "The selection contains only Reference Sequences."},
    };
    for (const Case& c : cases) {
        Choose(dialog.dlg.candidates, c.candidate);
        const std::vector<std::string> alerts = Alerts();
        EXPECT_TRUE(Mentions(alerts, c.alert)) << c.candidate << "\n" << testing::PrintToString(alerts);
        // The naming rule is expected just for the two names starting with abc, whose segment
        // could not be used. A search for the text at position 0 works as a test for the beginning
        // of the string.
        if (std::string(c.candidate).rfind("abc", 0) == 0) {
            EXPECT_TRUE(Mentions(alerts, explanation)) << c.candidate;
        }
        EXPECT_EQ(dialog.Matches().GetCount(), 0) << c.candidate;
        EXPECT_FALSE(dialog.PreviewConsensus()) << c.candidate;
    }
    // The panes are where the template (DITL 2031) puts them: moved there, the candidate list
    // follows in the next dialog.
    {
        // The handle leads to the loaded template in memory. Changing its bytes affects dialogs
        // built afterwards, while the one already open keeps its layout and serves for comparison.
        Handle list = GetResource(FOUR_CHAR_CODE("DITL"), 2031);
        ASSERT_NE(list, nullptr);
        DitlItemInfo candidatesItem;
        ASSERT_TRUE(GetDITLItemInfo(2031, 6, &candidatesItem));
        // Item 6's rectangle: after the count, five items of flags, rectangle, type and padded text.
        auto* bytes = reinterpret_cast<unsigned char*>(*list);
        // Skips the two bytes of the item count and then steps over the items before the sixth.
        std::size_t at = 2;
        for (int item = 1; item < 6; ++item) {
            const std::size_t textLength = bytes[at + 13];
            // An item takes 14 bytes plus its text, rounded up to an even number: a text of 5
            // bytes makes 19, padded to 20, and one of 6 makes 20 with no padding.
            at += 14 + textLength + ((14 + textLength) % 2);
        }
        // Confirms that the walk ended on the right item before anything is written. The top
        // coordinate is stored with its high byte first.
        ASSERT_EQ(SInt16((bytes[at + 4] << 8) | bytes[at + 5]), candidatesItem.rect.top);
        const auto setTop = [&](SInt16 top) {
            bytes[at + 4] = std::uint8_t(std::uint16_t(top) >> 8);
            bytes[at + 5] = std::uint8_t(top & 0xFF);
        };
        setTop(SInt16(candidatesItem.rect.top + 7));
        ReferenceLibraryAlignDlg moved(candidates, references, app);
        // The original value is put back at once, because dialogs opened later in the same process
        // would read the changed template.
        setTop(candidatesItem.rect.top);
        // Panes have their own coordinates, so both rectangles are converted to those of their
        // windows before they are compared.
        const auto inWindow = [](CPane& pane) {
            LongRect frame{};
            pane.GetFrame(&frame);
            Rect rect{};
            pane.FrameToWindowRect(&frame, &rect);
            return rect;
        };
        const Rect movedRect = inWindow(moved.dlg.candidates), shownRect = inWindow(dialog.dlg.candidates);
        // Just the top edge was changed in the template, so the list starts 7 lower and ends where
        // it did, that is, it becomes shorter.
        EXPECT_EQ(movedRect.top, shownRect.top + 7);
        EXPECT_EQ(movedRect.bottom, shownRect.bottom);
    }
    // Segment 4 has no folder at all; the next candidate of that segment finds it loaded and empty.
    CAlignmentList missing{Read("x_4", "ACGTACGTAC"), Read("y_4", "ACGTACGTAC")};
    ReferenceLibraryAlignDlg second(missing, references, app);
    Choose(second.dlg.candidates, "x_4");
    EXPECT_TRUE(Mentions(Alerts(), "Folder does not exist for the chosen segment."));
    // The same library object serves both selections. The missing folder is reported once; after
    // that the segment counts as loaded with nothing in it, and the alert is the one for an empty
    // folder.
    Choose(second.dlg.candidates, "y_4");
    EXPECT_TRUE(Mentions(Alerts(), "There are no valid reference sequences in the folder for the chosen segment."));
}

// Selecting a candidate fills the match list with estimates, and selecting a match computes exact
// figures and builds the preview. The test follows these two steps and then draws the result.
TEST_F(ReferenceAlignDialog, OverlappingReferencesAreListedAndAMatchIsPreviewedInLine)
{
    HXCounted<CPersistentAlignment> read = Read("cand_2", Candidate());
    CAlignmentList candidates{read};
    QrvReferenceLibrary references(project->GetDatabase(), library.string());
    ReferenceLibraryAlignDlg dialog(candidates, references, app);
    Choose(dialog.dlg.candidates, "cand_2");
    EXPECT_TRUE(Alerts().empty()) << "the unrelated reference is simply not listed";
    EXPECT_EQ(Names(dialog.Matches()).size(), 2u);
    std::vector<std::string> listed = Names(dialog.Matches());
    // Sorted here because the test is about which references are listed, not about their order in
    // the table.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"early", "late"}));
    ASSERT_NE(gUserNoticeDoc, nullptr) << "the file of two records is named";
    EXPECT_NE(gUserNoticeDoc->GetTextPane()->GetTextAsString().find(
                  "Failed to load file \"two.fa\" from the Reference Library."),
              std::string::npos);
    // Identity is kept in hundredths of a percent, so 9900 means 99 percent. One difference in the
    // 200 bases shared with early, or three in the 600 shared with late, both leave 99.5 percent.
    for (std::int32_t row = 1; row <= 2; ++row) {
        EXPECT_GE(dialog.Matches().GetItemValue(row, MatchSlot::kIdentity), 9900) << "three substitutions in 300 or more";
        for (const std::string& figure : MatchTable::RowFigures(dialog.Matches(), row))
            EXPECT_EQ(figure.substr(0, 1), "\xC5") << "estimated figures carry the sign";
    }

    // From here on the chosen row holds exact values, which is why kEstimated is expected to be 0
    // and the figures below appear without the sign.
    Choose(dialog.dlg.matches, "late");
    const std::int32_t row = dialog.SelectedMatch();
    ASSERT_GT(row, 0);
    EXPECT_EQ(dialog.Matches().GetItemValue(row, MatchSlot::kEstimated), 0);
    // late covers the genome from 1500: the candidate (from 1800) lies wholly inside it.
    EXPECT_EQ(dialog.Matches().GetItemValue(row, MatchSlot::kOverlap), 600);
    EXPECT_EQ(dialog.Matches().GetItemValue(row, MatchSlot::kMismatches), 3);
    EXPECT_EQ(dialog.Matches().GetItemValue(row, MatchSlot::kGaps), 0);
    // The candidate adds nothing at either end, since 1800 to 2400 lies inside 1500 to 3500, so
    // the joined length is that of late alone.
    EXPECT_EQ(dialog.Matches().GetItemValue(row, MatchSlot::kJoinedLength), 2000);
    // The columns are identity, overlap, mismatches, gaps and joined length. 597 equal bases of
    // 600 make 99.5 percent, shown as 99 and not rounded up; a gap count of zero is left blank.
    EXPECT_EQ(MatchTable::RowFigures(dialog.Matches(), row),
              (std::vector<std::string>{"99", "600", "3", "", "2,000"}));
    // 1800 - 1500 = 300: the candidate starts that many columns after the reference, which stays
    // at 0.
    EXPECT_EQ(dialog.dlg.candidateRow.Offset(), 300);
    EXPECT_EQ(dialog.dlg.referenceRow.Offset(), 0);
    const std::string candidateRow = dialog.dlg.candidateRow.Text();
    const std::string referenceRow = dialog.dlg.referenceRow.Text();
    // The row text includes the 300 leading columns, so the same index addresses the same column
    // in both rows.
    EXPECT_EQ(candidateRow.substr(300), Candidate());
    EXPECT_EQ(referenceRow.substr(300, 50), genome.substr(1800, 50)) << "the rows line up column for column";
    ASSERT_NE(dialog.PreviewConsensus(), nullptr);
    EXPECT_EQ(dialog.PreviewConsensus()->GetData()->GetLength(false), 2000);
    EXPECT_EQ(read->GetParent(), project->GetRootFolder()) << "the preview leaves the project's item where it was";

    // Drawn, every row's letters stand one to a cell (a fault once drew them all at the pen).
    dialog.GetWindow()->Show();
    // Drawing recorded so far is dropped, and the contents are invalidated so that the update
    // draws them in full. Otherwise letters from showing the window could be counted twice.
    screen.clear();
    dialog.dlg.GetContents()->InvalidateFrame();
    dialog.GetWindow()->Update();
    SInt16 cellWidth = 0, cellHeight = 0;
    dialog.dlg.referenceRow.GetCellSize(&cellWidth, &cellHeight);
    std::map<SInt16, std::vector<SInt16>> lettersByLine;
    // Letters drawn one at a time are collected by the bottom edge of their line, which puts the
    // letters of one row together whatever order the panes draw in.
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::Text && op.text.size() == 1 && std::isalpha(static_cast<unsigned char>(op.text[0])))
            lettersByLine[op.global.bottom].push_back(op.global.left);
    std::size_t rowsDrawn = 0;
    for (auto& [line, lefts] : lettersByLine) {
        // Lines with fewer than 40 single letters aren't taken for sequence rows and are passed
        // over.
        if (lefts.size() < 40)
            continue;
        ++rowsDrawn;
        std::sort(lefts.begin(), lefts.end());
        // After sorting, neighbouring letters must stand exactly one cell apart. Two at the same
        // place would give 0, and a skipped cell would give twice the width.
        for (std::size_t k = 1; k < lefts.size(); ++k)
            ASSERT_EQ(lefts[k] - lefts[k - 1], cellWidth) << "line " << line;
    }
    EXPECT_EQ(rowsDrawn, 3u) << "the candidate, the reference and the preview";

    // Row 0 means no row: clearing the selection must also take away the preview and empty the
    // reference row.
    dialog.dlg.matches.SelectRow(0, true);
    EXPECT_EQ(dialog.SelectedMatch(), 0);
    EXPECT_FALSE(dialog.PreviewConsensus());
    EXPECT_EQ(dialog.dlg.referenceRow.Item(), nullptr);
}

TEST_F(ReferenceAlignDialog, TheBaseMapMarksWhereThePairDisagreesAndStepsThroughTheFrames)
{
    // The name style is a preference for the whole process. The guard sets it to one letter for
    // this test and restores it on leaving, even when an ASSERT returns early.
    struct NameStyle {
        std::int16_t saved = LegacyPreferenceRecord().aminoAcidNameStyle;
        NameStyle() { LegacyPreferenceRecord().aminoAcidNameStyle = 1; }
        ~NameStyle() { LegacyPreferenceRecord().aminoAcidNameStyle = saved; }
    } oneLetter;
    HXCounted<CPersistentAlignment> read = Read("cand_2", Candidate());
    CAlignmentList candidates{read};
    QrvReferenceLibrary references(project->GetDatabase(), library.string());
    ReferenceLibraryAlignDlg dialog(candidates, references, app);
    AlignmentBaseMapPane& map = dialog.dlg.baseMap;
    // Asked before anything is chosen: without a preview the lines are empty strings, not rows of
    // blanks.
    EXPECT_EQ(map.LineText(1), "") << "no preview, no map";
    Choose(dialog.dlg.candidates, "cand_2");
    Choose(dialog.dlg.matches, "late");
    ASSERT_NE(dialog.PreviewConsensus(), nullptr);

    // The candidate starts 300 columns into late: its three substitutions are the only conflicts.
    const std::string marks = map.LineText(1);
    // The map has one character for each column of the preview, blank where nothing is marked, so
    // an index into the string is a column number.
    ASSERT_EQ(marks.size(), 2000u);
    std::vector<std::size_t> conflicts;
    for (std::size_t column = 0; column < marks.size(); ++column)
        if (marks[column] == '\xA5')
            conflicts.push_back(column);
    // 300 + 50, 300 + 300 and 300 + 550: the substitutions of the candidate moved by its offset in
    // late.
    EXPECT_EQ(conflicts, (std::vector<std::size_t>{350, 600, 850}));
    for (int line : {2, 3, 4})
        EXPECT_EQ(map.LineText(line), std::string(2000, ' ')) << "mode 0, line " << line;

    // Each forward frame of the consensus as the whole-run translation reads it, one letter at its
    // codon's first column.
    std::vector<std::uint8_t> codes = dialog.PreviewConsensus()->GetData()->GetKeptBases();
    // Just the low five bits of a code are handed to the translation; anything above them is
    // dropped first.
    for (std::uint8_t& code : codes)
        code &= 0x1F;
    std::string frames[3];
    for (int frame = 0; frame < 3; ++frame) {
        frames[frame].assign(codes.size(), ' ');
        const std::string letters = AminoAcidLetters(TranslateFrame(codes.data(), codes.size(), frame + 1));
        ASSERT_GT(letters.size(), 600u);
        // The letter of codon k in a frame belongs at frame + 3k. In the second frame (index 1)
        // the third codon (k = 2) stands at column 7, and the two columns after it stay blank.
        for (std::size_t k = 0; k < letters.size(); ++k)
            frames[frame][std::size_t(frame) + 3 * k] = letters[k];
    }
    struct Step {
        char label;
        std::string lines[3];
    };
    // The five steps form a cycle that starts from mode 0: one forward frame at a time under the
    // conflict marks, then the three frames together without the marks, then the marks alone
    // again.
    const Step steps[] = {
        {'1', {marks, std::string(2000, ' '), frames[0]}},
        {'2', {marks, std::string(2000, ' '), frames[1]}},
        {'3', {marks, std::string(2000, ' '), frames[2]}},
        {'A', {frames[0], frames[1], frames[2]}},
        {'\xA5', {marks, std::string(2000, ' '), std::string(2000, ' ')}},
    };
    Str255 title;
    for (const Step& step : steps) {
        // One command moves one step, so the table has to be gone through in order; each entry
        // relies on the mode left by the one before it.
        dialog.HandleCommand(cmdStepBaseMap);
        dialog.dlg.mapSwitch.modeButton.GetTitle(title);
        // The title is a Pascal string: the first byte is its length and the label follows at
        // index 1.
        ASSERT_EQ(title[0], 1);
        EXPECT_EQ(char(title[1]), step.label);
        for (int line = 1; line <= 3; ++line)
            EXPECT_EQ(map.LineText(line), step.lines[line - 1]) << step.label << " line " << line;
        EXPECT_EQ(map.LineText(4), std::string(2000, ' ')) << "no reference sequence to translate";
    }

    // Drawn in mode A, the map's letters stand in the columns of the rows above it.
    dialog.HandleCommand(cmdStepBaseMap);
    dialog.HandleCommand(cmdStepBaseMap);
    dialog.HandleCommand(cmdStepBaseMap);
    dialog.HandleCommand(cmdStepBaseMap);
    // The five steps above ended in mode 0, so four more lead to mode 4, the one that shows the
    // three frames together.
    ASSERT_EQ(map.Mode(), 4);
    dialog.GetWindow()->Show();
    screen.clear();
    dialog.dlg.GetContents()->InvalidateFrame();
    dialog.GetWindow()->Update();
    // The map's frame on the screen.
    LongRect frame{};
    map.GetFrame(&frame);
    Rect inWindow{};
    map.FrameToDrawingRect(&frame, &inWindow);
    // LocalToGlobal converts with the current port, so the map is prepared before its corners are
    // turned into screen coordinates.
    map.Prepare();
    Point topLeft{inWindow.top, inWindow.left}, bottomRight{inWindow.bottom, inWindow.right};
    LocalToGlobal(&topLeft);
    LocalToGlobal(&bottomRight);
    std::map<SInt16, std::string> drawnLines;
    // Just single letters inside the map's rectangle are taken, with 2 pixels allowed below it.
    // They are appended in drawing order, so the comparison below also requires each line to be
    // drawn from left to right.
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::Text && op.text.size() == 1 && op.global.top >= topLeft.v &&
            op.global.bottom <= bottomRight.v + 2 && op.global.left >= topLeft.h && op.global.left < bottomRight.h)
            drawnLines[op.global.bottom] += op.text;
    ASSERT_EQ(drawnLines.size(), 3u) << "three frames, no reference line";
    // The map may be scrolled, so the expected text has to start at the first column it shows and
    // not at 0.
    LongPoint first{};
    map.GetCellPosition(&first);
    SInt16 cellWidth = 0, cellHeight = 0;
    map.GetCellSize(&cellWidth, &cellHeight);
    // The division drops the remainder and so counts whole cells; a cell cut off at the right edge
    // is treated separately below.
    const std::size_t shown = std::size_t((bottomRight.h - topLeft.h) / cellWidth);
    int line = 0;
    // The map is ordered by the bottom edge, so the lines come from top to bottom and the counter
    // follows the frames 0, 1, 2.
    for (const auto& [bottom, text] : drawnLines) {
        // Every whole cell of the frame is drawn, and perhaps the cut-off cell after them.
        std::string whole, withPart;
        // The loop runs one column past the whole cells. Letters in whole cells go to whole, the
        // one in the cut-off cell to withPart, and blanks are left out because just drawn letters
        // were collected.
        for (std::size_t column = std::size_t(first.h); column <= std::size_t(first.h) + shown && column < 2000; ++column)
            if (frames[line][column] != ' ')
                (column < std::size_t(first.h) + shown ? whole : withPart) += frames[line][column];
        EXPECT_TRUE(text == whole || text == whole + withPart) << "frame " << line + 1 << ": " << text;
        ++line;
    }

    // Runs just when the environment names a folder for pictures; without it, the checks of the
    // test are the same.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 900});
        // Drawing goes to the usual screen recorder and to the image at once. The original canvas
        // is set again before this block ends, since the screen would otherwise point to a canvas
        // that no longer exists.
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        CWindow* window = dialog.GetWindow();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/align-to-reference-base-map.png"));
    }

    // The map draws on the preview, so clearing the match must turn its lines back into empty
    // strings.
    dialog.dlg.matches.SelectRow(0, true);
    EXPECT_EQ(map.LineText(1), "") << "the map goes with the preview";
}

// The candidate is given in reverse complement. Either partner could be turned to make the pair
// fit; the test fixes which one it is, and then joins twice, once cancelled and once confirmed.
TEST_F(ReferenceAlignDialog, UnderCleanDataAReversedCandidateJoinsInTheReferencesDirection)
{
    SetProjectAssemblyAlgorithm(1);
    HXCounted<CPersistentAlignment> read = Read("rev_2", ReverseComplement(Candidate()));
    CAlignmentList candidates{read};
    QrvReferenceLibrary references(project->GetDatabase(), library.string());
    ReferenceLibraryAlignDlg dialog(candidates, references, app);
    Choose(dialog.dlg.candidates, "rev_2");
    // Both references are found again although the candidate lies the other way, so the search
    // tries the reversed orientation as well.
    ASSERT_EQ(dialog.Matches().GetCount(), 2);
    Choose(dialog.dlg.matches, "early");
    const std::int32_t row = dialog.SelectedMatch();
    // Reference reversed and candidate reversed score alike: the earlier orientation is listed.
    const bool referenceReversed = dialog.Matches().GetItemValue(row, MatchSlot::kReferenceReversed) != 0;
    const bool candidateReversed = dialog.Matches().GetItemValue(row, MatchSlot::kCandidateReversed) != 0;
    EXPECT_TRUE(referenceReversed);
    EXPECT_FALSE(candidateReversed);
    EXPECT_EQ(dialog.Matches().GetItemValue(row, MatchSlot::kOverlap), 200) << "early ends at 2000";
    // Of the three substitutions just the one at genome position 1850 lies before 2000, where
    // early ends.
    EXPECT_EQ(dialog.Matches().GetItemValue(row, MatchSlot::kMismatches), 1);

    // Cancelled in the naming dialog: nothing changes, the contig number is given back.
    const std::int32_t counter = ContigCounter();
    const std::int32_t rootChildren = project->GetRootFolder()->CountChildren();
    // Escape is queued first, because the command below opens the naming dialog and waits there
    // for a key.
    Key(0x1B);
    dialog.HandleCommand(cmdJoinToReference);
    // After the cancelled attempt the counter, the project's top level and the candidate list are
    // as before, so the second attempt starts from the same state and can use the same expected
    // number.
    EXPECT_EQ(ContigCounter(), counter);
    EXPECT_EQ(project->GetRootFolder()->CountChildren(), rootChildren);
    EXPECT_EQ(dialog.Candidates().GetCount(), 1);

    Key('\r');
    dialog.HandleCommand(cmdJoinToReference);
    EXPECT_EQ(dialog.Candidates().GetCount(), 0) << "the joined candidate leaves the list";
    EXPECT_EQ(dialog.Matches().GetCount(), 0);
    // The candidate itself was moved, not copied: its parent is now the contig and no longer the
    // root folder.
    CPersistentAlignment* contig = read->GetParent();
    ASSERT_NE(contig, nullptr);
    ASSERT_TRUE(contig->IsContig());
    EXPECT_EQ(contig->GetParent(), project->GetRootFolder());
    ASSERT_EQ(contig->CountChildren(), 2);
    // Children are counted from 1. The order is part of the result: the reference is child 1, the
    // candidate child 2.
    CPersistentAlignment* reference = contig->GetChild(1);
    EXPECT_EQ(reference->GetName(), "early") << "the reference comes first";
    EXPECT_TRUE(reference->GetData()->IsReferenceSequence());
    EXPECT_EQ(contig->GetChild(2), read.Get());
    EXPECT_EQ(ContigCounter(), counter + 1) << "one number for the one contig made";
    // The number is filled up with zeros to four digits: a counter of 0 gives Contig[0001], one of
    // 11 gives Contig[0012].
    EXPECT_EQ(contig->GetName(), "Contig[" + std::string(4 - std::to_string(counter + 1).size(), '0') +
                                     std::to_string(counter + 1) + "]");
    // The three are early, late and unrelated. The count is unchanged by the join, although a
    // reference named early now stands in the contig.
    EXPECT_EQ(references.GetReferences().GetCount(), 3) << "the library keeps its own items";
    // The pair reads as the match found it: the reference reversed, the candidate as it was.
    auto lettersOf = [](CPersistentAlignment& item) {
        std::vector<std::uint8_t> codes = item.GetData()->GetKeptBases();
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
        return std::string(codes.begin(), codes.end());
    };
    // Both rows read in the reverse direction: the reference was turned to fit the candidate, and
    // the candidate keeps the letters it came with.
    EXPECT_EQ(lettersOf(*reference), ReverseComplement(genome.substr(0, 2000)));
    EXPECT_EQ(lettersOf(*read), ReverseComplement(Candidate()));
    // Reversed, the reference's last 200 bases (genome 1800 to 2000) lie under the candidate's
    // last 200: the candidate starts 400 columns before the reference.
    EXPECT_EQ(reference->GetData()->GetOffset() - read->GetData()->GetOffset(), 400);
}

TEST_F(ReferenceAlignDialog, UnderLargeGapBothSidesOfAnInsertionLieOnTheReference)
{
    // The candidate holds 150 bases of its own between two stretches of 300 of the genome, as a
    // read across an insertion: joined, each stretch lies over its own bases of the reference.
    SetProjectAssemblyAlgorithm(2);
    // This seed differs from the one for the unrelated reference, so the insertion doesn't repeat
    // the start of that sequence.
    std::mt19937 random(17);
    std::string insertion;
    for (int i = 0; i < 150; ++i)
        insertion += "ACGT"[random() % 4];
    // The candidate has 300 + 150 + 300 = 750 letters. Its outer stretches are neighbours in the
    // genome and belong to columns 300 to 600 and 600 to 900 of late, so they fit together just
    // when the reference is opened between them.
    const std::string letters = genome.substr(1800, 300) + insertion + genome.substr(2100, 300);
    HXCounted<CPersistentAlignment> read = Read("gap_2", letters);
    CAlignmentList candidates{read};
    QrvReferenceLibrary references(project->GetDatabase(), library.string());
    ReferenceLibraryAlignDlg dialog(candidates, references, app);
    Choose(dialog.dlg.candidates, "gap_2");
    Choose(dialog.dlg.matches, "late");
    ASSERT_GT(dialog.SelectedMatch(), 0);
    // Return is queued before the command so that the naming dialog is confirmed as soon as it
    // opens.
    Key('\r');
    dialog.HandleCommand(cmdJoinToReference);
    CPersistentAlignment* contig = read->GetParent();
    ASSERT_NE(contig, nullptr);
    ASSERT_TRUE(contig->IsContig());
    CPersistentAlignment* reference = contig->GetChild(1);
    auto lettersOf = [](CPersistentAlignment& item) {
        std::vector<std::uint8_t> codes = item.GetData()->GetKeptBases();
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
        return std::string(codes.begin(), codes.end());
    };
    const std::string candidateRow = lettersOf(*read);
    const std::string referenceRow = lettersOf(*reference);
    // Converts a position in the candidate's row to one in the reference's row. With offsets of
    // 300 and 0, for instance, letter 0 of the candidate stands over letter 300 of the reference.
    const std::int32_t shift = read->GetData()->GetOffset() - reference->GetData()->GetOffset();
    // Each column with a letter on both rows counts for one side or the other. Columns beyond the
    // reference, or with ':' on either row, count for neither, so opening a gap isn't held against
    // the alignment.
    int agree = 0, disagree = 0;
    for (std::int32_t i = 0; i < std::int32_t(candidateRow.size()); ++i) {
        const std::int32_t r = i + shift;
        if (r < 0 || r >= std::int32_t(referenceRow.size()) || candidateRow[std::size_t(i)] == ':' ||
            referenceRow[std::size_t(r)] == ':')
            continue;
        (candidateRow[std::size_t(i)] == referenceRow[std::size_t(r)] ? agree : disagree)++;
    }
    // The two stretches have 600 bases; ten are allowed to lie elsewhere, as letters next to the
    // insertion may fit either side of it equally well.
    EXPECT_GE(agree, 590) << "both stretches of 300 lie on their reference bases";
    // Were one stretch shifted by the 150 inserted bases, about three quarters of its 300 letters,
    // some 225, would disagree by chance alone, well above this limit.
    EXPECT_LE(disagree, 120) << "only the insertion's own bases can disagree";
}
