// Documents and printing: page strips and their numbering, pages laid out by panoramas and
// tables, a table printed through the print dialog into a real PDF file, the 999-page limit,
// page ranges, and the ask-to-save step of closing.
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Kept outside the document so the count can be read after RequestClose has closed it.
int saveCount = 0;

// A document whose window holds a table of 60 rows by 5 columns (20 by 100 pixels).
class TableDocument : public CDocument {
public:
    // The cell size is set before the rows and columns go in. The table is then 5 * 100 = 500 wide
    // and 60 * 20 = 1200 high, much taller than its 280-pixel pane, so printing has to reach past
    // what is visible. The main pane is the one that gets printed.
    TableDocument()
    {
        Rect bounds{60, 60, 360, 660};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        window_->SetTitle(reinterpret_cast<const unsigned char*>("\x05Table"));
        table = new CTable(window_, this, 560, 280, 0, 0, kSizeFixed, kSizeFixed);
        table->SetDefaultCellSize(100, 20);
        table->InsertColumns(5, -1);
        table->InsertRows(60, -1);
        SetMainPane(table);
        window_->Select();
    }
    // Reports success without writing anything, so the closing tests can count saves without a
    // file dialog.
    bool DoSave() override
    {
        ++saveCount;
        return true;
    }
    CTable* table;
};

// A document whose window shows 120 numbered lines of text in a pane 200 pixels high.
class TextDocument : public CDocument {
public:
    TextDocument()
    {
        Rect bounds{60, 60, 360, 660};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        text = new CEditText(window_, this, 500, 200, 0, 0, kSizeFixed, kSizeFixed, -1, false);
        std::string lines;
        // Returns separate the lines and none follows the last, so the text has exactly 120 lines
        // and no empty one at the end.
        for (int i = 1; i <= 120; ++i)
            lines += "line " + std::to_string(i) + (i < 120 ? "\r" : "");
        text->SetTextCString(lines.c_str());
        SetMainPane(text);
        window_->Select();
    }
    CEditText* text;
};

// Runs each test inside a started application, with a temporary folder for the PDF files it
// prints.
class Printing : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        std::strcpy(folder, "/tmp/rw-print-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        stopApplication();
    }
    // Counts the page objects in the raw bytes of the file. A missing or empty file, or one
    // without the PDF header, gives -1, so it cannot be mistaken for a document of no pages.
    static int pdfPages(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string pdf((std::istreambuf_iterator<char>(in)), {});
        if (pdf.compare(0, 5, "%PDF-") != 0)
            return -1;
        int pages = 0;
        // "/Type /Page" is also the start of "/Type /Pages", the type of a page tree node, so the
        // longer form is skipped and only real pages count.
        for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
            if (pdf.compare(at, 12, "/Type /Pages") != 0)
                ++pages;
        return pages;
    }

    char folder[64] = {};
};

TEST(PageStrips, NumberingAndLayout)
{
    Platform::ResetPlatformForTests();
    CPrinter printer(nullptr);
    // Two rows by three columns. Down first, pages 1 and 2 fill column 1, so page 4 is row 2 of
    // column 2. Across first, pages 1 to 3 fill row 1, so page 4 starts row 2.
    printer.SetUniformStrips(2, 3);
    struct Case {
        bool downFirst;
        SInt16 page, row, column;
    } const cases[] = {{true, 4, 2, 2}, {false, 4, 2, 1}, {true, 1, 1, 1}, {false, 6, 2, 3}};
    for (const Case& c : cases) {
        printer.SetPrintOrder(c.downFirst);
        SInt16 row, column;
        printer.PageToStrips(c.page, &row, &column);
        EXPECT_EQ(row, c.row) << c.page << (c.downFirst ? " down first" : " across first");
        EXPECT_EQ(column, c.column) << c.page;
    }

    printer.ClearStrips();
    // The first two strips are given by width and the third by its end: 1500 - (576 + 600) = 324.
    // With a single vertical strip, page 3 is simply the third column.
    printer.SetHStrip(1, 576);
    printer.SetHStrip(2, 600);
    printer.SetHStripEnd(3, 1500);
    printer.SetVStrip(1, 720);
    printer.SetPrintOrder(true);
    LongRect third;
    printer.GetPageRect(3, &third);
    EXPECT_EQ(third.right - third.left, 324) << "the third strip ends at 1500";

    // A panorama of 1000 by 1500 pixels on pages of 576 by 720: 2 across, 3 down.
    CPanorama panorama;
    LongRect extent{0, 0, 1500, 1000};
    panorama.SetBounds(&extent);
    // Laying out the panorama replaces the strips set above by hand: 1000 / 576 rounds up to 2
    // columns and 1500 / 720 to 3 rows.
    panorama.DoPrint(&printer, 576, 720);
    SInt16 rows, columns;
    printer.GetStripCounts(&rows, &columns);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 2);
    LongRect fifth;
    // Still down first: pages 1 to 3 are column 1, so page 5 is row 2 of column 2. It is a full
    // page, and its right edge at 1152 lies beyond the panorama's 1000.
    printer.GetPageRect(5, &fifth);
    EXPECT_EQ(fifth.top, 720);
    EXPECT_EQ(fifth.left, 576);
    EXPECT_EQ(fifth.bottom, 1440);
    EXPECT_EQ(fifth.right, 1152);
    Platform::ResetPlatformForTests();
}

TEST_F(Printing, ATablePrintedIntoAPDF)
{
    auto* doc = new TableDocument;
    // The printer and the page size are available only after this call, so it comes before any
    // question about pages.
    doc->PrepareForPrinting(true);
    ASSERT_NE(doc->GetPrinter(), nullptr);
    EXPECT_EQ(doc->GetPageWidth(), 576);
    EXPECT_EQ(doc->GetPageHeight(), 756) << "US Letter less 18-point margins";
    // A page of 756 holds 37 whole rows of 20, or 740 pixels, which leaves 23 of the 60 rows for
    // the second page.
    EXPECT_EQ(doc->CountPages(), 2) << "1200 pixels of rows on pages of 756, cut on row edges";

    std::string pdf = std::string(folder) + "/table.pdf";
    // The answer has to be in place before the command, because the print dialog runs while the
    // command is being handled.
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    doc->HandleCommand(9);
    EXPECT_EQ(pdfPages(pdf), 2) << "a real PDF with two pages";
    auto printed = Platform::PrintedDocuments();
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].size(), 2u);
    std::vector<std::string> first = textsOf(printed[0][0]), second = textsOf(printed[0][1]);
    ASSERT_FALSE(first.empty());
    // Cells draw their row and column, counted from 0, so the first and last texts of a page show
    // exactly where it was cut: rows 0 to 36, then 37 to 59.
    EXPECT_EQ(first.front(), "0,0");
    EXPECT_EQ(first.back(), "36,4") << "the first page ends on the last whole row (37 rows of 20 in 756)";
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), "37,0");
    EXPECT_EQ(second.back(), "59,4");
    EXPECT_FALSE(doc->table->IsPrinting()) << "the table left its printing state";

    Platform::SetResponderScript("print dialog -> cancel\n");
    doc->HandleCommand(9);
    // The list of printed documents keeps growing, so a count still at 1 shows that the cancelled
    // run added nothing.
    EXPECT_EQ(Platform::PrintedDocuments().size(), 1u) << "cancelled: nothing printed";
    for (const std::string& line : Platform::ResponderLog())
        EXPECT_EQ(line.find("alert"), std::string::npos) << "and no alert: " << line;
    // An unchanged document closes without asking to save; otherwise the close would bring up an
    // alert with no scripted answer.
    doc->SetChanged(false);
    EXPECT_TRUE(doc->RequestClose(false));
}

TEST_F(Printing, ATextPrintsWholeLinesOnEveryPage)
{
    auto* doc = new TextDocument;
    doc->PrepareForPrinting(true);
    // The line height depends on the font, so the expected pages are worked out from it. If it
    // were 16, a page of 756 would hold 47 whole lines and 120 lines would need (120 + 46) / 47 =
    // 3 pages.
    std::int32_t line = doc->text->GetLineHeight(1);
    ASSERT_GT(line, 0);
    long perPage = doc->GetPageHeight() / line;
    long pages = (120 + perPage - 1) / perPage;
    EXPECT_EQ(doc->CountPages(), pages) << "pages cut to whole lines of " << line << " pixels";

    std::string pdf = std::string(folder) + "/text.pdf";
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    doc->HandleCommand(9);
    EXPECT_EQ(pdfPages(pdf), pages);
    auto printed = Platform::PrintedDocuments();
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].size(), std::size_t(pages));
    // Every line printed once, in order, each page beginning with the line after the last one
    // of the page before: the whole page, not just the 200 pixels the pane shows on screen.
    std::vector<std::string> all;
    for (std::size_t page = 0; page < printed[0].size(); ++page) {
        std::vector<std::string> texts = textsOf(printed[0][page]);
        ASSERT_FALSE(texts.empty()) << "page " << page + 1;
        EXPECT_EQ(texts.front(), "line " + std::to_string(page * std::size_t(perPage) + 1)) << "page " << page + 1;
        all.insert(all.end(), texts.begin(), texts.end());
    }
    ASSERT_EQ(all.size(), 120u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], "line " + std::to_string(i + 1));
    // Starting from -1 makes sure that the 0 checked below was really reported by the pane.
    std::int32_t h = -1, v = -1;
    doc->text->GetPosition(&h, &v);
    EXPECT_EQ(v, 0) << "the text scrolled back after printing";
    doc->SetChanged(false);
    EXPECT_TRUE(doc->RequestClose(false));
}

TEST_F(Printing, PageLimitsAndRanges)
{
    auto* doc = new TableDocument;
    doc->PrepareForPrinting(true);
    auto* big = new CPanorama(doc->GetWindow(), doc, 100, 100, 0, 0, kSizeFixed, kSizeFixed);
    doc->SetMainPane(big);
    // The two cases sit on either side of the limit: 40 * 25 = 1000 pages raise an exception,
    // while 37 * 27 = 999 are still allowed.
    struct Case {
        std::int32_t rows, columns;
        bool raises;
    } const cases[] = {{40, 25, true}, {37, 27, false}};
    for (const Case& c : cases) {
        LongRect bounds{0, 0, c.rows * 756, c.columns * 576};
        big->SetBounds(&bounds);
        // Strips left from the previous size would otherwise still be there, so they are cleared
        // before the pages are counted again.
        doc->GetPrinter()->ClearStrips();
        try {
            EXPECT_EQ(doc->CountPages(), c.rows * c.columns);
            // Reached only if CountPages returned, so this line fails a case that should have
            // raised, just as the handler fails one that should not have.
            EXPECT_FALSE(c.raises);
        } catch (const CException& e) {
            EXPECT_TRUE(c.raises);
            EXPECT_EQ(e.code, 128);
            EXPECT_EQ(e.detail, 4);
        }
    }
    // Three pages down by two across makes six pages for the range checks.
    LongRect six{0, 0, 3 * 756, 2 * 576};
    big->SetBounds(&six);
    doc->GetPrinter()->ClearStrips();
    // A range given backwards is put in order, 5 to 2 becoming 2 to 5. Further down, a last page
    // of 40 is cut to the 6 that exist.
    SInt16 first = 5, last = 2;
    doc->CheckPageRange(&first, &last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 5);
    doc->FinishPrinting();
    first = 1;
    last = 40;
    doc->CheckPageRange(&first, &last);
    EXPECT_EQ(last, 6);
    doc->FinishPrinting();
    doc->SetChanged(false);
    EXPECT_TRUE(doc->RequestClose(false));
}

TEST_F(Printing, AskingToSaveBeforeClosing)
{
    // Without an answer no alert may appear, and the log must stay empty. With one, the alert's
    // text must hold the word for the reason, closing or quitting. Items 1, 2 and 3 stand for
    // Save, Cancel and Don't Save.
    struct Case {
        const char* name;
        bool changed;
        OSType option;
        bool quitting;
        const char* answer;
        bool closes;
        int saves;
        const char* word;
    } const cases[] = {
        {"unchanged closes without asking", false, FOUR_CHAR_CODE("ask "), false, nullptr, true, 0, nullptr},
        {"Cancel keeps it open", true, FOUR_CHAR_CODE("ask "), false, "item 2", false, 0, "closing"},
        {"Save saves and closes", true, FOUR_CHAR_CODE("ask "), true, "item 1", true, 1, "quitting"},
        {"Don't Save closes", true, FOUR_CHAR_CODE("ask "), false, "item 3", true, 0, "closing"},
        {"the no option closes without asking", true, FOUR_CHAR_CODE("no  "), false, nullptr, true, 0, nullptr},
        {"the yes option saves without asking", true, FOUR_CHAR_CODE("yes "), false, nullptr, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log of the previous case, so that exactly one line can be expected when an
        // alert is shown.
        Platform::ResetResponder();
        if (c.answer)
            Platform::SetResponderScript(std::string("alert 151 -> ") + c.answer + "\n");
        auto* doc = new TableDocument;
        doc->SetChanged(c.changed);
        CDocument::SetCloseOption(c.option);
        saveCount = 0;
        bool closed = doc->RequestClose(c.quitting);
        // The close option belongs to the class and not to the document, so it is put back at
        // once, before the clean-up below or another test can meet it.
        CDocument::SetCloseOption(FOUR_CHAR_CODE("ask "));
        EXPECT_EQ(closed, c.closes);
        const auto& log = Platform::ResponderLog();
        if (c.word) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find(c.word), std::string::npos) << log[0];
        } else {
            EXPECT_TRUE(log.empty());
        }
        EXPECT_EQ(saveCount, c.saves);
        // A cancelled close leaves the document open. It is marked unchanged and closed here so
        // that it does not stay around for the next case.
        if (!closed) {
            doc->SetChanged(false);
            EXPECT_TRUE(doc->RequestClose(false));
        }
    }
}

}  // namespace
