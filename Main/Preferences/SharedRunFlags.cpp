#include "Main/Preferences/SharedRunFlags.h"

SharedRunFlagBytes& SharedRunFlags()
{
    static SharedRunFlagBytes flags;
    return flags;
}
