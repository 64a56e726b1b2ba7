// The pairs of items a Dirty Data pass has compared, so that its later stages leave them alone: for
// each first item, the numbers of its second items in ascending order.
//
// Only membership is kept, not what a comparison found. The last stage asks about every pair of
// the items still unjoined (millions at 28,000 reads), each from a comparing worker: a first item's
// short sorted list answers from a cache line or two, where a hash map of whole findings keyed by
// the pair (a node of some 60 bytes a pair, anywhere in memory) cost the comparing loop about 1.7 %
// of a 28,000-read assembly's CPU. Items are numbered from 0 up to the pass's item count; a number
// past what 32 bits hold is refused.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

class ComparedPairs {
public:
    explicit ComparedPairs(std::size_t items) : seconds_(items) {}

    // Records the pair; a pair recorded already stays recorded once. A stage gives a first item's
    // partners in ascending order (the common case, an append), a later stage's fall in between.
    void Add(std::size_t first, std::size_t second)
    {
        if (second > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("a pass's item number past 32 bits");
        std::vector<std::uint32_t>& seconds = seconds_.at(first);
        const auto number = std::uint32_t(second);
        if (seconds.empty() || seconds.back() < number) {
            seconds.push_back(number);
            return;
        }
        const auto place = std::lower_bound(seconds.begin(), seconds.end(), number);
        if (*place != number)
            seconds.insert(place, number);
    }

    // Whether the pair was recorded; false for a first item outside the pass.
    bool Contains(std::size_t first, std::size_t second) const
    {
        if (first >= seconds_.size() || second > std::numeric_limits<std::uint32_t>::max())
            return false;
        const std::vector<std::uint32_t>& seconds = seconds_[first];
        return std::binary_search(seconds.begin(), seconds.end(), std::uint32_t(second));
    }

private:
    std::vector<std::vector<std::uint32_t>> seconds_;
};
