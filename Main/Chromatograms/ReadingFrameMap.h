// The reading-frame map: for the three forward reading frames of a sequence, its start codons
// (green flags), stop codons (red ticks) and the open reading frames long enough to matter (bars
// above and below each frame's row). The sequence editor's codon pane (CSSCodonPane) and the contig
// overview draw it with one algorithm and their own geometry. Also here: the mapping between data
// (rows and columns of an extent) and pixels that those panes share.
//
// Codon markers are CPersistentAlignment::CollectCodons' values: a start codon is its first base's
// index with bit 31 set, a stop codon the index of its third base.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CPane.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Which bars the map draws: mode 0 none, 1 from a start codon to the next stop, 2 between stop
// codons (any other value none), each longer than its minimum in bases.
struct OrfSettings {
    std::uint8_t mode = 1;
    std::int16_t minimumStartToStop = 100;
    std::int16_t minimumStopToStop = 100;
};

// The settings of the legacy preference record (mode, and the minimum of each mode).
OrfSettings OrfSettingsFromPreferences();

// Where the rows of the map lie in its area and how tall its marks are.
struct ReadingFrameGeometry {
    SInt16 rowStep;         // row f's top is area top + step × f + topOffset
    SInt16 rowTopOffset;
    SInt16 rowBottomOffset; // row f's bottom is area top + step × f + bottomOffset
    SInt16 lowerBand;       // height of the bar band below a row (the one above is 5)
    SInt16 stopTick;        // height of a stop codon's tick
    bool frameLabels;       // "Frame f" left of each row
};
constexpr ReadingFrameGeometry kCodonPaneFrames{11, -6, -2, 2, 5, true};
constexpr ReadingFrameGeometry kOverviewFrames{15, -5, 0, 4, 8, false};

Rect ReadingFrameRow(const Rect& area, int frame, const ReadingFrameGeometry& geometry);

// x = area.left + width × (column − extent.left) / extent width, y likewise with rows (point.v)
// and the extent's height; a width or height that is not positive counts as 1. Truncated.
Point MapPointToPixels(const LongRect& extent, const Rect& area, const LongPoint& point);
Rect MapDataToPixels(const LongRect& extent, const Rect& area, const LongRect& data);
// The column (h, counted from the extent's left) and row (v) of a pixel.
LongPoint MapPixelsToData(const Rect& area, const LongRect& extent, Point pixel);

// Sorts markers by position, the start bit ignored.
void SortCodonMarkers(std::vector<std::uint32_t>& markers);

struct OrfBar {
    SInt16 left, right;
    int pattern; // 1 an ORF bar, 2 the stretch before the first stop codon
};
// The bars of one frame's row from its sorted markers, `xOf` giving a position's x.
std::vector<OrfBar> ComputeOrfBars(const std::vector<std::uint32_t>& markers, std::int32_t length, const OrfSettings& settings,
                                   const std::function<SInt16(std::int32_t)>& xOf, SInt16 rowLeft, SInt16 rowRight,
                                   SInt16 areaLeft);

// The open reading frame around a position in one frame's markers: [start, end] with start the
// largest of 0, the start codons below the position and each stop + 1 below it, and end the
// smallest of the length and each stop + 1 above it.
std::pair<std::int32_t, std::int32_t> OrfAround(const std::vector<std::uint32_t>& markers, std::int32_t position,
                                                std::int32_t length);

// Draws the map of the item in `area`, positions mapped over `extent` (columns 0 .. length + 1 in
// the codon pane); rows outside `update` (when given) are skipped; the rows drawn go to `rows`.
void DrawReadingFrameMap(CPersistentAlignment& item, const Rect& area, const LongRect& extent,
                         const ReadingFrameGeometry& geometry, const OrfSettings& settings, const Rect* update,
                         std::array<Rect, 3>* rows);

// The sequence editor's codon pane: the reading-frame map of its item over the bases' strip. A
// click on a frame's row selects the open reading frame there (Shift: joined to the selection;
// Option: the translation in that ORF's frame is shown). After an edit the map is not recomputed at
// once: "Map to be recomputed…" shows until the next update draws it again.
class CDocument;

class CSSCodonPane : public CPane {
public:
    static constexpr std::uint16_t kMapShown = 0x4, kTellOwner = 0x1;
    static constexpr long cmdHideTranslation = 11301;
    static constexpr long cmdTranslateFrame1 = 11302;

    CSSCodonPane(CView* enclosure, CBureaucrat* supervisor, CDocument* owner, CPersistentAlignment& item);
    ~CSSCodonPane() override;

    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

    // Settings of the pane's own, in place of the preferences' (read at every drawing, so that a
    // change in the preference dialog shows at the next redraw).
    void SetOrfSettings(const OrfSettings& settings)
    {
        settings_ = settings;
        ownSettings_ = true;
    }
    const Rect& GetMapArea() const { return mapArea_; }
    const std::array<Rect, 3>& GetFrameRows() const { return rows_; }
    bool IsStale() const { return stale_; }
    // The sequence window's document the pane belongs to.
    CDocument* GetOwner() const { return owner_; }
    std::uint16_t GetPaneFlags() const { return flags_; }
    void SetPaneFlags(std::uint16_t flags) { flags_ = flags; }
    // The selection's extent in the map area (empty without a selection); its right edge.
    SInt16 ComputeSelectionRect(Rect* rect);

private:
    void ComputeMapArea();
    void HandleDataChange(long reason);
    void HighlightSelection();
    LongRect Extent() const;

    CDocument* owner_;
    HXCounted<CPersistentAlignment> item_;
    OrfSettings settings_;
    bool ownSettings_ = false;
    std::array<Rect, 3> rows_{};
    Rect mapArea_{};
    Rect selection_{};
    bool stale_ = false;
    std::uint16_t flags_ = kMapShown | kTellOwner;
};
