// ConsensusWindow: the contig editor's window. A click with Control held pops up the menu that fits
// what is selected (nothing, bases of a fragment, consensus columns, whole rows), whose commands go
// to the editor; in the restriction map, summary and coverage views it brings up none.
#pragma once

#include "Main/UIExtensions/ApplicationResources.h"

class CConcensusDoc;

class ConsensusWindow : public InterceptRightClickWindow {
public:
    static constexpr SInt16 kNothingSelectedMenu = 5011, kFragmentBasesMenu = 5012, kConsensusMenu = 5013,
                            kRowsMenu = 5014;

    ConsensusWindow(const Rect* bounds, CConcensusDoc* document);
    void HandleRightClick(Point global) override;
    // The menu for the editor's selection now; 0 when the current view has none.
    SInt16 ContextMenuID() const;

private:
    CConcensusDoc* document_;
};
