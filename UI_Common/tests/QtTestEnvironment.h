// The offscreen application of a test executable, registered once however many of its test files
// include this (they may be compiled together in one unit).
#pragma once

#include "UI_Common/tests/QtTestApplication.h"

inline ::testing::Environment* const qtTestApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication);
