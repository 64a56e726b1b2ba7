// The instant feature: the selected bases of a contig editor (command 11550) become a feature of the
// key and look the naming dialog returns, in one step that can be undone and redone. A selection
// in one fragment's row gives that fragment one feature; a selection of consensus columns gives
// every fragment that covers all of the columns a feature over them. The feature is shown, its
// strand is the forward one and its name is the one the dialog returned.
#pragma once

#include "Main/Features/FeatureNaming.h"
#include "Main/Framework/CTask.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CDirector;
class CFeature;
class CPersistentAlignment;

inline constexpr long kInstantFeatureCommand = 11550;

// An item that gets a feature over [first, end) of its own positions.
struct InstantFeatureTarget {
    HXCounted<CPersistentAlignment> item;
    std::int32_t first = 0;
    std::int32_t end = 0;
};

// Answers an item's selected positions [first, last] in its own coordinates and whether the
// selection reached past the item on either side; false when the item has none of it.
using SelectedRangeIn = std::function<bool(CPersistentAlignment& item, std::int32_t& first, std::int32_t& last, bool& clipped)>;
// The fragment alone when the selection lies in its row; otherwise every child of the contig
// whose selected range is clipped on neither side.
std::vector<InstantFeatureTarget> InstantFeatureTargets(CPersistentAlignment& contig, CPersistentAlignment* fragment,
                                                    const SelectedRangeIn& rangeIn);

class CInstantFeatureTask : public CTask {
public:
    // Asks for the key, name and look: the naming dialog unless a test gives its own answer.
    using Ask = std::function<long(FeatureNamingRecord&)>;

    CInstantFeatureTask();
    // With the features hidden, alert 2115 first: its first button has the document show them,
    // its second cancels. Then the naming dialog over the manager's last chosen key and its
    // default look; true when it ended with OK and there is a target.
    bool Init(std::vector<InstantFeatureTarget> targets, CDirector* document, const Ask& ask = {});
    void Do() override;
    void Undo() override;
    void Redo() override;
    // Told after every change, so the editor can redraw its rows.
    std::function<void()> changed;

    const FeatureNamingRecord& Record() const { return record_; }
    const std::vector<std::pair<HXCounted<CPersistentAlignment>, HXCounted<CFeature>>>& Made() const { return made_; }

private:
    // Nothing when first lies beyond the item's kept bases; end is cut to them.
    void MakeFeature(const InstantFeatureTarget& target);

    std::vector<InstantFeatureTarget> targets_;
    FeatureNamingRecord record_;
    std::vector<std::pair<HXCounted<CPersistentAlignment>, HXCounted<CFeature>>> made_;
};
