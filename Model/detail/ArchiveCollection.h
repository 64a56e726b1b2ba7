// Vectors in the model archive: the serialization library's standard collection form (element
// count, element version, elements), read without trusting the count. The library's own reader
// resizes the vector to the count before reading a single element, so a corrupt count of a few
// billion would claim gigabytes; here the vector grows only as elements actually arrive, and a
// short archive ends with the library's stream error.
#pragma once

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace HXModel::detail {

template <class Archive, class Element>
void saveCollection(Archive& archive, std::vector<Element> const& elements)
{
    boost::serialization::collection_size_type const count(elements.size());
    archive << count;
    boost::serialization::item_version_type const itemVersion(0);
    archive << itemVersion;
    for (Element const& element : elements)
        archive << element;
}

// Elements are read into a local and appended, so this suits untracked value types and pointers.
template <class Archive, class Element>
void loadCollection(Archive& archive, std::vector<Element>& elements)
{
    boost::serialization::collection_size_type count;
    archive >> count;
    if (boost::archive::library_version_type(3) < archive.get_library_version()) {
        boost::serialization::item_version_type itemVersion;
        archive >> itemVersion;
    }
    elements.clear();
    elements.reserve(std::min<std::size_t>(count, 4096));
    for (std::size_t index = 0; index < count; ++index) {
        Element element {};
        archive >> element;
        elements.push_back(element);
    }
}

} // namespace HXModel::detail
