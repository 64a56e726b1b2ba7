// The two small panes beside a trace plot: the controller strip (a vertical zoom slider, four
// channel switches and the read's orientation with the part of it the fragment uses) and the lock
// indicator (a padlock while the plot's fragment lies in a contig, whose editor owns its bases).
//
// The strip's layout follows the plot's height h: its top margin is 12 when h is over 106, 5 when
// over 99, else 2; the slider sits at (5, margin + 17) above 99 pixels, else (5, margin + 12), 68
// pixels high from h 160, 46 above 106, 32 from 77, else 27; the channel switches (11 wide, 13
// high, 6 below 75 pixels of plot, then unlabelled) lie two by two below it, A C over G T, 13
// pixels apart. The slider's value is its maximum minus the plot's vertical scale plus one, so
// that up zooms in.
#pragma once

#include "Main/Framework/CPane.h"

#include <array>
#include <cstdint>

class CABIPlot;
class CSlidder;

class CABIPlotController : public CPane {
public:
    static constexpr long cmdSliderMoved = 11575;
    static constexpr short kOrientationAlert = 2181;
    static constexpr short kWholeTraceOrientationAlert = 2180;
    // The slider's range: vertical scales 1 (1600%) to 32 (50%).
    static constexpr short kSliderMaximum = 32;

    CABIPlotController() = default;
    ~CABIPlotController() override;
    // A strip of `width` × `height` at (h, v) of the enclosure, for the plot.
    void InitController(CView* enclosure, CBureaucrat* supervisor, CABIPlot* plot, std::int32_t h, std::int32_t v,
                        SInt16 height, SInt16 width);

    // The layout measures for a plot of height h.
    static SInt16 TopMargin(SInt16 plotHeight);
    static SInt16 SliderHeight(SInt16 plotHeight);
    static SInt16 SliderTop(SInt16 plotHeight);
    // A channel switch's rectangle (0 A, 1 C, 2 G, 3 T) in the strip's frame.
    Rect ChannelButton(int channel) const;
    // The orientation area in the strip's frame (empty before the first drawing).
    Rect GetOrientationArea() const { return orientation_; }
    // The part of the read the fragment uses, as pixels from the orientation line's left and right.
    void UpdateUsedPart();
    std::int32_t GetUsedLeft() const { return usedLeft_; }
    std::int32_t GetUsedRight() const { return usedRight_; }
    CSlidder* GetSlider() const { return slider_; }
    CABIPlot* GetPlot() const { return plot_; }
    // The plot is going before its strip: the strip lets go of it.
    void ForgetPlot() { plot_ = nullptr; }

    void HandleCommand(long command) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;
    void Redraw();

private:
    void drawChannelButton(int channel, const Rect& box);
    void drawOrientation();

    CABIPlot* plot_ = nullptr;
    CSlidder* slider_ = nullptr;
    SInt16 plotHeight_ = 0;
    SInt16 margin_ = 2;
    Rect orientation_{0, 0, 0, 0};
    std::int32_t usedLeft_ = 0, usedRight_ = 0;
};

class CABIPlotLockIndicator : public CPane {
public:
    CABIPlotLockIndicator() = default;
    void InitLockIndicator(CView* enclosure, CBureaucrat* supervisor, CABIPlot* plot, std::int32_t h, std::int32_t v,
                           SInt16 width, SInt16 height);
    // Whether the padlock shows: a whole-trace plot of a fragment in a contig.
    bool IsLocked() const;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;

private:
    CABIPlot* plot_ = nullptr;
};
