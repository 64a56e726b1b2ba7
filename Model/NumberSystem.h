// How a sequence's bases are numbered for display: which base carries which number (the
// origin), whether numbers follow the sequenced strand, and whether the sequence is circular.
// The owning sequence stores it among its properties and keeps the origin on its base when bases
// are inserted or deleted.
#pragma once

#include "Model/PropertyMap.h"
#include "Utilities/Intervals.h"

namespace HXModel {

class Contig;
class Sequence;

class NumberSystem {
public:
    // Numbering follows the sequenced strand.
    NumberSystem() = default;
    explicit NumberSystem(bool sequencedStrand);
    // Every field from the properties; a missing key gives 0 or false (the fixed number value
    // too), and the strand flag is the one given unless the map holds "sequencedStrandNumbering".
    // A stored integer that is not a number throws boost::bad_lexical_cast.
    NumberSystem(bool sequencedStrand, PropertyMap const& properties);

    bool operator==(NumberSystem const&) const = default;

    int fixedNumberIndex() const noexcept { return m_fixedNumberIndex.value; }
    int fixedNumberValue() const noexcept { return m_fixedNumberValue.value; }
    int circularGenomeSize() const noexcept { return m_circularGenomeSize; }
    bool circularNumbering() const noexcept { return m_circular; }
    bool originHasBeenSet() const noexcept { return m_originHasBeenSet; }
    bool sequencedStrandNumbering() const noexcept { return m_sequencedStrand; }

    // Each setter returns whether anything changed, so the owner marks itself dirty only then.
    bool setIsSequencedStrand(bool sequencedStrand);
    bool setCircularGenomeSize(int genomeSize);
    bool setIsCircular(bool circular);
    // Sets the origin; false only when the origin was already set to exactly this.
    bool setFixedNumbering(int value, int index);
    // A genome size of 0 keeps the stored one. Always returns true.
    bool setNumberingProperties(int value, int index, bool reverse, bool circular, int genomeSize);

    void getProperties(PropertyMap& properties) const;

    // Keeps the origin on its base after positions were inserted into `sequence`, the owner of
    // this number system.
    void insertBases(Sequence& sequence, HXUtilities::Intervals::Interval const& inserted);
    // Moves the origin before `deleted` positions are removed from `sequence` (the owner of this
    // number system, a member of `contig`); called while the positions are still present.
    void deleteBases(Contig* contig, Sequence& sequence, HXUtilities::Intervals::Interval const& deleted);

private:
    Property<FixedNumberIndexPropertyTag> m_fixedNumberIndex{0};
    Property<FixedNumberValuePropertyTag> m_fixedNumberValue{1};
    int m_circularGenomeSize = 0;
    bool m_circular = false;
    bool m_originHasBeenSet = false;
    bool m_sequencedStrand = true;
};

} // namespace HXModel
