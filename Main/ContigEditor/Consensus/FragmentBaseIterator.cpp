/*
 * Pairs each stored byte of a fragment with the confidence it votes with. The constructor and
 * Current keep the nearest bases around the walk's position in fPrevious and fNext, and a gap's
 * confidence is computed from those two. Callers read with Current and step with Advance; the kept
 * neighbours spare the later gaps of a run a new scan.
 */
#include "Main/ContigEditor/Consensus/FragmentBaseIterator.h"

FragmentBaseIterator::FragmentBaseIterator(const FragmentBasesView& item, std::int32_t startPosition)
    : fItem(item), fPosition(startPosition)
{
    if (startPosition < 0 || startPosition >= item.length)
        return;
    const std::uint8_t byte = item.bases[startPosition];
    if (IsGap(byte)) {
        fPrevious = ScanBack(startPosition - 1);
        fNext = ScanForward(startPosition + 1);
        fCurrent = {byte, GapConfidence(), startPosition};
    } else {
        fPrevious = fNext = fCurrent = {byte, ConfidenceAt(startPosition), startPosition};
    }
}

std::uint8_t FragmentBaseIterator::ConfidenceAt(std::int32_t position) const
{
    return fItem.confidences ? fItem.confidences[position] : kConfidenceWithoutValues;
}

FragmentBaseAndConfidence FragmentBaseIterator::ScanBack(std::int32_t from) const
{
    for (std::int32_t position = from; position >= 0; --position)
        if (!IsGap(fItem.bases[position]))
            return {fItem.bases[position], ConfidenceAt(position), position};
    // Position -1 with confidence 0 stands for no base on this side, so a leading gap before a
    // base of 30 gets (0 + 30) / 2 = 15.
    return {0, 0, -1};
}

FragmentBaseAndConfidence FragmentBaseIterator::ScanForward(std::int32_t from) const
{
    for (std::int32_t position = from; position < fItem.length; ++position)
        if (!IsGap(fItem.bases[position]))
            return {fItem.bases[position], ConfidenceAt(position), position};
    return {0, 0, fItem.length};
}

FragmentBaseAndConfidence FragmentBaseIterator::Current()
{
    const std::int32_t position = fPosition;
    if (position < 0 || position >= fItem.length)
        return fCurrent; // a walk past either end hands out nothing new, never reads outside
    // The walk has reached the base that ended a gap run, or is asked for the same base again; it
    // becomes the left neighbour of whatever follows.
    if (fNext.position == position) {
        fPrevious = fCurrent = fNext;
        return fCurrent;
    }
    const std::uint8_t byte = fItem.bases[position];
    if (position < fNext.position && position > fPrevious.position && fCurrent.position >= 0) {
        // Inside the gap run whose neighbours were found on entering it.
        fCurrent = {byte, GapConfidence(), position};
    } else if (IsGap(byte)) {
        fPrevious = ScanBack(position - 1);
        fNext = ScanForward(position + 1);
        fCurrent = {byte, GapConfidence(), position};
    } else {
        fPrevious = fNext = fCurrent = {byte, ConfidenceAt(position), position};
    }
    return fCurrent;
}
