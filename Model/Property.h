// A typed value held under one property key. The tag names the key, the value type and the
// default that a property map gives when the key is absent.
#pragma once

#include <utility>

namespace HXModel {

template <class Tag>
struct Property {
    using tag_type = Tag;
    using value_type = typename Tag::type;

    Property() : value(Tag::defaultValue()) {}
    explicit Property(value_type value) : value(std::move(value)) {}

    operator value_type const&() const noexcept { return value; }
    bool operator==(Property const& other) const { return value == other.value; }

    // In an archive a property is an object of its own holding the bare value.
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive& value;
    }

    value_type value;
};

} // namespace HXModel
