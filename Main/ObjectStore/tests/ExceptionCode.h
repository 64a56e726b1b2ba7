// The code a CException carries out of an action, for tests that check which error a call raises.
#pragma once

#include "Main/ObjectStore/CException.h"

#include <cstdint>
#include <functional>

// The thrown code, or 0 when the action returns normally.
inline std::int32_t CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CException& failure) {
        return failure.code;
    }
    return 0;
}
