// Text conversions, feature keys and display styles: their text and XML records read back as
// written, and malformed records are refused with the message the key manager looks for.
#include "Main/Features/CDisplayStyle.h"
#include "Main/Features/ConfidenceBars.h"
#include "Main/Features/CFeatureKey.h"
#include "Main/Features/FeatureFilterDescription.h"
#include "Main/Features/TextConversions.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sstream>

// Checks small conversions and records against literal results, all in memory: the writers fill a
// string stream or an XML element and the constructors read it back. Text records put blanks
// between fields, so a blank inside a name travels as 0x07. The text readers report bad input by
// throwing FeatureRecordParseError, while the XML readers fall back to defaults. Table rows carry
// a name that is printed when their check fails.
TEST(TextConversions, TrimsAndMapsAsTheKeyCodeNeeds)
{
    const std::string blanks = " \t\r\n ";
    EXPECT_EQ(Trim(blanks), "");
    std::string left = blanks;
    // With nothing but blanks the left trim keeps the text, whereas TrimInPlace below empties the
    // same text, so the two can't be swapped where blank input may occur.
    TrimLeftInPlace(left);
    EXPECT_EQ(left, blanks) << "a text of blanks only is left as it is";
    std::string whole = blanks;
    EXPECT_EQ(TrimInPlace(whole), "");
    std::string padded = "  exon \t";
    EXPECT_EQ(TrimInPlace(padded), "exon");
    EXPECT_EQ(TrimRight("a]]", "]"), "a");
    EXPECT_EQ(TrimLeft("[[a", "["), "a");
    // The expected literal is split after 0x07 because a hex escape swallows following hex digits:
    // written in one piece, the escape would run on into the b.
    EXPECT_EQ(ReplaceChars("a\tb c", kBlankCharacters, '\x07'), "a\x07" "b\x07" "c");
    EXPECT_EQ(ReplaceChars("a\x07" "b", "\x07", ' '), "a b");
    EXPECT_EQ(ReplaceChars("abc", "", 'x'), "abc");
    EXPECT_EQ(IntToString(-5), "-5");
    EXPECT_EQ(ToUpperCopy("cds\x8A"), "CDS\x8A");
    EXPECT_EQ(ToLowerCopy("CDS\x8A"), "cds\x8A") << "Mac Roman letters stay";
}

TEST(TextConversions, MacRomanBecomesUtf8UpToTheFirstNul)
{
    EXPECT_EQ(MacRomanToUtf8("\x8A"), "\xC3\xA4");
    // The explicit length 5 puts the zero byte inside the string; built from the literal alone it
    // would end at "ab" and the cut would go untested.
    EXPECT_EQ(MacRomanToUtf8(std::string("ab\0cd", 5)), "ab");
    const std::string bullets(700, '\xA5');
    const std::string utf8 = MacRomanToUtf8(bullets);
    // A bullet grows from one byte to three, so 700 of them need 2100.
    ASSERT_EQ(utf8.size(), 2100u);
    EXPECT_EQ(utf8.substr(0, 3), "\xE2\x80\xA2");
}

TEST(FeatureKey, TextRecordsRoundTripAndRefuseBadLevels)
{
    std::ostringstream out;
    WriteFeatureKey(out, CFeatureKey("misc feature", 3));
    WriteFeatureKey(out, CFeatureKey("CDS", 4));
    EXPECT_EQ(out.str(), "misc\x07" "feature 3 CDS 4 ");
    std::istringstream in(out.str());
    // Both keys come from one stream, so the first read has to stop exactly where the second
    // record begins.
    const CFeatureKey first(in);
    const CFeatureKey second(in);
    EXPECT_EQ(first.GetName(), "misc feature");
    EXPECT_EQ(first.GetLevel(), 3);
    EXPECT_EQ(second.GetName(), "CDS");

    struct Bad {
        const char* name;
        const char* text;
    } const cases[] = {{"level is a word", "exon x "}, {"no level", "exon"}, {"empty", ""},
                       {"negative level", "exon -1 "}, {"level past 16 bits", "exon 70000 "}};
    for (const Bad& bad : cases) {
        std::istringstream badIn(bad.text);
        // ADD_FAILURE is reached when the constructor returns, that is, when a bad record was
        // accepted. An exception of another type passes the handler and fails the test.
        try {
            CFeatureKey key(badIn);
            ADD_FAILURE() << bad.name << ": read";
        } catch (const FeatureRecordParseError& error) {
            EXPECT_STREQ(error.what(), "Invalid CFeatureKey.") << bad.name;
        }
    }
}

TEST(FeatureKey, XmlElementAndTheSharedNullKey)
{
    TiXmlElement element("key");
    element.SetAttribute("name", "gene");
    // A missing or unreadable level in XML counts as 0, unlike in a text record, where it throws.
    EXPECT_EQ(CFeatureKey(element).GetLevel(), 0) << "no level attribute";
    element.SetAttribute("level", "2");
    EXPECT_EQ(CFeatureKey(element).GetLevel(), 2);
    element.SetAttribute("level", "two");
    EXPECT_EQ(CFeatureKey(element).GetLevel(), 0);
    // Addresses are compared because the null key is recognised by identity, as the manager's
    // lookups do.
    EXPECT_EQ(&CNullFeatureKey::Instance(), &CNullFeatureKey::Instance());
    EXPECT_EQ(CNullFeatureKey::Instance().GetName(), "");
}

TEST(DisplayStyle, TextRecordsRoundTripAndRefuseBadNumbers)
{
    std::ostringstream out;
    WriteDisplayStyle(out, CDisplayStyle());
    // Five numbers with a blank after each, then the empty name with its own closing blank, which
    // makes two blanks at the end.
    EXPECT_EQ(out.str(), "0 0 0 0 0  ");

    std::istringstream record("2 0 1 0 1 [gene]");
    const CDisplayStyle red(record);
    EXPECT_EQ(red, CDisplayStyle(2, 0, true, false, true, "[gene]"));

    std::ostringstream twoWords;
    WriteDisplayStyle(twoWords, CDisplayStyle(4, 2, false, false, true, "[gene] CDS"));
    EXPECT_EQ(twoWords.str(), "4 2 0 0 1 [gene]\x07" "CDS ");
    std::istringstream back(twoWords.str());
    EXPECT_EQ(CDisplayStyle(back).displayName, "[gene] CDS");
    std::istringstream withBel("0 0 0 0 0 a\x07" "b");
    EXPECT_EQ(CDisplayStyle(withBel).displayName, "a b");
    std::istringstream noName("1 1 0 0 1");
    EXPECT_EQ(CDisplayStyle(noName).displayName, "");

    // In turn: a flag that is neither 0 nor 1, a number too few, a word for the colour, and a
    // negative colour. A missing name, as above, is no error.
    for (const char* bad : {"2 0 2 0 1 x", "2 0 1 0", "red 0 1 0 1 x", "-1 0 0 0 0 x"}) {
        std::istringstream in(bad);
        try {
            CDisplayStyle style(in);
            ADD_FAILURE() << bad << ": read";
        } catch (const FeatureRecordParseError& error) {
            EXPECT_STREQ(error.what(), "Invalid CDisplayStyle") << bad;
        }
    }
}

TEST(DisplayStyle, XmlAttributesMergeAndStyleByte)
{
    TiXmlElement element("key");
    CDisplayStyle(4, 2, false, true, true, "[gene] CDS").WriteAttributes(element);
    EXPECT_EQ(CDisplayStyle(element), CDisplayStyle(4, 2, false, true, true, "[gene] CDS"));
    element.SetAttribute("underline", "yes");
    element.SetAttribute("color", "");
    const CDisplayStyle odd(element);
    EXPECT_FALSE(odd.underline);
    EXPECT_EQ(odd.color, 0);
    // The second argument is the answer for a text that holds no value.
    EXPECT_TRUE(ParseBoolText("", true));
    EXPECT_FALSE(ParseBoolText("1x", false));

    CDisplayStyle red(2, 0, false, false, true, "mine");
    const CDisplayStyle before = red;
    red.Merge(CDisplayStyle(4, 1, true, true, false, "other"));
    EXPECT_EQ(red, before) << "a style that is not displayed changes nothing";
    // A displayed style replaces colour and flags, but the receiver keeps its own name.
    red.Merge(CDisplayStyle(4, 0, true, false, true, "other"));
    EXPECT_EQ(red, CDisplayStyle(4, 0, true, false, true, "mine"));

    // The colour takes the low bits, case change 0x08, the second number the bits from 0x10 up,
    // and underline 0x80: 0x04 + 0x08 + 0x30 + 0x80 = 0xBC.
    EXPECT_EQ(CDisplayStyle(4, 3, true, true, true, "").StyleByte(), 0xBC);
    // Colour 9 would set the 0x08 bit and 7 in the second number would reach 0x40, so both drop to
    // 0 instead.
    EXPECT_EQ(CDisplayStyle(9, 7, false, false, true, "").StyleByte(), 0) << "out-of-range values never spill";
    // The byte holds neither the display flag nor the name, so both are passed beside it.
    EXPECT_EQ(CDisplayStyle::FromStyleByte(0xBC, true, "x"), CDisplayStyle(4, 3, true, true, true, "x"));
    EXPECT_STREQ(ColorName(7), "Yellow");
    EXPECT_STREQ(ColorName(0), "None");
}

TEST(FeatureFilterDescription, NamedCases)
{
    // The first flag decides between "Unfiltered" and the rest; the second picks the group text,
    // which uses the key and ignores the name. A single feature goes by its name, or by its key if
    // the name is empty.
    struct Row {
        const char* name;
        FeatureFilterFields fields;
        const char* expected;
    } const rows[] = {
        {"unfiltered whatever the range holds", {false, true, "exon 2", "CDS", 5}, "Unfiltered"},
        {"one named feature", {true, false, "exon 2", "exon", 5}, "Filtered by exon 2 plus 5 flanking bases"},
        {"one flanking base", {true, false, "exon 2", "exon", 1}, "Filtered by exon 2 plus 1 flanking base"},
        {"an indexed group", {true, true, "ignored", "CDS", 0}, "Filtered by multiple CDS features"},
        {"no name", {true, false, "", "gene", 0}, "Filtered by one gene feature"},
        {"no name and no key", {true, false, "", nullptr, 0}, "Filtered by one (null) feature"},
        {"negative flanking bases", {true, false, "x", "gene", -3}, "Filtered by x"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FeatureFilterDescription(row.fields), row.expected) << row.name;
}

TEST(ConfidenceBars, ScaleHeightAndBars)
{
    EXPECT_EQ(ConfidenceBarScale(1), 60);
    EXPECT_EQ(ConfidenceBarScale(2), 100);
    EXPECT_EQ(ConfidenceBarScale(3), 1);
    // A row whose full bar is 20 high: foot at 40, full top at 20.
    struct Row {
        const char* name;
        std::int32_t preference;
        std::uint8_t code;
        std::uint8_t confidence;
        std::int16_t top;
    } const rows[] = {
        {"confidence 30 of 60 is half a bar", 1, 1, 30, 30},
        {"confidence 90 of 60 is a full bar", 1, 2, 90, 20},
        {"confidence 50 of 100 is half a bar", 2, 4, 50, 30},
        {"any other preference fills every bar", 5, 8, 1, 20},
        {"confidence 0 draws as 1", 2, 1, 0, 40},
        {"three sixtieths of 20 pixels is one", 1, 1, 3, 39},
        {"a half pixel rounds away from the foot", 2, 1, 5, 39},
        {"a gap draws nothing", 1, 16, 60, 41},
        {"code 0 draws nothing", 1, 0, 60, 41},
        {"a marked code draws a full bar", 1, 0x81, 5, 20},
    };
    for (const Row& row : rows) {
        // Scale, full height 20, foot 40, left 7 and width 9, so the right edge is 7 + 9 = 16.
        ConfidenceBarLayout layout{ConfidenceBarScale(row.preference), 20, 40, 7, 9};
        const Rect bar = ConfidenceBarRect(layout, row.code, row.confidence);
        // The top is the foot less the bar's share of 20: confidence 30 of 60 gives 40 - 10 = 30.
        // Bottom is 41 because a Rect excludes its bottom line, so a top of 41 means an empty bar.
        EXPECT_EQ(bar.top, row.top) << row.name;
        EXPECT_EQ(bar.bottom, 41) << row.name;
        EXPECT_EQ(bar.left, 7) << row.name;
        EXPECT_EQ(bar.right, 16) << row.name;
    }
}
