// The assemble-by-name handle recorded on a contig: a text and the index of the name piece it was
// cut from, or no handle at all. It travels only through property maps ("abnHandleText" and
// "abnHandleIndex"), never in the model archive.
#pragma once

#include "Model/PropertyMap.h"

#include <string>
#include <tuple>

namespace HXModel {

class ABNHandle {
public:
    // The null handle: text "" and index 0, so all null handles are equal.
    ABNHandle() = default;
    // A present handle.
    ABNHandle(std::string const& text, int index) : isNull(false), text(text), index(index) {}
    // Present exactly when the map holds both keys; a malformed index text throws
    // boost::bad_lexical_cast.
    explicit ABNHandle(PropertyMap const& properties);

    bool operator==(ABNHandle const& other) const
    {
        return text == other.text && isNull == other.isNull && index == other.index;
    }
    bool operator!=(ABNHandle const& other) const { return !(*this == other); }
    // The order in which groupings keep their handles.
    bool operator<(ABNHandle const& other) const
    {
        return std::tie(isNull, text, index) < std::tie(other.isNull, other.text, other.index);
    }

    bool isNull = true;
    std::string text;
    int index = 0;
};

} // namespace HXModel
