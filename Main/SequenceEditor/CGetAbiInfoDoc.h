// CGetAbiInfoDoc: the chromatogram information window of an item read from a chromatogram: the
// 23 lines of its run information (file and sample, comment, lane, trace points, bases, run start
// and stop, gel, dye and mobility file, machine, software, analysis points, signal strengths,
// matrix file, NAVG, peak spacing), each a label from 'STR#' 2012 and a value, and the same lines
// as plain text. An item without chromatogram data has none: making the window fails with
// CException 10012.
//
// The window, titled "{Chromatogram Info} " and the item's name, draws the lines in a pane of its
// own (CGetAbiInfoPane): the item's icon and name at the top, then each label right-aligned beside
// its value (in italics where the value is not available), headings bold and centred. A double
// click on the icon opens the item's editor.
//
// The window opens staggered with the item information windows (one count for both). Its title's
// pop-up lists "Chromatogram Info", "Info" (the item information window) and the item with
// everything above it; a Command-click on the name at the top of the pane pops it up too, since
// the window manager's title bar takes the clicks on the title itself. The window answers the
// label menu (the choice becomes the item's label), Open (10005), Get Info (11201) and Comments
// (11202) for its item, and follows the item: a rename retitles it, other changes redraw it.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/SequenceEditor/CItemTextDocument.h"

#include <cstdint>
#include <string>
#include <vector>

class CGetAbiInfoDoc;
class COriginalData;

class CGetAbiInfoPane : public CPane {
public:
    static constexpr SInt16 kWidth = 242, kHeight = 300;
    static constexpr SInt16 kLabelRight = 90, kValueLeft = 96;
    CGetAbiInfoPane(CView* enclosure, CGetAbiInfoDoc* document, SInt16 width, SInt16 height);
    void Draw(const Rect* area) override;
    // A double click on the icon opens the item's editor; a Command-click on the name band beside
    // it pops up the window's title menu.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    // Where the icon was drawn last (empty before the first drawing).
    const Rect& IconRect() const { return icon_; }
    // The bottom of line n: 50 + 11 n, and 3 more for each heading above it.
    static SInt16 LineBottom(int line);
    // The pane's width for the widest value in Geneva 9: 177 under 72 pixels, else that plus 105.
    static SInt16 WidthFor(SInt16 widestValue) { return widestValue < 72 ? SInt16(177) : SInt16(widestValue + 105); }

private:
    CGetAbiInfoDoc* document_;
    Rect icon_{0, 0, 0, 0};
};

class CGetAbiInfoDoc : public CItemTextDocument {
public:
    static constexpr int kLineCount = 23;
    // Lines 0 and 14 are headings; every other label ends with a colon.
    static bool IsHeading(int line) { return line == 0 || line == 14; }
    // What a value that the original data lacks shows.
    static constexpr const char* kNotAvailable = "  (not available)";

    static constexpr const char* kTitlePrefix = "{Chromatogram Info} ";

    explicit CGetAbiInfoDoc(CPersistentAlignment& item) : CItemTextDocument(item, false) {}
    ~CGetAbiInfoDoc() override;
    // Makes the window and starts following the item's changes. A document never made a window
    // (the plain-text form alone) follows nothing.
    void IGetAbiInfoDoc();
    void HandleCommand(long command) override;
    void EnableCommands() override;
    // The pane draws again with what the item holds now.
    void ReloadItem() override;
    bool TitleClick(EventRecord* event, Point where) override;
    // The next window's top-left: 7 or, for odd counts, 282 from the left, 8 right and down per
    // pair from 50 down; counts one (the count is the item information windows').
    static Point NextPlace();
    CGetAbiInfoPane* GetInfoPane() const { return pane_; }
    // Each line as one text: a heading alone, else the label, a space and the value.
    std::vector<std::string> GetLines() const;
    // The widest value in Geneva 9, in pixels.
    SInt16 WidestValue() const;

    // The label of a line: item line + 1 of 'STR#' 2012.
    static std::string GetLabelText(int line);
    // The value of a line (at most 255 characters); answers true when it is not available, the
    // value then being kNotAvailable (line 3's empty comment excepted: it shows nothing).
    bool GetValueText(int line, std::string& value) const;
    // The plain-text form: each line's label padded to the longest label's length w (headings to
    // w + 5, others without their colon to w + 4 and then ":"), a tab, and with original data the
    // value and a carriage return. MeasureText is its length.
    std::string WriteText() const;
    std::int32_t MeasureText() const;

    COriginalData* Original() const;

private:
    CGetAbiInfoPane* pane_ = nullptr;
    std::int32_t subscription_ = 0;
};
