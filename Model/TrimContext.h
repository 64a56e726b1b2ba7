// Trimming of fragment ends: the 5' and 3' limits, and the plain fixed trim that cuts exactly
// that many bases from each end of a read. The evidence-based trims derive from it.
#pragma once

#include "Utilities/Intervals.h"

namespace HXModel {

class Fragment;

class TrimContext {
public:
    // A limit outside 0 to 100 (a negative one included) becomes 5.
    TrimContext(int max5p, int max3p);
    virtual ~TrimContext() = default;

    int max5p() const noexcept { return m_max5p; }
    int max3p() const noexcept { return m_max3p; }

    // Adds a fragment's evidence; the fixed trim gathers none.
    virtual void accumulate(Fragment const& fragment);
    // The contig columns of the part of the fragment to keep: here its inner region, the read
    // without max5p bases at its 5' end and max3p at its 3' end.
    virtual HXUtilities::Intervals::Interval trimmedInterval(Fragment const& fragment) const;

    bool operator==(TrimContext const& other) const noexcept
    {
        return m_max5p == other.m_max5p && m_max3p == other.m_max3p;
    }

protected:
    // The fragment positions of the inner region.
    HXUtilities::Intervals::Interval innerRegion(Fragment const& fragment) const;

private:
    int m_max5p;
    int m_max3p;
};

} // namespace HXModel
