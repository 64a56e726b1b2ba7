/*
 * Keeps one method number for the whole process, stored as given; reading turns 0 into plurality.
 */
#include "Main/ContigModel/ProjectConsensusMethod.h"

namespace {
std::int16_t gStoredMethod = 0;
}

std::int16_t GetProjectConsensusMethod()
{
    return gStoredMethod == 0 ? ConsensusMethod::kPlurality : gStoredMethod;
}

void SetProjectConsensusMethod(std::int16_t storedMethod)
{
    gStoredMethod = storedMethod;
}
