// A base display's grid of 1,000,000 rows and 100,000 columns of 8 x 14 pixel cells in an
// 800 x 600 window: the time of one scroll step (a row down, a column right, a page down), which
// must stay under a frame (16 ms) because only the uncovered cells are drawn.
#include "Main/UIExtensions/CScrollControl32.h"
#include "Main/UIExtensions/CScrollingCells.h"

#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

char BaseAt(const LongPoint& cell) { return "ACGT"[(cell.v * 7 + cell.h) & 3]; }

// One base letter per cell, as the editors draw them; with runs, a row's visible cells go out
// as one text, as the editors' base rows do.
class BaseCells : public CScrollingCells {
public:
    BaseCells(CView* enclosure, bool runs)
        : CScrollingCells(enclosure, nullptr, 784, 584, 0, 0, kSizeFixed, kSizeFixed), runs_(runs)
    {
    }
    void DrawCell(const LongPoint& cell, const Rect& rect) override
    {
        MoveTo(rect.left, SInt16(rect.bottom - 3));
        DrawChar(BaseAt(cell));
    }
    void DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area) override
    {
        if (!runs_) {
            CScrollingCells::DrawRowRun(first, last, area);
            return;
        }
        std::string bases;
        for (std::int32_t column = first.h; column <= last.h; ++column)
            bases += BaseAt(LongPoint{first.v, column});
        Rect rect;
        GetCellRect(first, false, &rect);
        MoveTo(rect.left, SInt16(rect.bottom - 3));
        DrawText(bases.data(), 0, SInt16(bases.size()));
    }

private:
    bool runs_;
};

struct Grid {
    Grid(Platform::Canvas* canvas, bool runs)
    {
        Platform::ResetPlatformForTests();
        // The ten ticks a page click waits pass on the virtual clock: the step itself is timed.
        Platform::UseVirtualClock();
        Platform::SetScreenCanvas(canvas);
        Rect bounds{40, 10, 640, 810};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x04Grid"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        root = std::make_unique<WindowRoot>(window);
        cells = std::make_unique<BaseCells>(root.get(), runs);
        vertical = std::make_unique<CScrollControl32>(root.get(), nullptr, 1, 585, 784, 0);
        horizontal = std::make_unique<CScrollControl32>(root.get(), nullptr, 0, 785, 0, 584);
        vertical->BindCells(cells.get(), true);
        horizontal->BindCells(cells.get(), true);
        cells->SetCellSize(8, 14);
        cells->SetCellBounds(LongRect{0, 0, 999999, 99999});
        vertical->ScrollBy(400000, false);
        horizontal->ScrollBy(40000, false);
        const Rect frame{0, 0, 584, 784};
        cells->DrawNow(&frame);
    }
    ~Grid()
    {
        vertical.reset();
        horizontal.reset();
        cells.reset();
        root.reset();
        DisposeWindow(window);
        Platform::SetScreenCanvas(nullptr);
    }
    WindowPtr window = nullptr;
    std::unique_ptr<WindowRoot> root;
    std::unique_ptr<BaseCells> cells;
    std::unique_ptr<CScrollControl32> vertical, horizontal;
};

enum class Step { RowDown, ColumnRight, PageDown };

void ScrollStep(benchmark::State& state, bool toImage, Step step, bool runs)
{
    Platform::RecordingCanvas recording;
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 768, 1024});
    Grid grid(toImage ? image.get() : static_cast<Platform::Canvas*>(&recording), runs);
    std::int32_t direction = 1;
    std::int64_t steps = 0;
    for (auto _ : state) {
        // Back and forth, so that the grid never reaches its end.
        if (++steps % 1000 == 0)
            direction = -direction;
        switch (step) {
        case Step::RowDown: grid.vertical->ScrollBy(direction, true); break;
        case Step::ColumnRight: grid.horizontal->ScrollBy(direction, true); break;
        case Step::PageDown: grid.vertical->DoScrollPart(direction > 0 ? kControlPageDownPart : kControlPageUpPart); break;
        }
        if (!toImage)
            recording.clear();
    }
}

BENCHMARK_CAPTURE(ScrollStep, RowDownRecording, false, Step::RowDown, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollStep, RowDownImage, true, Step::RowDown, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollStep, ColumnRightImage, true, Step::ColumnRight, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollStep, PageDownImageByCell, true, Step::PageDown, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScrollStep, PageDownImageByRun, true, Step::PageDown, true)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
