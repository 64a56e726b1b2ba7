// Evidence-based end trimming: the inner regions of all fragments are summarised column by
// column, and each fragment keeps as much of its doubtful ends as agrees with that summary,
// reading outward from its inner region and stopping at the first contradiction.
#pragma once

#include "Model/Base.h"
#include "Model/NibbleInterUnion.h"
#include "Model/TrimContext.h"

#include <vector>

namespace HXModel {

class InnerContext : public TrimContext {
public:
    // The limits of `limits` and one empty summary (0xF0) per contig column.
    InnerContext(TrimContext const& limits, unsigned long columnCount);

    // Adds the codes of the fragment's inner region to its columns. Reference sequences are
    // ignored; an inner region outside the columns is reported as "Fragment Inner Interval does
    // not fit in Inner Context" and adds nothing.
    void accumulate(Fragment const& fragment) override;
    // The inner region, widened outwards on each side while the next position agrees with the
    // evidence of its column. Reads the evidence only.
    HXUtilities::Intervals::Interval trimmedInterval(Fragment const& fragment) const override;

    std::vector<NibbleInterUnion> map() const { return m_map; }

private:
    bool accepts(Base const& base, long column) const;

    std::vector<NibbleInterUnion> m_map;
};

// Judges every fragment only by the fragments of its own strand.
class StrandSensitiveInnerContext : public TrimContext {
public:
    StrandSensitiveInnerContext(TrimContext const& limits, unsigned long columnCount);

    void accumulate(Fragment const& fragment) override;
    HXUtilities::Intervals::Interval trimmedInterval(Fragment const& fragment) const override;

    std::vector<NibbleInterUnion> mapSstrand() const { return m_sequencedStrand.map(); }
    std::vector<NibbleInterUnion> mapUstrand() const { return m_otherStrand.map(); }

private:
    InnerContext m_sequencedStrand;
    InnerContext m_otherStrand;
};

} // namespace HXModel
