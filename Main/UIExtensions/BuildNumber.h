// The build number the version lines show (the About windows, the application's version text).
#pragma once

constexpr long kBuildNumber = 46289;
