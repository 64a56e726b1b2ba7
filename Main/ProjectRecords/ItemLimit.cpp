// Counting a project's items against its limit.
#include "Main/ProjectRecords/ItemLimit.h"

#include <memory>

namespace {

// Walks the item tree by recursion: a fragment counts 1 and is not searched further, any other
// item counts only what its children add up to, and the total is taken from the limit.
std::int32_t CountFragments(CDBAlignment& item)
{
    if (item.GetItemKind() == ItemKind::kFragment)
        return 1;
    std::int32_t count = 0;
    for (const auto& child : item.GetChildren())
        count += CountFragments(*child);
    return count;
}

} // namespace

std::int32_t CountItemsForLimit(CDBAlignment& rootFolder)
{
    std::int32_t count = 0;
    for (const auto& child : rootFolder.GetChildren()) {
        // A top-level refrigerator adds 1 besides its fragments, so one holding three fragments
        // gives 4.
        if (child->GetItemKind() == ItemKind::kRefrigerator)
            ++count;
        count += CountFragments(*child);
    }
    return count;
}

std::int32_t RemainingItemCapacity(CDBAlignment& rootFolder)
{
    const std::int32_t count = CountItemsForLimit(rootFolder);
    // 32,690 items leave 10; 32,750 give 0, not -50.
    return count >= kProjectItemLimit ? 0 : kProjectItemLimit - count;
}
