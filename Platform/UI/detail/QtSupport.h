// Internal to Platform/UI: Qt needs an application object before it measures or paints text.
#pragma once

namespace Platform::detail {

// Creates a QGuiApplication when there is none (offscreen when no display is set).
void EnsureGuiApplication();

}  // namespace Platform::detail
