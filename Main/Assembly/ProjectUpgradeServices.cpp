// The project upgrade's repair mapping and notices, connected from the assembly layer.
#include "Main/Assembly/ProjectUpgradeServices.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/EditedBaseMapping.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoOriginalData.h"

#include <algorithm>

bool MapFragmentToOriginalCalls(CNeoDBAlignment& fragment, std::vector<std::uint16_t>& map)
{
    CNeoOriginalData* data = fragment.GetRecord() ? fragment.GetRecord()->GetOriginalData() : nullptr;
    if (!data || map.empty() || !HasAssemblyProjectRoot())
        return false;
    CNeoDBOriginalData original(data);
    const std::int32_t calledCount = original.GetBaseCount();
    const std::int32_t currentCount = std::min<std::int32_t>(std::int32_t(map.size()), fragment.GetBaseCount());
    if (calledCount <= 0 || currentCount <= 0)
        return false;
    std::vector<std::uint8_t> called(static_cast<std::size_t>(calledCount));
    original.ReadBases(0, calledCount, called.data());
    std::vector<std::uint8_t> current(static_cast<std::size_t>(currentCount));
    fragment.ReadBases(0, currentCount, current.data());
    // A join that finds nothing to align answers with its code: no map, and the upgrade tells the
    // user by the first failure's code. Other failures (memory) end the upgrade.
    try {
        return MapEditedToOriginal(current.data(), currentCount, called.data(), calledCount, map.data(),
                                   fragment.GetComplemented() != 1);
    } catch (const CException& error) {
        if (error.code == -108)
            throw;
        return false;
    }
}

void InstallProjectUpgradeServices()
{
    SetUpgradeMapper(&MapFragmentToOriginalCalls);
    SetUpgradeNotices([](const std::string& text) { AssemblyNotices().push_back(text); });
}
