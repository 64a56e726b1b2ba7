// The restriction map pane: one item's cut sites drawn as a single bar of stacked labels (style 0),
// one bar per enzyme (style 1) or a text list of positions (style 2), with the summary under the
// map; clicks select an enzyme's labels and the fragment under the point, keys with Control and
// Option change what is mapped, and command 15020 opens the map options.
//
// Map states: not computed (after construction and after the item changes) -> computed -> laid
// out. A drawing request while not both computed and laid out posts a CRefreshChore, which brings
// the map up to date after the current event and draws it; nothing is laid out before the pane
// was first asked to draw.
//
// Under the map (styles 0 and 1) the item's shown features are drawn as bars in rows, each bar's
// name and ranges given as its help text.
//
// Printed, the map is brought up to date at once (no chore) and drawn without the selection; with
// fit-width the pane takes the page's width, less 10, for the print job and its own width back
// afterwards.
//
// In single-highlight mode (the sequence window's digest view) labels are drawn in Geneva 9 and
// the chosen enzyme's labels framed; a click on a label chooses its enzyme, a click beside every
// label chooses none, and the site listener hears the name either way. The rows carry no labels
// of their own there: the name column keeps the width the host gives it, and a click on a row's
// bar takes the fragment between that enzyme's own cuts around the point.
//
// No preference switches the feature track off: it is drawn whenever the item has features to
// show.
#pragma once

#include "Main/Framework/CChore.h"
#include "Main/Framework/CDialogText.h"
#include "Main/FileFormats/Formats/FeatureRows.h"
#include "Main/Framework/CPanorama.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Main/Restriction/RestrictionMapLayout.h"
#include "Main/Framework/CDialog.h"
#include "Main/UIExtensions/DialogKit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPersistentAlignment;
class CRestEnzMgr;
class CRestSiteList;
class CRefreshChore;

inline constexpr long cmdRestrictionMapOptions = 15020;
inline constexpr long kMapCopyCommand = 19;
inline constexpr long kMapGetInfoCommand = 11201;

class CLinearRPane : public CPanorama {
public:
    enum : std::uint16_t {
        kSingleHighlight = 0x01,
        kLaidOut = 0x02,
        kSitesComputed = 0x04,
        kDrawnOnce = 0x08,
        kTooLarge = 0x10,
        kShowSummary = 0x20,
        kFitWidth = 0x40,
        kShowFragments = 0x80,
        kLabelsStale = 0x100,
    };

    // The manager is the application's enzyme manager; it outlives the pane. Get Info with a label
    // selected opens its enzyme dialog.
    CLinearRPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                 std::int32_t hSizing, std::int32_t vSizing, CPersistentAlignment* item, std::int32_t style,
                 CRestEnzMgr& manager);
    ~CLinearRPane() override;

    void RecalculateMap();
    void LayoutMap();
    void SetMapStyle(std::int32_t style);
    // Control-Option keys by virtual key code; false for a key that is not the map's.
    bool HandleMapKey(std::uint16_t keyCode);

    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void HandleCommand(long command) override;
    // The item changed (reason 1): a computed map gives way at once to "Map to be recomputed…"
    // until the refresh chore draws it again; the selection changed (4): the header is told.
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    // The window's header that shows the selection; told whenever the item or its selection
    // changes. May be null.
    void SetHeaderPane(CPane* header) { fHeaderPane = header; }
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    // The zoomed window's size: as high as the map (at most 30,000) and as wide as the chosen
    // width and 30 more, or as wide as the screen allows with fit-width; the digest view asks for
    // nothing.
    bool GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv) override;
    // Single-highlight mode with the listener that hears the chosen enzyme's name (empty: none)
    // and the width of the name column (0: as wide as the longest name needs).
    void SetSingleHighlight(std::function<void(const std::string&)> siteListener, std::int16_t nameColumnWidth = 0);
    // The sequence window's digest view: rows (style 1) of fragment sizes with the summary, in
    // single-highlight mode with a name column of 71 pixels.
    void MakeDigestView(std::function<void(const std::string&)> siteListener);
    static constexpr std::int16_t kDigestNameColumn = 71;
    const std::string& CurrentEnzyme() const { return fCurrentEnzyme; }
    static constexpr const char* kRecomputeText = "Map to be recomputed\xC9";
    // No enzyme chosen any more (the host hid the digest view); the frame is drawn again.
    void ClearCurrentEnzyme();
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;
    // The pages start at the map's top-left, which lies above and left of 0 where labels stack
    // over the bar.
    void PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer) override;
    void FinishPrinting() override;
    // Gives the frame the page's width and lays the map out for it (forPage), or gives the window's
    // width back; nothing without fitWidth or when the frame has that width already.
    void UsePrintWidth(bool forPage);
    void DrawMap(const Rect* shownArea);
    // The name and ranges of the feature bar under the point, two spaces apart; empty elsewhere.
    std::string GetHelpText(Point drawingPoint) override;
    // Forgets the cached feature rows (the item's features changed) and draws again.
    void ClearFeatureCache();
    const Rect& FeatureTrack() const { return fFeatureTrack; }

    // The map's text as Copy writes it in style 2 (name label, space, positions, carriage return;
    // then the summary when shown).
    std::string MapText() const;
    // The selected labels (every cut of the enzyme last clicked), and the first one's enzyme name
    // (empty when none is selected): the enzyme dialog opens on that enzyme.
    std::int16_t CountSelectedLabels() const;
    std::string FirstSelectedEnzymeName() const;

    std::uint16_t Flags() const { return fFlags; }
    void SetFlag(std::uint16_t flag, bool on) { fFlags = on ? std::uint16_t(fFlags | flag) : std::uint16_t(fFlags & ~flag); }
    std::int32_t Style() const { return fStyle; }
    std::int16_t ChosenWidth() const { return fChosenWidth; }
    const std::vector<MapLabel>& Labels() const { return fLabels; }
    const std::vector<std::vector<MapLabel>>& RowLabels() const { return fRowLabels; }
    const Rect& BarRect() const { return fBarRect; }
    CRestSiteList& SiteList() { return *fSiteList; }
    CPersistentAlignment* Item() const { return fItem.Get(); }
    // The message of STR# 2200 the pane shows instead of its map, 0 for none.
    std::int16_t MessageIndex() const;

private:
    class PaneMeasure;
    std::int32_t SequenceLength() const;
    PositionText ItemPositionText() const;
    MapLabelOptions LabelOptions(bool withNames) const;
    void ReadSelection(std::int32_t& start, std::int32_t& end) const;
    void DrawLabels(const std::vector<MapLabel>& labels, const Rect* area);
    void DrawCutTicks(const std::vector<std::int32_t>& positions, const Rect& bar) const;
    void DrawSelectionOnBar(const Rect& bar, std::int32_t start, std::int32_t end) const;
    std::int16_t DrawSummary(std::int16_t left, std::int16_t top, bool draw) const;
    void SelectFragmentAt(Point point, bool extend);
    void RunOptionsDialog();
    void ApplyClasses(std::int32_t classes);
    void SetPaneFont() const;
    const FeatureRows& GetFeatureRows();
    void DrawFeatureTrack(const Rect* area);

    HXCounted<CPersistentAlignment> fItem;
    CRestEnzMgr& fManager;
    std::unique_ptr<CRestSiteList> fSiteList;
    std::vector<MapLabel> fLabels;
    std::vector<std::vector<MapLabel>> fRowLabels;
    Rect fBarRect{};
    Rect fLabelBounds{};
    std::int16_t fLineHeight = 12;
    std::int16_t fDescent = 3;
    std::int32_t fStyle = 0;
    std::int16_t fMapWidth = 864;
    std::int16_t fChosenWidth = 864;
    std::int16_t fSummaryTop = 0;
    Rect fFeatureTrack{};
    std::unique_ptr<FeatureRows> fFeatureRows;
    // The rectangles painted for each feature at the last drawing of the track.
    struct FeatureHit {
        std::string name;
        std::string rangeText;
        std::vector<Rect> rects;
    };
    std::vector<FeatureHit> fFeatureHits;
    CRefreshChore* fPendingChore = nullptr;
    friend class CRefreshChore;
    SInt16 fFontNumber = 1;
    SInt16 fFontSize = 9;
    std::uint16_t fFlags = 0;
    // The width the pane was given for printing, taken back when printing ends.
    std::int16_t fPrintWidthChange = 0;
    // Whether the frame holds the page's width now (from the job's pagination to its end).
    bool fAtPrintWidth = false;
    std::function<void(const std::string&)> fSiteListener;
    std::string fCurrentEnzyme;
    std::int16_t fNameColumnWidth = 0;
    CPane* fHeaderPane = nullptr;
};

// Brings a pane's map up to date after the current event and draws it.
// A pane that goes before its chore runs lets go of it, so the chore then does nothing.
class CRefreshChore : public CChore {
public:
    explicit CRefreshChore(CLinearRPane* pane);
    ~CRefreshChore() override;
    void Perform(long* maxSleep) override;
    void Forget() { fPane = nullptr; }

private:
    CLinearRPane* fPane;
};

// The options of one map pane, edited in place by the options dialog.
struct RestrictionMapOptions {
    std::uint8_t unique = 1, two = 1, three = 1, fourOrMore = 1;
    std::int32_t style = 0;
    std::int32_t showPositions = 1;
    std::uint8_t showSummary = 1;
    std::uint8_t fitWidth = 1;
    std::int32_t widthInches = 12;
};

inline constexpr long cmdAllCutterClasses = 10000;

// The dialog's window, built from 'DLOG' 520: items 3, 9, 13 and 16 become titled group boxes
// ("Cutters", "Style", "Show", "Width"), item 18 little arrows (0 to 99) that step the inches
// field, item 20.
class CDLOGRestrictionMapOptions : public CDLOGDialog {
public:
    explicit CDLOGRestrictionMapOptions(CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CPane* CreateRadioItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    CControl* Control(SInt16 item) const;
    CIntegerText* WidthField() const;
};

class RestrictionMapOptionsDialog : public CDialogDirector {
public:
    static constexpr SInt16 kDialogID = 520, kWidthField = 20, kWidthArrows = 18;
    RestrictionMapOptionsDialog(CDirectorOwner* supervisor, RestrictionMapOptions& options);
    // Reads the width field back into the options, however the dialog ended.
    ~RestrictionMapOptionsDialog() override;
    void HandleCommand(long command) override;
    void FillControls();
    CDLOGRestrictionMapOptions* Dialog() const { return static_cast<CDLOGRestrictionMapOptions*>(window_); }
    // The value of a check box or radio button of 'DLOG' 520 by item number.
    short ItemValue(SInt16 item) const;
    void SetItemValue(SInt16 item, short value);

private:
    RestrictionMapOptions& fOptions;
};

// Runs the dialog modally; true when it ended with OK.
bool RunDialogIsOK(RestrictionMapOptionsDialog& dialog);
