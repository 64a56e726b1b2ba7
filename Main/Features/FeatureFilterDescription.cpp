// The filter description of feature-restricted comparisons.
#include "Main/Features/FeatureFilterDescription.h"

// Assembles the text piece by piece, an indexed group winning over a name and a name over the bare
// key: the name "lacZ" with one flanking base gives "Filtered by lacZ plus 1 flanking base".
std::string FeatureFilterDescription(const FeatureFilterFields& fields)
{
    if (!fields.filtered)
        return "Unfiltered";
    const std::string key = fields.keyName ? fields.keyName : "(null)";
    std::string text = "Filtered by ";
    if (fields.indexedGroup)
        text += "multiple " + key + " features";
    else if (!fields.name.empty())
        text += fields.name;
    else
        text += "one " + key + " feature";
    if (fields.flankingBases > 0)
        text += " plus " + std::to_string(fields.flankingBases) +
                (fields.flankingBases == 1 ? " flanking base" : " flanking bases");
    return text;
}
