// Pushing the feature keys' default styles onto a project's features, as the apply dialog of the
// default-style editor does: every feature (15722), or the features of one key restyled (15720)
// or restyled and renamed from the key's template (15721). The caller collects the project's
// features and shows the message; with no key, 15720 and 15721 reach no feature.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CFeature;
class CFeatureKey;
class CFeatureManager;

constexpr long kApplyStyleToKey = 15720;
constexpr long kApplyStyleAndNameToKey = 15721;
constexpr long kApplyStyleToAll = 15722;

struct DefaultStyleApplyResult {
    std::size_t count = 0; // the features collected
    std::string message;   // "<count> feature(s) now have default styles applied."
};

DefaultStyleApplyResult ApplyDefaultStylesToFeatures(const CFeatureManager& manager,
                                                     const std::vector<CFeature*>& projectFeatures, long command,
                                                     const CFeatureKey* key);
