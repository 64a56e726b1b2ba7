// The sequence editor's sounds through the application's sound level, driven by keys and the
// menu bar: bases typed and deleted are heard in order while reading while typing (2075) is on,
// the switch asks first with the volume off, the selection is read base by base (2076) while the
// pointer rests in the reading window, one base every reading delay, and the shipped sounds file
// holds every sound the editor plays.
#include "Main/Application/tests/ApplicationFixture.h"
#include "Main/Application/CGelApp.h"
#include "Main/Application/CWindowStagger.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/SequenceEditor/C1ChrEdLin.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/SequenceEditor/EditorSounds.h"
#include "Main/Application/tests/SoundsFileForTests.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/Sound.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Every name the editor plays, each a short silent sound of its own length.
const std::vector<std::string>& EditorSoundNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"GAP", "UNKNOWN", "delete", "backspace"};
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            all.emplace_back(1, letter);
        return all;
    }();
    return names;
}

void WriteEditorSoundsFile(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, unsigned>> sounds;
    unsigned frames = 40 + 128;
    for (const std::string& name : EditorSoundNames())
        sounds.emplace_back(name, frames++);
    SoundsForTests::WriteSoundsFile(folder, sounds);
}

std::vector<std::string> EditorPlayedNames()
{
    std::vector<std::string> names;
    for (const Platform::PlayedSound& played : Platform::PlayedSounds())
        names.push_back(played.name);
    return names;
}

class EditorSounds : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-editor-sounds", "");
        CWindowStagger::Destroy();
        CreateUntitledProject(*app);
        WriteEditorSoundsFile(folder);
        app->SetSoundsFile(OpenSoundsFileIn(folder.string()));
        ASSERT_TRUE(app->SoundsAvailable());
        savedVolume = CJukeBoxApp::GetSoundVolume();
        CJukeBoxApp::SetSoundVolume(0x00050005);
        SetReadingWhileTyping(false);
        Platform::ForgetPlayedSounds();
    }
    void TearDown() override
    {
        Platform::SetEventHost(nullptr);
        SetReadingWhileTyping(false);
        CJukeBoxApp::SetSoundVolume(savedVolume);
        app->StopAllSounds();
        StopApplication();
    }
    // A read of the project with the letters, its sequence window in front.
    CEdna* OpenRead(const std::string& letters)
    {
        CProject& project = *app->GetProject();
        read = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        read->GetRecord()->SetTrimStart(0);
        read->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        read->Rename("spoken read", false);
        CDirector* editor = nullptr;
        EXPECT_TRUE(read->OpenEditor(nullptr, true, &editor));
        auto* molecule = dynamic_cast<CMoleculeDoc*>(editor);
        if (!molecule)
            return nullptr;
        molecule->GetWindow()->Select();
        Process();
        return molecule->GetSequencePane();
    }
    void Process()
    {
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
    void Key(char character, EventModifiers modifiers = 0)
    {
        EventRecord key{};
        key.what = keyDown;
        key.message = static_cast<unsigned char>(character);
        key.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        Process();
    }
    void Choose(long command)
    {
        ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(command));
        Process();
    }
    bool Checked(long command)
    {
        gBartender->PrepareMenusForUpdate();
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(command, &menuID, &menu, &item);
        SInt16 mark = 0;
        if (menu)
            GetItemMark(menu, item, &mark);
        return mark != 0;
    }
    std::string Letters() const { return ContigTest::Kept(*read->GetData()); }

    SInt32 savedVolume = 0;
    Item read;
};

// One row: the read, the caret or selection the keys start from, the keys, and what is heard.
struct TypingRow {
    const char* name;
    const char* letters;
    std::int32_t start, end;
    std::vector<std::pair<char, EventModifiers>> keys;
    std::vector<std::string> heard;
    const char* after;
};

class TypingFeedback : public EditorSounds, public testing::WithParamInterface<TypingRow> {};

TEST_P(TypingFeedback, BasesTypedAndDeletedAreHeardInOrder)
{
    const TypingRow& row = GetParam();
    CEdna* pane = OpenRead(row.letters);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(MenuBarOffers(C1ChrEdLin::cmdReadWhileTyping)) << "sounds are available";
    Choose(C1ChrEdLin::cmdReadWhileTyping);
    ASSERT_TRUE(IsReadingWhileTyping());
    EXPECT_TRUE(Checked(C1ChrEdLin::cmdReadWhileTyping));
    pane->SelectRange(row.start, row.end);
    Platform::ForgetPlayedSounds();
    for (const auto& [character, modifiers] : row.keys)
        ASSERT_NO_FATAL_FAILURE(Key(character, modifiers));
    EXPECT_EQ(EditorPlayedNames(), row.heard);
    EXPECT_EQ(Letters(), row.after);
    for (const Platform::PlayedSound& played : Platform::PlayedSounds())
        EXPECT_EQ(played.volume, CJukeBoxApp::ChannelVolumeOf(0x00050005)) << "at the application's volume";

    // Switched off again from the menu, the same keys are silent.
    Choose(C1ChrEdLin::cmdReadWhileTyping);
    EXPECT_FALSE(IsReadingWhileTyping());
    EXPECT_FALSE(Checked(C1ChrEdLin::cmdReadWhileTyping));
    Platform::ForgetPlayedSounds();
    Key('a');
    EXPECT_TRUE(EditorPlayedNames().empty());
}

constexpr char kBackspaceKey = 8, kTabKey = 9, kDeleteKey = 127;

INSTANTIATE_TEST_SUITE_P(
    Keys, TypingFeedback,
    testing::Values(TypingRow{"Letters", "TTTT", 2, 2, {{'a', 0}, {'c', 0}, {'g', 0}, {'t', 0}}, {"A", "C", "G", "T"}, "TTACGTTT"},
                    TypingRow{"AmbiguityCodes", "TT", 1, 1, {{'r', 0}, {'y', 0}}, {"R", "Y"}, "TRYT"},
                    TypingRow{"NIsUnknown", "TT", 1, 1, {{'n', 0}}, {"UNKNOWN"}, "TNT"},
                    TypingRow{"GapTyped", "TT", 1, 1, {{':', 0}}, {"GAP"}, "T:T"},
                    TypingRow{"TabInsertsAGap", "AC", 1, 1, {{kTabKey, 0}}, {"GAP"}, "A:C"},
                    TypingRow{"OneBaseSelectedIsReplaced", "ACGT", 1, 2, {{'t', 0}}, {"T"}, "ATGT"},
                    TypingRow{"Backspace", "ACGT", 3, 3, {{kBackspaceKey, 0}, {kBackspaceKey, 0}}, {"backspace", "backspace"}, "AT"},
                    TypingRow{"Delete", "ACGT", 1, 1, {{kDeleteKey, 0}}, {"delete"}, "AGT"},
                    TypingRow{"OptionBackspaceDeletesForward", "ACGT", 1, 1, {{kBackspaceKey, optionKey}}, {"delete"}, "AGT"},
                    TypingRow{"ASelectionGoesAsOneRemoval", "ACGTA", 1, 4, {{kBackspaceKey, 0}}, {"backspace"}, "AA"},
                    TypingRow{"OtherKeysAreSilent", "AC", 1, 1, {{'j', 0}, {'1', 0}}, {}, "AC"}),
    [](const testing::TestParamInfo<TypingRow>& info) { return std::string(info.param.name); });

// With the volume off, turning reading while typing on asks first (alert 1160): its second button
// leaves the switch off and the volume at 0; its first turns it on at a middle volume. Without a
// sounds file the command is not offered.
TEST_F(EditorSounds, ReadingWhileTypingWithTheVolumeOffAsksFirst)
{
    ASSERT_NE(OpenRead("ACGT"), nullptr);
    CJukeBoxApp::SetSoundVolume(0);
    ApplicationTest::Answer("alert 1160 -> item 2\nalert 1160 -> item 1\n");
    Choose(C1ChrEdLin::cmdReadWhileTyping);
    EXPECT_FALSE(IsReadingWhileTyping()) << "cancelled";
    EXPECT_EQ(CJukeBoxApp::GetSoundVolume(), 0);
    Choose(C1ChrEdLin::cmdReadWhileTyping);
    EXPECT_TRUE(IsReadingWhileTyping());
    EXPECT_EQ(CJukeBoxApp::GetSoundVolume(), C1ChrEdLin::kMiddleVolume);
    ASSERT_EQ(Platform::ResponderLog().size(), 2u) << "asked twice, and only while the volume was off";
    EXPECT_NE(Platform::ResponderLog()[0].find("alert 1160"), std::string::npos);
    Choose(C1ChrEdLin::cmdReadWhileTyping);
    EXPECT_FALSE(IsReadingWhileTyping()) << "turned off without asking";
    EXPECT_EQ(Platform::ResponderLog().size(), 2u);

    app->SetSoundsFile(-1);
    EXPECT_FALSE(MenuBarOffers(C1ChrEdLin::cmdReadWhileTyping));
}

// The pointer of the test's person: inside the reading window from the `inside`-th look on (the
// window's bounds give its place), outside before; and a key pressed once `keyAfter` sounds were
// heard (0: never).
struct ReadingPointer {
    int looks = 0;
    int inside = 0;
    std::size_t keyAfter = 0;
    bool keyPosted = false;
    // The pane's selection as it stood when each sound had been heard.
    const CEdna* pane = nullptr;
    std::vector<std::pair<std::int32_t, std::int32_t>> selectedWhenHeard;
};
ReadingPointer gReadingPointer;

void MoveReadingPointer()
{
    WindowPtr front = FrontWindow();
    if (!front || !GetDialogFromWindow(front))
        return;
    ++gReadingPointer.looks;
    if (gReadingPointer.pane && Platform::PlayedSounds().size() > gReadingPointer.selectedWhenHeard.size())
        gReadingPointer.selectedWhenHeard.emplace_back(gReadingPointer.pane->GetSelectionStart(), gReadingPointer.pane->GetSelectionEnd());
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(front));
    Point where{10, 10};
    if (gReadingPointer.looks < gReadingPointer.inside)
        where = Point{-40, -40};
    LocalToGlobal(&where);
    SetPort(saved);
    Platform::SetMouseLocation(where);
    if (gReadingPointer.keyAfter && !gReadingPointer.keyPosted && Platform::PlayedSounds().size() >= gReadingPointer.keyAfter) {
        gReadingPointer.keyPosted = true;
        (void)PostEvent(keyDown, UInt32('g'));
    }
}

// The selected bases are read one by one, each selected while heard, one every reading delay; N
// and gaps by their own names. The volume at 0 asks first, reads at a middle volume and is given
// back. With the pointer out of the reading window nothing is read; a key ends the reading and is
// not typed.
TEST_F(EditorSounds, TheSelectionIsReadBaseByBase)
{
    CreatePreferenceManager((folder / "preferences").string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    ThePreferenceManager()->Record().SetInt16(LegacyOffset::speakTicksPerBase, 7);
    CEdna* pane = OpenRead("TACN:GT");
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(MenuBarOffers(C1ChrEdLin::cmdReadSelectionAloud)) << "nothing selected";
    // Shift-right five times from after the T: A C N, the gap (':'), G.
    pane->SelectRange(1, 1);
    for (int press = 0; press < 5; ++press)
        ASSERT_NO_FATAL_FAILURE(Key(char(29), shiftKey));
    ASSERT_EQ(pane->GetSelectionEnd() - pane->GetSelectionStart(), 5);
    ASSERT_TRUE(MenuBarOffers(C1ChrEdLin::cmdReadSelectionAloud));

    CJukeBoxApp::SetSoundVolume(0);
    ApplicationTest::Answer("alert 1160 -> item 1\n");
    gReadingPointer = ReadingPointer{0, 30, 0, false, pane, {}};
    static const Platform::EventHost host{MoveReadingPointer, nullptr, nullptr};
    Platform::SetEventHost(&host);
    Platform::ForgetPlayedSounds();
    Choose(C1ChrEdLin::cmdReadSelectionAloud);
    Platform::SetEventHost(nullptr);
    EXPECT_EQ(EditorPlayedNames(), (std::vector<std::string>{"A", "C", "UNKNOWN", "GAP", "G"}));
    using Range = std::pair<std::int32_t, std::int32_t>;
    // Each base is selected as it is heard (the window looks at the pointer again before the next
    // one; the last is checked once the reading is over, below).
    EXPECT_EQ(gReadingPointer.selectedWhenHeard, (std::vector<Range>{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    const std::vector<Platform::PlayedSound> played = Platform::PlayedSounds();
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_EQ(played[i].ticks - played[i - 1].ticks, 7u) << "the reading delay before base " << i;
    for (const Platform::PlayedSound& sound : played)
        EXPECT_EQ(sound.volume, CJukeBoxApp::ChannelVolumeOf(C1ChrEdLin::kMiddleVolume));
    EXPECT_GE(gReadingPointer.looks, 30) << "nothing was read while the pointer was outside";
    EXPECT_EQ(CJukeBoxApp::GetSoundVolume(), 0) << "the volume is given back";
    EXPECT_EQ(pane->GetSelectionStart(), 5);
    EXPECT_EQ(pane->GetSelectionEnd(), 6) << "the last base read stays selected";
    EXPECT_EQ(FrontWindow(), pane->GetWindow()->GetMacWindow()) << "the reading window is gone";

    // A key ends the reading after two bases and is not typed into the read.
    CJukeBoxApp::SetSoundVolume(0x00040004);
    pane->SelectRange(0, 7);
    gReadingPointer = ReadingPointer{0, 0, 2, false, nullptr, {}};
    Platform::SetEventHost(&host);
    Platform::ForgetPlayedSounds();
    Choose(C1ChrEdLin::cmdReadSelectionAloud);
    Platform::SetEventHost(nullptr);
    Process();
    EXPECT_EQ(EditorPlayedNames(), (std::vector<std::string>{"T", "A"}));
    EXPECT_EQ(Letters(), "TACN:GT");
    EXPECT_EQ(CJukeBoxApp::GetSoundVolume(), 0x00040004);
    ReleasePreferenceManager();
}

// The shipped sounds file, as the build renders it beside the program, holds every sound the
// editor plays, the test sound and the welcome, each a sound the sound manager decodes.
TEST(ShippedSounds, HoldEverySoundTheEditorPlays)
{
    const std::string path = std::string(RW_BINARY_DIR) + "/applications/Readweaver/Readweaver Sounds";
    FSSpec spec{};
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &spec), noErr) << path;
    const short file = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(file, 0) << path;
    std::vector<std::string> names = EditorSoundNames();
    names.insert(names.end(), {"WhoAmI", "Welcome to Readweaver"});
    for (const std::string& name : names) {
        Str255 pascal;
        pascal[0] = static_cast<unsigned char>(name.size());
        std::memcpy(pascal + 1, name.data(), name.size());
        Handle sound = Get1NamedResource(FOUR_CHAR_CODE("snd "), pascal);
        ASSERT_NE(sound, nullptr) << name;
        Platform::DecodedSound decoded;
        ASSERT_EQ(Platform::DecodeSoundResource(reinterpret_cast<const unsigned char*>(*sound), std::size_t(GetHandleSize(sound)), &decoded),
                  noErr)
            << name;
        EXPECT_GT(decoded.Seconds(), 0.1) << name << " is heard";
        EXPECT_LT(decoded.Seconds(), 3.0) << name << " is short";
    }
    CloseResFile(file);
}

} // namespace
