// The sort keys of a contig item's children. Each key is a tuple whose later members break ties of
// the earlier ones; most end in the position key so equal primary values fall back to contig order.
#include "ApplicationModel/ProjectItems/ContigProjectItem.h"

#include "Model/ABNHandleExtractor.h"
#include "Model/ABNParams.h"
#include "Model/Fragment.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Item = AlignedFragmentProjectItemPtr;

struct makeNameKey {
    std::tuple<QString> operator()(const Item& item) const { return {item->name().toUpper()}; }
};

struct makeSizeKey {
    // A size beyond int raises boost's positive overflow: the sort stops instead of misordering.
    auto operator()(const Item& item) const
    {
        return std::tuple_cat(std::make_tuple(-boost::numeric_cast<int>(item->size())), makeNameKey()(item));
    }
};

struct makePositionKey {
    auto operator()(const Item& item) const
    {
        return std::tuple_cat(std::make_tuple(item->fragment()->contigOffset()), makeSizeKey()(item));
    }
};

struct makeStrandKey {
    auto operator()(const Item& item) const
    {
        return std::tuple_cat(std::make_tuple(!item->fragment()->isSequencedStrand()), makePositionKey()(item));
    }
};

struct makeLabelKey {
    auto operator()(const Item& item) const
    {
        return std::tuple_cat(std::make_tuple(item->label().toUpper()), makeNameKey()(item));
    }
};

struct makeDateKey {
    // Not-a-date-time differences compare neither less nor greater than anything, which would
    // break the sort's ordering; undated children get their own group after the dated ones.
    auto operator()(const Item& item) const
    {
        static const boost::posix_time::ptime origin(boost::gregorian::date(1400, 1, 1));
        const boost::posix_time::ptime modified = item->modifiedDate();
        const bool undated = modified.is_special();
        const boost::posix_time::time_duration age = undated ? boost::posix_time::time_duration() : origin - modified;
        return std::tuple_cat(std::make_tuple(undated, age), makeNameKey()(item));
    }
};

struct makeSelectionKey {
    AlignedItemPredicate selected;
    auto operator()(const Item& item) const
    {
        return std::tuple_cat(std::make_tuple(selected(item)), makePositionKey()(item));
    }
};

struct makeHandleKey {
    // Built once per comparator: compiling the parameters' expression is the costly part.
    HXModel::ABNHandleExtractor extractor;
    // Names are Latin-1 views of the model's texts; the handle is cut from the same bytes.
    HXModel::ABNHandle handleOf(const Item& item) const { return extractor.handleOf(item->name().toLatin1().toStdString()); }
    // The handle order of the assemble-by-name groupings, then contig order.
    bool less(const Item& a, const Item& b) const
    {
        const HXModel::ABNHandle first = handleOf(a);
        const HXModel::ABNHandle second = handleOf(b);
        const HXModel::ABNHandleLess handleLess;
        if (handleLess(first, second))
            return true;
        if (handleLess(second, first))
            return false;
        return makePositionKey()(a) < makePositionKey()(b);
    }
};

template <class Key>
AlignedItemLess compareBy(Key key)
{
    return [key](const Item& a, const Item& b) { return key(a) < key(b); };
}

// The handle order's key, taken once per child: the handle is cut by a regular expression.
struct HandleKey {
    HXModel::ABNHandle handle;
    decltype(makePositionKey()(std::declval<const Item&>())) position;
    bool operator<(const HandleKey& other) const
    {
        const HXModel::ABNHandleLess handleLess;
        if (handleLess(handle, other.handle))
            return true;
        if (handleLess(other.handle, handle))
            return false;
        return position < other.position;
    }
};

// Each child's key is made once, before the sort: a comparator that builds both keys on every
// call copies and upper-cases names (or runs the handle expression) n log n times. All keys are
// made before anything moves, so a key that throws leaves the order as it was.
template <class MakeKey>
AlignedProjectItems sortedByKey(const AlignedProjectItems& items, const MakeKey& makeKey)
{
    using Key = decltype(makeKey(items.front()));
    std::vector<std::pair<Key, std::size_t>> keyed;
    keyed.reserve(items.size());
    for (std::size_t index = 0; index < items.size(); ++index)
        keyed.emplace_back(makeKey(items[index]), index);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    AlignedProjectItems sorted;
    sorted.reserve(items.size());
    for (const auto& entry : keyed)
        sorted.push_back(items[entry.second]);
    return sorted;
}

} // namespace

AlignedProjectItems sortedFragments(const AlignedProjectItems& items, int sortType,
                                    const HXModel::ABNParams& parameters, const AlignedItemPredicate& selected)
{
    if (items.empty())
        return items;
    switch (sortType) {
    case 1: return sortedByKey(items, makeDateKey());
    case 2: {
        const makeHandleKey handles {HXModel::ABNHandleExtractor(parameters)};
        return sortedByKey(items, [&handles](const Item& item) {
            return HandleKey {handles.handleOf(item), makePositionKey()(item)};
        });
    }
    case 3: return sortedByKey(items, makeLabelKey());
    case 5: return sortedByKey(items, makePositionKey());
    case 6: return sortedByKey(items, makeSizeKey());
    case 7: return sortedByKey(items, makeStrandKey());
    case 8: return sortedByKey(items, makeSelectionKey {selected});
    default: return sortedByKey(items, makeNameKey());
    }
}

AlignedItemLess makeFragmentComparator(int sortType, const HXModel::ABNParams& parameters,
                                       const AlignedItemPredicate& selected)
{
    switch (sortType) {
    case 1: return compareBy(makeDateKey());
    case 2: {
        const makeHandleKey key {HXModel::ABNHandleExtractor(parameters)};
        return [key](const Item& a, const Item& b) { return key.less(a, b); };
    }
    case 3: return compareBy(makeLabelKey());
    case 5: return compareBy(makePositionKey());
    case 6: return compareBy(makeSizeKey());
    case 7: return compareBy(makeStrandKey());
    case 8: return compareBy(makeSelectionKey {selected});
    default: return compareBy(makeNameKey());
    }
}
