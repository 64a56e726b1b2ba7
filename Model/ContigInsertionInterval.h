// The caller's description of gap columns being inserted into a contig, made by the companion's
// contig views. The model asks it five questions.
#pragma once

#include "Utilities/Intervals.h"

#include <algorithm>

namespace HXModel {

class ContigInsertionInterval {
public:
    using Interval = HXUtilities::Intervals::Interval;

    // Inserts `inserted` columns; the edited fragment and every other fragment move right by the
    // given counts when the contig asks (0 for an insertion that moves nobody).
    explicit ContigInsertionInterval(Interval inserted, int editedFragmentShift = 0, int otherFragmentShift = 0)
        : inserted(inserted), editedShift(editedFragmentShift), otherShift(otherFragmentShift)
    {
    }
    virtual ~ContigInsertionInterval() = default;

    // (1) The insertion lies beyond the end of the contig interval.
    virtual bool leavesUnaffected(Interval const& contigInterval) const
    {
        return inserted.beginIndex() >= contigInterval.endIndex();
    }
    // (2) The insertion lies before the contig interval (at or before its first column).
    virtual bool liesBefore(Interval const& contigInterval) const
    {
        return inserted.beginIndex() <= contigInterval.beginIndex();
    }
    // (3) How many columns the edited fragment moves right.
    virtual int editedFragmentShift(Interval const& /*fragmentContigInterval*/) const { return editedShift; }
    // (4) How many columns every other fragment moves right.
    virtual int otherFragmentShift(Interval const& /*fragmentContigInterval*/) const { return otherShift; }
    // (5) The inserted contig columns.
    virtual Interval insertedInterval() const { return inserted; }
    // How many columns the insertion adds, and how many of them fall within the given contig
    // interval: the amounts by which the companion's views scroll after an insertion.
    virtual int columnCount() const { return inserted.endIndex() - inserted.beginIndex(); }
    virtual int columnCountWithin(Interval const& contigInterval) const
    {
        if (!inserted.intersects(contigInterval))
            return 0;
        return std::min(inserted.endIndex(), contigInterval.endIndex())
               - std::max(inserted.beginIndex(), contigInterval.beginIndex());
    }

private:
    Interval inserted;
    int editedShift;
    int otherShift;
};

} // namespace HXModel
