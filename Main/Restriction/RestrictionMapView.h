// The restriction map tab of an item's editor window: a strip of view buttons across the top of the
// window and, built the first time the map is asked for, a map pane in a scroll pane under the strip.
// Showing the map hides the window's other panes; showing the bases brings them back as they were.
//
// The editor documents own the commands and pass them here: 15010 and 11252 show the map, 11251 the
// bases, 15005 chooses the item's enzymes (stored with the item, the map recomputed), and while the
// map is shown 15020 (map options), 19 (Copy), 11201 (Get Info) and 11602 (lay out again) go to the
// map pane, as do the keys pressed with Control and Option held.
//
// Not supported: the overview, summary and coverage tabs (their buttons are not shown), the inset
// digest map of the sequence window, printing the map, and the contig selection (the map reads and
// sets the contig item's own selection).
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"

#include <cstdint>
#include <vector>

class CBureaucrat;
class CButtonGroupPane;
class CLinearRPane;
class CPersistentAlignment;
class CRestEnzMgr;
class CScrollPane;
class CWindow;

class RestrictionMapView {
public:
    static constexpr long cmdShowBasesView = 11251, cmdShowMapView = 11252, cmdShowMapButton = 15010,
                          cmdChooseEnzymes = 15005, cmdRefreshView = 11602;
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
    CLinearRPane* GetMapPane() const { return map_; }
    CScrollPane* GetMapScrollPane() const { return scroll_; }
    // The row of buttons of the map view (true) or of the bases view.
    CButtonGroupPane* GetButtons(bool mapView) const { return mapView ? mapButtons_ : basesButtons_; }
    // The strip across the top of the window, where a host's other views put their own rows.
    CPane* GetStrip() const { return strip_; }

private:
    void ShowMap();
    void ShowBases();
    void BuildMap();
    void BuildButtons(std::vector<ButtonDescriptor> basesButtons);
    void ShowButtons(bool mapView);
    void ChooseEnzymes();
    CRestEnzMgr& Manager();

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
};
