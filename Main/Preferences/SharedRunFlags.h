// A process-wide pair of bytes, made on first use as 0 and 1: the first is set by the assembly
// engine while an assembly runs; the second follows the preference
// "RefSeqFillsInHolesInConsensus".
#pragma once

#include <cstdint>

struct SharedRunFlagBytes {
    std::uint8_t assembling = 0;
    std::uint8_t referenceFillsHoles = 1;
};

SharedRunFlagBytes& SharedRunFlags();
