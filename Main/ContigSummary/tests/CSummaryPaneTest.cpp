// The contig summary over real contigs opened in their editor: the blocks each fragment appears
// in, the page breaks, the rows of each display mode, the export read back line by line, the
// options by key and by dialog, going to the selection, and the printed pages read from the PDF.
#include "Main/ContigSummary/CSummaryPane.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/MotifDefinitions.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/CScrollControl32.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;
using Row = CSummaryPane::Row;

struct Read {
    const char* name;
    std::string letters;
    std::int32_t offset;
};

Item ContigOf(const std::vector<Read>& reads, const std::string& name = "Contig[0001]")
{
    Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    contig->Rename(name, false);
    for (const Read& read : reads) {
        Item child = Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), read.letters, read.offset).Get()));
        child->Rename(read.name, false);
        contig->AddChild(child.Get(), 100000, false);
    }
    (void)contig->GetChildExtent();
    return contig;
}

// How drawn operations sit between the picture comments that frame drawing groups: the groups
// opened, the texts drawn outside every group, and the first place where the comments do not
// come as begin (130, 140, [155]) ... end ([156], 141, 131).
struct CommentFraming {
    int groups = 0;
    std::vector<std::string> textsOutside;
    std::string fault;
};

CommentFraming FramingOf(const std::vector<Platform::DrawOp>& ops, bool printing)
{
    const std::vector<SInt16> begin = printing ? std::vector<SInt16>{130, 140, 155} : std::vector<SInt16>{130, 140};
    const std::vector<SInt16> end = printing ? std::vector<SInt16>{156, 141, 131} : std::vector<SInt16>{141, 131};
    CommentFraming framing;
    std::vector<SInt16> pending;
    bool inside = false;
    for (const Platform::DrawOp& op : ops) {
        if (op.kind != Platform::DrawKind::Comment) {
            if (!pending.empty() && framing.fault.empty())
                framing.fault = "drawing between the comments of one frame";
            if (!inside && op.kind == Platform::DrawKind::Text)
                framing.textsOutside.push_back(op.text);
            continue;
        }
        pending.push_back(op.mode);
        const std::vector<SInt16>& expected = inside ? end : begin;
        if (!std::equal(pending.begin(), pending.end(), expected.begin(), expected.begin() + std::ptrdiff_t(std::min(pending.size(), expected.size())))
            || pending.size() > expected.size()) {
            if (framing.fault.empty())
                framing.fault = "comment " + std::to_string(op.mode) + (inside ? " inside a group" : " outside a group");
            pending.clear();
            continue;
        }
        if (pending.size() == expected.size()) {
            if (!inside)
                ++framing.groups;
            inside = !inside;
            pending.clear();
        }
    }
    if (inside && framing.fault.empty())
        framing.fault = "a group left open";
    return framing;
}

std::string Letters(std::size_t count, const std::string& pattern = "ACGTTGCAAC")
{
    std::string out;
    for (std::size_t k = 0; k < count; ++k)
        out += pattern[k % pattern.size()];
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string Padded(const std::string& text, std::size_t width)
{
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

class ContigSummary : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallContigEditorWindows();
        // The standard genetic code, as the application loads it at start.
        LoadAminoAcidTable(nullptr);
        SelectGeneticCode(1604);
        Platform::SetResponderScript("always alert * -> item 1\n");
        folder = (TemporaryFolderPath() / ("summary-" + Path::uniqueName().utf8())).ensureDirectory().utf8();
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        std::filesystem::remove_all(folder);
        stopApplication();
    }

    // The contig's editor with a summary pane over its whole window, `columns` cells wide and
    // `rows` cells high.
    CSummaryPane* Open(CPersistentAlignment& contig, std::int32_t columns, std::int32_t rows)
    {
        CDirector* director = nullptr;
        EXPECT_TRUE(contig.OpenEditor(nullptr, true, &director));
        editor = dynamic_cast<CConcensusDoc*>(director);
        if (!editor)
            return nullptr;
        // The summary is the window's only view, as when the window switches to it.
        if (CVoidPtrArray* subviews = editor->GetWindow()->GetSubviews())
            for (long index = 1; index <= subviews->GetCount(); ++index)
                static_cast<CView*>(subviews->GetItem(index))->Hide();
        pane = new CSummaryPane(editor->GetWindow(), editor, 100, 100, 0, 0, kSizeFixed, kSizeFixed);
        pane->InitSummaryPane(editor->GetContigSelection(), contig);
        Resize(columns, rows);
        return pane;
    }
    void Resize(std::int32_t columns, std::int32_t rows)
    {
        SInt16 width = 0, height = 0;
        pane->GetCellSize(&width, &height);
        SInt16 nowWidth = 0, nowHeight = 0;
        pane->GetSize(&nowWidth, &nowHeight);
        // A few pixels short of one more cell, so exactly that many whole cells fit.
        const Rect delta{0, 0, SInt16(rows * height + height / 2 - nowHeight), SInt16(columns * width + width / 2 - nowWidth)};
        pane->ResizeByDelta(&delta, false);
    }
    // Row codes (and extras) from the first row to the last, as "code/extra" for fragments.
    std::vector<std::pair<std::int16_t, std::int16_t>> Codes() const
    {
        std::vector<std::pair<std::int16_t, std::int16_t>> codes;
        for (std::int32_t i = 1; i < pane->GetRowCount(); ++i)
            codes.emplace_back(pane->GetRows()[std::size_t(i)].code, pane->GetRows()[std::size_t(i)].extra);
        return codes;
    }
    // The fragment rows' codes in each block.
    std::vector<std::vector<std::int16_t>> FragmentsPerBlock() const
    {
        std::vector<std::vector<std::int16_t>> blocks;
        for (std::int32_t i = 1; i < pane->GetRowCount(); ++i) {
            const Row& row = pane->GetRows()[std::size_t(i)];
            if (std::size_t(row.block) > blocks.size())
                blocks.resize(std::size_t(row.block));
            if (row.code > 0 && row.extra == 0)
                blocks[std::size_t(row.block - 1)].push_back(row.code);
        }
        return blocks;
    }
    void Key(char character, std::uint8_t keyCode, EventModifiers modifiers)
    {
        EventRecord event{};
        event.what = keyDown;
        event.modifiers = modifiers;
        event.message = UInt32(std::uint8_t(character)) | (UInt32(keyCode) << 8);
        pane->HandleKeyDown(character, keyCode, &event);
    }

    std::string folder;
    CConcensusDoc* editor = nullptr;
    CSummaryPane* pane = nullptr;
};

// 20 columns of bases with a blank after 10: 20 name columns, 20 bases, 2 blanks.
constexpr std::int32_t kColumns = 42;

TEST(SummaryLayoutRules, BasesPerLineFitTheColumnsLeft)
{
    struct Case {
        std::int32_t available, group;
        std::int16_t bases, separators;
    } const cases[] = {
        {75, 10, 60, 6},  // 70 + 7 > 75: one group less
        {22, 10, 20, 2},  // exactly two groups with their blanks
        {100, 10, 90, 9}, // 100 + 10 > 100
        {75, 0, 75, 0},   // no blanks: every column a base
        {40, 1, 20, 20},  // a blank after every base
        {5, 10, 10, 0},   // never less than one group
        {2, 0, 3, 0},     // never less than three bases
        {0, 3, 3, 0},
    };
    for (const Case& c : cases) {
        std::int16_t bases = 0, separators = 0;
        CSummaryPane::FitBasesPerLine(c.available, c.group, &bases, &separators);
        EXPECT_EQ(bases, c.bases) << c.available << "/" << c.group;
        EXPECT_EQ(separators, c.separators) << c.available << "/" << c.group;
    }
}

TEST(SummaryLayoutRules, TheOptionWordKeepsTheNineOptions)
{
    const CSummaryPane::Options defaults = CSummaryPane::OptionsFromWord(0);
    EXPECT_TRUE(defaults.icons && defaults.fragments && defaults.target && defaults.marks && defaults.targetTranslations);
    EXPECT_FALSE(defaults.markDashes || defaults.fragmentTranslations || defaults.baseDashes || defaults.aminoDashes);
    EXPECT_EQ(CSummaryPane::WordFromOptions(defaults), 0xF8400000u) << "written with the bit that marks it set";
    EXPECT_EQ(CSummaryPane::OptionsFromWord(0x38400000).icons, true) << "a word never written reads as the defaults";
    const CSummaryPane::Options none = CSummaryPane::OptionsFromWord(0x80000000u);
    EXPECT_FALSE(none.icons || none.fragments || none.target || none.marks || none.targetTranslations);
    CSummaryPane::Options some = none;
    some.aminoDashes = some.markDashes = true;
    EXPECT_EQ(CSummaryPane::WordFromOptions(some), 0x80000000u | (1u << 23) | (1u << 26));
}

// Fragments enter and leave blocks at their edges: A ends on block 1's last base, B runs from
// inside block 1 to inside block 3, C starts on block 3's first base.
TEST_F(ContigSummary, EachFragmentHasARowInEveryBlockItOverlaps)
{
    Item contig = ContigOf({{"A", Letters(20), 0}, {"B", Letters(30, "TTGCA"), 18}, {"C", Letters(20, "GGACT"), 40}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    ASSERT_EQ(pane->GetBasesPerLine(), 20);
    ASSERT_EQ(pane->GetSeparatorsPerLine(), 2);
    EXPECT_EQ(FragmentsPerBlock(), (std::vector<std::vector<std::int16_t>>{{1, 2}, {2}, {2, 3}}));
    using P = std::pair<std::int16_t, std::int16_t>;
    const std::vector<P> expected = {
        {1, 0}, {2, 0}, {-3, 0}, {-2, 0}, {-7, 0},          // block 1
        {0, 0}, {2, 0}, {-3, 0}, {-2, 0}, {-7, 0},          // a gap row, block 2
        {0, 0}, {2, 0}, {3, 0}, {-3, 0}, {-2, 0}, {-7, 0}}; // block 3
    EXPECT_EQ(Codes(), expected);

    // Another layout with nothing changed keeps the rows; a narrower pane builds them again.
    const std::int32_t builds = pane->GetBuildCount();
    pane->Layout();
    EXPECT_EQ(pane->GetBuildCount(), builds);
    Resize(kColumns - 11, 200);
    EXPECT_EQ(pane->GetBasesPerLine(), 10);
    EXPECT_EQ(pane->GetBuildCount(), builds + 1);
    EXPECT_EQ(FragmentsPerBlock().size(), 6u);
    EXPECT_EQ(FragmentsPerBlock()[1], (std::vector<std::int16_t>{1, 2})) << "positions 10-19";
}

// The export, read back line by line: title, two empty lines, then each row in its export form.
TEST_F(ContigSummary, TheExportWritesEachRowAsFixedWidthText)
{
    Item contig = ContigOf({{"A", Letters(20), 0}, {"B-with-a-name-longer-than-twenty", Letters(30, "TTGCA"), 18}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    const std::string text = pane->SummaryText();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "carriage returns only";
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Summary View of Contig \"Contig[0001]\"");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    const std::string a = Letters(20), b = Letters(30, "TTGCA");
    EXPECT_EQ(lines[3], ">" + Padded("A", 20) + Padded("#1", 20) + a.substr(0, 10) + " " + a.substr(10, 10));
    // B starts inside block 1 at position 18; its name is cut with a dot in the last place kept.
    EXPECT_EQ(lines[4], ">B-with-a-name-longe." + Padded(">#1>", 20) + std::string(10, ' ') + " " + std::string(8, ' ') +
                            b.substr(0, 2));
    EXPECT_EQ(lines[5], std::string(40, ' ') + std::string(21, '.')) << "the ruler";
    std::vector<std::uint8_t> consensus(20);
    contig->GetData()->ReadBasesPadded(consensus.data(), 0, 20);
    std::string consensusLetters = Decode(consensus);
    EXPECT_EQ(lines[6], " " + Padded("Contig[0001]", 20) + Padded("#1", 20) + consensusLetters.substr(0, 10) + " " +
                            consensusLetters.substr(10, 10));
    // Where A and B disagree (positions 18 and 19) the consensus carries both flag bits.
    EXPECT_EQ(lines[7], std::string(40, ' ') + std::string(10, ' ') + " " + std::string(8, ' ') + "**");
    EXPECT_EQ(lines[8], "") << "the gap row";
    EXPECT_EQ(lines[9].substr(0, 41), ">B-with-a-name-longe." + Padded("#3", 20)) << "in later blocks the block's first position";

    // Written to a file, replacing one there; through the save dialog the same.
    const std::string path = folder + "/Summary of Contig";
    { std::ofstream(path) << "old"; }
    ASSERT_EQ(pane->ExportSummaryTo(Path(path)), 0);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    // A file that cannot be written leaves nothing behind under its name.
    const std::string nowhere = folder + "/missing/Summary";
    EXPECT_NE(pane->ExportSummaryTo(Path(nowhere)), 0);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    const std::string asked = folder + "/asked.txt";
    Platform::SetResponderScript("save dialog -> " + asked + "\nalways alert * -> item 1\n");
    EXPECT_EQ(pane->ExportSummary(), 0);
    EXPECT_TRUE(std::filesystem::exists(asked));
    bool defaultName = false;
    for (const std::string& entry : Platform::ResponderLog())
        defaultName = defaultName || entry.find("Summary of Contig[0001]") != std::string::npos;
    EXPECT_TRUE(defaultName) << "the save dialog offered the contig's summary name";
}

TEST_F(ContigSummary, TheNoteIsWrappedUnderTheTitle)
{
    Item contig = ContigOf({{"A", Letters(20), 0}});
    const std::string note = "Checked twice against the reference; the second half of the read needs another look\rDone";
    contig->SetNotes(note.data(), std::int32_t(note.size()), false, nullptr);
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    const std::vector<std::string> lines = Lines(pane->SummaryText());
    // Width 20 + 20 + 2 - 5 = 37: lines end at the last space within it or at the note's own
    // line end; the note's last line ends with the first of the two carriage returns after it.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Comments : ");
    EXPECT_EQ(lines[2], "     Checked twice against the reference;");
    EXPECT_EQ(lines[3], "     the second half of the read needs");
    EXPECT_EQ(lines[4], "     another look");
    EXPECT_EQ(lines[5], "     Done");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7].substr(0, 2), ">A");
}

// Rows per page 10, gap rows 2, blocks kept together: block 1 ends at row 6 and block 2 needs 5
// rows, so row 7 is the gap, 8 and 9 fillers, 10 the page row and block 2 starts at row 11.
TEST_F(ContigSummary, ABlockThatDoesNotFitTheRestOfAPageStartsOnTheNext)
{
    Item contig = ContigOf({{"A", Letters(20), 0}, {"B", Letters(20), 0}, {"C", Letters(20), 0},
                            {"D", Letters(20), 20}, {"E", Letters(20), 20}});
    ASSERT_NE(Open(*contig, kColumns, 10), nullptr);
    ASSERT_EQ(pane->GetRowsPerPage(), 10);
    ASSERT_EQ(pane->GetGapRows(), 2);
    using P = std::pair<std::int16_t, std::int16_t>;
    const std::vector<P> codes = Codes();
    ASSERT_GE(codes.size(), 11u);
    EXPECT_EQ(codes[5], P(-7, 0)) << "block 1 ends at row 6";
    EXPECT_EQ(codes[6], P(0, 0));
    EXPECT_EQ(codes[7], P(-1, 0));
    EXPECT_EQ(codes[8], P(-1, 0));
    EXPECT_EQ(codes[9], P(-4, 0));
    EXPECT_EQ(codes[10], P(4, 0));
    // Filler and page rows are not exported; the gap row is an empty line.
    const std::vector<std::string> lines = Lines(pane->SummaryText());
    EXPECT_EQ(lines[3 + 6], "");
    EXPECT_EQ(lines[3 + 7].substr(0, 2), ">D");

    // On screen the page row says which page ends.
    screen.clear();
    pane->SetCellPosition(LongPoint{1, 0});
    pane->GetWindow()->Show();
    pane->InvalidateFrame();
    pane->GetWindow()->Update();
    const std::vector<std::string> texts = screen.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Page #1"), texts.end());

    // Every row that draws is one drawing group; the blank, filler and page rows are none, so the
    // page row's text is the only one outside.
    std::int32_t first = 0, last = 0;
    pane->GetPosition(nullptr, &first);
    last = std::min(pane->GetRowCount() - 1, first + 10);
    int drawing = 0;
    for (std::int32_t i = std::max(first, 1); i <= last; ++i)
        if (const std::int16_t code = pane->GetRows()[std::size_t(i)].code; code != 0 && code != -1 && code != -4)
            ++drawing;
    const CommentFraming framing = FramingOf(screen.ops, false);
    EXPECT_EQ(framing.fault, "");
    EXPECT_GE(framing.groups, 6);
    EXPECT_LE(framing.groups, drawing) << "rows " << first << " to " << last;
    EXPECT_EQ(framing.textsOutside, std::vector<std::string>{"Page #1"});
}

TEST_F(ContigSummary, APaneOfOneRowShowsTheMarginsMessage)
{
    Item contig = ContigOf({{"A", Letters(20), 0}});
    ASSERT_NE(Open(*contig, kColumns, 1), nullptr);
    ASSERT_EQ(pane->GetRowCount(), 3);
    EXPECT_EQ(pane->GetRows()[1].code, 0);
    EXPECT_EQ(pane->GetRows()[2].code, CSummaryPane::kNarrowMarginsRow);
    // The title, two empty lines, the blank row and the closing carriage return; the message is
    // not exported.
    EXPECT_EQ(Lines(pane->SummaryText()), (std::vector<std::string>{"Summary View of Contig \"Contig[0001]\"", "", "", "", ""}));
}

// The rows under a block's fragments in each display mode; mode 1 shows the complementary strand
// even with the target's translations off.
TEST_F(ContigSummary, EachModeHasItsRowsUnderTheBases)
{
    Item contig = ContigOf({{"A", Letters(21), 0}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    using Codes_ = std::vector<std::int16_t>;
    struct Case {
        std::int16_t mode;
        bool targetTranslations;
        Codes_ rows;
    } const cases[] = {
        {0, true, {1, -3, -2, -7}},
        {1, true, {1, -3, -2, -8, -7}},
        {1, false, {1, -3, -2, -8, -7}},
        {2, true, {1, -3, -2, -9, -7}},
        {3, true, {1, -3, -2, -10, -7}},
        {4, true, {1, -3, -2, -11, -7}},
        {5, true, {1, -3, -2, -9, -10, -11, -7}},
        {5, false, {1, -3, -2, -7}},
    };
    for (const Case& c : cases) {
        CSummaryPane::Options options = pane->GetOptions();
        options.targetTranslations = c.targetTranslations;
        pane->SetOptions(options);
        pane->SetDisplayMode(c.mode);
        Codes_ block1;
        for (const auto& [code, extra] : Codes())
            if (code != 0 && block1.size() < c.rows.size() && (block1.empty() || block1.back() != -7))
                block1.push_back(code);
        EXPECT_EQ(block1, c.rows) << "mode " << c.mode;
    }

    // Mode 1: the complement of the target; mode 2: the target's amino acids in frame 1.
    CSummaryPane::Options translated = pane->GetOptions();
    translated.targetTranslations = true;
    pane->SetOptions(translated);
    pane->SetDisplayMode(1);
    std::vector<std::string> lines = Lines(pane->SummaryText());
    const std::string bases = Letters(21);
    std::vector<std::uint8_t> codes = Encode(bases.substr(0, 20));
    CAmbiguityMgr::Instance()->ComplementCodes(codes.data(), 20);
    const std::string complement = Decode(codes);
    EXPECT_EQ(lines[6].substr(41), complement.substr(0, 10) + " " + complement.substr(10, 10));
    pane->SetDisplayMode(2);
    lines = Lines(pane->SummaryText());
    // ACG TTG CAA CAC GTT GCA AC: T L Q H V A, one letter per codon with blanks between.
    EXPECT_EQ(lines[6].substr(0, 40), std::string(40, ' ')) << "under the fragment rows no name";
    EXPECT_EQ(lines[6].substr(40, 6), "T  L  ") << lines[6];

    // Fragment translations in mode 2: each fragment row followed by its own translation row.
    CSummaryPane::Options options = pane->GetOptions();
    options.fragmentTranslations = true;
    pane->SetOptions(options);
    pane->SetDisplayMode(2);
    EXPECT_EQ(pane->GetRows()[1].code, 1);
    EXPECT_EQ(pane->GetRows()[2].code, 1);
    EXPECT_EQ(pane->GetRows()[2].extra, 1);
    lines = Lines(pane->SummaryText());
    EXPECT_EQ(lines[4].substr(0, 40), std::string(40, ' '));
    EXPECT_NE(lines[4].find_first_not_of(' ', 40), std::string::npos) << "the fragment's amino acids";
}

// Control-Option keys toggle options; D without the mark row beeps and changes nothing.
TEST_F(ContigSummary, ControlOptionKeysToggleTheOptions)
{
    Item contig = ContigOf({{"A", Letters(20), 0}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    const EventModifiers both = controlKey | optionKey;
    struct Case {
        std::uint8_t keyCode;
        bool CSummaryPane::Options::*option;
    } const cases[] = {
        {3, &CSummaryPane::Options::fragments},  {8, &CSummaryPane::Options::target},
        {11, &CSummaryPane::Options::marks},     {35, &CSummaryPane::Options::fragmentTranslations},
        {34, &CSummaryPane::Options::icons},
    };
    for (const Case& c : cases) {
        const bool before = pane->GetOptions().*c.option;
        EXPECT_TRUE(pane->ToggleOption(c.keyCode)) << int(c.keyCode);
        EXPECT_NE(pane->GetOptions().*c.option, before) << int(c.keyCode);
        Key('x', c.keyCode, both);
        EXPECT_EQ(pane->GetOptions().*c.option, before) << "the key toggles it back " << int(c.keyCode);
    }
    EXPECT_FALSE(pane->ToggleOption(3 + 100)) << "other keys are not taken";

    pane->ToggleOption(3);
    for (const auto& [code, extra] : Codes())
        EXPECT_LE(code, 0) << "no fragment rows";
    pane->ToggleOption(3);

    pane->ToggleOption(11); // the mark row off
    const CSummaryPane::Options before = pane->GetOptions();
    EXPECT_FALSE(pane->ToggleOption(2));
    EXPECT_EQ(pane->GetOptions().markDashes, before.markDashes);
    pane->ToggleOption(11);
    EXPECT_TRUE(pane->ToggleOption(2));
    EXPECT_TRUE(pane->GetOptions().markDashes);
    EXPECT_EQ(Lines(pane->SummaryText())[6], std::string(40, ' ') + std::string(10, '-') + " " + std::string(10, '-'));

    // M: both agreement dashes on, then both off; the fragment's bases that agree become dashes.
    EXPECT_TRUE(pane->ToggleOption(46));
    EXPECT_TRUE(pane->GetOptions().baseDashes && pane->GetOptions().aminoDashes);
    EXPECT_EQ(Lines(pane->SummaryText())[3].substr(41), "---------- ----------");
    EXPECT_TRUE(pane->ToggleOption(46));
    EXPECT_FALSE(pane->GetOptions().baseDashes || pane->GetOptions().aminoDashes);
}

// The view's ruler strip over the rows comes and goes; the rows take its place and give it back.
TEST_F(ContigSummary, TheRulerToggleHidesAndShowsTheStripOverTheRows)
{
    Item contig = ContigOf({{"A", Letters(20), 0}});
    ASSERT_NE(Open(*contig, kColumns, 20), nullptr);
    pane->ToggleRuler();
    EXPECT_FALSE(pane->IsRulerShown()) << "without a strip nothing happens";
    auto* ruler = new CCellsRulerPane;
    ruler->InitRulerPane(editor->GetWindow(), editor, pane, false);
    pane->SetRulerPane(ruler);
    SInt16 rulerWidth = 0, rulerHeight = 0;
    ruler->GetSize(&rulerWidth, &rulerHeight);
    pane->MoveBy(0, rulerHeight, false);
    const auto paneTop = [&] {
        LongRect frame{};
        pane->GetFrame(&frame);
        const LongPoint corner{frame.top, frame.left};
        Point inWindow{};
        pane->FrameToWindowPoint(&corner, &inWindow);
        return std::int32_t(inWindow.v);
    };
    SInt16 width = 0, height = 0;
    pane->GetSize(&width, &height);
    const std::int32_t shownTop = paneTop();
    ASSERT_TRUE(pane->IsRulerShown());
    pane->ToggleRuler();
    EXPECT_FALSE(pane->IsRulerShown());
    SInt16 hiddenWidth = 0, hiddenHeight = 0;
    pane->GetSize(&hiddenWidth, &hiddenHeight);
    EXPECT_EQ(hiddenHeight, height + rulerHeight);
    EXPECT_EQ(paneTop(), shownTop - rulerHeight);
    pane->ToggleRuler();
    EXPECT_TRUE(pane->IsRulerShown());
    pane->GetSize(&hiddenWidth, &hiddenHeight);
    EXPECT_EQ(hiddenHeight, height);
    EXPECT_EQ(pane->GetRows()[2].code, CSummaryPane::kRulerRow) << "the ruler rows stay";
}

// The dialog's check boxes and Cancel; OK applies and the word is kept in the preference record.
TEST_F(ContigSummary, TheOptionsDialogAppliesOnlyWithOK)
{
    Item contig = ContigOf({{"A", Letters(20), 0}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    Platform::SetResponderScript("dialog 4200 -> item 7\ndialog 4200 -> item 2\n");
    EXPECT_FALSE(pane->ShowSummaryOptions());
    EXPECT_TRUE(pane->GetOptions().fragments) << "cancelled";
    Platform::SetResponderScript("dialog 4200 -> item 7\ndialog 4200 -> item 4\ndialog 4200 -> item 1\n");
    EXPECT_TRUE(pane->ShowSummaryOptions());
    EXPECT_FALSE(pane->GetOptions().fragments);
    EXPECT_FALSE(pane->GetOptions().marks);
    for (const auto& [code, extra] : Codes())
        EXPECT_TRUE(code != CSummaryPane::kMarkRow && code <= 0) << code;
    // Compare with the reference is offered only when the contig has one: item 13 changes nothing.
    Platform::SetResponderScript("dialog 4200 -> item 13\ndialog 4200 -> item 1\n");
    EXPECT_TRUE(pane->ShowSummaryOptions());
    EXPECT_EQ(pane->GetTarget(), contig.Get());
}

// With a reference, the dialog's second radio button compares with it: the reference leaves the
// fragment rows and takes the target row, named in the export with its strand marker.
TEST_F(ContigSummary, TheReferenceCanBeTheTarget)
{
    Item contig = ContigOf({{"ref", Letters(40), 0}, {"A", Letters(20), 0}, {"B", Letters(20), 20}});
    CPersistentAlignment* reference = contig->GetChild(1);
    reference->SetAsReference(true);
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    EXPECT_EQ(FragmentsPerBlock(), (std::vector<std::vector<std::int16_t>>{{1, 2}, {1, 3}}));
    Platform::SetResponderScript("dialog 4200 -> item 13\ndialog 4200 -> item 1\n");
    ASSERT_TRUE(pane->ShowSummaryOptions());
    EXPECT_EQ(pane->GetTarget(), reference);
    EXPECT_EQ(FragmentsPerBlock(), (std::vector<std::vector<std::int16_t>>{{2}, {3}}));
    const std::vector<std::string> lines = Lines(pane->SummaryText());
    EXPECT_EQ(lines[5].substr(0, 41), ">" + Padded("ref", 20) + Padded("#1", 20));
    Platform::SetResponderScript("dialog 4200 -> item 12\ndialog 4200 -> item 1\n");
    ASSERT_TRUE(pane->ShowSummaryOptions());
    EXPECT_EQ(pane->GetTarget(), contig.Get());
}

// Return goes to the selection: the row above the selected fragment's row in its block is the
// top row.
TEST_F(ContigSummary, ReturnScrollsToTheSelectedBases)
{
    Item contig = ContigOf({{"A", Letters(60), 0}, {"B", Letters(20), 40}});
    ASSERT_NE(Open(*contig, kColumns, 8), nullptr);
    CPersistentAlignment* b = contig->GetChild(2);
    editor->GetContigSelection()->SelectRange(b, 45, 46);
    Key('\r', 36, 0);
    std::int32_t column = 0, top = 0;
    pane->GetPosition(&column, &top);
    ASSERT_GE(top, 1);
    const Row& below = pane->GetRows()[std::size_t(top + 1)];
    EXPECT_EQ(below.code, 2);
    EXPECT_EQ(below.block, 3);

    LongPoint cell{};
    std::int32_t first = 0, last = 0;
    ASSERT_TRUE(pane->FindRowForPosition(45, &cell, &first, &last));
    EXPECT_EQ(pane->GetRows()[std::size_t(cell.v)].code, CSummaryPane::kTargetRow);
    EXPECT_EQ(cell.h, 20 + 5 + 1);
    EXPECT_EQ(pane->GetRows()[std::size_t(last)].code, CSummaryPane::kMarkRow);
    EXPECT_FALSE(pane->FindRowForPosition(600, &cell, &first, &last));
    EXPECT_EQ(cell.v, 0);
}

// The summary and the editor's base rows keep one place: activated, the summary shows the block of
// the rows' first column (unless some of it is in sight); deactivated, the rows go to the first
// position of the block at the top.
TEST_F(ContigSummary, TheSummaryAndTheBaseRowsKeepOnePlace)
{
    Item contig = ContigOf({{"A", Letters(100), 0}});
    ASSERT_NE(Open(*contig, kColumns, 6), nullptr);
    CScrollingCells* rows = editor->GetMainCellPane();
    ASSERT_NE(rows, nullptr);
    rows->SetCellPosition(LongPoint{0, 45});
    pane->Activate();
    std::int32_t column = 0, top = 0;
    pane->GetPosition(&column, &top);
    EXPECT_EQ(pane->GetRows()[std::size_t(top)].block, 3) << "positions 40-59";
    pane->SetCellPosition(LongPoint{1, 0});
    pane->Deactivate();
    rows->GetPosition(&column, nullptr);
    EXPECT_EQ(column, 0);
    // Activated again with block 1 in sight: it stays.
    pane->Activate();
    pane->GetPosition(&column, &top);
    EXPECT_EQ(top, 1);
}

// A document that prints the summary through the layout the contig window builds for it.
class SummaryPrintDocument : public CPrintableDocument {
public:
    explicit SummaryPrintDocument(CPersistentAlignment& contig)
    {
        PrepareForPrinting(true);
        window_ = new CWindow(2505, false, this);
        pane = new CSummaryPane(window_, this, 600, 400, 0, 0, kSizeFixed, kSizeFixed);
        pane->InitSummaryPane(nullptr, contig);
        SetMainPane(pane);
        pane->BuildSummaryPrintLayout(GetLayoutPrinting().GetLayoutSet());
    }
    CSummaryPane* pane = nullptr;
};

TEST_F(ContigSummary, ThePrintedPagesCarryTheRows)
{
    Item contig = ContigOf({{"Alpha", Letters(120), 0}, {"Beta", Letters(100, "TTGCA"), 60}});
    auto* document = new SummaryPrintDocument(*contig);
    const CPrintLayoutSet& set = document->GetLayoutPrinting().GetLayoutSet();
    EXPECT_EQ(set.GetKind(), 1);
    ASSERT_NE(set.GetFirst(), nullptr);
    EXPECT_EQ(set.GetFirst(), set.GetOther());
    ASSERT_EQ(set.GetFirst()->Elements().size(), 1u);
    const CLayoutElement& element = *set.GetFirst()->Elements()[0];
    EXPECT_EQ(element.pane, static_cast<CPane*>(document->pane));
    EXPECT_TRUE(element.splitDown);
    EXPECT_FALSE(element.splitAcross);
    EXPECT_EQ(element.hSizing, 5);

    const std::string printed = folder + "/summary.pdf";
    Platform::SetResponderScript("print dialog -> " + printed + "\n");
    document->HandleCommand(cmdPrint);
    ASSERT_TRUE(std::filesystem::exists(printed));
    const TestSupport::ProgramRun text = TestSupport::RunProgram({"pdftotext", "-layout", printed, "-"});
    ASSERT_EQ(text.status, 0) << text.errors;
    EXPECT_NE(text.output.find("Alpha"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Beta"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find(">#1>"), std::string::npos) << "Beta starts inside a block";
    EXPECT_EQ(text.output.find("Page #"), std::string::npos) << "page rows are for the screen";
    // The printed pages keep each row's drawing together between its comments, with line layout
    // off inside.
    const std::vector<std::vector<PicHandle>> documents = Platform::PrintedDocuments();
    ASSERT_FALSE(documents.empty());
    ASSERT_FALSE(documents.back().empty());
    int groups = 0;
    for (PicHandle page : documents.back()) {
        (void)textsOf(page);
        const CommentFraming framing = FramingOf(screen.ops, true);
        EXPECT_EQ(framing.fault, "");
        // Outside the groups only the page's own header and footer, none of the rows' names,
        // labels or bases.
        for (const std::string& outside : framing.textsOutside)
            EXPECT_TRUE(outside.find("Alpha") == std::string::npos && outside.find("Beta") == std::string::npos &&
                        outside.find('#') == std::string::npos && outside.find("ACGT") == std::string::npos)
                << outside;
        groups += framing.groups;
    }
    // Rows of Alpha, Beta, the ruler, the consensus and the mark row in the blocks they reach.
    EXPECT_GE(groups, 10);
    // A person's look at the printed pages.
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
        std::filesystem::copy_file(printed, std::string(where) + "/contig-summary-printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    document->RequestClose(false);
}

// The contig window makes its summary through the maker the library installs: a pane filling the
// window beside its bars, its rows built, reached through the window's interface.
TEST_F(ContigSummary, TheWindowMakesItsSummaryThroughTheInstalledMaker)
{
    Item contig = ContigOf({{"A", Letters(50), 0}});
    CDirector* director = nullptr;
    ASSERT_TRUE(contig->OpenEditor(nullptr, true, &director));
    editor = dynamic_cast<CConcensusDoc*>(director);
    ASSERT_NE(editor, nullptr);
    const SummaryViewMaker before = InstallSummaryViewMaker(nullptr);
    InstallContigSummaryView();
    ASSERT_NE(TheSummaryViewMaker(), nullptr);
    SummaryView* view = TheSummaryViewMaker()(editor->GetWindow(), editor, editor->GetContigSelection(), *contig);
    auto* made = dynamic_cast<CSummaryPane*>(view->GetSummaryPane());
    ASSERT_NE(made, nullptr);
    SInt16 width = 0, height = 0;
    made->GetSize(&width, &height);
    LongRect window{};
    editor->GetWindow()->GetFrame(&window);
    // The enclosure's width less a 3-pixel margin on the left and the vertical bar on the right.
    EXPECT_EQ(width, window.right - window.left - 20);
    EXPECT_GT(made->GetRowCount(), 3);
    view->SetSummaryMode(1);
    EXPECT_EQ(made->GetDisplayMode(), 1);
    const std::int32_t builds = made->GetBuildCount();
    view->RefreshSummary();
    EXPECT_EQ(made->GetBuildCount(), builds + 1);
    (void)InstallSummaryViewMaker(before);
}

// Copy Picture takes the whole summary from its first row, also the rows beyond the window.
TEST_F(ContigSummary, ThePictureHoldsTheWholeSummary)
{
    Item contig = ContigOf({{"Alpha", Letters(100), 0}, {"Omega", Letters(20), 80}});
    ASSERT_NE(Open(*contig, kColumns, 8), nullptr);
    std::int32_t width = 0, height = 0;
    pane->GetPixelExtent(&width, &height);
    SInt16 cellWidth = 0, cellHeight = 0;
    pane->GetCellSize(&cellWidth, &cellHeight);
    ASSERT_GT(height, 8 * cellHeight) << "more rows than the window shows";
    pane->Prepare();
    const Rect whole{0, 0, SInt16(std::min<std::int32_t>(height, 32000)), SInt16(std::min<std::int32_t>(width, 32000))};
    PicHandle picture = pane->CreatePicture(&whole);
    ASSERT_NE(picture, nullptr);
    const std::vector<std::string> texts = textsOf(picture);
    KillPicture(picture);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Omega"), texts.end()) << ::testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "#81"), texts.end()) << "Alpha's row in the last block";
}

// One block of a fragment's bases under each display setting: which columns are coloured, raised,
// emphasised, highlighted or in the other case. Bases: A C G T R A C G T A, with base 1 flagged
// (bit 128 alone), base 2 flagged both ways, base 3 singly marked (bit 64) and base 6 marked by the
// translated table.
TEST_F(ContigSummary, TheBasesTakeTheDisplaySettings)
{
    Item contig = ContigOf({{"A", "ACGTRACGTA", 0}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    CPersistentAlignment* fragment = contig->GetChild(1);
    CPersistentAlignmentData* data = fragment->GetData();
    ASSERT_TRUE(data->SetBaseAt(1, std::uint8_t(data->GetBaseAt(1, false) | 0x80)));
    ASSERT_TRUE(data->SetBaseAt(2, std::uint8_t(data->GetBaseAt(2, false) | 0xC0)));
    ASSERT_TRUE(data->SetBaseAt(3, std::uint8_t(data->GetBaseAt(3, false) | 0x40)));
    fragment->MarkPosition(6);
    using Settings = CSummaryPane::DisplaySettings;
    struct Case {
        const char* what;
        Settings settings;
        std::string letters;      // the ten columns (one group, no blank)
        std::string highlighted;  // 'f' flagged highlight, 'm' marked, '.' none
        std::string emphasised;   // 'e' where emphasised
    } const cases[] = {
        {"flagged bases highlighted", Settings{}, "ACGTRACGTA", ".f....m...", ".........."},
        {"flagged bases not shown (mode B 1)", Settings{false, false, nullptr, 0, 1}, "ACGTRACGTA", "......m...", ".........."},
        {"flagged bases also in the other case (mode B 2)", Settings{false, false, nullptr, 0, 2}, "AcGTRACGTA", ".f....m...", ".........."},
        {"ambiguous and singly marked bases emphasised (mode A 1)", Settings{false, false, nullptr, 1, 0}, "ACGTRACGTA", ".f....m...", "...ee....."},
    };
    for (const Case& c : cases) {
        const CSummaryPane::BaseColumns run = pane->ReadBaseColumns(fragment, 1, false, c.settings);
        ASSERT_EQ(run.letters.size(), 10u) << c.what;
        EXPECT_EQ(run.letters, c.letters) << c.what;
        std::string highlighted(10, '.'), emphasised(10, '.');
        for (std::size_t k = 0; k < 10; ++k) {
            highlighted[k] = (run.highlights[k] & 8) ? 'm' : (run.highlights[k] & 1) ? 'f' : '.';
            emphasised[k] = (run.attributes[k] & 0x80) ? 'e' : '.';
            if (run.highlights[k] & 1) {
                EXPECT_EQ(run.colours[k], 6) << c.what << " column " << k;
            }
        }
        EXPECT_EQ(highlighted, c.highlighted) << c.what;
        EXPECT_EQ(emphasised, c.emphasised) << c.what;
    }

    // Base colours: each base the colour its code has in the ambiguity set.
    CAmbiguityMgr* set = CAmbiguityMgr::Instance();
    const std::uint8_t cCode = std::uint8_t(data->GetBaseAt(6, false) & 0x3F);
    const std::uint8_t before = set->GetColourIndex(cCode);
    set->SetColourIndex(cCode, 3);
    Settings coloured;
    coloured.baseColours = true;
    coloured.flaggedMode = 1;
    const CSummaryPane::BaseColumns run = pane->ReadBaseColumns(fragment, 1, false, coloured);
    set->SetColourIndex(cCode, before);
    EXPECT_EQ(run.colours[6], 3);
    EXPECT_EQ(run.colours[5], set->GetColourIndex(std::uint8_t(data->GetBaseAt(5, false) & 0x3F)));
}

// A shown feature over bases 3-5 paints them its colour, in the other case and emphasised; with
// the feature switch off, or the feature hidden, nothing changes.
TEST_F(ContigSummary, AFeaturePaintsItsBases)
{
    Item contig = ContigOf({{"A", Letters(20), 0}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    CPersistentAlignment* fragment = contig->GetChild(1);
    HXCounted<CFeature> feature = fragment->GetFeatureList()->NewFeature();
    feature->SetStart(3, false);
    feature->SetEnd(5, false);
    feature->SetStyle(std::uint8_t(5 | FeatureStyle::kInvertCase | FeatureStyle::kUnderline));
    feature->SetShown(true);
    CSummaryPane::DisplaySettings settings;
    settings.flaggedMode = 1;
    settings.features = true;
    CSummaryPane::BaseColumns run = pane->ReadBaseColumns(fragment, 1, false, settings);
    const std::string upper = Letters(20);
    std::string expected = upper.substr(0, 10) + " " + upper.substr(10, 10);
    for (std::size_t k = 3; k <= 5; ++k)
        expected[k] = char(std::tolower(expected[k]));
    EXPECT_EQ(run.letters, expected);
    for (std::size_t k = 0; k < 10; ++k) {
        const bool inside = k >= 3 && k <= 5;
        EXPECT_EQ(run.colours[k], inside ? 5 : 0) << k;
        EXPECT_EQ((run.attributes[k] & 0x80) != 0, inside) << k;
    }
    settings.features = false;
    run = pane->ReadBaseColumns(fragment, 1, false, settings);
    EXPECT_EQ(run.letters, upper.substr(0, 10) + " " + upper.substr(10, 10));
    EXPECT_EQ(run.colours[4], 0);
    // The export writes the feature's case.
    feature->SetShown(true);
    CreatePreferenceManager(folder);
    CPreferenceMgr* preferences = ThePreferenceManager();
    ASSERT_NE(preferences, nullptr);
    preferences->Record().SetByte(LegacyOffset::showOptionC, 1);
    EXPECT_TRUE(CSummaryPane::CurrentDisplaySettings().features);
    const std::vector<std::string> lines = Lines(pane->SummaryText());
    preferences->Record().SetByte(LegacyOffset::showOptionC, 0);
    EXPECT_FALSE(CSummaryPane::CurrentDisplaySettings().features);
    ReleasePreferenceManager();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(41, 10), expected.substr(0, 10));
}

// The project's modes reach the pane through the reader the application installs: with mode B 2
// a flagged base is written in the other case.
HeaderDisplayModes FlaggedInTheOtherCase()
{
    HeaderDisplayModes modes;
    modes.modeB = 2;
    return modes;
}

TEST_F(ContigSummary, TheProjectsModesComeThroughItsReader)
{
    Item contig = ContigOf({{"A", Letters(20), 0}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    CPersistentAlignmentData* data = contig->GetChild(1)->GetData();
    ASSERT_TRUE(data->SetBaseAt(0, std::uint8_t(data->GetBaseAt(0, false) | 0x80)));
    EXPECT_EQ(CSummaryPane::CurrentDisplaySettings().flaggedMode, 0) << "no reader: mode 0";
    CSummaryPane::SetProjectModesReader(&FlaggedInTheOtherCase);
    EXPECT_EQ(CSummaryPane::CurrentDisplaySettings().flaggedMode, 2);
    const std::vector<std::string> lines = Lines(pane->SummaryText());
    CSummaryPane::SetProjectModesReader(nullptr);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(41, 3), "aCG");
}

// A motif of the library paints where it matches, also a match that begins before the block.
TEST_F(ContigSummary, MotifsPaintWhereTheyMatch)
{
    Item contig = ContigOf({{"A", "AAAAAAAAAAAAAAAAAAGGTCAAAAAAAAAAAAAAAA", 0}});
    ASSERT_NE(Open(*contig, kColumns, 200), nullptr);
    std::vector<std::uint8_t> pattern{'G', 'G', 'T', 'C'};
    ASSERT_TRUE(CAmbiguityMgr::Instance()->EncodeLetters(pattern.data(), std::int32_t(pattern.size())));
    MotifDefinitionRecord library;
    library.SetPattern(0, pattern.data(), std::int32_t(pattern.size()));
    library.SetExact(0, true);
    library.SetLowerCase(0, true);
    library.SetUnderline(0, true);
    CSummaryPane::DisplaySettings settings;
    settings.flaggedMode = 1;
    settings.motifs = &library;
    const CSummaryPane::BaseColumns block1 = pane->ReadBaseColumns(contig->GetChild(1), 1, false, settings);
    const CSummaryPane::BaseColumns block2 = pane->ReadBaseColumns(contig->GetChild(1), 2, false, settings);
    // Positions 18-21 match: the last two columns of block 1 (after its blank at 10), the first
    // two of block 2.
    EXPECT_EQ(block1.letters, "AAAAAAAAAA AAAAAAAAgg");
    EXPECT_EQ(block2.letters.substr(0, 4), "tcAA");
    EXPECT_NE(block1.attributes[20] & 0x80, 0);
    EXPECT_NE(block2.attributes[0] & 0x80, 0);
    EXPECT_EQ(block2.attributes[2] & 0x80, 0);
    settings.motifs = nullptr;
    EXPECT_EQ(pane->ReadBaseColumns(contig->GetChild(1), 2, false, settings).letters.substr(0, 4), "TCAA");
}

// The window's zoom asks for room for the whole table, but only while the summary is shown.
TEST_F(ContigSummary, TheZoomAsksForTheWholeTable)
{
    Item contig = ContigOf({{"A", Letters(200), 0}});
    ASSERT_NE(Open(*contig, kColumns, 10), nullptr);
    std::int32_t width = 0, height = 0;
    pane->GetPixelExtent(&width, &height);
    SInt16 cellWidth = 0, cellHeight = 0;
    pane->GetCellSize(&cellWidth, &cellHeight);
    SInt16 frameWidth = 0, frameHeight = 0;
    pane->GetSize(&frameWidth, &frameHeight);
    bool hasH = false, hasV = false;
    SInt16 dh = 0, dv = 0;
    pane->Show();
    ASSERT_TRUE(pane->GetZoomDelta(&hasH, &dh, &hasV, &dv));
    EXPECT_TRUE(hasH);
    EXPECT_TRUE(hasV);
    EXPECT_EQ(dh, std::min(width, 30000) - frameWidth);
    EXPECT_EQ(dv, std::min<std::int32_t>(height + cellHeight, 30000) - frameHeight);
    EXPECT_GT(dv, 0) << "more rows than the window shows";
    pane->Hide();
    EXPECT_FALSE(pane->GetZoomDelta(&hasH, &dh, &hasV, &dv));
    EXPECT_FALSE(hasH || hasV);
}

// Building the rows and exporting them spin the busy cursor and leave the arrow.
TEST_F(ContigSummary, BuildingAndExportingEndWithTheArrow)
{
    Item contig = ContigOf({{"A", Letters(200), 0}});
    ASSERT_NE(Open(*contig, kColumns, 10), nullptr);
    CursorAnimator::Create();
    CursorAnimator::Spin();
    ASSERT_NE(CursorAnimator::CurrentKind(), 0);
    pane->BuildRows();
    EXPECT_EQ(CursorAnimator::CurrentKind(), 0);
    CursorAnimator::Spin();
    (void)pane->SummaryText();
    EXPECT_EQ(CursorAnimator::CurrentKind(), 0);
    CursorAnimator::Dispose();
}

// A person's look at the summary in the contig window.
TEST_F(ContigSummary, APictureOfTheSummary)
{
    Item contig = ContigOf({{"Alpha", Letters(70), 0}, {"Beta", Letters(60, "TTGCA"), 30}, {"Gamma", Letters(30), 70}});
    ASSERT_NE(Open(*contig, 60, 30), nullptr);
    pane->SetDisplayMode(2);
    editor->GetContigSelection()->SelectRange(contig->GetChild(2), 35, 44);
    // A feature on Alpha, a flagged base and a marked position on Gamma, in the colours the
    // other base views use.
    CPersistentAlignment* alpha = contig->GetChild(1);
    HXCounted<CFeature> feature = alpha->GetFeatureList()->NewFeature();
    feature->SetStart(4, false);
    feature->SetEnd(12, false);
    feature->SetStyle(std::uint8_t(4 | FeatureStyle::kUnderline));
    feature->SetShown(true);
    CPersistentAlignmentData* gamma = contig->GetChild(3)->GetData();
    ASSERT_TRUE(gamma->SetBaseAt(3, std::uint8_t(gamma->GetBaseAt(3, false) | 0x80)));
    contig->GetChild(3)->MarkPosition(6);
    CreatePreferenceManager(folder);
    ThePreferenceManager()->Record().SetByte(LegacyOffset::showOptionC, 1);
    WriteWindowPicture(screen, *pane->GetWindow(), "contig-summary.png");
    ReleasePreferenceManager();
}

// The contig window's own summary view, made when the window opens: its strip button shows it,
// the ruler command shows the strip over the rows and keeps the choice, and the window's
// commands export, picture and lay out its pages.
class ContigWindowSummary : public ContigSummary {
protected:
    void SetUp() override
    {
        ContigSummary::SetUp();
        before = InstallSummaryViewMaker(MakeContigSummaryView);
        // The ruler's choice goes to a store of the test's own.
        preferences = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(preferences.get());
        ThePreferenceTable().SetInteger("ShowRuler", 0);
    }
    void TearDown() override
    {
        ContigSummary::TearDown();
        ThePreferenceTable().SetUserStore(nullptr);
        (void)InstallSummaryViewMaker(before);
    }
    // The contig's editor showing its summary.
    CConcensusDoc* ShowSummary(CPersistentAlignment& contig)
    {
        CDirector* director = nullptr;
        EXPECT_TRUE(contig.OpenEditor(nullptr, true, &director));
        auto* opened = dynamic_cast<CConcensusDoc*>(director);
        if (!opened || !opened->GetSummaryView())
            return nullptr;
        editor = opened;
        pane = dynamic_cast<CSummaryPane*>(editor->GetSummaryView()->GetSummaryPane());
        editor->HandleCommand(CConcensusDoc::kCommandShowSummary);
        return editor;
    }
    std::int32_t PaneTopInWindow() const
    {
        LongRect frame{};
        pane->GetFrame(&frame);
        const LongPoint corner{frame.top, frame.left};
        Point inWindow{};
        pane->FrameToWindowPoint(&corner, &inWindow);
        return inWindow.v;
    }
    bool RulerBoxChecked() const
    {
        auto* box = editor->GetViewButtons(CConcensusDoc::View::kSummary)->FindButtonById(CConcensusDoc::kRulerCheckBox);
        return box && box->GetValue() != 0;
    }

    SummaryViewMaker before = nullptr;
    std::unique_ptr<ExtendedAttributeStore> preferences;
};

TEST_F(ContigWindowSummary, TheSummaryButtonShowsTheRowsBesideTheirBars)
{
    Item contig = ContigOf({{"Alpha", Letters(100), 0}, {"Omega", Letters(20), 80}});
    ASSERT_NE(ShowSummary(*contig), nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(editor->IsViewCurrent(CConcensusDoc::View::kSummary));
    EXPECT_EQ(editor->GetCurrentPrintLayout(), editor->GetPrintLayout(CConcensusDoc::View::kSummary));
    EXPECT_TRUE(pane->IsShown());
    const std::vector<std::vector<std::int16_t>> blocks = FragmentsPerBlock();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front(), (std::vector<std::int16_t>{1}));
    EXPECT_EQ(blocks.back(), (std::vector<std::int16_t>{1, 2})) << "Omega closes the contig beside Alpha";

    // The rows leave the bars their room, and both bars move them.
    CView* corner = editor->GetView(CConcensusDoc::View::kSummary)->GetCornerPane();
    LongRect area{};
    corner->GetFrame(&area);
    SInt16 width = 0, height = 0;
    pane->GetSize(&width, &height);
    EXPECT_EQ(width, area.right - area.left - 20);
    EXPECT_EQ(height, area.bottom - area.top - 17);
    std::vector<CScrollControl32*> bars;
    if (CVoidPtrArray* subviews = corner->GetSubviews())
        for (long index = 1; index <= subviews->GetCount(); ++index)
            if (auto* bar = dynamic_cast<CScrollControl32*>(static_cast<CView*>(subviews->GetItem(index))))
                bars.push_back(bar);
    ASSERT_EQ(bars.size(), 2u);
    for (CScrollControl32* bar : bars) {
        EXPECT_EQ(bar->LeadPane(), static_cast<CScrollingCells*>(pane)) << bar->IsVertical();
        LongPoint first{}, after{};
        pane->GetCellPosition(&first);
        bar->ScrollBy(1, false);
        pane->GetCellPosition(&after);
        if (bar->IsVertical())
            EXPECT_EQ(after.v, first.v + 1);
        else
            EXPECT_EQ(after.h, first.h + 1);
    }

    // Control-Option keys reach the summary through the window.
    const bool fragments = pane->GetOptions().fragments;
    EventRecord event{};
    event.what = keyDown;
    event.modifiers = controlKey | optionKey;
    event.message = UInt32('x') | (UInt32(3) << 8);
    editor->HandleKeyDown('x', 3, &event);
    EXPECT_NE(pane->GetOptions().fragments, fragments);

    editor->HandleCommand(CConcensusDoc::kCommandShowBases);
    EXPECT_FALSE(pane->IsShown()) << "the summary is put away with its view";
}

namespace {

// Every pop-up menu the platform is asked to show, in order; none is chosen.
struct SummaryPopUps {
    static inline std::vector<SInt16> shown;
    static long Record(MenuHandle menu, SInt16, SInt16, SInt16)
    {
        shown.push_back(menu ? (**menu).menuID : SInt16(0));
        return 0;
    }
};

// The middle of a pane on the screen, through the window's content rectangle.
Point SummaryPaneMiddle(CPane& pane)
{
    LongRect frame{};
    pane.GetFrame(&frame);
    Rect inWindow{};
    pane.FrameToWindowRect(&frame, &inWindow);
    Rect content{};
    GetWindowBounds(GetWindowFromPort(pane.GetPort()), kWindowContentRgn, &content);
    return Point{SInt16(content.top + (inWindow.top + inWindow.bottom) / 2), SInt16(content.left + (inWindow.left + inWindow.right) / 2)};
}

} // namespace

// A Control-click in the summary text brings up the summary's own menu and nothing after it,
// whatever the rows' selection is: the window's menu for the selection belongs to the bases.
TEST_F(ContigWindowSummary, AControlClickInTheSummaryShowsOnlyTheSummarysMenu)
{
    Item contig = ContigOf({{"Alpha", Letters(100), 0}, {"Omega", Letters(20), 80}});
    ASSERT_NE(ShowSummary(*contig), nullptr);
    ASSERT_NE(pane, nullptr);
    Platform::MenuHost host;
    host.popUpMenuSelect = &SummaryPopUps::Record;
    Platform::SetMenuHost(&host);
    struct Reset {
        ~Reset() { Platform::SetMenuHost(nullptr); }
    } reset;
    CContigSelection& selection = *editor->GetContigSelection();
    const struct {
        const char* name;
        std::function<void()> select;
    } cases[] = {
        {"NothingSelected", [&] { selection.DeselectAll(); }},
        {"AFragmentsBases", [&] { selection.SelectRange(contig->GetChild(1), 4, 9); }},
        {"ConsensusColumns", [&] { selection.SelectConsensusRange(2, 6); }},
    };
    const Point where = SummaryPaneMiddle(*pane);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        SummaryPopUps::shown.clear();
        Platform::AdvanceVirtualClock(120);
        for (const EventKind what : {mouseDown, mouseUp}) {
            EventRecord event{};
            event.what = what;
            event.where = where;
            event.modifiers = controlKey;
            event.when = TickCount();
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        }
        EventRecord next{};
        for (int round = 0; round < 50 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
        EXPECT_EQ(SummaryPopUps::shown, (std::vector<SInt16>{CSummaryPane::kContextMenu}));
    }
}

// The preferences' ruler switch reaches the summary while it is current: its ruler follows once,
// and a switch that already agrees changes nothing.
TEST_F(ContigWindowSummary, TheRulerFollowsThePreferencesSwitchWhileTheSummaryIsShown)
{
    Item contig = ContigOf({{"Alpha", Letters(60), 0}});
    ASSERT_NE(ShowSummary(*contig), nullptr);
    editor->SyncRulerSetting(false);
    EXPECT_FALSE(pane->IsRulerShown()) << "already so";
    editor->SyncRulerSetting(true);
    EXPECT_TRUE(pane->IsRulerShown());
    EXPECT_EQ(ThePreferenceTable().GetInteger("ShowRuler"), 1);
    editor->SyncRulerSetting(true);
    EXPECT_TRUE(pane->IsRulerShown()) << "not toggled back";
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    editor->SyncRulerSetting(false);
    EXPECT_TRUE(pane->IsRulerShown()) << "the summary is not current";
    EXPECT_EQ(ThePreferenceTable().GetInteger("ShowRuler"), 1);
}

TEST_F(ContigWindowSummary, TheRulerCommandShowsTheStripOverTheRowsAndKeepsTheChoice)
{
    Item contig = ContigOf({{"Alpha", Letters(60), 0}});
    ASSERT_NE(ShowSummary(*contig), nullptr);
    EXPECT_FALSE(pane->IsRulerShown());
    EXPECT_FALSE(RulerBoxChecked());
    const std::int32_t top = PaneTopInWindow();
    SInt16 width = 0, height = 0;
    pane->GetSize(&width, &height);

    editor->HandleCommand(CConcensusDoc::kCommandToggleRuler);
    EXPECT_TRUE(pane->IsRulerShown());
    EXPECT_TRUE(pane->GetRulerPane()->IsShown());
    EXPECT_EQ(ThePreferenceTable().GetInteger("ShowRuler"), 1);
    EXPECT_TRUE(RulerBoxChecked());
    EXPECT_EQ(PaneTopInWindow(), top + CCellsRulerPane::kHeight);
    // A person's look at the summary view with its ruler, bars and size box.
    WriteWindowPicture(screen, *editor->GetWindow(), "contig-window-summary.png");
    SInt16 shownWidth = 0, shownHeight = 0;
    pane->GetSize(&shownWidth, &shownHeight);
    EXPECT_EQ(shownHeight, height - CCellsRulerPane::kHeight);

    // Put away with its view and shown again, the strip keeps its place over the rows.
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    EXPECT_TRUE(pane->IsRulerShown());
    editor->HandleCommand(CConcensusDoc::kCommandShowSummary);
    EXPECT_EQ(PaneTopInWindow(), top + CCellsRulerPane::kHeight);

    editor->HandleCommand(CConcensusDoc::kCommandToggleRuler);
    EXPECT_FALSE(pane->IsRulerShown());
    EXPECT_EQ(ThePreferenceTable().GetInteger("ShowRuler"), 0);
    EXPECT_FALSE(RulerBoxChecked());
    EXPECT_EQ(PaneTopInWindow(), top);

    // The next window opens with the strip the preference asks for.
    ThePreferenceTable().SetInteger("ShowRuler", 1);
    Item other = ContigOf({{"Beta", Letters(40), 0}}, "Contig[0002]");
    ASSERT_NE(ShowSummary(*other), nullptr);
    EXPECT_TRUE(pane->IsRulerShown());
    EXPECT_TRUE(RulerBoxChecked());
    EXPECT_EQ(PaneTopInWindow(), top + CCellsRulerPane::kHeight);
}

TEST_F(ContigWindowSummary, TheWindowsCommandsExportPictureAndPrintTheSummary)
{
    Item contig = ContigOf({{"Alpha", Letters(400), 0}, {"Omega", Letters(20), 380}});
    ASSERT_NE(ShowSummary(*contig), nullptr);
    const std::string asked = folder + "/asked.txt";
    Platform::SetResponderScript("save dialog -> " + asked + "\nalways alert * -> item 1\n");
    editor->HandleCommand(CConcensusDoc::kCommandExportSummary);
    std::ifstream in(asked, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty()) << "the export asked for a file and wrote it";
    EXPECT_EQ(Lines(text).front(), "Summary View of Contig \"Contig[0001]\"");
    EXPECT_NE(text.find(">Omega"), std::string::npos);

    // Copy Picture takes the whole summary, rows beyond the window too.
    ASSERT_NE(gClipboard, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandCopyPicture);
    Handle block = NewHandle(0);
    ASSERT_TRUE(gClipboard->GetScrapData(FOUR_CHAR_CODE("PICT"), block));
    const std::vector<std::string> texts = textsOf(reinterpret_cast<PicHandle>(block));
    DisposeHandle(block);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Omega"), texts.end()) << ::testing::PrintToString(texts);
    const std::int32_t perLine = pane->GetBasesPerLine();
    ASSERT_GT(perLine, 0);
    const std::string lastBlock = "#" + std::to_string(399 / perLine * perLine + 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), lastBlock), texts.end()) << lastBlock << " " << ::testing::PrintToString(texts);
    SInt16 cellWidth = 0, cellHeight = 0, width = 0, height = 0;
    pane->GetCellSize(&cellWidth, &cellHeight);
    pane->GetSize(&width, &height);
    EXPECT_GT(pane->GetRowCount() * cellHeight, height) << "the last block lies beyond the window";

    // One layout for every page, the summary running down the pages.
    const CPrintLayoutSet* set = editor->GetPrintLayout(CConcensusDoc::View::kSummary);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->GetFirst(), nullptr);
    EXPECT_EQ(set->GetFirst(), set->GetOther());
    ASSERT_EQ(set->GetFirst()->Elements().size(), 1u);
    const CLayoutElement& element = *set->GetFirst()->Elements()[0];
    EXPECT_EQ(element.pane, static_cast<CPane*>(pane));
    EXPECT_TRUE(element.splitDown);
    EXPECT_FALSE(element.splitAcross);

    // Elsewhere the export is not the summary's.
    std::filesystem::remove(asked);
    editor->HandleCommand(CConcensusDoc::kCommandShowBases);
    editor->HandleCommand(CConcensusDoc::kCommandExportSummary);
    EXPECT_FALSE(std::filesystem::exists(asked));
}

} // namespace
