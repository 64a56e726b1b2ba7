// RW Zerodivovav: the port on which to receive packets, then (from the bridge) two more arguments.
#include "DeroraraduvGUI/Interface/DeroraraduvApplication.h"

int main(int argc, char** argv)
{
    return runZerodivovav(argc, argv);
}
