// What the contig editor's fragment rows show on the X server, for roads of any contig road kind:
// the dark pixels (letters, and inverted selected cells) of a run of cells of a row as it stands
// on the screen, once their number holds; the rows wheeled down from a point in the third row,
// once the program has handled every notch; the whole screen kept as a picture.
#pragma once

#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace ReadweaverProcessTesting {

template <class Road>
class WithRowsInk : public Road {
protected:
    int rowInk(int row, int firstColumn, int columns)
    {
        const auto content = this->editorContent();
        return settledMeasure([&] {
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return -1;
            int dark = 0;
            const ScreenPixels::Area area{content[0] + Road::kRowsLeft + firstColumn * Road::kCellWidth,
                                          content[1] + Road::kFirstRowTop + (row - 1) * Road::kCellHeight, columns * Road::kCellWidth,
                                          Road::kCellHeight};
            for (unsigned long pixel : screen.pixels(area))
                dark += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100;
            return dark;
        });
    }
    void wheelRowsDown(int clicks = 12)
    {
        auto [x, y] = this->cellPoint(3, 10);
        this->pointerTo(x, y);
        ASSERT_TRUE(this->wheelAndWait(Road::kEditorTitle, "5", clicks));
    }
    void rootShot(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), this->screenshotPath(name).string()});
    }
};

} // namespace ReadweaverProcessTesting
