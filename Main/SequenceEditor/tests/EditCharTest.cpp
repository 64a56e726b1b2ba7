// The key fields of the ambiguity code editor, typed into through the event queue: a letter field
// refuses another code's letter with the 'ecKR' notice and keeps the letters of A, C, G and T; a
// shortcut field takes printable keys and function keys, refuses other control keys with a beep,
// and shows a function key as F and its number.
#include "Main/SequenceEditor/CEditChar.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The editor behind the fields: what they send up arrives here.
class FieldsDocument : public CDocument {
public:
    FieldsDocument()
    {
        Rect bounds{80, 80, 240, 400};
        window_ = new CWindow(&bounds, true, documentProc, false, true, this);
    }
    CEditChar* Field(std::uint8_t letter, std::int32_t mode, std::int16_t ownCode, std::int32_t h)
    {
        auto* field = new CEditChar;
        field->InitEditChar(window_, this, 36, 36, h, 10, CAmbiguityMgr::Instance(), letter, mode);
        field->SetKey(letter, 0, ownCode);
        return field;
    }
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override
    {
        (void)source;
        if (reason == CEditChar::kKeyConflictNotice)
            conflicts.push_back(*static_cast<CEditChar::KeyConflict*>(info));
    }
    void HandleCommand(long command) override { commands.push_back(command); }
    std::vector<CEditChar::KeyConflict> conflicts;
    std::vector<long> commands;
};

class KeyFields : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        document = new FieldsDocument;
        document->GetWindow()->Select();
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    void Type(CEditChar& field, unsigned char character, std::uint8_t keyCode = 0)
    {
        ASSERT_TRUE(field.BecomeTarget(true));
        EventRecord key{};
        key.what = keyDown;
        key.message = character | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        for (int step = 0; step < 10; ++step)
            app->ProcessOneEvent();
    }
    static std::uint8_t Code(char letter) { return CAmbiguityMgr::Instance()->CodeForLetter(std::uint8_t(letter)); }
    FieldsDocument* document = nullptr;
};

TEST_F(KeyFields, ALetterFieldRefusesAnotherCodesLetterAndKeepsTheBases)
{
    CEditChar& purine = *document->Field('R', CEditChar::kLetterMode, Code('R'), 10);
    Type(purine, 'y');
    ASSERT_EQ(document->conflicts.size(), 1u);
    EXPECT_EQ(document->conflicts[0].character, 'Y');
    EXPECT_EQ(document->conflicts[0].code, Code('Y'));
    EXPECT_EQ(purine.GetCharacter(), 'R') << "the field keeps its letter";
    Type(purine, 'r');
    EXPECT_EQ(document->conflicts.size(), 1u) << "its own letter is no conflict";
    EXPECT_EQ(purine.GetCharacter(), 'R');
    Type(purine, 8);
    EXPECT_EQ(purine.GetCharacter(), ' ') << "Backspace shows a space";
    EXPECT_EQ(document->conflicts.size(), 1u) << "a space never conflicts";

    CEditChar& adenine = *document->Field('A', CEditChar::kLetterMode, Code('A'), 60);
    Type(adenine, 'q');
    EXPECT_EQ(document->commands, std::vector<long>{CEditChar::cmdBaseLetterFixed});
    EXPECT_EQ(adenine.GetCharacter(), 'A');
}

TEST_F(KeyFields, AShortcutFieldTakesPrintableAndFunctionKeysOnly)
{
    CEditChar& shortcut = *document->Field(0, CEditChar::kKeyMode, Code('R'), 110);
    const int beeps = Platform::BeepCount();
    Type(shortcut, 0x01, 0x00);
    EXPECT_EQ(Platform::BeepCount(), beeps + 1) << "a control key that is no function key";
    EXPECT_EQ(shortcut.GetCharacter(), 0);

    Type(shortcut, 0x10, 0x60);
    EXPECT_EQ(shortcut.GetKeyCode(), 0x60) << "F5";
    screen.clear();
    shortcut.Prepare();
    const Rect whole{0, 0, 36, 36};
    shortcut.Draw(&whole);
    const std::vector<std::string> texts = screen.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "F5"), texts.end());

    // A key a base already types is refused with the notice.
    Type(shortcut, 'c', 0x08);
    ASSERT_FALSE(document->conflicts.empty());
    EXPECT_EQ(document->conflicts.back().code, Code('C'));
    EXPECT_EQ(shortcut.GetKeyCode(), 0x60) << "the field keeps F5";
}

} // namespace
