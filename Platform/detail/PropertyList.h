// Internal to Platform: the XML property-list form of preference domains. Not for use outside
// Platform/.
#pragma once

#include "Platform/CFBase.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::detail {

// Strings, numbers, booleans, data and arrays of them.
bool IsPropertyListValue(CFTypeRef value);
std::string WritePropertyList(const std::map<std::string, CFTypeRef>& values);
// The values of a property list, each owned by the caller; nothing when the text is refused.
std::optional<std::map<std::string, CFTypeRef>> ParsePropertyList(std::string_view text);

}  // namespace Platform::detail
