// Default styles pushed onto features.
#include "Main/Features/DefaultStyleApply.h"

#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureManager.h"

DefaultStyleApplyResult ApplyDefaultStylesToFeatures(const CFeatureManager& manager,
                                                     const std::vector<CFeature*>& projectFeatures, long command,
                                                     const CFeatureKey* key)
{
    std::vector<CFeature*> collected;
    for (CFeature* feature : projectFeatures) {
        if (!feature)
            continue;
        // Keys are compared by address, so the key must come from this same manager. A feature
        // whose key name is not in the list is found under the unknown key and is reached by
        // choosing that one.
        if (command == kApplyStyleToAll || (key && &manager.FindKey(feature->GetKeyName()) == key))
            collected.push_back(feature);
    }
    // Only 15721 renames; 15722 restyles every feature and leaves the names alone. The last
    // argument keeps "label" qualifiers out of the naming.
    for (CFeature* feature : collected)
        manager.ApplyDefaultStyle(*feature, manager.FindKey(feature->GetKeyName()), command == kApplyStyleAndNameToKey,
                                  true, false);
    DefaultStyleApplyResult result;
    result.count = collected.size();
    result.message = std::to_string(result.count) + " feature(s) now have default styles applied.";
    return result;
}
