// The web jobs' timing settings.
#include "DeroraraduvGUI/Searches/WebJobTiming.h"

WebJobTiming& WebJobTiming::current()
{
    static WebJobTiming timing;
    return timing;
}
