// The per-thread list of objects whose archive read has not finished.
#include "Model/detail/UnfinishedLoads.h"

#include "Model/Sequence.h"

namespace HXModel::detail {

std::vector<Sequence*>& unfinishedLoads()
{
    thread_local std::vector<Sequence*> loads;
    return loads;
}

void deleteUnfinishedLoads()
{
    auto& loads = unfinishedLoads();
    while (!loads.empty()) {
        Sequence* const object = loads.back();
        loads.pop_back();
        delete object;
    }
}

} // namespace HXModel::detail
