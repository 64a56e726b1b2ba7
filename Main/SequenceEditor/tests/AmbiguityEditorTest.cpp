// The ambiguity code editor over a real project: a code's colour, letter and function key edited
// and saved to an ambiguity file that reads back byte for byte (the name gaining ".amb"); the list
// growing and shrinking with the sets opened; a key another code types refused with that code's
// name; the four base letters kept; an incomplete set refused by OK; a colour without a row doing
// nothing; and OK from an extended to a standard set turning exactly the Probably and Maybe bases
// into N when asked to, and nothing when the user stays. One run goes through real queued events.
#include "Main/SequenceEditor/CAmbiguityDoc.h"

#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/FileFormats/Formats/AmbiguitySetFile.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CDirector.h"
#include "Main/SequenceEditor/CEditChar.h"
#include "Main/Translation/Dialogs/GeneticCodeDialog.h"
#include "Main/Preferences/tests/DialogEventFixture.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint8_t kF5 = 96, kFunctionKeyChar = 0x10;
constexpr long kOK = 100, kCancel = 101;

using Entries = std::array<CAmbiguityData::Entry, 41>;

Entries EntriesOf(const CAmbiguityData& set)
{
    Entries entries{};
    for (std::int32_t code = 0; code < 41; ++code)
        entries[std::size_t(code)] = set.ReadEntry(code);
    return entries;
}

// A window of the application that counts the redraw command the editor sends.
class Listener : public CDirector {
public:
    using CDirector::CDirector;
    void HandleCommand(long command) override
    {
        if (command == kGeneticCodeChangedCommand)
            ++heard;
        else
            CDirector::HandleCommand(command);
    }
    int heard = 0;
};

class AmbiguityEditor : public DialogEventTest {
protected:
    void SetUp() override
    {
        DialogEventTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("rw-ambiguity-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        NewProject(factory, project, -1);
    }
    void TearDown() override
    {
        project = HXCounted<CProject>();
        std::filesystem::remove_all(folder);
        DialogEventTest::TearDown();
    }

    // The row (from 1) chosen as a click chooses it.
    static void SelectRow(CAmbiguityDoc& editor, SInt16 row)
    {
        CAmbiguityTable& table = *editor.GetDialogView()->table;
        table.SelectCell(Cell{SInt16(row - 1), 0}, false, false);
        table.NotifyObservers(kTableSelectionChanged, nullptr);
    }
    static void Key(CEditChar* field, char character, std::uint8_t keyCode = 0)
    {
        field->HandleKeyDown(character, keyCode, nullptr);
    }
    // A fragment of the project holding these codes as they are stored.
    CPersistentAlignmentData& AddFragment(const std::vector<std::uint8_t>& codes)
    {
        HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        project->GetRootFolder()->AppendChild(fragment.Get(), false, true);
        return *fragment->GetData();
    }
    // The project's set made extended, as a project that took Probably and Maybe calls has it.
    void MakeProjectExtended()
    {
        auto extended = std::make_unique<CAmbiguityMgr>(*project->GetAmbiguityManager());
        extended->GetSet().SetIupacOnly(false);
        project->SetAmbiguityManager(std::move(extended));
    }

    std::filesystem::path folder;
    CProjectFactory factory;
    HXCounted<CProject> project;
};

} // namespace

TEST_F(AmbiguityEditor, AnEditedCodeIsSavedAndReadsBackByteForByte)
{
    CAmbiguityDoc editor(app, *project);
    CDLOGAmbiguityEditor& dialog = *editor.GetDialogView();
    EXPECT_EQ(editor.SetNameText(), "IUPAC-IUB Ambiguity Set");
    EXPECT_EQ(dialog.table->GetRowCount(), 16) << "a standard set lists its sixteen codes";
    EXPECT_EQ(editor.GetCurrentCode(), 0);

    // Row 5 is "A or C" (code 3): blue, the letter Q and F5 as its first key.
    SelectRow(editor, 5);
    EXPECT_EQ(editor.GetCurrentCode(), 3);
    EXPECT_EQ(editor.DescriptionText(), "A or C");
    EXPECT_EQ(dialog.letter->GetCharacter(), 'M');
    EXPECT_EQ(dialog.colour->ItemText(), "Cyan");
    editor.HandleCommand(cmdFirstCodeColour + 4);
    EXPECT_EQ(dialog.colour->ItemText(), "Blue");
    Key(dialog.letter, 'q');
    Key(dialog.firstKey, kFunctionKeyChar, kF5);
    // Another row commits the code being edited.
    SelectRow(editor, 1);
    CAmbiguityMgr& working = editor.GetWorkingSet();
    EXPECT_EQ(working.GetLetterForCode(3, true), 'Q');
    EXPECT_EQ(working.GetColourIndex(3), 4);
    EXPECT_EQ(working.GetKeyAssignment(3, 0).keyCode, kF5);
    EXPECT_EQ(working.GetKeyAssignment(3, 0).character, 0) << "a function key clears the slot's character";
    EXPECT_EQ(editor.MessageText(), "") << "the set is still complete";
    EXPECT_EQ(project->GetAmbiguityManager()->GetLetterForCode(3, true), 'M') << "the project waits for OK";

    // Saved under a name without the extension: it gains ".amb".
    Platform::SetResponderScript("save dialog -> " + (folder / "edited").string() + "\n");
    editor.HandleCommand(cmdSaveAmbiguityFile);
    const std::filesystem::path saved = folder / "edited.amb";
    ASSERT_TRUE(std::filesystem::exists(saved)) << (Platform::ResponderLog().empty() ? "" : Platform::ResponderLog()[0]);

    CAmbiguityMgr loaded(nullptr, 1004);
    ASSERT_TRUE(AmbiguitySetFile::LoadFromFile(loaded.GetSet(), saved.string()));
    EXPECT_EQ(loaded.GetSet().GetName(), working.GetSet().GetName());
    EXPECT_EQ(loaded.GetSet().IsIupacOnly(), working.GetSet().IsIupacOnly());
    EXPECT_EQ(EntriesOf(loaded.GetSet()), EntriesOf(working.GetSet())) << "all 41 entries, black included";
    const std::string image = AmbiguitySetFile::MakeImage(loaded.GetSet());
    ASSERT_EQ(image.size(), 452u);
    const std::size_t entry = 42 + 10 * 3;
    EXPECT_EQ(std::uint8_t(image[entry]), 4);
    EXPECT_EQ(image[entry + 3], 'Q');
    EXPECT_EQ(std::uint8_t(image[entry + 4]), 0);
    EXPECT_EQ(std::uint8_t(image[entry + 7]), kF5);

    // A second editor opens the file into its own working set.
    CAmbiguityDoc second(app, *project);
    Platform::SetResponderScript("open dialog -> " + saved.string() + "\n");
    second.HandleCommand(cmdOpenAmbiguityFile);
    EXPECT_EQ(EntriesOf(second.GetWorkingSet().GetSet()), EntriesOf(working.GetSet()));
    SelectRow(second, 5);
    EXPECT_EQ(second.GetDialogView()->letter->GetCharacter(), 'Q');
    EXPECT_EQ(second.GetDialogView()->firstKey->GetKeyCode(), kF5);
    EXPECT_EQ(second.GetDialogView()->colour->ItemText(), "Blue");

    // A cancelled file dialog changes nothing.
    const Entries before = EntriesOf(second.GetWorkingSet().GetSet());
    Platform::SetResponderScript("open dialog -> cancel\n");
    second.HandleCommand(cmdOpenAmbiguityFile);
    EXPECT_EQ(EntriesOf(second.GetWorkingSet().GetSet()), before);
}

TEST_F(AmbiguityEditor, TheListFollowsTheKindOfSetOpened)
{
    CAmbiguityMgr extended(nullptr, 1001);
    extended.GetSet().SetIupacOnly(false);
    extended.GetSet().SetName("Extended");
    const std::string extendedPath = (folder / "extended.amb").string();
    const std::string standardPath = (folder / "standard.amb").string();
    AmbiguitySetFile::StoreToFile(extended.GetSet(), extendedPath);
    AmbiguitySetFile::StoreToFile(CAmbiguityMgr(nullptr, 1001).GetSet(), standardPath);

    CAmbiguityDoc editor(app, *project);
    CAmbiguityTable& table = *editor.GetDialogView()->table;
    SelectRow(editor, 3);
    editor.OpenSetFile(extendedPath);
    EXPECT_EQ(table.GetRowCount(), 24);
    EXPECT_EQ(table.SelectedRow(), 0) << "the selection goes with a load";
    EXPECT_EQ(editor.SetNameText(), "Extended");
    Str255 text{};
    table.GetCellText(Cell{23, 0}, 100, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Maybe T");
    editor.OpenSetFile(standardPath);
    EXPECT_EQ(table.GetRowCount(), 16);
}

TEST_F(AmbiguityEditor, ConflictingKeysFixedLettersAndEmptyColours)
{
    CAmbiguityDoc editor(app, *project);
    CDLOGAmbiguityEditor& dialog = *editor.GetDialogView();
    const Entries opened = EntriesOf(editor.GetWorkingSet().GetSet());

    // A colour with no row selected changes nothing.
    editor.HandleCommand(cmdFirstCodeColour + 2);
    EXPECT_EQ(EntriesOf(editor.GetWorkingSet().GetSet()), opened);

    // Code C given the key of code A: refused, naming Adenine.
    SelectRow(editor, 2);
    const CAmbiguityMgr::KeyAssignment cKey = editor.GetWorkingSet().GetKeyAssignment(2, 0);
    Key(dialog.firstKey, 'A');
    EXPECT_EQ(editor.MessageText(), "The key A already types Adenine.");
    SelectRow(editor, 3);
    EXPECT_EQ(editor.GetWorkingSet().GetKeyAssignment(2, 0).character, cKey.character);

    // The letter of A stays A.
    SelectRow(editor, 1);
    Key(dialog.letter, 'Z');
    EXPECT_EQ(editor.MessageText(), "The letters of A, C, G and T cannot be changed.");
    EXPECT_EQ(dialog.letter->GetCharacter(), 'A');
}

TEST_F(AmbiguityEditor, AnIncompleteSetCannotLeaveByOk)
{
    auto* listener = new Listener(app);
    CAmbiguityDoc editor(app, *project);
    CDLOGAmbiguityEditor& dialog = *editor.GetDialogView();
    // "A or G" (row 6, code 5) loses both keys.
    SelectRow(editor, 6);
    Key(dialog.firstKey, '\b');
    Key(dialog.secondKey, '\b');
    SelectRow(editor, 7);
    EXPECT_EQ(editor.MessageText(), "Every code needs a letter other than a space and at least one key.");
    Platform::SetResponderScript("alert 2021 -> item 1\n");
    editor.HandleCommand(kOK);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("alert 2021"), std::string::npos) << Platform::ResponderLog()[0];
    EXPECT_EQ(editor.GetDismissCommand(), 0) << "the dialog stays";
    EXPECT_EQ(listener->heard, 0);
    EXPECT_NE(project->GetAmbiguityManager()->GetKeyAssignment(5, 0).character, 0);
    editor.HandleCommand(kCancel);
    EXPECT_EQ(editor.GetDismissCommand(), kCancel);
    delete listener;
}

TEST_F(AmbiguityEditor, AStandardSetTurnsUncertainBasesIntoNWhenAsked)
{
    MakeProjectExtended();
    const std::vector<std::uint8_t> stored{1, 17, 16, 40 | 0x80, 15, 33, 24, 8};
    CPersistentAlignmentData& fragment = AddFragment(stored);
    auto* listener = new Listener(app);

    struct Case {
        const char* name;
        const char* answer;
        bool applied;
        std::vector<std::uint8_t> after;
    };
    const Case cases[] = {
        {"Cancel stays in the dialog", "item 2", false, stored},
        {"Don't Convert installs the set alone", "item 3", true, stored},
        {"Convert turns exactly those bases into N", "item 1", true, {1, 15, 16, 15 | 0x80, 15, 15, 15, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProjectExtended();
        const int heard = listener->heard;
        CAmbiguityDoc editor(app, *project);
        editor.GetWorkingSet().GetSet().SetIupacOnly(true);
        Platform::SetResponderScript(std::string("alert 2020 -> ") + c.answer + "\n");
        editor.HandleCommand(kOK);
        EXPECT_EQ(editor.GetDismissCommand(), c.applied ? kOK : 0);
        std::vector<std::uint8_t> bases(stored.size());
        ASSERT_TRUE(fragment.ReadBases(bases.data(), 0, std::int32_t(bases.size()), true));
        EXPECT_EQ(bases, c.after);
        EXPECT_EQ(project->GetAmbiguityManager()->AllowsExtendedCodes(), !c.applied);
        EXPECT_EQ(listener->heard, heard + (c.applied ? 1 : 0)) << "every window redraws with the new set";
    }
    delete listener;
}

namespace {

// The editor run modally; its clicks and keys are queued by a chore once its window is up.
class QueueForEditor : public CChore {
public:
    explicit QueueForEditor(std::function<void(CAmbiguityDoc&)> queue) : queue_(std::move(queue)) {}
    void Perform(long*) override
    {
        CPtrArrayIterator<CDirector> walk(gApplication->GetDirectors());
        CDirector* director = nullptr;
        while (walk.Next(director))
            if (auto* editor = dynamic_cast<CAmbiguityDoc*>(director))
                queue_(*editor);
    }

private:
    std::function<void(CAmbiguityDoc&)> queue_;
};

} // namespace

TEST_F(AmbiguityEditor, ClicksAndKeysEditTheProjectsSet)
{
    // "C or T" (row 9, code 10): a click on its row, the letter field clicked and X typed, then OK.
    std::string shownMessage;
    AddUrgentFrameworkChore(new QueueForEditor([&](CAmbiguityDoc& editor) {
        CDLOGAmbiguityEditor& dialog = *editor.GetDialogView();
        shownMessage = editor.MessageText();
        Click(CellPoint(*dialog.table, Cell{8, 0}));
        Click(PanePoint(*dialog.letter));
        Type("x");
        Click(ControlPoint(dialog.FindSubviewByID(1)));
    }));
    EXPECT_TRUE(RunAmbiguityEditor(app, *project));
    EXPECT_EQ(shownMessage, "Select a code, then choose its colour and type its letter and keys.");
    EXPECT_EQ(project->GetAmbiguityManager()->GetLetterForCode(10, true), 'X');

    // A look at the window with a row chosen.
    CAmbiguityDoc editor(app, *project);
    SelectRow(editor, 9);
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    screen.clear();
    CWindow* window = editor.GetWindow();
    window->Show();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    Platform::SetScreenCanvas(&screen);
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"C or T", "Adenine", "Colour:", "Key 1:", "IUPAC-IUB Ambiguity Set"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/ambiguity-codes.png"));
    }
}
