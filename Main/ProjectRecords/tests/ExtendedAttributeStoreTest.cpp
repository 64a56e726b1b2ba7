// The attribute store: the exact printed XML, typed reading and writing, and values that must
// survive a round trip through their text.
#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Pins down how attributes turn into XML text and back. A store is built from text, changed
// through typed setters, printed with GetXml and, where the round trip matters, parsed again into
// a second store. The typed getters read the element's text whatever its type attribute says, so a
// value set as one type can be read as another. Missing keys and unreadable text give empty
// values, while an incomplete pair raises an exception.
std::unique_ptr<ExtendedAttributeStore> Empty()
{
    return ExtendedAttributeStore::FromText("");
}

// Prints the store and parses the result, so a getter on the answer sees what survived the text
// and not what the first store held in memory.
std::unique_ptr<ExtendedAttributeStore> Reread(const ExtendedAttributeStore& store)
{
    return ExtendedAttributeStore::FromText(store.GetXml());
}

// The low 16 bits hold the whole part and the high 16 bits the fraction digits, both signed. For
// -1 and 5 the packed value is 0x0005FFFF; without the cast to int16_t the whole part would read
// as 65535.
std::pair<int, int> Unpack(std::uint32_t packed)
{
    return {static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
}

TEST(ExtendedAttributeStoreXml, EmptyTextPrintsRootTagsAndOneLineFeed)
{
    EXPECT_EQ(Empty()->GetXml(), "<HXExtendedAttributes></HXExtendedAttributes>\n");
    // A self-closed root prints with separate start and end tags, the same as a store made from
    // empty text.
    EXPECT_EQ(ExtendedAttributeStore::FromText("<HXExtendedAttributes/>")->GetXml(),
              "<HXExtendedAttributes></HXExtendedAttributes>\n");
}

TEST(ExtendedAttributeStoreXml, IntegerPrintsThreeLines)
{
    auto store = Empty();
    store->SetInteger("k", 5);
    EXPECT_EQ(store->GetXml(), "<HXExtendedAttributes>\n"
                               "<element key=\"k\" type=\"integer\">5</element>\n"
                               "</HXExtendedAttributes>\n");
}

TEST(ExtendedAttributeStoreXml, EveryTypeHasItsPrintedForm)
{
    auto store = Empty();
    store->SetInteger("i", -42);
    // There is no separate type for truth values: they print as integer 1 or 0. Elements appear in
    // the order they were set.
    store->SetBool("b", 1);
    store->SetFloatPair("f", 1, 25);
    store->SetString("s", "two words");
    // The Base64 text of a blob ends with a line feed that belongs to the element's content, so
    // the closing tag starts on a new line.
    store->SetBlob("x", "foo");
    // Pairs become nested item elements, one per line, with both halves held in attributes.
    store->SetPairs("q", {{"gene", "abc"}, {"note", "it's"}});
    EXPECT_EQ(store->GetXml(),
              "<HXExtendedAttributes>\n"
              "<element key=\"i\" type=\"integer\">-42</element>\n"
              "<element key=\"b\" type=\"integer\">1</element>\n"
              "<element key=\"f\" type=\"float\">1.25</element>\n"
              "<element key=\"s\" type=\"string\">two words</element>\n"
              "<element key=\"x\" type=\"blob\">Zm9v\n</element>\n"
              "<element key=\"q\" type=\"xml\">\n"
              "<item first=\"gene\" second=\"abc\"></item>\n"
              "<item first=\"note\" second=\"it's\"></item>\n"
              "</element>\n"
              "</HXExtendedAttributes>\n");
}

TEST(ExtendedAttributeStoreXml, DoubleQuoteAloneSwitchesToSingleQuotes)
{
    auto store = Empty();
    // The key holds double quotes and no single ones, so the attribute can be wrapped in single
    // quotes and the key printed as it is.
    store->SetString("say \"hi\"", "v");
    EXPECT_EQ(store->GetXml(), "<HXExtendedAttributes>\n"
                               "<element key='say \"hi\"' type=\"string\">v</element>\n"
                               "</HXExtendedAttributes>\n");
}

TEST(ExtendedAttributeStoreRead, MissingKeysAnswerEmptyValues)
{
    auto store = Empty();
    EXPECT_FALSE(store->Has("none"));
    EXPECT_EQ(store->GetElement("none"), nullptr);
    EXPECT_EQ(store->GetInteger("none"), 0);
    EXPECT_EQ(store->GetString("none"), "");
    EXPECT_FALSE(store->GetBool("none"));
    EXPECT_EQ(store->GetFloatPair("none"), 0u);
    EXPECT_EQ(store->GetBlob("none"), "");
    AttributePairList pairs;
    store->GetPairs("none", pairs);
    EXPECT_TRUE(pairs.empty());
}

TEST(ExtendedAttributeStoreRead, FloatPairs)
{
    auto store = Empty();
    store->SetFloatPair("f", -1, 5);
    EXPECT_EQ(store->GetString("f"), "-1.5");
    EXPECT_EQ(Unpack(Reread(*store)->GetFloatPair("f")), std::make_pair(-1, 5));
    // The digits after the point are read as a whole number, so "05" and "5" both give 5 and the
    // two texts answer the same pair.
    for (const char* text : {"1.05", "1.5"}) {
        store->SetString("g", text);
        EXPECT_EQ(Unpack(store->GetFloatPair("g")), std::make_pair(1, 5)) << text;
    }
}

TEST(ExtendedAttributeStoreRead, IntegerText)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Reading skips leading blanks, stops at the first character that is no digit and gives 0 when
    // there are no digits. Numbers beyond 32 bits are held at the nearest limit instead of
    // wrapping.
    const Case cases[] = {{"12", 12}, {"  -7", -7}, {"12x", 12}, {"x12", 0}, {"", 0},
                          {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    auto store = Empty();
    for (const Case& c : cases) {
        store->SetString("n", c.text);
        EXPECT_EQ(store->GetInteger("n"), c.value) << c.text;
    }
}

TEST(ExtendedAttributeStoreWrite, SettingAStringKeepsTheOldType)
{
    auto store = Empty();
    store->SetInteger("k", 3);
    // The element exists, so just its text is replaced and the type stays integer. GetInteger then
    // takes the leading 17, and after "apples" there is no number left and it gives 0.
    store->SetString("k", "17 apples");
    EXPECT_EQ(store->GetElement("k")->Attribute("type"), std::string("integer"));
    EXPECT_EQ(store->GetString("k"), "17 apples");
    EXPECT_EQ(store->GetInteger("k"), 17);
    store->SetString("k", "apples");
    EXPECT_EQ(store->GetInteger("k"), 0);
}

TEST(ExtendedAttributeStoreWrite, SetBoolWritesOneOrZeroAsInteger)
{
    auto store = Empty();
    store->SetBool("t", 1);
    store->SetBool("f", 0);
    EXPECT_EQ(store->GetString("t"), "1");
    EXPECT_EQ(store->GetString("f"), "0");
    EXPECT_EQ(store->GetElement("t")->Attribute("type"), std::string("integer"));
    EXPECT_TRUE(store->GetBool("t"));
    EXPECT_FALSE(store->GetBool("f"));
}

TEST(ExtendedAttributeStoreRead, FirstOfTwoElementsWithOneKeyWins)
{
    auto store = ExtendedAttributeStore::FromText(
        "<HXExtendedAttributes><element key=\"a\" type=\"string\">first</element>"
        "<element key=\"a\" type=\"string\">second</element></HXExtendedAttributes>");
    EXPECT_EQ(store->GetString("a"), "first");
}

TEST(ExtendedAttributeStoreRead, UnparsableTextAnswersAsEmptyAndSettersMakeARoot)
{
    // The text breaks off inside a tag. The store is still usable: lookups find nothing, and the
    // first setter supplies the root that printing needs.
    auto store = ExtendedAttributeStore::FromText("<HXExtendedAttributes><element key=");
    EXPECT_FALSE(store->Has("element"));
    store->SetInteger("k", 1);
    EXPECT_EQ(Reread(*store)->GetInteger("k"), 1);
}

TEST(ExtendedAttributeStoreRead, ItemWithoutSecondRaises)
{
    auto store = ExtendedAttributeStore::FromText(
        "<HXExtendedAttributes><element key=\"q\" type=\"xml\"><item first=\"a\"/></element>"
        "</HXExtendedAttributes>");
    AttributePairList pairs;
    // A missing second attribute is an error, unlike an empty one, which is a valid value.
    EXPECT_THROW(store->GetPairs("q", pairs), std::runtime_error);
}

TEST(ExtendedAttributeStoreWrite, SetElementTakesNewElementAndCopiesOverKnownOne)
{
    auto store = Empty();
    // For an unknown key the store takes the pointer itself, so the element has to come from new
    // and must not be deleted here.
    auto* fresh = new TiXmlElement("element");
    fresh->SetAttribute("type", "string");
    fresh->LinkEndChild(new TiXmlText("one"));
    store->SetElement("e", fresh); // the store owns it now
    EXPECT_EQ(store->GetString("e"), "one");

    // The key is known now, so the store copies the content and leaves the argument to its owner.
    // That is why an element on the stack works here; handed over under a new key, it would be
    // deleted by the store as well.
    TiXmlElement replacement("element");
    replacement.SetAttribute("type", "string");
    replacement.LinkEndChild(new TiXmlText("two"));
    store->SetElement("e", &replacement);
    EXPECT_EQ(store->GetString("e"), "two");
    EXPECT_NE(store->GetElement("e"), &replacement);
    EXPECT_EQ(Reread(*store)->GetString("e"), "two");
}

// Values that must read back exactly as they were set. Values holding "<", "&" or both quotation
// marks, printed unescaped, would come back damaged or unreadable.
TEST(ExtendedAttributeStoreRoundTrip, StringsAndKeysSurviveTheirText)
{
    // Each text aims at one way XML can alter a value: blanks that TinyXML condenses by default,
    // markup characters, an entity that must not be decoded a second time, both kinds of quotation
    // marks, line ends, and bytes that are not valid UTF-8.
    const std::string values[] = {
        "plain",
        "  leading, trailing  and   repeated  ",
        "   ",
        "\t\n",
        "a < b && c > d",
        "&amp; is not decoded twice",
        "both \"double\" and 'single' quotes",
        "only \"double\"",
        "line one\nline two\r\nline three",
        "]]> inside",
        "Mac Roman \xa5\xa4\xbf bytes",
        "",
    };
    for (const std::string& value : values) {
        auto store = Empty();
        store->SetString("value", value);
        // The same text also serves as a key, because keys are printed as attributes and need
        // their own escaping. The empty value uses a substitute key.
        store->SetString(value.empty() ? std::string("empty-key") : value, "keyed");
        auto reread = Reread(*store);
        EXPECT_EQ(reread->GetString("value"), value) << store->GetXml();
        EXPECT_EQ(reread->GetString(value.empty() ? std::string("empty-key") : value), "keyed")
            << store->GetXml();
    }
}

TEST(ExtendedAttributeStoreRoundTrip, BlobsAndPairs)
{
    std::string bytes;
    // Multiples of 7 taken modulo 256 give 200 different bytes, among them zero and values above
    // 127, so a blob cut at a zero byte would be noticed.
    for (int i = 0; i < 200; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    const AttributePairList pairs = {{"note", "a<b & \"c\" 'd'"}, {"", "empty first"}};
    auto store = Empty();
    store->SetBlob("blob", bytes);
    store->SetPairs("qualifiers", pairs);
    auto reread = Reread(*store);
    EXPECT_EQ(reread->GetBlob("blob"), bytes);
    AttributePairList back;
    reread->GetPairs("qualifiers", back);
    EXPECT_EQ(back, pairs);
}

} // namespace
