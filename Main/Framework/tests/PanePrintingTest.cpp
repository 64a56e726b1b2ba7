// Pages printed into a real PDF and read back with pdftotext: a main pane that sits away from its
// window's top-left corner prints each page from the page's top-left, every row lands on exactly
// one page and nothing is drawn outside the page it belongs to.
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// A pane that draws its own row labels, "rowN" every 18 pixels, where its frame puts them; the
// pages of 756 pixels end on a row's edge.
class LinedPanorama : public CPanorama {
public:
    LinedPanorama(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                  std::int32_t v, int rows)
        : CPanorama(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), rows_(rows)
    {
        // The bounds are taller than the frame: 60 rows of 18 make 1080 pixels against a height of
        // 280. With pages of 756 pixels that is 42 rows on the first page and 18 on the second.
        LongRect bounds{0, 0, rows * kRowHeight, width};
        SetBounds(&bounds);
    }
    // The rectangle to redraw is ignored and the whole set of labels is drawn on each call.
    // Keeping a row off the pages it doesn't belong to is thus left to the printing code, which is
    // what the test checks.
    void Draw(const Rect*) override
    {
        TextFont(4);
        TextSize(9);
        for (int row = 0; row < rows_; ++row) {
            // The text baseline sits 12 pixels below the top of its row, so row 2 is drawn at 2 *
            // 18 + 12 = 48 in frame coordinates.
            LongPoint at{row * kRowHeight + 12, 4};
            Point drawing{};
            // The conversion brings in the pane's place and the current page's offset; drawing at
            // the frame coordinates directly would bypass what is being tested.
            FrameToDrawingPoint(&at, &drawing);
            MoveTo(drawing.h, drawing.v);
            const std::string label = "row" + std::to_string(row);
            Str255 text{};
            // DrawString takes a Pascal string: the length goes in byte 0 and the characters
            // follow.
            text[0] = static_cast<unsigned char>(label.size());
            std::memcpy(text + 1, label.data(), label.size());
            DrawString(text);
        }
    }

private:
    static constexpr int kRowHeight = 18;
    int rows_;
};

// The main pane of the document's window, placed (h, v) from the window's top-left.
class PrintedDocument : public CDocument {
public:
    // Both kinds of pane get 60 rows, so one row count serves the table and the panorama alike.
    PrintedDocument(bool table, std::int32_t h, std::int32_t v)
    {
        Rect bounds{60, 60, 460, 760};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        if (table) {
            auto* cells = new CTable(window_, this, 400, 280, h, v, kSizeFixed, kSizeFixed);
            cells->SetDefaultCellSize(100, 20);
            cells->InsertColumns(3, -1);
            cells->InsertRows(60, -1);
            SetMainPane(cells);
        } else {
            SetMainPane(new LinedPanorama(window_, this, 400, 280, h, v, 60));
        }
        window_->Select();
    }
};

// Each word pdftotext finds, with its page and its top and bottom in points.
struct Word {
    // Counted from 1, in the order the page elements appear in the output.
    int page;
    std::string text;
    // Measured from the page's top-left corner with y growing downward, so top is less than
    // bottom.
    double top, bottom, left, right;
};

struct Pdf {
    // Size of the last page read, or zero when no page was found, which the test checks before
    // using it.
    double width = 0, height = 0;
    std::vector<Word> words;
};

// Reads the output a line at a time. A page line raises the page number, and the word lines after
// it belong to that page until the next one.
Pdf ReadBack(const std::string& path)
{
    Pdf pdf;
    const TestSupport::ProgramRun run = TestSupport::RunProgram({"pdftotext", "-bbox", path, "-"});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    // Coordinates may carry a minus sign, so a word drawn off the page's top or left is still read
    // and can fail the position checks instead of vanishing.
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    int pageNumber = 0;
    std::size_t at = 0;
    const std::string& text = run.output;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // A last line without a newline is taken to the end of the text.
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        std::smatch match;
        if (std::regex_search(line, match, page)) {
            ++pageNumber;
            pdf.width = std::stod(match[1]);
            pdf.height = std::stod(match[2]);
        } else if (std::regex_search(line, match, word)) {
            // The groups come as xMin, yMin, xMax, yMax, while Word wants top, bottom, left,
            // right; hence the order 2, 4, 1, 3.
            pdf.words.push_back(Word{pageNumber, match[5], std::stod(match[2]), std::stod(match[4]),
                                     std::stod(match[1]), std::stod(match[3])});
        }
    }
    return pdf;
}

class PanePrinting : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // mkdtemp writes the real name over the X's, so the template has to be in a writable
        // buffer.
        std::strcpy(folder, "/tmp/rw-pane-print-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        stopApplication();
    }
    char folder[64] = {};
};

} // namespace

TEST_F(PanePrinting, EveryRowPrintsOnceInsideItsPageWhereverThePaneSits)
{
    struct Case {
        const char* name;
        bool table;
        std::int32_t h, v;
        const char* firstWord; // the first row's label
        const char* rowLabel; // the label of a row (the table's first column)
    };
    // The first case is the plain one; the other two move the pane, so an offset leaking into the
    // printout shows as rows shifted, missing or split.
    const Case cases[] = {
        {"a table at the window's corner", true, 0, 0, "0,0", R"(\d+,0)"},
        {"a table 100 pixels down and 40 across", true, 40, 100, "0,0", R"(\d+,0)"},
        {"a panorama 150 pixels down and 60 across", false, 60, 150, "row0", R"(row\d+)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* doc = new PrintedDocument(c.table, c.h, c.v);
        // Done before the page height is asked for, so that the height belongs to the prepared
        // page setup.
        doc->PrepareForPrinting(true);
        const SInt16 pageHeight = doc->GetPageHeight();
        // The vertical offset differs between the cases (0, 100, 150), so each writes its own file
        // and an earlier one can't satisfy the existence check.
        const std::string path = std::string(folder) + "/" + std::to_string(c.v) + ".pdf";
        // The dialog is answered while the command runs, so the script has to be in place first.
        Platform::SetResponderScript("print dialog -> " + path + "\n");
        doc->HandleCommand(9);
        ASSERT_TRUE(std::filesystem::exists(path));
        const Pdf pdf = ReadBack(path);
        ASSERT_GT(pdf.height, 0);
        // The printable area is taken to be centred on the sheet: a page of 792 points with 756
        // printable would leave 18 above and below.
        const double margin = (pdf.height - pageHeight) / 2;

        const std::regex rowLabel(c.rowLabel);
        std::map<std::string, int> pagesOf;
        // Points into pdf.words, which is not changed while the pointer is in use.
        const Word* first = nullptr;
        for (const Word& word : pdf.words) {
            // The whole word must match, so a table cell such as 3,1 is skipped and a row counts
            // once, by its first column.
            const bool isRow = std::regex_match(word.text, rowLabel);
            if (!isRow)
                continue;
            ++pagesOf[word.text];
            if (word.text == c.firstWord)
                first = &word;
            // Three points of slack allow for a word's box being a little larger than its drawn
            // letters.
            EXPECT_GE(word.top, margin - 3) << word.text << " above its page's printable area, page " << word.page;
            EXPECT_LE(word.bottom, pdf.height - margin + 3) << word.text << " below its page's printable area, page "
                                                            << word.page;
            EXPECT_GE(word.left, margin - 3) << word.text;
        }
        // Sixty different labels mean that no row is missing; the loop below then rules out a row
        // printed twice, as one cut by a page break would be.
        EXPECT_EQ(pagesOf.size(), 60u) << "every row printed";
        for (const auto& [label, count] : pagesOf)
            EXPECT_EQ(count, 1) << label << " printed on " << count << " pages";
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->page, 1);
        // Had the pane's offset of 100 or 150 pixels been printed too, the first row would fall
        // well below this limit.
        EXPECT_LT(first->top, margin + 20) << "the first row at the top of the first page, not where the pane sits";
        EXPECT_LT(first->left, margin + 10);
        // Marked unchanged so that closing has no reason to ask about saving.
        doc->SetChanged(false);
        EXPECT_TRUE(doc->RequestClose(false));
    }
}
