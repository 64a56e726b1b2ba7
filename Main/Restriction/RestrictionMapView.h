// The restriction map tab of an item's editor window: a strip of view buttons across the top of the
// window and, built the first time the map is asked for, a map pane in a scroll pane under the strip.
// Showing the map hides the window's other panes; showing the bases brings them back as they were.
//
// The editor documents own the commands and pass them here: 15010 and 11252 show the map, 11251 the
// bases, 15005 chooses the item's enzymes (stored with the item, the map recomputed), and while the
// map is shown 15020 (map options), 19 (Copy), 11201 (Get Info) and 11602 (lay out again) go to the
// map pane, as do the keys pressed with Control and Option held.
//
// The window of a single sequence also has the cut map strip (command 10039, the "Cut Map" check
// box): under the buttons, the digest view of the same item (rows of fragment sizes) with a line
// naming the enzyme last chosen in it and its recognition site, in a holder whose grab bar along
// the strip's bottom edge drags its height between 41 and 123 pixels (82 at first; kept while the
// window is open, shown or hidden). The window's other panes give the strip its height while it
// is shown.
//
// Not supported: the overview, summary and coverage tabs (their buttons are not shown), printing
// the map from here, and the contig selection (the map reads
// and sets the contig item's own selection).
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"

#include <cstdint>
#include <string>
#include <functional>
#include <vector>

class CBureaucrat;
class CButtonGroupPane;
class CInsetResMapHolder;
class CLinearRPane;
class CPersistentAlignment;
class CRestEnzMgr;
class CScrollPane;
class CWindow;

// The enzyme chosen in a digest view: its name and recognition site on one line; nothing for an
// unknown enzyme or one without a site (a site of more than 15 bases is stored as none).
class DigestSitePane : public CPane {
public:
    DigestSitePane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                   std::int32_t v, CRestEnzMgr& manager);
    // Looks the name up (case ignored) and redraws; an empty name shows nothing.
    void ShowEnzyme(const std::string& name);
    const std::string& Text() const { return text_; }
    void Draw(const Rect* area) override;

private:
    CRestEnzMgr& manager_;
    std::string text_;
};

class RestrictionMapView {
public:
    static constexpr long cmdShowBasesView = 11251, cmdShowMapView = 11252, cmdShowMapButton = 15010,
                          cmdChooseEnzymes = 15005, cmdRefreshView = 11602, cmdToggleCutMap = 10039;
    static constexpr std::int16_t kCutMapBox = 5052;
    static constexpr SInt16 kCutMapHeight = 82, kCutMapSmallest = 41, kCutMapLargest = 123, kSiteLineHeight = 14;
    // The buttons' control templates: the bases view's map button, then the map view's bases,
    // enzymes and options buttons.
    static constexpr std::int16_t kMapButton = 5010, kBasesButton = 5002, kEnzymesButton = 2625, kOptionsButton = 5020;
    static constexpr SInt16 kStripHeight = 30;

    // Puts the strip along the top of the window: every pane already in the window gives up the
    // strip's height at its top, as if the window had shrunk from above. The manager is the
    // application's (or, without one, a scratch manager over the built-in table).
    // The bases view's row starts with `basesButtons` (the host's other views) before the map button.
    RestrictionMapView(CWindow* window, CBureaucrat* document, CPersistentAlignment& item,
                       std::vector<ButtonDescriptor> basesButtons = {});
    // The map alone, filling `enclosure` (a host's own view pane): no strip, no buttons and no
    // panes hidden; the map counts as shown from the start, the host switching its views itself.
    struct Hosted {};
    RestrictionMapView(Hosted, CView* enclosure, CBureaucrat* document, CPersistentAlignment& item);
    // The panes belong to the window, which deletes them; the scratch manager goes here.
    ~RestrictionMapView();
    RestrictionMapView(const RestrictionMapView&) = delete;
    RestrictionMapView& operator=(const RestrictionMapView&) = delete;

    // Carries out the view commands and, while the map is shown, the map's own; false for others.
    bool HandleCommand(long command);
    // Enables the view commands, and the map's while it is shown.
    void EnableCommands();
    // Control-Option keys while the map is shown; false when the map did not take the key. A key
    // that comes without its virtual key code (the on-screen level gives codes only to the named
    // keys) is known by its character.
    bool HandleMapKey(std::uint16_t keyCode, char character = 0);

    bool IsMapShown() const { return mapShown_; }
    bool IsCutMapShown() const { return cutMapShown_; }
    // Shows or hides the cut map strip (windows of single sequences only; not while the map is
    // shown): shown, its map is computed again; hidden, its chosen enzyme is forgotten.
    void SetCutMapShown(bool shown);
    // The strip's height (kept within its limits); the panes below follow while it is shown.
    void SetCutMapHeight(SInt16 height);
    SInt16 CutMapHeight() const { return cutMapHeight_; }
    CInsetResMapHolder* GetCutMapHolder() const { return holder_; }
    CLinearRPane* GetDigestPane() const { return digest_; }
    DigestSitePane* GetDigestSitePane() const { return site_; }
    CLinearRPane* GetMapPane() const { return map_; }
    CScrollPane* GetMapScrollPane() const { return scroll_; }
    // The row of buttons of the map view (true) or of the bases view.
    CButtonGroupPane* GetButtons(bool mapView) const { return mapView ? mapButtons_ : basesButtons_; }
    // The strip across the top of the window, where a host's other views put their own rows.
    CPane* GetStrip() const { return strip_; }
    // Told the enzyme chosen in the cut map (empty when none is any more, or the cut map hides),
    // so that the host can mark its sites over the bases.
    void SetEnzymeListener(std::function<void(const std::string&)> listener) { enzymeListener_ = std::move(listener); }
    // The application's enzyme table, or a scratch one over the built-in table.
    CRestEnzMgr& Manager();

private:
    void ShowMap();
    void ShowBases();
    void BuildMap();
    // The scroll pane (of the size, at the top given) with the map filling it, in the enclosure.
    void BuildScrolledMap(CView* enclosure, SInt16 width, SInt16 height, SInt16 top);
    void BuildButtons(std::vector<ButtonDescriptor> basesButtons);
    void ShowButtons(bool mapView);
    void ChooseEnzymes();
    void BuildCutMap();
    // The window's panes other than the strips make room for (positive) or take back a height at
    // their top.
    void ShiftPanes(SInt16 height, const std::vector<CView*>& except);

    CWindow* window_;
    CBureaucrat* document_;
    CPersistentAlignment& item_;
    CPane* strip_ = nullptr;
    CButtonGroupPane* basesButtons_ = nullptr;
    CButtonGroupPane* mapButtons_ = nullptr;
    CScrollPane* scroll_ = nullptr;
    CLinearRPane* map_ = nullptr;
    // The window's panes that the map view hid, shown again with the bases.
    std::vector<CView*> hidden_;
    // The target before the map took it, given back with the bases.
    CBureaucrat* previousTarget_ = nullptr;
    CRestEnzMgr* scratchManager_ = nullptr;
    bool mapShown_ = false;
    CPane* cutMap_ = nullptr;
    CInsetResMapHolder* holder_ = nullptr;
    SInt16 cutMapHeight_ = kCutMapHeight;
    CScrollPane* digestScroll_ = nullptr;
    CLinearRPane* digest_ = nullptr;
    DigestSitePane* site_ = nullptr;
    bool cutMapShown_ = false;
    std::function<void(const std::string&)> enzymeListener_;
};
