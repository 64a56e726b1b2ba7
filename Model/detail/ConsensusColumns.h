// Walking fragments into per-column consensus items and items out into consensus bases; shared
// by the three consensus rules, included only by their sources.
#pragma once

#include "Model/Consensus.h"
#include "Model/Fragment.h"

#include <algorithm>
#include <vector>

namespace HXModel::detail {

// The fragment positions [first, last) whose columns lie inside the range of contig columns and
// inside [0, columnCount). A fragment starting before column 0 thus never addresses an item
// outside the vector.
struct PositionLimit {
    long first = 0;
    long last = 0;

    bool empty() const { return first >= last; }
};

inline PositionLimit positionLimit(Fragment const& fragment, long rangeBegin, long rangeEnd, std::size_t columnCount)
{
    long const offset = fragment.contigOffset();
    long const size = static_cast<long>(fragment.size());
    long const begin = std::max({offset, rangeBegin, 0L});
    long const end = std::min({offset + size, rangeEnd, static_cast<long>(columnCount)});
    return PositionLimit{begin - offset, std::max(begin, end) - offset};
}

// Items cover the columns [firstColumn, firstColumn + items.size()): the whole contig from 0, or
// the window of a windowed calculator.
template <class Item>
PositionLimit wholeFragment(Fragment const& fragment, std::vector<Item> const& items, long firstColumn)
{
    long const offset = fragment.contigOffset();
    return positionLimit(fragment, std::max(offset, firstColumn), offset + static_cast<long>(fragment.size()),
        static_cast<std::size_t>(firstColumn) + items.size());
}

template <class Item>
PositionLimit withinRange(Fragment const& fragment, HXUtilities::Intervals::Interval const& range,
    std::vector<Item> const& items, long firstColumn)
{
    return positionLimit(fragment, std::max<long>(range.beginIndex(), firstColumn), range.endIndex(),
        static_cast<std::size_t>(firstColumn) + items.size());
}

// Adds the code of every position in `limit`, gaps included, to the item of its column.
template <class Item>
void accumulateCodes(std::vector<Item>& items, long firstColumn, Fragment const& fragment, PositionLimit limit)
{
    if (limit.empty())
        return;
    Item* item = items.data() + (fragment.contigOffset() + limit.first - firstColumn);
    fragment.bases().visitInterval(
        HXUtilities::Intervals::Interval(static_cast<int>(limit.first), static_cast<int>(limit.last)),
        [&item](Base const& base) { (item++)->accumulate(base.bitsByte()); });
}

template <class Item>
std::vector<Base> basesOf(std::vector<Item> const& items)
{
    std::vector<Base> result;
    result.reserve(items.size());
    for (Item const& item : items)
        result.push_back(item.base());
    return result;
}

// Columns before and after the reference get the plain base; the columns it covers are flagged
// against its bases. Item i stands for column firstColumn + i; the reference's place is shifted
// into the items' numbering.
template <class Item>
std::vector<Base> basesWrtOf(std::vector<Item> const& items, Sequence const& reference, long firstColumn)
{
    long const columnCount = static_cast<long>(items.size());
    std::vector<Base> result(items.size(), Consensus::consensusBase(0, Base::NoConfidence, 0));
    long const offset = reference.contigOffset() - firstColumn;
    long const end = offset + static_cast<long>(reference.size());
    for (long column = 0; column < std::min(offset, columnCount); ++column)
        result[column] = items[column].base();
    long const first = std::max(offset, 0L);
    long const last = std::min(end, columnCount);
    if (first < last) {
        long column = first;
        reference.bases().visitInterval(
            HXUtilities::Intervals::Interval(static_cast<int>(first - offset), static_cast<int>(last - offset)),
            [&](Base const& referenceBase) {
                result[column] = items[column].baseWrt(referenceBase);
                ++column;
            });
    }
    for (long column = std::max(end, 0L); column < columnCount; ++column)
        result[column] = items[column].base();
    return result;
}

} // namespace HXModel::detail
