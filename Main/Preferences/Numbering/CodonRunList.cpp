/*
 * Append builds a run-length list and its total, and PositionOf walks the runs from the front with
 * two sums, codons passed and base-holding codons passed, so a lookup takes at most one step per
 * run. Truncate keeps the runs and the total in step. WrapCircularPosition works on its argument
 * alone.
 */
#include "Main/Preferences/Numbering/CodonRunList.h"

void CodonRunList::Append(bool gapOnly)
{
    if (!runs_.empty() && runs_.back().gapOnly == gapOnly)
        ++runs_.back().count;
    else
        runs_.push_back(Run{gapOnly, 1});
    ++total_;
}

void CodonRunList::Truncate(std::uint32_t total)
{
    if (total >= total_)
        return;
    std::uint32_t first = 0;
    for (std::size_t run = 0; run < runs_.size(); ++run) {
        if (first + runs_[run].count > total) {
            // With runs of 3 and 2 codons and a total of 4, the second run is cut to 4 - 3 = 1.
            runs_[run].count = total - first;
            // A cut at a run's first codon leaves nothing of that run.
            runs_.resize(runs_[run].count == 0 ? run : run + 1);
            break;
        }
        first += runs_[run].count;
    }
    total_ = total;
}

NumberedPosition CodonRunList::PositionOf(std::int64_t index) const
{
    NumberedPosition position;
    if (index < 0 || index >= std::int64_t(total_))
        return position;
    std::int64_t first = 0, withBases = 0;
    for (const Run& run : runs_) {
        if (index < first + run.count) {
            if (run.gapOnly) {
                // After 3 codons with bases and then 2 gaps, index 4 reads 3.2; gaps that open the
                // list count from 0.1.
                position.number = std::int32_t(withBases);
                position.gapIndex = std::int32_t(index - first + 1);
            } else {
                position.number = std::int32_t(withBases + index - first + 1);
            }
            return position;
        }
        if (!run.gapOnly)
            withBases += run.count;
        first += run.count;
    }
    return position;
}

NumberedPosition WrapCircularPosition(NumberedPosition position)
{
    const std::int64_t length = position.circularLength;
    if (length <= 0)
        return position;
    std::int64_t number = position.number;
    // With no base 0, -1 is the last base: move a negative number past 0 by whole turns first.
    if (number < 0)
        number = number + length * (-number / length + 1) + 1;
    // For length 10, -1 became 10 and leaves 0, shown as 10; -10 became 11 and gives 1.
    number %= length;
    position.number = std::int32_t(number == 0 ? length : number);
    return position;
}
