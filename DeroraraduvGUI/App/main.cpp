// RW Zerodivovav: the port on which to receive packets, then (from the bridge) two more arguments.
#include "DeroraraduvGUI/Interface/DeroraraduvApplication.h"
#include "UI_Common/LeakSuppressions.h"

int main(int argc, char** argv)
{
    return runZerodivovav(argc, argv);
}
