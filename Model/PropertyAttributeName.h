// The key of one persisted property: a fixed, never empty text.
#pragma once

#include <string>

namespace HXModel {

class PropertyAttributeName {
public:
    // Throws InvalidArgumentException for an empty key.
    explicit PropertyAttributeName(std::string key);

    std::string const& text() const noexcept { return key; }
    bool operator==(PropertyAttributeName const& other) const noexcept { return key == other.key; }

private:
    std::string key;
};

} // namespace HXModel
