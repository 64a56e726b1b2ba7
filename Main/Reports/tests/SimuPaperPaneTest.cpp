// The paper miniature: margins measured from the paper's edge with the binding margin only on the
// inner sides of facing pages, the content areas inside the bands, "Invalid Margins" when margins
// do not fit or do not parse, "Choose a printer." without a page format, and the picture itself
// (kept where RW_SCREENSHOT_DIR says).
#include "Main/Reports/SimuPaperPane.h"

#include "Main/Framework/CPrinter.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class PaperPreview : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override { openScreen(); }
    void TearDown() override
    {
        delete pane;
        closeScreen();
    }
    CSimuPaperPane* Make(CPrinter* printer)
    {
        pane = new CSimuPaperPane;
        pane->InitSimuPaperPane(root, nullptr, 380, 280, 10, 10, printer);
        return pane;
    }
    std::vector<std::string> Drawn(const char* keepAs = nullptr)
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 500, 600});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        root->Prepare();
        pane->Prepare();
        LongRect frame{};
        pane->GetFrame(&frame);
        const Rect area{SInt16(frame.top), SInt16(frame.left), SInt16(frame.bottom), SInt16(frame.right)};
        pane->Draw(&area);
        Platform::SetScreenCanvas(&screen);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR"); where && keepAs) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/" + keepAs + ".png"));
        }
        return screen.texts();
    }
    static bool Has(const std::vector<std::string>& texts, const char* text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    CSimuPaperPane* pane = nullptr;
};

TEST_F(PaperPreview, FacingPagesPutTheBindingOnTheInnerSides)
{
    CPrinter printer(nullptr);
    Make(&printer);
    pane->SetArrangement(true, false);
    // Half an inch all round, one inch of binding, a header and a footer.
    pane->SetMargins(true, 72, 72, 72, 72, 144, 180, 90);
    const Rect paper = pane->GetPaperRect();
    ASSERT_GT(paper.right - paper.left, 0) << "the printer's default page format";
    const Rect primary = pane->GetPrimaryMarginRect(), alternate = pane->GetAlternateMarginRect();
    EXPECT_EQ(alternate.left - primary.left, 72) << "the right-hand page's binding on its left";
    EXPECT_EQ(alternate.right - primary.right, 72) << "the left-hand page's binding on its right";
    EXPECT_EQ(pane->GetPrimaryContentRect().top, primary.top + 90);
    EXPECT_EQ(pane->GetPrimaryContentRect().bottom, primary.bottom - 45);
    EXPECT_EQ(pane->GetFlags() & CSimuPaperPane::kMarginsValid, CSimuPaperPane::kMarginsValid);
    const std::vector<std::string> texts = Drawn("paper-preview-facing");
    EXPECT_FALSE(Has(texts, "Invalid Margins"));
    EXPECT_FALSE(Has(texts, "Choose a printer."));

    // One page alike: the binding counts no more.
    pane->SetArrangement(false, false);
    EXPECT_EQ(pane->GetAlternateMarginRect().left, pane->GetPrimaryMarginRect().left);
    // First page different (four pages): no binding either.
    pane->SetArrangement(false, true);
    EXPECT_EQ(pane->GetFlags() & CSimuPaperPane::kFirstPageDifferent, CSimuPaperPane::kFirstPageDifferent);
    EXPECT_EQ(pane->GetAlternateMarginRect().left, pane->GetPrimaryMarginRect().left);
    (void)Drawn("paper-preview-four-pages");
}

TEST_F(PaperPreview, ZeroMarginsAndNoBandsGiveThePage)
{
    CPrinter printer(nullptr);
    Make(&printer);
    pane->SetMargins(true, 0, 0, 0, 0, 0, 0, 0);
    Rect paper{}, page{};
    SInt16 h = 0, v = 0;
    printer.GetPageInfo(&paper, &page, &h, &v);
    const Rect content = pane->GetPrimaryContentRect();
    // The part of the paper the printer cannot reach is the margin already.
    EXPECT_EQ(content.top, std::max<SInt16>(page.top, SInt16(page.top + (paper.top - page.top))));
    EXPECT_GE(content.left, page.left);
    EXPECT_LE(content.right, page.right);
    EXPECT_EQ(pane->GetPrimaryContentRect().bottom - pane->GetPrimaryContentRect().top,
              pane->GetPrimaryMarginRect().bottom - pane->GetPrimaryMarginRect().top);
}

TEST_F(PaperPreview, MarginsThatDoNotFitOrParseAreInvalid)
{
    CPrinter printer(nullptr);
    Make(&printer);
    pane->SetMargins(true, 72, 720, 72, 720, 0, 0, 0); // ten inches left and right
    EXPECT_EQ(pane->GetFlags() & CSimuPaperPane::kMarginsValid, 0);
    EXPECT_TRUE(Has(Drawn("paper-preview-invalid"), "Invalid Margins"));
    pane->SetMargins(false, 72, 72, 72, 72, 0, 0, 0); // a field that does not parse
    EXPECT_TRUE(Has(Drawn(), "Invalid Margins"));
    pane->SetMargins(true, 72, 72, 72, 72, 0, 0, 0);
    EXPECT_FALSE(Has(Drawn(), "Invalid Margins"));
}

TEST_F(PaperPreview, WithoutAPrinterItAsksForOne)
{
    Make(nullptr);
    pane->SetMargins(true, 72, 72, 72, 72, 0, 0, 0);
    EXPECT_TRUE(Has(Drawn("paper-preview-no-printer"), "Choose a printer."));
}

} // namespace
