// The text input archive for anything that carries model objects (model archives, bridge items).
//
// It checks our header ("22 serialization::archive 9", through the shared helper) and then reads
// exactly what the library's text_iarchive reads, with one difference: an element count or a
// string length is checked against the bytes the archive holds before anything is allocated. The
// library's own reader resizes first, so a corrupt count of a few billion would claim gigabytes
// before the short input is noticed. A reader that registers its own classes for export includes
// this header before BOOST_CLASS_EXPORT_IMPLEMENT, so that they are instantiated for it too.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/iserializer.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/collections_load_imp.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/tracking.hpp>

#include <istream>
#include <string>
#include <type_traits>
#include <vector>

namespace HXModel {

class ModelTextIArchive : public boost::archive::text_iarchive_impl<ModelTextIArchive> {
    friend class boost::archive::detail::interface_iarchive<ModelTextIArchive>;
    friend class boost::archive::basic_text_iarchive<ModelTextIArchive>;
    friend class boost::archive::load_access;

public:
    // Throws HXUtilities::TextArchiveHeaderError unless the stream starts with our header. No
    // count may exceed `byteLimit` (the size of the archive text).
    ModelTextIArchive(std::istream& stream, std::size_t byteLimit);

    // Refuses class ids above maximum. The library indexes its class table with the id it reads and
    // takes a new id on trust, so an id beyond the classes it knows would be read out of bounds; a
    // reader that knows which ids its format can hold (the bridge items: 0 to 10) sets the bound.
    // Ids below -1 are always refused.
    void limitClassIds(int maximum) { maximumClassId = maximum; }

    // Element counts and string lengths above maximum are refused (and a string, like a vector,
    // grows as its characters arrive). A reader that accepts large
    // archives sets it: the library allocates a whole collection before reading its elements, so a
    // count as large as a big archive would claim many times the archive's size.
    void limitCounts(std::size_t maximum) { maximumCount = maximum; }

protected:
    template <class T>
    void load(T& value)
    {
        text_iarchive_impl<ModelTextIArchive>::load(value);
    }
    void load(boost::serialization::collection_size_type& count);
    void load(std::string& text);
    // A pointer record that refers back to an earlier object must name that object's own class:
    // the library would otherwise hand out the earlier object (a bridge item, say) as an object of
    // the class the record names, and a malformed archive could make a contig of anything.
    void load(boost::archive::class_id_type& classId);
    void load(boost::archive::object_id_type& objectId);

private:
    std::size_t checkedCount(char const* what, std::size_t maximum);

    std::size_t byteLimit;
    // The class id of the pointer record being read (-1 when none), the class of every object that
    // a pointer record created, and how many objects the archive has begun.
    int pointerClass = -1;
    int maximumClassId = 0x7FFF;
    std::size_t maximumCount = static_cast<std::size_t>(-1);
    std::vector<int> objectClasses;
};

namespace detail {

// Whether the library may keep the address of a vector element it loaded (a tracked object, which a
// later pointer record could refer back to). Such elements must not move once loaded.
template <class Element>
bool elementAddressesAreKept()
{
    namespace serialization = boost::serialization;
    constexpr int tracking = serialization::tracking_level<Element>::value;
    if constexpr (tracking == serialization::track_never)
        return false;
    else if constexpr (tracking == serialization::track_always)
        return true;
    else
        return serialization::singleton<boost::archive::detail::iserializer<ModelTextIArchive, Element>>::get_const_instance()
            .tracking(0);
}

} // namespace detail

// Vectors read by this archive grow as their elements arrive. The library's own loader makes all
// the elements an archive's count announces before it reads the first: a bridge item of 62 bytes
// that announced 16 M paths would make 512 MB of empty strings while the rest of the item had not
// yet come over the socket. A count is a claim until its elements are there. Elements whose
// addresses the library may keep are left to its loader, since growing would move them.
template <class Element, class Allocator>
    requires(!std::is_same_v<Element, bool>)
void load(ModelTextIArchive& archive, std::vector<Element, Allocator>& elements, const unsigned int)
{
    namespace serialization = boost::serialization;
    serialization::collection_size_type count;
    archive >> BOOST_SERIALIZATION_NVP(count);
    serialization::item_version_type itemVersion(0);
    if (serialization::library_version_type(3) < archive.get_library_version())
        archive >> BOOST_SERIALIZATION_NVP(itemVersion);
    elements.clear();
    if (!std::is_default_constructible_v<Element> || detail::elementAddressesAreKept<Element>()) {
        elements.reserve(count);
        serialization::stl::collection_load_impl(archive, elements, count, itemVersion);
        return;
    }
    for (std::size_t index = 0; index < std::size_t(count); ++index) {
        elements.emplace_back();
        archive >> serialization::make_nvp("item", elements.back());
    }
}

} // namespace HXModel

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HXModel::ModelTextIArchive)
