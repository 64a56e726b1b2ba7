// The QApplication of the result view tests.
#include "WidgetApplicationEnvironment.h"

namespace {

char programName[] = "DeroraraduvResultViewsTests";
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment("RW Zerodivovav Result View Tests", programName));

} // namespace
