// Property maps: typed readers and their defaults, the XML text form and the HTML table.
#include "Model/PropertyMap.h"

#include "Model/Exception.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

namespace HXModel {
namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

// The typed reader knows its value type from the tag and can supply a default: empty text, 0,
// false, the start of 1970 or a default colour. The map is const, and its size stays 0 after all
// the reads.
TEST(PropertyMapTest, AbsentKeysGiveTheDefaults)
{
    PropertyMap const map;
    EXPECT_EQ(map.value<NamePropertyTag>(), "");
    EXPECT_EQ(map.value<ContigOffsetPropertyTag>(), 0);
    EXPECT_FALSE(map.value<ReferenceSequencePropertyTag>());
    EXPECT_EQ(map.value<CreatedDatePropertyTag>(), time_from_string("1970-01-01 00:00:00"));
    EXPECT_EQ(map.value<ColorPropertyTag>(), Color());
    EXPECT_FALSE(map.hasProperty(NameProperty)); // asking does not create the key
    EXPECT_EQ(map.size(), 0u);
}

// These readers report a missing key by throwing, so a caller has to ask hasProperty first or use
// the typed form. An empty attribute name is refused when it is built, before any map is involved.
TEST(PropertyMapTest, AbsentKeyThrowsForTheUntypedReaders)
{
    PropertyMap const map;
    EXPECT_THROW(map.getPropertyValue(NameProperty), InvalidArgumentException);
    EXPECT_THROW(map.getPropertyValueAsBool(NameProperty), InvalidArgumentException);
    EXPECT_THROW(map.getPropertyValueAsInt(NameProperty), InvalidArgumentException);
    EXPECT_THROW(map.getPropertyValueAsPosixTime(NameProperty), InvalidArgumentException);
    EXPECT_THROW(PropertyAttributeName(""), InvalidArgumentException);
}

TEST(PropertyMapTest, BoolIsTrueOnlyForTheExactText)
{
    PropertyMap map;
    // The first pair is spelled out to fix the element type for the braced ones. Other texts, even
    // "1" or the empty one, read as false and do not throw.
    for (auto const& [text, expected] : {std::pair{"true", true}, {"TRUE", false}, {"1", false}, {"", false}}) {
        // Stores raw text under the key, past the typed setters, which is how the tests put values
        // into a map that those setters would not produce.
        map.setPropertyInternal("referenceSequence", text);
        EXPECT_EQ(map.value<ReferenceSequencePropertyTag>(), expected) << text;
        EXPECT_EQ(map.getPropertyValueAsBool(ReferenceSequenceProperty), expected) << text;
    }
}

// The whole text has to be a number: trailing letters, a leading space and empty text are refused,
// and 99999999999 is too large for a 32-bit int. Unlike an absent key, a bad value never turns
// into 0.
TEST(PropertyMapTest, IntegersConvertStrictly)
{
    PropertyMap map;
    map.setProperty(ContigOffsetProperty, -42);
    EXPECT_EQ(map.getPropertyValue(ContigOffsetProperty), "-42");
    EXPECT_EQ(map.value<ContigOffsetPropertyTag>(), -42);
    for (char const* bad : {"word", "12a", "", " 1", "99999999999"}) {
        map.setPropertyInternal("contigOffset", bad);
        EXPECT_THROW(map.value<ContigOffsetPropertyTag>(), boost::bad_lexical_cast) << bad;
        EXPECT_THROW(map.getPropertyValueAsInt(ContigOffsetProperty), boost::bad_lexical_cast) << bad;
    }
}

TEST(PropertyMapTest, DatesReadIsoBasicAndTheOlderSecondsForm)
{
    PropertyMap map;
    ptime const expected = time_from_string("2012-03-05 14:15:00");
    map.setPropertyInternal("createdDate", "20120305T141500");
    EXPECT_EQ(map.value<CreatedDatePropertyTag>(), expected);
    EXPECT_EQ(map.getPropertyValueAsPosixTime(CreatedDateProperty), expected);

    // Seconds since 1970: 1330905600 is midnight of 5 March 2012, and the remaining 51300 seconds
    // are 14 hours and 15 minutes. Only the untyped reader accepts this form.
    map.setPropertyInternal("createdDate", "1330956900");
    EXPECT_EQ(map.getPropertyValueAsPosixTime(CreatedDateProperty), expected);
    EXPECT_ANY_THROW(map.value<CreatedDatePropertyTag>()); // the typed reader wants ISO basic

    map.setPropertyInternal("createdDate", "word");
    // Text that fits neither form gives the special not-a-date value without an exception, so
    // callers of this reader must test for it.
    EXPECT_TRUE(map.getPropertyValueAsPosixTime(CreatedDateProperty).is_not_a_date_time());

    // Dates are written in ISO basic form only, the one form that both readers understand.
    map.setProperty(ModifiedDateProperty, expected);
    EXPECT_EQ(map.getPropertyValue(ModifiedDateProperty), "20120305T141500");
}

TEST(PropertyMapTest, SettingAKeyTwiceKeepsTheSecondValue)
{
    PropertyMap map;
    map.setProperty(LabelProperty, "first");
    // The stream operator returns the map, so insertions can be chained. It overwrites like
    // setProperty does, leaving two keys and not three.
    map << Property<LabelPropertyTag>("second") << Property<ContigOffsetPropertyTag>(7);
    EXPECT_EQ(map.getPropertyValue(LabelProperty), "second");
    EXPECT_EQ(map.getPropertyValue(ContigOffsetProperty), "7");
    EXPECT_EQ(map.size(), 2u);
}

// The name is the stored form, so reading depends on an exact match; a text that names no known
// colour throws and does not fall back to the default.
TEST(PropertyMapTest, ColoursAreStoredByName)
{
    PropertyMap map;
    map.setProperty(ColorProperty, Color(Color::Red));
    EXPECT_EQ(map.getPropertyValue(ColorProperty), "Red");
    map.setPropertyInternal("color", "Light Red");
    EXPECT_THROW(map.value<ColorPropertyTag>(), boost::bad_lexical_cast);
}

TEST(PropertyMapTest, XmlTextForm)
{
    EXPECT_EQ(PropertyMap().toXml(), "<properties/>\n");
    PropertyMap map;
    // Set before the comment but printed after it: the output follows key order, not insertion
    // order. An empty value is still written, so it can be told from an absent key.
    map.setProperty(NameProperty, "a<b");
    map.setProperty(CommentProperty, "");
    EXPECT_EQ(map.toXml(), "<properties>\n"
                           " <property value=\"\" name=\"comment\" />\n"
                           " <property value=\"a&lt;b\" name=\"name\" />\n"
                           "</properties>\n");
    // The two bytes above 7F get replacements of their own: D5 is written like an apostrophe and
    // A5 as a bullet. Only the attribute is searched for, so the rest of the layout is left to the
    // check above.
    map.setProperty(NameProperty, "\"&'\xD5<>\xA5");
    EXPECT_NE(map.toXml().find("value=\"&quot;&amp;&#039;&#039;&lt;&gt;&bull;\""), std::string::npos);
}

TEST(PropertyMapTest, XmlTextReadsBack)
{
    PropertyMap map;
    map.setProperty(NameProperty, "a<b & \"c\"");
    map.setProperty(CommentProperty, "");
    // The escape ends before the "s" because that is not a hexadecimal digit; a letter from a to f
    // there would be read as part of the byte.
    map.setProperty(LabelProperty, "it\xD5s");
    PropertyMap const read(map.toXml());
    EXPECT_EQ(read.getPropertyValue(NameProperty), "a<b & \"c\"");
    EXPECT_EQ(read.getPropertyValue(CommentProperty), "");
    EXPECT_EQ(read.getPropertyValue(LabelProperty), "it's"); // 0xD5 reads back as an apostrophe
    EXPECT_EQ(PropertyMap(PropertyMap().toXml()).size(), 0u);
    // Malformed text gives an empty map: neither an exception nor the properties read before the
    // error. The next line shows it with a complete document that merely has text behind it.
    EXPECT_EQ(PropertyMap("<properties>").size(), 0u);
    EXPECT_EQ(PropertyMap(map.toXml() + "trailing").size(), 0u);
}

TEST(PropertyMapTest, HtmlTableEscapesUserText)
{
    EXPECT_EQ(PropertyMap().toHtml(), "<table border='0' cellpadding='3' cellspacing='5'></table>");
    PropertyMap map;
    map.setPropertyInternal("a", "b");
    EXPECT_EQ(map.toHtml(), "<table border='0' cellpadding='3' cellspacing='5'>"
                            "<tr><td style='background-color:#aaaaaa'>a</td><td>b</td></tr></table>");
    // A sequence name is user text and must not become markup in the companion's view.
    map.setPropertyInternal("name", "<script>x</script>");
    EXPECT_EQ(map.toHtml().find("<script>"), std::string::npos);
}

} // namespace
} // namespace HXModel
