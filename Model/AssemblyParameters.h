// How fragments are assembled into contigs: the algorithm, loop-out, match and overlap limits,
// gap placement by the ReAligner, and assembling by name. Kept by every project and stored in its
// properties as the text of an archive.
#pragma once

#include "Model/ABNParams.h"

#include <string>

namespace HXModel {

enum AssemblyAlgorithm : int {
    DirtyData = 0,
    CleanData = 1,
    LargeGap = 2,
};

// Ranges are not checked here; the assembly dialog offers loop-out 0 to 6, match 60 to 100 and
// overlap 1 to 100.
struct AssemblyParameters {
    int algorithm = DirtyData;
    int maxLoopOut = 2;
    int minMatchPercentage = 85;
    int minOverlap = 20;
    bool useReAligner = true;
    bool prefer3PrimeGaps = true;
    bool assembleByName = false;
    ABNParams abnParams;

    AssemblyParameters() = default;
    // The defaults, then everything the archive text holds. A text that is not such an archive
    // throws the archive library's exception.
    explicit AssemblyParameters(std::string const& archiveText);

    void fromString(std::string const& archiveText);
    std::string toArchiveString() const;
    std::string toString() const { return toArchiveString(); }

    // "Dirty Data", "Clean Data" or "Large Gap"; anything else reports "Unknown Algorithm" and
    // gives an empty text.
    std::string algorithmName() const;
    // Exactly "Clean Data" or "Large Gap" give their algorithm; every other text Dirty Data.
    static int algorithmFromName(std::string const& name);

    bool operator==(AssemblyParameters const&) const = default;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & algorithm;
        archive & maxLoopOut;
        archive & minMatchPercentage;
        archive & minOverlap;
        archive & useReAligner;
        archive & prefer3PrimeGaps;
        archive & assembleByName;
        archive & abnParams;
    }
};

} // namespace HXModel

BOOST_CLASS_TRACKING(HXModel::AssemblyParameters, boost::serialization::track_never)
