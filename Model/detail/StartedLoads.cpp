// The per-thread list of model objects whose archive read began.
#include "Model/detail/StartedLoads.h"

namespace HXModel::detail {

std::vector<Sequence*>& startedLoads()
{
    thread_local std::vector<Sequence*> loads;
    return loads;
}

} // namespace HXModel::detail
