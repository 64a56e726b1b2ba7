// Internal to the item: the selected children of an item in the order they were selected, each
// entry holding a reference, where an entry leaves in constant time. Each join takes its two
// items out of the project folder's selection, which after an import holds every read: a search
// of the whole list for each would make the joins grow with the square of the reads.
//
// An entry that leaves becomes a hole, released at once, and the item's places are kept beside
// the list; the holes go when they outnumber the entries, or before an entry is read by its
// place. What the selection holds, in which order, and when a reference is released are those of
// a plain list that erases the entry where it stands. An item may be selected more than once; each
// entry is its own.
#pragma once

#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

template <class T>
class OrderedSelection {
public:
    std::size_t size() const { return fEntries.size() - fHoles; }
    bool empty() const { return size() == 0; }

    void clear()
    {
        fPlaces.clear();
        fHoles = 0;
        fFirst = 0;
        fEntries.clear();
    }

    void reserve(std::size_t count) { fEntries.reserve(count); }

    void push_back(HXCounted<T> item)
    {
        if (!item)
            return;
        fPlaces[item.Get()].push_back(fEntries.size());
        fEntries.push_back(std::move(item));
    }

    bool Contains(const T* item) const { return item && fPlaces.count(item) != 0; }

    // The 0-based place of the item's first entry among the entries, or -1.
    std::ptrdiff_t PlaceOf(const T* item) const
    {
        const auto found = fPlaces.find(item);
        if (found == fPlaces.end())
            return -1;
        Compact();
        return std::ptrdiff_t(fPlaces.find(item)->second.front());
    }

    // The entry at the 0-based place; the caller keeps it below size().
    T* At(std::size_t place) const
    {
        Compact();
        return fEntries[place].Get();
    }

    // Every entry of the item leaves.
    void EraseAll(const T* item)
    {
        const auto found = fPlaces.find(item);
        if (found == fPlaces.end())
            return;
        const std::vector<std::size_t> places = std::move(found->second);
        fPlaces.erase(found);
        for (const std::size_t place : places)
            MakeHole(place);
        CompactIfSparse();
    }

    // The item's first entry leaves.
    void EraseFirst(const T* item)
    {
        const auto found = fPlaces.find(item);
        if (found == fPlaces.end())
            return;
        const std::size_t place = found->second.front();
        found->second.erase(found->second.begin());
        if (found->second.empty())
            fPlaces.erase(found);
        MakeHole(place);
        CompactIfSparse();
    }

    // Every entry whose item `leaves` names goes, the entries in their order.
    template <class Predicate>
    void EraseIf(Predicate leaves)
    {
        for (std::size_t place = 0; place < fEntries.size(); ++place) {
            T* item = fEntries[place].Get();
            if (!item || !leaves(item))
                continue;
            // Earlier entries of the item that stay keep their places before this one.
            const auto found = fPlaces.find(item);
            auto& places = found->second;
            places.erase(std::lower_bound(places.begin(), places.end(), place));
            if (places.empty())
                fPlaces.erase(found);
            MakeHole(place);
        }
        CompactIfSparse();
    }

    // The first entry, taken out; empty when there is none.
    HXCounted<T> PopFront()
    {
        while (fFirst < fEntries.size() && !fEntries[fFirst])
            ++fFirst;
        if (fFirst >= fEntries.size())
            return {};
        HXCounted<T> front = std::move(fEntries[fFirst]);
        const auto found = fPlaces.find(front.Get());
        auto& places = found->second;
        places.erase(places.begin());
        if (places.empty())
            fPlaces.erase(found);
        ++fHoles;
        CompactIfSparse();
        return front;
    }

    // The entries in their order.
    std::vector<HXCounted<T>> Copy() const
    {
        std::vector<HXCounted<T>> copy;
        copy.reserve(size());
        for (const HXCounted<T>& entry : fEntries)
            if (entry)
                copy.push_back(entry);
        return copy;
    }

    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const HXCounted<T>& entry : fEntries)
            if (entry)
                visit(entry.Get());
    }

private:
    void MakeHole(std::size_t place)
    {
        fEntries[place].Reset();
        ++fHoles;
    }

    void CompactIfSparse()
    {
        if (fHoles > size())
            Compact();
    }

    // Closes the holes; the entries keep their order and their references.
    void Compact() const
    {
        if (fHoles == 0)
            return;
        std::size_t kept = 0;
        for (std::size_t place = 0; place < fEntries.size(); ++place) {
            if (!fEntries[place])
                continue;
            if (kept != place)
                fEntries[kept] = std::move(fEntries[place]);
            ++kept;
        }
        fEntries.resize(kept);
        fHoles = 0;
        fFirst = 0;
        for (auto& [item, places] : fPlaces)
            places.clear();
        for (std::size_t place = 0; place < fEntries.size(); ++place)
            fPlaces[fEntries[place].Get()].push_back(place);
    }

    mutable std::vector<HXCounted<T>> fEntries; // null entries are holes
    mutable std::unordered_map<const T*, std::vector<std::size_t>> fPlaces; // rising, live entries only
    mutable std::size_t fHoles = 0;
    mutable std::size_t fFirst = 0; // no entry lives before it
};
