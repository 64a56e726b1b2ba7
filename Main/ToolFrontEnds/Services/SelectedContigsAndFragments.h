// The contigs and fragments among a project window's selected top-level items, as a lazy range
// over the selection list itself: making it copies no item and takes no reference, so it is valid
// only while that list lives unchanged; a caller that keeps an item takes its own reference.
//
// Folders and items of any other kind are passed over; the order is the list's.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"

#include <boost/function.hpp>
#include <boost/iterator/filter_iterator.hpp>

#include <cstddef>

using SelectionEntry = CAlignmentList::value_type;
using SelectionPredicate = boost::function<bool(const SelectionEntry&)>;
using SelectionIterator = boost::filter_iterator<SelectionPredicate, CAlignmentList::const_iterator>;

struct SelectionRange {
    SelectionIterator first;
    SelectionIterator last;

    SelectionIterator begin() const { return first; }
    SelectionIterator end() const { return last; }
    // Walks the range (the test runs again on every walk).
    std::size_t Count() const;
    // The first passing item; only for a range that is not empty.
    CPersistentAlignment& First() const { return **first; }
};

SelectionRange SelectedContigsAndFragments(const CAlignmentList& selected);
