// Property maps: typed access, the "<properties>" XML text form and the HTML table.
#include "Model/PropertyMap.h"

#include "Model/Exception.h"
#include "Utilities/XmlEncoding.h"
#include "Utilities/XmlProperties.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <sstream>

namespace HXModel {

// Turns typed values into the texts the map stores and back again. The setters end in
// setPropertyInternal, which replaces an earlier value; the getPropertyValueAs readers go through
// getPropertyValue, so an absent key throws before any conversion. The type itself is not stored,
// so the writer and reader of a value type must agree on one text form.
boost::posix_time::ptime epochTime()
{
    return boost::posix_time::ptime(boost::gregorian::date(1970, 1, 1));
}

// Each text must equal the key of the matching tag in the header, or value() would not find what
// was written through the constant. These objects are built during static initialization, whose
// order across source files is not fixed; code running that early should use a tag's key()
// instead.
PropertyAttributeName const NameProperty("name");
PropertyAttributeName const CommentProperty("comment");
PropertyAttributeName const CreatedDateProperty("createdDate");
PropertyAttributeName const ModifiedDateProperty("modifiedDate");
PropertyAttributeName const LabelProperty("label");
PropertyAttributeName const ColorProperty("color");
PropertyAttributeName const SourceProperty("source");
PropertyAttributeName const ContigOffsetProperty("contigOffset");
PropertyAttributeName const NameIsUserSpecifiedProperty("nameIsUserSpecified");
PropertyAttributeName const HowEnteredProperty("howEntered");
PropertyAttributeName const ReferenceSequenceProperty("referenceSequence");
PropertyAttributeName const AbnHandleTextProperty("abnHandleText");
PropertyAttributeName const AbnHandleIndexProperty("abnHandleIndex");
PropertyAttributeName const FixedNumberIndex("fixedNumberIndex");
PropertyAttributeName const FixedNumberValue("fixedNumberValue");
PropertyAttributeName const CircularGenomeSize("circularGenomeSize");
PropertyAttributeName const CircularNumbering("circularNumbering");
PropertyAttributeName const OriginHasBeenSet("originHasBeenSet");
PropertyAttributeName const SequencedStrandNumbering("sequencedStrandNumbering");
PropertyAttributeName const NumberProperties("numberProperties");

// Strict: parse errors reach the caller of value(), and a count of seconds is not tried here as it
// is in getPropertyValueAsPosixTime.
template <>
boost::posix_time::ptime PropertyMap::fromText<boost::posix_time::ptime>(std::string const& text)
{
    return boost::posix_time::from_iso_string(text);
}

PropertyMap::PropertyMap(std::string const& xmlText)
{
    // Keys are taken as they stand and only values are decoded, mirroring toXml. A key yielded
    // twice keeps its later value.
    for (auto const& [key, rawValue] : HXUtilities::XmlProperties::parse(xmlText))
        entries[key] = HXUtilities::XmlProperties::decodeXmlString(rawValue);
}

std::string PropertyMap::getPropertyValue(PropertyAttributeName const& key) const
{
    auto const found = entries.find(key.text());
    if (found == entries.end())
        throw InvalidArgumentException();
    return found->second;
}

bool PropertyMap::getPropertyValueAsBool(PropertyAttributeName const& key) const
{
    return fromText<bool>(getPropertyValue(key));
}

int PropertyMap::getPropertyValueAsInt(PropertyAttributeName const& key) const
{
    return fromText<int>(getPropertyValue(key));
}

boost::posix_time::ptime PropertyMap::getPropertyValueAsPosixTime(PropertyAttributeName const& key) const
{
    // Looked up outside the try block, so the exception for an absent key is not turned into
    // not_a_date_time.
    std::string const text = getPropertyValue(key);
    try {
        return boost::posix_time::from_iso_string(text);
    } catch (std::out_of_range const&) {
        // A date field out of range is what a plain count of seconds gives: the older stored form.
        try {
            // For example 1330956900 splits into year 1330, month 95 and day 69, is refused as a
            // date, and becomes 2012-03-05 14:15:00 here. A count that does not fit an int ends as
            // not_a_date_time.
            return epochTime() + boost::posix_time::seconds(boost::lexical_cast<int>(text));
        } catch (std::exception const&) {
            return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
        }
    } catch (std::exception const&) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
}

void PropertyMap::setProperty(PropertyAttributeName const& key, bool value)
{
    setPropertyInternal(key.text(), value ? "true" : "false");
}

void PropertyMap::setProperty(PropertyAttributeName const& key, int value)
{
    setPropertyInternal(key.text(), std::to_string(value));
}

void PropertyMap::setProperty(PropertyAttributeName const& key, std::string const& value)
{
    setPropertyInternal(key.text(), value);
}

// Without this overload a string literal would go to the bool one, because pointer to bool is a
// built-in conversion and wins over building a std::string; "true" would be stored. The pointer
// must not be null.
void PropertyMap::setProperty(PropertyAttributeName const& key, char const* value)
{
    setPropertyInternal(key.text(), value);
}

void PropertyMap::setProperty(PropertyAttributeName const& key, boost::posix_time::ptime const& value)
{
    setPropertyInternal(key.text(), boost::posix_time::to_iso_string(value));
}

void PropertyMap::setProperty(PropertyAttributeName const& key, Color const& value)
{
    setPropertyInternal(key.text(), value.name());
}

void PropertyMap::setProperty(PropertyAttributeName const& key, Property<FixedNumberIndexPropertyTag> const& value)
{
    setProperty(key, value.value);
}

void PropertyMap::setProperty(PropertyAttributeName const& key, Property<FixedNumberValuePropertyTag> const& value)
{
    setProperty(key, value.value);
}

// Entries come out in key order, so equal maps give the same text.
std::string PropertyMap::toXml() const
{
    if (entries.empty())
        return "<properties/>\n";
    std::ostringstream text;
    text << "<properties>\n";
    // The value attribute comes before the name; keys are fixed texts and are not encoded.
    for (auto const& [key, value] : entries)
        text << " <property value=\"" << HXUtilities::EncodedXMLCharAdaptor(value) << "\" name=\"" << key << "\" />\n";
    text << "</properties>\n";
    return text.str();
}

std::string PropertyMap::toHtml() const
{
    std::string html = "<table border='0' cellpadding='3' cellspacing='5'>";
    for (auto const& [key, value] : entries) {
        html += "<tr><td style='background-color:#aaaaaa'>";
        html += HXUtilities::escapeHtml(key);
        html += "</td><td>";
        html += HXUtilities::escapeHtml(value);
        html += "</td></tr>";
    }
    html += "</table>";
    return html;
}

} // namespace HXModel
