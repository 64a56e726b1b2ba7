/*
 * One function-local static backs both the object and its raw bytes.
 */
#include "Main/Preferences/SharedRunFlags.h"

auto SharedRunFlags::Instance() -> SharedRunFlags&
{
    static SharedRunFlags flags;
    return flags;
}

SharedRunFlagBytes& SharedRunFlags()
{
    return SharedRunFlags::Instance().Bytes();
}
