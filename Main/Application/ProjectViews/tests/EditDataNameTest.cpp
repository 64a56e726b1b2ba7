// The in-place name field driven by queued events as a person renames an item: Return keeps the
// typed name, a click outside ends the edit without being taken, an empty name is refused until a
// name is typed (and, with no one left to type, the old name stays), a full name takes no more
// letters but still Backspace, and a paste is cut to 255 characters.
#include "Main/Application/ProjectViews/CEditDataName.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Scrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NameField : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        document = new CDocument;
        Rect bounds{80, 80, 240, 400};
        window = new CWindow(&bounds, true, documentProc, false, true, document);
        document->SetWindow(window);
        window->Select();
        field = new CEditDataName;
        field->InitEditDataName(window, document, true, 200, 16, 20, 20);
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    static void Post(EventKind what, UInt32 message, Point where = Point{0, 0}, EventModifiers modifiers = 0)
    {
        EventRecord e{};
        e.what = what;
        e.message = message;
        e.where = where;
        e.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Type(const std::string& keys, EventModifiers modifiers = 0)
    {
        for (char c : keys)
            Post(keyDown, static_cast<unsigned char>(c), Point{0, 0}, modifiers);
    }
    // A point of the window's content, in global coordinates.
    Point Global(SInt16 h, SInt16 v)
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &content), noErr);
        return Point{SInt16(content.top + v), SInt16(content.left + h)};
    }

    CDocument* document = nullptr;
    CWindow* window = nullptr;
    CEditDataName* field = nullptr;
};

} // namespace

TEST_F(NameField, ReturnKeepsTheTypedName)
{
    Type("read-7\r");
    EXPECT_EQ(RunNameEdit(*field, "old name"), "read-7") << "the whole old name was selected and replaced";
    EXPECT_EQ(CEditDataName::GetActiveNameField(), field);
}

TEST_F(NameField, AClickOutsideEndsTheEditAndIsNotTaken)
{
    Type("ab");
    Post(mouseDown, 0, Global(300, 120));
    Post(mouseUp, 0, Global(300, 120));
    EXPECT_EQ(RunNameEdit(*field, "old"), "ab");
    EventRecord next{};
    EXPECT_TRUE(EventAvail(everyEvent, &next)) << "the events after the click are left for the application";
    EXPECT_EQ(next.what, mouseUp);
}

TEST_F(NameField, AnEmptyNameIsRefusedUntilOneIsTyped)
{
    Type("\b\r");
    Type("second\r");
    EXPECT_EQ(RunNameEdit(*field, "first"), "second");
    // With nothing more to come, an emptied name gives the old one back.
    Type("\b\r");
    EXPECT_EQ(RunNameEdit(*field, "kept"), "kept");
}

TEST_F(NameField, AFullNameTakesNoMoreLettersButBackspace)
{
    const std::string full(255, 'n');
    field->SetName(full);
    field->SetSelection(255, 255);
    (void)field->BecomeTarget(true);
    EventRecord event{};
    event.what = keyDown;
    field->HandleKeyDown('z', 0, &event);
    EXPECT_EQ(field->GetName(), full);
    field->HandleKeyDown('\b', 0x33, &event);
    EXPECT_EQ(field->GetName().size(), 254u);
    field->HandleKeyDown('z', 0, &event);
    EXPECT_EQ(field->GetName(), std::string(254, 'n') + "z");
}

TEST_F(NameField, APasteIsCutTo255Characters)
{
    const std::string pasted(300, 'p');
    ASSERT_EQ(ZeroScrap(), noErr);
    ASSERT_EQ(PutScrap(SInt32(pasted.size()), FOUR_CHAR_CODE("TEXT"), pasted.data()), noErr);
    field->SetName("ab");
    field->SetSelection(1, 1);
    (void)field->BecomeTarget(true);
    EventRecord command{};
    command.what = keyDown;
    command.modifiers = cmdKey;
    field->HandleKeyDown('v', 9, &command);
    const std::string name = field->GetName();
    ASSERT_EQ(name.size(), 255u);
    EXPECT_EQ(name.front(), 'a');
    EXPECT_EQ(name.substr(1), std::string(254, 'p')) << "the b after the caret is cut off with the rest";
    // Copy with nothing selected leaves the clipboard as it was.
    field->SetSelection(3, 3);
    field->HandleKeyDown('c', 8, &command);
    Handle scrap = NewHandle(0);
    SInt32 offset = 0;
    EXPECT_EQ(GetScrap(scrap, FOUR_CHAR_CODE("TEXT"), &offset), long(pasted.size()));
    DisposeHandle(scrap);
}
