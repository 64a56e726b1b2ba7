// The roads through a variance table's window: where its grid lies in the window's content, how
// many pixels of a colour the X server shows there, and a table opened from the Assemble menu over
// the case's saved contig project. Include it after every other header (it brings Xlib's).
#pragma once

#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <cstdlib>

namespace ReadweaverProcessTesting {

// A bases table's grid, in its window's content: the tool strip (30) and the description band
// (70) above the column header (20 high), the position and reference columns (64 + 34) to the left
// of the data columns (72 wide), rows 16 high. The translated table's grid starts 8 pixels lower,
// its reference column is 52 wide and its rows 36 high.
struct VarianceGrid {
    int left, top, columnWidth, rowHeight;
    int headerTop() const { return top - 20; }
};
inline constexpr VarianceGrid kBasesGrid{98, 120, 72, 16};
inline constexpr VarianceGrid kCodonGrid{116, 128, 72, 36};

struct Rgb {
    int red, green, blue;
};
inline constexpr Rgb kPink{0xFF, 0xA7, 0xBF};

class ReadweaverVarianceTableRoad : public WithHighlighterSettings<ReadweaverContigRoad> {
protected:
    // A test for pixels of about that colour.
    static auto near(const Rgb& colour)
    {
        return [colour](const Rgb& pixel) {
            return std::abs(pixel.red - colour.red) <= 4 && std::abs(pixel.green - colour.green) <= 4 && std::abs(pixel.blue - colour.blue) <= 4;
        };
    }
    // How many pixels of about that colour the screen shows in the rectangle.
    static int pixelsOf(const Rgb& colour, int left, int top, int width, int height)
    {
        return pixelsWhere(near(colour), left, top, width, height);
    }
    // How many pixels of the rectangle the test takes.
    template <class Test>
    static int pixelsWhere(const Test& test, int left, int top, int width, int height)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return -1;
        XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        int count = 0;
        if (image) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned long pixel = image->f.get_pixel(image, x, y);
                    if (test(Rgb{int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)}))
                        ++count;
                }
            image->f.destroy_image(image);
        }
        XCloseDisplay(display);
        return count;
    }
    // The pixels inside a cell of the grid (its inner part, clear of the lines) that the test takes.
    template <class Test>
    int cellPixelsWhere(const std::string& title, const VarianceGrid& grid, int row, int column, const Test& test)
    {
        auto [x, y] = contentPoint(log_, title, grid.left + column * grid.columnWidth + 2, grid.top + row * grid.rowHeight + 2);
        return pixelsWhere(test, x, y, grid.columnWidth - 4, grid.rowHeight - 4);
    }
    // The pixels of that colour inside a cell of the grid.
    int cellPixels(const std::string& title, const VarianceGrid& grid, const Rgb& colour, int row, int column)
    {
        return cellPixelsWhere(title, grid, row, column, near(colour));
    }
    // The dark pixels of a cell: a selected cell is drawn inverted.
    int darkPixels(const std::string& title, const VarianceGrid& grid, int row, int column)
    {
        return cellPixels(title, grid, Rgb{0, 0, 0}, row, column);
    }
    void clickCell(const std::string& title, const VarianceGrid& grid, int row, int column)
    {
        ASSERT_TRUE(clickAndWait(title, grid.left + column * grid.columnWidth + grid.columnWidth / 2,
                                 grid.top + row * grid.rowHeight + grid.rowHeight / 2));
    }
    // The project's first row selected and a comparison chosen from the Assemble menu; the table's
    // window forward.
    void openTable(const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "sample.rwp");
        choose("Assemble", item);
        ASSERT_TRUE(waitForText(log_, "shown \"" + item + "\"")) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(item), item));
    }
    // The program started on the case's saved project, its window the one the menus are walked in.
    void launchOnProject(const std::string& shots)
    {
        runtime_ = privateRuntime();
        launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shots).string()});
        window_ = projectWindow();
        ASSERT_FALSE(window_.empty()) << readFile(log_);
        windowTitle_ = "sample.rwp";
    }
    // The table's Comparison Range button, then the dialog's "Filter Comparison by:" clicked, which
    // offers the first key's ranges with the first chosen.
    void turnOnTheFilter(const std::string& table)
    {
        clickAt(table, 390, 14);
        ASSERT_TRUE(waitForText(log_, "shown \"Comparison Range\"")) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed("Comparison Range"), "Comparison Range"));
        ASSERT_TRUE(clickAndWait("Comparison Range", 30, 44));
    }
    // The Comparison Range dialog's OK; the table is compared again over the range.
    void acceptTheRange()
    {
        // The program has compared the table again once it has handled the click.
        EXPECT_TRUE(clickAndWait("Comparison Range", 400, 316));
        EXPECT_TRUE(windowGone("Comparison Range")) << readFile(log_);
    }
    // Ctrl+P over the table's window: the hint about the reports (Return), then the reports dialog
    // of that title.
    void openReportsDialog(const std::string& table, const std::string& dialog)
    {
        const std::size_t shownBefore = countOf(readFile(log_), "shown \"");
        const std::size_t dialogsBefore = countOf(readFile(log_), "shown \"" + dialog + "\"");
        xdotool({"windowactivate", "--sync", windowNamed(table)});
        xdotool({"key", "--clearmodifiers", "ctrl+p"});
        ASSERT_TRUE(waitForMore(log_, "shown \"", shownBefore)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        ASSERT_TRUE(waitForMore(log_, "shown \"" + dialog + "\"", dialogsBefore)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(dialog), dialog));
    }
    // Return in the reports dialog saves the report as text, into `path` in the save dialog; the
    // text once its header is written.
    std::string saveReportAsText(const fs::path& path)
    {
        xdotool({"key", "Return"});
        answerFileDialog(log_, "save", path);
        for (int tries = 0; tries < 100 && readFile(path).find("Comparison Range:") == std::string::npos; ++tries)
            std::this_thread::sleep_for(100ms);
        return readFile(path);
    }
    // Keys to the window that has the activation, once the program has handled them.
    void key(const std::string& keys) { EXPECT_TRUE(keyAndWait(std::string(), keys)); }
};

} // namespace ReadweaverProcessTesting
