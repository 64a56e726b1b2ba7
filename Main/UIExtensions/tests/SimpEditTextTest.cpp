// The simple edit text over its TextEdit record in a headless window: keys typed straight into
// the record (forward delete at the end changes nothing), the clipboard commands, appending, the
// first 255 characters as a Pascal string, and a selection set while inactive drawing nothing.
#include "Main/UIExtensions/SimpEditText.h"

#include "Main/Framework/CBartender.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SimpleEditText : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        text = new CSimpEditText;
        text->InitSimpEditText(root.get(), nullptr, 200, 100, 10, 10, 0, 0, -1);
        Set("Hello world");
    }
    void Set(const std::string& content)
    {
        text->SetTextPtr(content.data(), long(content.size()));
    }
    void Key(char character, std::uint8_t keyCode = 0)
    {
        EventRecord event{};
        event.what = keyDown;
        event.message = UInt32(static_cast<unsigned char>(character)) | (UInt32(keyCode) << 8);
        text->HandleKeyDown(character, keyCode, &event);
    }
    std::string Content() { return text->GetTextAsString(); }

    CSimpEditText* text = nullptr; // the window root's
};

TEST_F(SimpleEditText, ForwardDeleteAndTyping)
{
    const struct {
        const char* name;
        std::int32_t start, end;
        std::string after;
    } cases[] = {
        {"caret at the end: nothing", 11, 11, "Hello world"},
        {"caret inside: the character after it", 5, 5, "Helloworld"},
        {"a selection: the selection", 0, 6, "world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set("Hello world");
        text->SetSelection(c.start, c.end);
        const std::int32_t before = text->GetChangeCount();
        Key(char(kDeleteCharCode), 117);
        EXPECT_EQ(Content(), c.after);
        EXPECT_EQ(text->GetChangeCount(), before + 1) << "counted even when nothing changed";
    }
    Set("Hello");
    text->SetSelection(5, 5);
    Key('!');
    EXPECT_EQ(Content(), "Hello!");
    text->SetSelection(0, 5);
    Key('J');
    EXPECT_EQ(Content(), "J!");
    EXPECT_EQ(text->GetSelectionLength(), 0);
}

TEST_F(SimpleEditText, ClipboardCommands)
{
    text->SetSelection(0, 5);
    text->HandleCommand(cmdCopy);
    text->SetSelection(11, 11);
    text->HandleCommand(cmdPaste);
    EXPECT_EQ(Content(), "Hello worldHello");
    text->SetSelection(5, 11);
    const std::int32_t before = text->GetChangeCount();
    text->HandleCommand(cmdCut);
    EXPECT_EQ(Content(), "HelloHello");
    text->SetSelection(0, 5);
    text->HandleCommand(cmdClear);
    EXPECT_EQ(Content(), "Hello");
    text->SetSelection(0, 0);
    text->HandleCommand(cmdPaste);
    EXPECT_EQ(Content(), " worldHello") << "the cut text";
    EXPECT_EQ(text->GetChangeCount(), before + 3);
}

TEST_F(SimpleEditText, AppendingAndPascalStrings)
{
    text->AppendText("!", 1);
    EXPECT_EQ(Content(), "Hello world!");
    const std::string raw(300, 'x');
    Set("");
    text->AppendRawText(raw.data(), std::int32_t(raw.size()));
    EXPECT_EQ(text->GetLength(), 300);
    Str255 pascal;
    EXPECT_FALSE(text->GetPString(pascal));
    EXPECT_EQ(pascal[0], 255);
    Set(std::string(255, 'y'));
    EXPECT_TRUE(text->GetPString(pascal));
    EXPECT_EQ(pascal[0], 255);
    Set("short");
    EXPECT_TRUE(text->GetPString(pascal));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]), "short");

    // A block that would pass TextEdit's limit is not grown; the text is kept.
    const std::string huge(40000, 'z');
    text->AppendRawText(huge.data(), std::int32_t(huge.size()));
    EXPECT_EQ(Content(), "short");
}

TEST_F(SimpleEditText, SelectionWhileInactiveDrawsNothing)
{
    text->Deactivate();
    screen.clear();
    text->SetSelection(2, 4);
    EXPECT_TRUE(screen.ops.empty());
    std::int32_t start = 0, end = 0;
    text->GetSelection(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    text->SetSelection(-3, 99);
    text->GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 11);

    text->SetNoWordWrap();
    EXPECT_EQ((**text->GetTextRecord()).crOnly, -1);
}

} // namespace
