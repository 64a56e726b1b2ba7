// Internal to Platform: the XML property-list form of preference domains. Not for use outside
// Platform/.
#pragma once

#include "Platform/CFBase.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::detail {

// Strings, numbers, booleans, data, and arrays and dictionaries (with string keys) of them.
bool IsPropertyListValue(CFTypeRef value);
std::string WritePropertyListValue(CFTypeRef root);
// The root value (owned by the caller), or null when the text is refused.
CFTypeRef ParsePropertyListValue(std::string_view text);
// The form of preference domains: a dictionary at the root.
std::string WritePropertyList(const std::map<std::string, CFTypeRef>& values);
// The values of a property list, each owned by the caller; nothing when the text is refused.
std::optional<std::map<std::string, CFTypeRef>> ParsePropertyList(std::string_view text);

}  // namespace Platform::detail
