// Page layouts: a page layout places several panes on a printed page, each of which may continue on
// further pages across, down or both; a print layout set holds the layout of the first page and
// the one of the other pages (which may be the same object) and turns page numbers into columns
// and rows. Coordinates are printer pixels; a layout's frame is (0, 0, height, width) when made and
// follows the page's content rectangle by the elements' sizing codes.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPageLayout;
class CPane;

// The tag of a set that prints without the check of the process-wide printing state.
inline constexpr std::uint32_t kAlertPrintTag = 0x414C5254; // 'ALRT'

class CLayoutElement {
public:
    CPageLayout* layout = nullptr;
    CPane* pane = nullptr; // not owned
    Rect placement{0, 0, 0, 0};
    std::int32_t hSizing = 0;
    std::int32_t vSizing = 0;
    bool splitAcross = false;
    bool splitDown = false;
};

class CPageLayout {
public:
    void Init(SInt16 width, SInt16 height);
    void AddPaneElement(CPane* pane, const Rect& placement, std::int32_t hSizing, bool splitAcross,
                        std::int32_t vSizing, bool splitDown);
    // Takes the rectangle and moves every placement by its sizing codes.
    void SetRect(const Rect& rect);
    void ClearElements() { elements_.clear(); }
    const Rect& GetRect() const { return rect_; }
    const std::vector<std::unique_ptr<CLayoutElement>>& Elements() const { return elements_; }
    // The first element placing pane, or null.
    const CLayoutElement* FindPane(const CPane* pane) const;

private:
    Rect rect_{0, 0, 0, 0};
    std::vector<std::unique_ptr<CLayoutElement>> elements_;
};

class CPrintLayoutSet {
public:
    CPrintLayoutSet() = default;
    CPrintLayoutSet(const CPrintLayoutSet&) = delete;
    CPrintLayoutSet& operator=(const CPrintLayoutSet&) = delete;
    ~CPrintLayoutSet() { Clear(); }

    // No layouts.
    void Init(std::int32_t kind);
    // 0 first, 1 other; other values ignored. The same layout may be both; the set owns them.
    void SetLayout(std::int16_t which, CPageLayout* layout);
    // Deletes both layouts, a shared one once.
    void Clear();
    void SetKind(std::int32_t kind) { kind_ = kind; }
    std::int32_t GetKind() const { return kind_; }
    void SetTag(std::uint32_t tag) { tag_ = tag; }
    std::uint32_t GetTag() const { return tag_; }
    CPageLayout* GetFirst() const { return first_; }
    CPageLayout* GetOther() const { return other_; }

    void ApplyRect(const Rect& rect);
    // Pages across times pages down.
    long CountPages(const Rect& content, SInt16* across, SInt16* down);
    void StartPrinting(SInt16* first, SInt16* last);
    void FinishPrinting();
    // Whether the page at column, row (1-based) uses the other layout; alternate tells whether it
    // uses the alternate (binding on the left) rectangle.
    bool UsesOtherLayout(SInt16 column, SInt16 row, SInt16 across, bool* alternate) const;
    // Draws the page's elements into the current port, content in page coordinates.
    void PrintPage(SInt16 column, SInt16 row, SInt16 across, const Rect& content);

private:
    // Whether page column i uses the other layout when pages are counted (rows never matter here).
    bool columnUsesOther(std::int32_t column) const;
    void elementPages(const CPane* pane, std::int32_t* across, std::int32_t* down) const;
    void elementOffsets(const CLayoutElement& element, SInt16 column, SInt16 row, std::int32_t* h,
                        std::int32_t* v) const;

    std::int32_t kind_ = 0;
    std::uint32_t tag_ = 0;
    CPageLayout* first_ = nullptr;
    CPageLayout* other_ = nullptr;
};

// A pane whose pages should break between whole units of its own that its scales do not express
// (a list scrolled by the pixel breaks between its rows): the layouts shrink its placements to
// whole units and start each page's part of it at a unit's edge.
class CPageBreakUnits {
public:
    virtual ~CPageBreakUnits() = default;
    virtual void GetPageBreakUnits(SInt16* h, SInt16* v) const = 0;
};

// A pane whose layout follows the page it prints on rather than its window (the contig overview
// fits its rows to the page): the layouts ask it for its size laid out for its placement on the
// page before they count pages, and let it draw each page's part itself, laid out for that page.
class CPageRegionPane {
public:
    virtual ~CPageRegionPane() = default;
    // The pane's size in pixels laid out for a page of that rectangle; outside a print job the
    // pane goes back to its window's layout afterwards.
    virtual void GetPageExtent(const Rect& page, std::int32_t* width, std::int32_t* height) = 0;
    // Draws the pane's part whose top-left in pane pixels is (h, v) into page, a rectangle of the
    // current port, laid out for that page first (DrawPaneAreaOnPage does the drawing).
    virtual void DrawPageRegion(const Rect& page, std::int32_t h, std::int32_t v) = 0;
};

// True while some printer of the application runs a print job.
bool PrintingInProgress();

// The pane's scale units (its panorama's scales, 1 for other panes), never less than 1.
void PaneScales(const CPane* pane, SInt16* h, SInt16* v);
// Draws the pane's area whose top-left in pane pixels is (h, v) into dest of the current port.
// A pane that lays itself out for its page (CPageRegionPane) draws its part itself, and a static
// text (CHXStaticText) its page area of whole lines.
void PrintPaneArea(CPane* pane, std::int32_t h, std::int32_t v, const Rect& dest);
// PrintPaneArea without asking the pane: the drawing a CPageRegionPane's DrawPageRegion ends with.
void DrawPaneAreaOnPage(CPane* pane, std::int32_t h, std::int32_t v, const Rect& dest);
// A placement shrunk to whole scale units of its pane, the odd pixel going right and down.
Rect ShrinkToScaleUnits(const Rect& rect, SInt16 hUnit, SInt16 vUnit);
