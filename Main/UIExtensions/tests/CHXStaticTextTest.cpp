// The static text that prints to the page's width: a text narrower than the page is widened for
// the printing (its lines wrap again there and the pages break between lines) and narrowed back
// when the printing finishes, a text as wide as the page is left alone, and a print cancelled at
// its dialog leaves the text as it was. It takes clicks but never typing.
#include "Main/UIExtensions/CHXStaticText.h"

#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A document whose window shows one long paragraph in a static text of the given width.
class NoticeDocument : public CDocument {
public:
    explicit NoticeDocument(SInt16 width)
    {
        Rect bounds{60, 60, 460, 760};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        text = new CHXStaticText(window_, this, width, 300, 0, 0, kSizeFixed, kSizeFixed, -1);
        std::string words;
        for (int i = 1; i <= 400; ++i)
            words += "word" + std::to_string(i) + " ";
        text->SetTextCString(words.c_str());
        SetMainPane(text);
        window_->Select();
    }
    SInt16 FrameWidth()
    {
        LongRect frame{};
        text->GetFrame(&frame);
        return SInt16(frame.right - frame.left);
    }
    CHXStaticText* text;
};

class StaticTextPrinting : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        std::strcpy(folder, "/tmp/rw-hxtext-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        stopApplication();
    }
    char folder[64] = {};
};

TEST_F(StaticTextPrinting, TheFrameTakesThePagesWidthOnlyWhilePrinting)
{
    struct Case {
        const char* name;
        SInt16 narrower; // than the page
    };
    for (const Case& c : {Case{"narrower than the page", 100}, Case{"as wide as the page", 0}, Case{"wider than the page", -40}}) {
        SCOPED_TRACE(c.name);
        auto* doc = new NoticeDocument(SInt16(576 - c.narrower));
        doc->PrepareForPrinting(true);
        ASSERT_EQ(doc->GetPageWidth(), 576);
        const SInt16 own = doc->FrameWidth();
        const long linesOnScreen = doc->text->GetNumLines();

        // Cancelled at the print dialog: the page count came first, nothing is left changed.
        Platform::SetResponderScript("print dialog -> cancel\n");
        doc->HandleCommand(9);
        EXPECT_EQ(doc->FrameWidth(), own);
        EXPECT_EQ(doc->text->GetWidthChange(), 0);

        // Printed: each page holds whole lines of the page's width, and the frame is back after.
        const std::size_t printedBefore = Platform::PrintedDocuments().size();
        const std::string pdf = std::string(folder) + "/notice.pdf";
        Platform::SetResponderScript("print dialog -> " + pdf + "\n");
        doc->HandleCommand(9);
        EXPECT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ(doc->FrameWidth(), own) << "back to its own width";
        EXPECT_EQ(doc->text->GetWidthChange(), 0);
        EXPECT_EQ(doc->text->GetNumLines(), linesOnScreen) << "and its own lines";
        EXPECT_FALSE(doc->text->IsPrinting());
        EXPECT_FALSE(doc->GetPrinter()->HasPageStrips()) << "the printer forgot the page breaks";
        const auto documents = Platform::PrintedDocuments();
        ASSERT_EQ(documents.size(), printedBefore + 1);
        std::string printed;
        for (PicHandle page : documents.back())
            for (const std::string& text : textsOf(page))
                printed += text;
        EXPECT_NE(printed.find("word1 "), std::string::npos);
        EXPECT_NE(printed.find("word400"), std::string::npos) << "the whole text printed";

        // A finish without printing does nothing.
        doc->text->FinishPrinting();
        EXPECT_EQ(doc->FrameWidth(), own);
        doc->SetChanged(false);
        EXPECT_TRUE(doc->RequestClose(false));
    }
}

TEST_F(StaticTextPrinting, ClicksSelectButTypingChangesNothing)
{
    auto* doc = new NoticeDocument(300);
    CHXStaticText& text = *doc->text;
    bool editable = true, selectable = false, stylable = true;
    text.GetEditingMode(&editable, &selectable, &stylable);
    EXPECT_FALSE(editable);
    EXPECT_TRUE(selectable);
    EXPECT_FALSE(stylable);
    const long length = text.GetLength();
    text.SetSelection(0, 4, false);
    EventRecord key{};
    key.what = keyDown;
    key.message = 'x';
    text.HandleKeyDown('x', 0x07, &key);
    EXPECT_EQ(text.GetLength(), length);
    long start = -1, end = -1;
    text.GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    SInt16 h = 0, v = 0;
    text.GetScrollStep(&h, &v);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(v, text.GetLineHeight(1));
    doc->SetChanged(false);
    EXPECT_TRUE(doc->RequestClose(false));
}

} // namespace
