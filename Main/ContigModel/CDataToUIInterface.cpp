#include "Main/ContigModel/CDataToUIInterface.h"

#include "Main/ContigModel/ProteinExport.h"

#include <algorithm>

std::int32_t CDataToUIInterface::Subscribe(const void* window, Observer observer)
{
    fObservers.push_back({fNextHandle, window, std::move(observer)});
    return fNextHandle++;
}

void CDataToUIInterface::Unsubscribe(std::int32_t handle)
{
    std::erase_if(fObservers, [handle](const Entry& entry) { return entry.handle == handle; });
}

void CDataToUIInterface::Broadcast(std::int32_t code, const void* sender, const ChangeNotice& notice)
{
    const auto observers = fObservers; // an observer may close itself
    for (const Entry& entry : observers)
        if (!sender || entry.window != sender)
            entry.observer(code, notice);
}

void CDataToUIInterface::CloseAllWindows()
{
    fObservers.clear();
}

bool CDataToUIInterface::ExportProteinTranslation(std::int32_t first, std::int32_t count, std::int32_t choice, bool toFile)
{
    if (!fItem)
        return false;
    choice = ((choice % 4) + 4) % 4;
    if (!ChooseProteinExport(&choice, count > 0, toFile))
        return false;
    return ExportChosenProteinTranslation(*fItem, first, count, choice, toFile);
}
