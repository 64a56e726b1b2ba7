// The one application and window manager of the assembly dialog tests.
#include "UI/HelperDialogs/tests/gui/WindowManagerEnvironment.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new WindowManagerEnvironment);

} // namespace
