// The selection's own list against a plain list that erases each entry where it stands (which
// makes the joins quadratic in the reads): random selections,
// removals and reads by place on both, the entries, their order and every reference count
// compared after each step.
#include "Main/ContigModel/detail/OrderedSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace orderedselectiontest {

// Adds nothing to its base, so two items differ only by address and by reference count, which are
// the two things the tests compare.
struct Counted : HXSwizzlerObject {};

using Plain = std::vector<HXCounted<Counted>>;

// Both overloads reduce a list to plain addresses, so the two can be compared directly. Raw
// pointers add no references, so taking this picture leaves the counts checked after each step
// alone.
std::vector<const Counted*> EntriesOf(const OrderedSelection<Counted>& selection)
{
    std::vector<const Counted*> entries;
    selection.ForEach([&](const Counted* item) { entries.push_back(item); });
    return entries;
}

std::vector<const Counted*> EntriesOf(const Plain& plain)
{
    std::vector<const Counted*> entries;
    for (const auto& entry : plain)
        entries.push_back(entry.Get());
    return entries;
}

// First place of the item or -1, the same answer expected of PlaceOf. With entries A, B, A it
// gives 0 for A.
std::ptrdiff_t PlainPlaceOf(const Plain& plain, const Counted* item)
{
    const auto found = std::find_if(plain.begin(), plain.end(), [&](const auto& entry) { return entry.Get() == item; });
    return found == plain.end() ? -1 : found - plain.begin();
}

struct Mix {
    const char* name;
    int items;     // distinct items to choose from
    int steps;
    // A roll from 0 to 99 below this adds. With 35, the rolls 35 to 99 go to the removals and
    // reads, split by their remainder modulo 7.
    int addWeight; // out of 100; the rest is split among the other operations
    bool duplicates; // entries added without a look for the item first
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Mix.
void PrintTo(const Mix& mix, std::ostream* out) { *out << mix.name; }

class OrderedSelectionAgainstPlainList : public ::testing::TestWithParam<Mix> {};

TEST_P(OrderedSelectionAgainstPlainList, SameEntriesOrderAndReferences)
{
    const Mix mix = GetParam();
    // Holds one reference to each item for the whole test, so no item dies when both lists drop it
    // and no address is reused for another.
    std::vector<HXCounted<Counted>> items;
    for (int k = 0; k < mix.items; ++k)
        items.push_back(HXCounted<Counted>::Adopt(new Counted));
    OrderedSelection<Counted> selection;
    Plain plain;
    // A fixed seed makes a failing step repeat on the next run. The item count is added so that
    // each mix draws its own sequence.
    std::mt19937 random(20261230u + std::uint32_t(mix.items));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> pick(0, mix.items - 1);
    for (int step = 0; step < mix.steps; ++step) {
        // The item is picked whether or not it is in the lists, so the removals and lookups also
        // meet absent items.
        Counted* item = items[std::size_t(pick(random))].Get();
        const int roll = percent(random);
        std::string what;
        if (roll < mix.addWeight) {
            what = "add";
            // Without duplicates an item already present is left out and the step changes nothing,
            // so the lists never grow past mix.items entries.
            if (mix.duplicates || PlainPlaceOf(plain, item) < 0) {
                plain.push_back(HXCounted<Counted>::Share(item));
                selection.push_back(HXCounted<Counted>::Share(item));
            }
        } else {
            switch (roll % 7) {
            case 0:
                what = "erase all";
                std::erase_if(plain, [&](const auto& entry) { return entry.Get() == item; });
                selection.EraseAll(item);
                break;
            case 1: {
                what = "erase first";
                const std::ptrdiff_t place = PlainPlaceOf(plain, item);
                // An absent item gives -1, which must not reach erase. EraseFirst is still called
                // then and has to leave the selection as it was.
                if (place >= 0)
                    plain.erase(plain.begin() + place);
                selection.EraseFirst(item);
                break;
            }
            case 2: {
                what = "pop front";
                // Stays null when the list is empty, so PopFront must return null there too. Both
                // holders are local to this case: they let go of their references before the
                // counts are checked below.
                HXCounted<Counted> expected;
                if (!plain.empty()) {
                    expected = plain.front();
                    plain.erase(plain.begin());
                }
                const HXCounted<Counted> front = selection.PopFront();
                ASSERT_EQ(front.Get(), expected.Get()) << "step " << step;
                break;
            }
            case 3: {
                what = "erase if";
                // One draw per entry, in the entries' order, for both lists.
                std::vector<bool> drawn;
                for (std::size_t k = 0; k < plain.size(); ++k)
                    drawn.push_back(percent(random) < 30);
                // The predicates capture this index by reference, because the standard algorithm
                // may copy its predicate and the copies must share one position. It is set back to
                // 0 before the second list uses the same draws.
                std::size_t next = 0;
                std::erase_if(plain, [&](const auto&) { return drawn[next++]; });
                next = 0;
                selection.EraseIf([&](const Counted*) { return drawn[next++]; });
                // EraseIf has to ask exactly once per entry: a skipped or repeated call would
                // shift the later draws onto the wrong entries.
                ASSERT_EQ(next, drawn.size()) << "step " << step;
                break;
            }
            case 4:
                what = "place of";
                ASSERT_EQ(selection.PlaceOf(item), PlainPlaceOf(plain, item)) << "step " << step;
                break;
            case 5:
                what = "at";
                if (!plain.empty()) {
                    // The draw is folded into the current length: a draw of 5 on a list of 3
                    // entries reads place 2.
                    const std::size_t place = std::size_t(pick(random)) % plain.size();
                    ASSERT_EQ(selection.At(place), plain[place].Get()) << "step " << step;
                }
                break;
            default:
                what = "contains";
                ASSERT_EQ(selection.Contains(item), PlainPlaceOf(plain, item) >= 0) << "step " << step;
                // Clearing happens in about one of ten of these steps, which leaves the lists time
                // to grow in between.
                if (percent(random) < 10) {
                    what = "clear";
                    plain.clear();
                    selection.clear();
                }
                break;
            }
        }
        // A fatal check, since after the first difference the two lists would no longer be
        // comparable.
        ASSERT_EQ(selection.size(), plain.size()) << "step " << step << " after " << what;
        ASSERT_EQ(EntriesOf(selection), EntriesOf(plain)) << "step " << step << " after " << what;
        // One reference belongs to items and one to each entry in either list. An item entered
        // twice is thus expected at 1 + 2 * 2 = 5; a reference released late or twice shows at the
        // step that caused it.
        for (const auto& held : items)
            ASSERT_EQ(held->GetReferenceCount(), 1 + 2 * std::count_if(plain.begin(), plain.end(),
                                                                        [&](const auto& entry) { return entry.Get() == held.Get(); }))
                << "step " << step << " after " << what;
    }
    // Taken after the loop because the copied holders may add references of their own, which the
    // count check does not allow for.
    std::vector<HXCounted<Counted>> copied = selection.Copy();
    ASSERT_EQ(copied.size(), plain.size());
    for (std::size_t k = 0; k < copied.size(); ++k)
        EXPECT_EQ(copied[k].Get(), plain[k].Get());
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Mixes, OrderedSelectionAgainstPlainList,
                         ::testing::Values(Mix{"FewItemsMostlyRemovals", 6, 3000, 35, false},
                                           Mix{"ManyItemsGrowing", 400, 6000, 70, false},
                                           Mix{"DuplicateEntries", 12, 4000, 55, true},
                                           Mix{"OneItem", 1, 500, 50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The project folder's selection after an import holds every read, and each join takes two out:
// the entries left keep their order and the places read back are those of the plain list.
TEST(OrderedSelection, EveryReadSelectedThenJoinedAway)
{
    constexpr int kReads = 2000;
    std::vector<HXCounted<Counted>> reads;
    OrderedSelection<Counted> selection;
    for (int k = 0; k < kReads; ++k) {
        reads.push_back(HXCounted<Counted>::Adopt(new Counted));
        selection.push_back(reads.back());
    }
    std::vector<int> order(kReads);
    // 7919 shares no factor with 2000, so each read comes up exactly once, in scattered order: 0,
    // 1919, 1838 and so on. A new kReads has to keep that property.
    for (int k = 0; k < kReads; ++k)
        order[std::size_t(k)] = (k * 7919) % kReads;
    std::vector<bool> gone(kReads, false);
    for (int joined = 0; joined < kReads; ++joined) {
        const int read = order[std::size_t(joined)];
        selection.EraseAll(reads[std::size_t(read)].Get());
        gone[std::size_t(read)] = true;
        // Only the holder in reads is left, so the selection must release its reference at the
        // erase itself and not at some later tidying.
        EXPECT_EQ(reads[std::size_t(read)]->GetReferenceCount(), 1);
        // Each sweep walks all the reads, so it is made only on every 97th removal.
        if (joined % 97 == 0) {
            int place = 0;
            for (int k = 0; k < kReads; ++k)
                if (!gone[std::size_t(k)]) {
                    // Places count only the entries left: with reads 0 and 2 gone, place 0 is read
                    // 1 and place 1 is read 3.
                    ASSERT_EQ(selection.At(std::size_t(place)), reads[std::size_t(k)].Get());
                    ++place;
                }
            ASSERT_EQ(std::size_t(place), selection.size());
        }
    }
    EXPECT_TRUE(selection.empty());
}

} // namespace orderedselectiontest
