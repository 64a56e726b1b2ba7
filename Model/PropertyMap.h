// Named properties of a model object as an ordered set of key and value texts, with typed readers
// and writers, an XML text form and an HTML table.
//
// Text forms, one per value type: bool "true"/"false" (read: true only for exactly "true"); int in
// decimal (read strictly, failing with boost::bad_lexical_cast); dates in ISO basic form
// (20120305T141500); colours by name. value<Tag>() turns an absent key into the tag's default, so a
// map written by an older writer still builds a complete object.
#pragma once

#include "Model/Color.h"
#include "Model/Property.h"
#include "Model/PropertyAttributeName.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/lexical_cast.hpp>

#include <map>
#include <string>
#include <type_traits>

namespace HXModel {

// 1970-01-01 00:00:00, what an absent date reads as.
boost::posix_time::ptime epochTime();

// A property tag: the key (built on first use, so tags are safe during static initialisation),
// the value type and the default.
#define HXMODEL_PROPERTY_TAG(TagName, KeyText, ValueType, DefaultValue)                          \
    struct TagName {                                                                              \
        using type = ValueType;                                                                   \
        static ::HXModel::PropertyAttributeName const& key()                                      \
        {                                                                                         \
            static ::HXModel::PropertyAttributeName const name(KeyText);                          \
            return name;                                                                          \
        }                                                                                         \
        static type defaultValue() { return DefaultValue; }                                       \
    }

HXMODEL_PROPERTY_TAG(NamePropertyTag, "name", std::string, std::string());
HXMODEL_PROPERTY_TAG(CommentPropertyTag, "comment", std::string, std::string());
HXMODEL_PROPERTY_TAG(CreatedDatePropertyTag, "createdDate", boost::posix_time::ptime, epochTime());
HXMODEL_PROPERTY_TAG(ModifiedDatePropertyTag, "modifiedDate", boost::posix_time::ptime, epochTime());
HXMODEL_PROPERTY_TAG(LabelPropertyTag, "label", std::string, std::string());
HXMODEL_PROPERTY_TAG(ColorPropertyTag, "color", Color, Color());
HXMODEL_PROPERTY_TAG(SourcePropertyTag, "source", std::string, std::string());
HXMODEL_PROPERTY_TAG(ContigOffsetPropertyTag, "contigOffset", int, 0);
HXMODEL_PROPERTY_TAG(NameIsUserSpecifiedPropertyTag, "nameIsUserSpecified", bool, false);
HXMODEL_PROPERTY_TAG(ReferenceSequencePropertyTag, "referenceSequence", bool, false);
HXMODEL_PROPERTY_TAG(AbnHandleTextPropertyTag, "abnHandleText", std::string, std::string());
HXMODEL_PROPERTY_TAG(AbnHandleIndexPropertyTag, "abnHandleIndex", int, 0);
HXMODEL_PROPERTY_TAG(FixedNumberIndexPropertyTag, "fixedNumberIndex", int, 0);
HXMODEL_PROPERTY_TAG(FixedNumberValuePropertyTag, "fixedNumberValue", int, 0);
HXMODEL_PROPERTY_TAG(CircularGenomeSizePropertyTag, "circularGenomeSize", int, 0);
HXMODEL_PROPERTY_TAG(CircularNumberingPropertyTag, "circularNumbering", bool, false);
HXMODEL_PROPERTY_TAG(OriginHasBeenSetPropertyTag, "originHasBeenSet", bool, false);
HXMODEL_PROPERTY_TAG(SequencedStrandNumberingPropertyTag, "sequencedStrandNumbering", bool, true);

// The key constants. "numberProperties" is defined with the others; nothing reads or writes it.
extern PropertyAttributeName const NameProperty;
extern PropertyAttributeName const CommentProperty;
extern PropertyAttributeName const CreatedDateProperty;
extern PropertyAttributeName const ModifiedDateProperty;
extern PropertyAttributeName const LabelProperty;
extern PropertyAttributeName const ColorProperty;
extern PropertyAttributeName const SourceProperty;
extern PropertyAttributeName const ContigOffsetProperty;
extern PropertyAttributeName const NameIsUserSpecifiedProperty;
extern PropertyAttributeName const HowEnteredProperty;
extern PropertyAttributeName const ReferenceSequenceProperty;
extern PropertyAttributeName const AbnHandleTextProperty;
extern PropertyAttributeName const AbnHandleIndexProperty;
extern PropertyAttributeName const FixedNumberIndex;
extern PropertyAttributeName const FixedNumberValue;
extern PropertyAttributeName const CircularGenomeSize;
extern PropertyAttributeName const CircularNumbering;
extern PropertyAttributeName const OriginHasBeenSet;
extern PropertyAttributeName const SequencedStrandNumbering;
extern PropertyAttributeName const NumberProperties;

class PropertyMap {
public:
    using Map = std::map<std::string, std::string>;

    PropertyMap() = default;
    // Reads the XML text form; a text that does not parse gives an empty map (nothing is thrown).
    explicit PropertyMap(std::string const& xmlText);

    // The stored text; InvalidArgumentException when the key is absent.
    std::string getPropertyValue(PropertyAttributeName const& key) const;
    bool getPropertyValueAsBool(PropertyAttributeName const& key) const;
    // Strict decimal; boost::bad_lexical_cast for any other text.
    int getPropertyValueAsInt(PropertyAttributeName const& key) const;
    // ISO basic date-time; the older form, seconds since 1970, is accepted too; other text gives
    // not_a_date_time. Only an absent key throws.
    boost::posix_time::ptime getPropertyValueAsPosixTime(PropertyAttributeName const& key) const;

    bool hasProperty(PropertyAttributeName const& key) const { return entries.count(key.text()) != 0; }

    void setPropertyInternal(std::string const& key, std::string const& value) { entries[key] = value; }

    void setProperty(PropertyAttributeName const& key, bool value);
    void setProperty(PropertyAttributeName const& key, int value);
    void setProperty(PropertyAttributeName const& key, std::string const& value);
    void setProperty(PropertyAttributeName const& key, char const* value);
    void setProperty(PropertyAttributeName const& key, boost::posix_time::ptime const& value);
    void setProperty(PropertyAttributeName const& key, Color const& value);
    void setProperty(PropertyAttributeName const& key, Property<FixedNumberIndexPropertyTag> const& value);
    void setProperty(PropertyAttributeName const& key, Property<FixedNumberValuePropertyTag> const& value);
    // Enumerations are stored as their decimal number.
    template <class Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
    void setProperty(PropertyAttributeName const& key, Enum value)
    {
        setProperty(key, static_cast<int>(value));
    }

    template <class Tag>
    PropertyMap& operator<<(Property<Tag> const& property)
    {
        setProperty(Tag::key(), property.value);
        return *this;
    }

    // The typed value of the tag's key, or the tag's default when absent. A text that does not
    // convert throws (bad_lexical_cast for numbers and colours, the date library's for dates).
    template <class Tag>
    typename Tag::type value(Tag = Tag()) const
    {
        auto const found = entries.find(Tag::key().text());
        if (found == entries.end())
            return Tag::defaultValue();
        return fromText<typename Tag::type>(found->second);
    }

    std::string toXml() const;
    // Keys and values are escaped: the table is shown in an HTML view, and a sequence name or
    // comment is user text.
    std::string toHtml() const;

    Map const& properties() const noexcept { return entries; }
    std::size_t size() const noexcept { return entries.size(); }
    bool operator==(PropertyMap const& other) const { return entries == other.entries; }

    template <class Type>
    static Type fromText(std::string const& text);

private:
    Map entries;
};

template <>
inline std::string PropertyMap::fromText<std::string>(std::string const& text)
{
    return text;
}
template <>
inline bool PropertyMap::fromText<bool>(std::string const& text)
{
    return text == "true";
}
template <>
inline int PropertyMap::fromText<int>(std::string const& text)
{
    return boost::lexical_cast<int>(text);
}
template <>
inline Color PropertyMap::fromText<Color>(std::string const& text)
{
    return boost::lexical_cast<Color>(text);
}
template <>
boost::posix_time::ptime PropertyMap::fromText<boost::posix_time::ptime>(std::string const& text);

} // namespace HXModel
