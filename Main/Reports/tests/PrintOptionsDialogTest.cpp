// The print-options dialog: margins shown and read back in inches (all five or none), the texts
// with their band heights, the arrangements and the binding field they enable or clear, the live
// miniature following the fields, and the document's Print Options command taking the dialog's
// values on OK and keeping its margins when a field does not parse.
#include "Main/Reports/PrintOptionsDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Reports/SimuPaperPane.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

namespace {

struct InchesCase {
    SInt16 value;
    const char* text;
};

TEST(InchesText, ShownAndReadBack)
{
    for (const InchesCase& c : {InchesCase{72, "0.5 in"}, InchesCase{144, "1 in"}, InchesCase{0, "0 in"},
                                InchesCase{36, "0.25 in"}, InchesCase{100, "0.694 in"}, InchesCase{360, "2.5 in"},
                                InchesCase{150, "1.042 in"}}) {
        EXPECT_EQ(InchesText(c.value), c.text);
        SInt16 back = -1;
        ASSERT_TRUE(ParseInchesText(c.text, &back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
}

// Every unit a person may type, in either case and with or without a space, and what is refused.
TEST(InchesText, ReadsEveryUnitAndCapsTheLongest)
{
    struct Typed {
        const char* text;
        SInt16 value;
    };
    for (const Typed& c : {Typed{"2.5", 360}, Typed{" 1.5in ", 216}, Typed{"72 pt", 144}, Typed{"2.54 cm", 144},
                           Typed{"25.4mm", 144}, Typed{"2 CM", 113}, Typed{"1 ft", 1728}, Typed{"0.5 In", 72},
                           Typed{"1.0000099", 144}, Typed{"500", kLongestLength144}, Typed{"1 mi", kLongestLength144},
                           Typed{"999999999999999999999999 mi", kLongestLength144}}) {
        SInt16 value = -1;
        EXPECT_TRUE(ParseInchesText(c.text, &value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    for (const char* bad : {"", "in", "-1", "1.2.3", "one inch", ".", "3 xy", "2 c m"}) {
        SInt16 value = 7;
        EXPECT_FALSE(ParseInchesText(bad, &value)) << bad;
        EXPECT_EQ(value, 7) << bad;
    }
}

TEST(InchesText, OnlyTheCharactersOfALengthAreTyped)
{
    for (const char typed : {'0', '9', '.', ' ', 'c', 'M', 'p', 'T', 'i', 'N', 'f', char(8), char(9), char(28), char(127)})
        EXPECT_TRUE(IsLengthCharacter(typed)) << int(typed);
    for (const char typed : {'a', 'x', 'Z', '-', ',', '/', char(0)})
        EXPECT_FALSE(IsLengthCharacter(typed)) << int(typed);
}

class PrintOptions : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override { ASSERT_TRUE(startApplication()); }
    void TearDown() override
    {
        dialog.reset();
        stopApplication();
    }
    void Open(CPrinter* printer)
    {
        dialog = std::make_unique<CPrintOptionsDialog>();
        dialog->InitPrintOptionsDialog(gApplication, printer);
    }
    CAbstractText* Item(std::int32_t item) { return dynamic_cast<CAbstractText*>(dialog->GetWindow()->FindSubviewByID(item)); }
    void Type(std::int32_t item, const std::string& text)
    {
        Str255 pascal{};
        StringToPascal(text, pascal);
        Item(item)->SetTextString(pascal);
    }

    std::unique_ptr<CPrintOptionsDialog> dialog;
};

TEST_F(PrintOptions, FieldsArrangementsAndThePreview)
{
    CPrinter printer(nullptr);
    Open(&printer);
    dialog->SetMargins(72, 144, 36, 72, 0);
    dialog->SetTexts("Page <page> of <pages>", "");
    EXPECT_EQ(Item(11)->GetTextAsString(), "1 in") << "left";
    EXPECT_EQ(Item(15)->GetTextAsString(), "0.5 in") << "top";
    SInt16 top = 0, left = 0, bottom = 0, right = 0, binding = -1;
    ASSERT_TRUE(dialog->GetMargins(&top, &left, &bottom, &right, &binding));
    EXPECT_EQ((std::vector<SInt16>{top, left, bottom, right, binding}), (std::vector<SInt16>{72, 144, 36, 72, 0}));
    std::string header, footer;
    SInt16 headerHeight = 0, footerHeight = -1;
    dialog->GetTexts(&header, &headerHeight, &footer, &footerHeight);
    EXPECT_EQ(header, "Page <page> of <pages>");
    EXPECT_EQ(headerHeight, 90);
    EXPECT_EQ(footerHeight, 0);

    // Facing pages enable the binding field; the other two clear and disable it. Disabled, it takes
    // no click even after its window is activated again (it was only deactivated, which the
    // window's activation undid, and then took typing that was dropped).
    const auto takesClicks = [this] { return Item(19)->IsEnabled() && Item(19)->AcceptsClicks(); };
    EXPECT_FALSE(takesClicks()) << "one page alike at first";
    dialog->GetWindow()->Activate();
    EXPECT_FALSE(takesClicks()) << "nor once the window is active";
    dialog->HandleCommand(cmdFacingPages);
    EXPECT_TRUE(takesClicks()) << "facing pages";
    Type(19, "1");
    std::int32_t kind = -1;
    dialog->GetLayoutKind(&kind);
    EXPECT_EQ(kind, 3);
    dialog->UpdatePreview();
    CSimuPaperPane* preview = dialog->GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetFlags() & CSimuPaperPane::kFacingPages, CSimuPaperPane::kFacingPages);
    EXPECT_EQ(preview->GetAlternateMarginRect().left - preview->GetPrimaryMarginRect().left, 144 - 144 + 72)
        << "one inch of binding at 72 dpi, on the inner side";
    EXPECT_EQ(preview->GetPrimaryContentRect().top - preview->GetPrimaryMarginRect().top, 90) << "the preview's doubled header band";
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        CWindow* window = dialog->GetWindow();
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 700, 800});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        window->Show();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/print-options.png"));
    }
    dialog->HandleCommand(cmdFirstPageDifferent);
    EXPECT_EQ(Item(19)->GetTextAsString(), "0 in");
    EXPECT_FALSE(takesClicks()) << "first page different";
    dialog->HandleCommand(cmdFacingPages);
    dialog->HandleCommand(cmdOnePageAlike);
    EXPECT_FALSE(takesClicks()) << "one page alike again";
    dialog->HandleCommand(cmdFirstPageDifferent);
    dialog->GetLayoutKind(&kind);
    EXPECT_EQ(kind, 4);
    dialog->HandleCommand(cmdOnePageAlike);
    dialog->GetLayoutKind(&kind);
    EXPECT_EQ(kind, 0);

    // A field that does not parse: none of the five is read, the preview says so.
    Type(13, "wide");
    top = 1;
    EXPECT_FALSE(dialog->GetMargins(&top, &left, &bottom, &right, &binding));
    EXPECT_EQ(top, 1) << "no output changed";
    dialog->UpdatePreview();
    EXPECT_EQ(preview->GetFlags() & CSimuPaperPane::kMarginsValid, 0);
}

class OptionsDocument : public CPrintableDocument {
public:
    OptionsDocument()
    {
        PrepareForPrinting(true);
        window_ = new CWindow(2505, false, this);
    }
};

TEST_F(PrintOptions, TheDocumentsCommandTakesTheValuesOnOk)
{
    auto* document = new OptionsDocument;
    ASSERT_NE(document->GetPrinter(), nullptr);
    CLayoutPrinting& printing = document->GetLayoutPrinting();
    // The dialog comes up with the document's values; Return confirms them changed by nothing but
    // the footer, which the test clears through the queue-free path below.
    EventRecord key{};
    key.what = keyDown;
    key.message = 13;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    document->HandleCommand(cmdPrintOptions);
    EXPECT_EQ(printing.GetMargins()[0], 72);
    EXPECT_EQ(printing.GetLayoutKind(), 0) << "one page alike, confirmed";

    // Cancel keeps everything.
    printing.SetLayoutKind(-1);
    key.message = 27 | (53 << 8);
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    document->HandleCommand(cmdPrintOptions);
    EXPECT_EQ(printing.GetLayoutKind(), -1);
    document->RequestClose(false);
}

} // namespace

namespace {

// A confirmed page setup brings the document's page rectangles up to date at once; a cancelled one
// changes nothing.
TEST_F(PrintOptions, AConfirmedPageSetupRecomputesThePage)
{
    auto* document = new OptionsDocument;
    CLayoutPrinting& printing = document->GetLayoutPrinting();
    printing.ComputePageRects();
    const Rect before = printing.GetPrimaryRect();
    printing.SetMargins(144, 144, 144, 144, 0); // the margins change behind the rectangles
    document->GetPrinter()->PageSetupDone(nullptr, document, false);
    EXPECT_EQ(printing.GetPrimaryRect().left, before.left) << "cancelled: nothing recomputed";
    document->GetPrinter()->PageSetupDone(nullptr, document, true);
    EXPECT_GT(printing.GetPrimaryRect().left, before.left) << "confirmed: the new margins apply";
    document->RequestClose(false);
}

} // namespace
