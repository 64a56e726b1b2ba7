// Counting a project's items against its limit.
#include "Main/ProjectRecords/ItemLimit.h"

#include <memory>

namespace {

std::int32_t CountFragments(CDBAlignment& item)
{
    if (item.GetItemKind() == ItemKind::kFragment)
        return 1;
    std::int32_t count = 0;
    for (std::int32_t index = 0; index < item.CountChildren(); ++index) {
        std::unique_ptr<CDBAlignment> child(item.GetChildAt(index));
        count += CountFragments(*child);
    }
    return count;
}

} // namespace

std::int32_t CountItemsForLimit(CDBAlignment& rootFolder)
{
    std::int32_t count = 0;
    for (std::int32_t index = 0; index < rootFolder.CountChildren(); ++index) {
        std::unique_ptr<CDBAlignment> child(rootFolder.GetChildAt(index));
        if (child->GetItemKind() == ItemKind::kRefrigerator)
            ++count;
        count += CountFragments(*child);
    }
    return count;
}

std::int32_t RemainingItemCapacity(CDBAlignment& rootFolder)
{
    const std::int32_t count = CountItemsForLimit(rootFolder);
    return count >= kProjectItemLimit ? 0 : kProjectItemLimit - count;
}
