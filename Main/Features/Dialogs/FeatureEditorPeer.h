// What the feature editor keeps in step while it is open: the contig editor it was opened from
// (its selection) and the item's sequence editor (its pane). Every operation defaults to having
// nothing to keep in step, so a window answers only what it shows.
#pragma once

#include <cstdint>

class CPersistentAlignment;

class FeatureEditorPeer {
public:
    virtual ~FeatureEditorPeer() = default;

    // ---- a contig editor ----
    // The item's bases its selection holds, first to last in the item's own positions; false when
    // the selection does not lie in the item.
    virtual bool FeatureEditorSelection(CPersistentAlignment& item, std::int32_t& first, std::int32_t& last)
    {
        (void)item;
        (void)first;
        (void)last;
        return false;
    }
    // Selects the item's bases first to last (the item's own positions), redraws them and brings
    // them into sight.
    virtual void FeatureEditorShowBases(CPersistentAlignment& item, std::int32_t first, std::int32_t last)
    {
        (void)item;
        (void)first;
        (void)last;
    }

    // ---- a sequence editor ----
    // True while its pane of the item is open and is its window's current view.
    virtual bool HasFeatureEditorPane() const { return false; }
    // Whether any of the bases first to last is within the pane's sight.
    virtual bool FeatureEditorPaneShows(std::int32_t first, std::int32_t last) const
    {
        (void)first;
        (void)last;
        return false;
    }
    // Selects start up to (not including) end in the pane.
    virtual void FeatureEditorPaneSelect(std::int32_t start, std::int32_t end)
    {
        (void)start;
        (void)end;
    }
    // The pane lays out its rows again (a feature line comes or goes) and redraws.
    virtual void FeatureEditorPaneRecomputeRows() {}
    virtual void FeatureEditorPaneRedraw() {}
};
