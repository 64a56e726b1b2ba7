// Pascal-string, number, splitting and cancel-polling helpers, checked against tables of cases.
#include "Main/UIExtensions/TextUtilities.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs the text helpers on small inputs and compares the results, then polls for cancel keys and
// mouse downs on a virtual clock. Many helpers edit a Str255 in place, so P builds one from a C++
// string and turns it back for comparison. Edits of one kind and grouped integers are
// table-driven, while the other tests call their helpers directly. The cancel tests share polling
// state that lasts between calls, so their fixture resets it and they move the clock by hand.
struct P {
    Str255 bytes;
    explicit P(const std::string& text) { StringToPString(text, bytes); }
    std::string str() const { return PStringToString(bytes); }
};

using StringEdit = void (*)(Str255);

// The name becomes part of the test's name, for which GoogleTest takes letters and digits only, so
// it has no spaces.
struct EditCase {
    const char* name;
    StringEdit edit;
    std::string input;
    std::string expected;
};

// These wrappers give the helpers the one signature that StringEdit can point to; TrimDots also
// fixes the character to trim.
void StripBullet(Str255 s) { StripBulletPrefix(s); }
void TrimSpaces(Str255 s) { TrimTrailingSpaces(s); }
void TrimWhite(Str255 s) { TrimTrailingWhitespace(s); }
void Collapse(Str255 s) { CollapseRepeatedWhitespace(s); }
void TrimDots(Str255 s) { TrimTrailingChar(s, '.'); }

class PStringEdits : public testing::TestWithParam<EditCase> {};

TEST_P(PStringEdits, GiveTheExpectedText)
{
    P text(GetParam().input);
    GetParam().edit(text.bytes);
    EXPECT_EQ(text.str(), GetParam().expected);
}

// The first input is given with its length because it holds a NUL, at which a plain literal would
// end. Collapsing drops a white-space character only when it repeats the one before: two tabs
// become one, but a space and a tab both stay. The bullet, 0xA5 in Mac Roman, counts only with a
// space after it, and the text is cut through the last such pair. 0xCA, the non-breaking space, is
// trimmed as white space.
INSTANTIATE_TEST_SUITE_P(
    Cases, PStringEdits,
    testing::Values(EditCase{"TrailingSpacesAndNuls", TrimSpaces, std::string("ab  \0 ", 6), "ab"},
                    EditCase{"TrailingDots", TrimDots, "name...", "name"},
                    EditCase{"TrailingWhitespaceKeepsInner", TrimWhite, "a b\t\n \xCA", "a b"},
                    EditCase{"CollapseRepeats", Collapse, "seq1  Homo\t\tsapiens", "seq1 Homo\tsapiens"},
                    EditCase{"CollapseKeepsMixedPairs", Collapse, "a \tb", "a \tb"},
                    EditCase{"BulletPrefixToLastPair", StripBullet, "\xA5 one \xA5 two", "two"},
                    EditCase{"BulletWithoutSpaceStays", StripBullet, "\xA5two", "\xA5two"},
                    EditCase{"ShortTextLeftAlone", StripBullet, "\xA5", "\xA5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GroupCase {
    const char* name;
    std::int64_t value;
    const char* expected;
};

class GroupedIntegers : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupedIntegers, PutCommasBetweenThousands)
{
    Str255 out;
    // The Pascal-string and the C++ string forms have to agree on each value. The largest case, 2
    // to the power 32, does not fit in 32 bits.
    FormatGroupedInteger(GetParam().value, out);
    EXPECT_EQ(PStringToString(out), GetParam().expected);
    EXPECT_EQ(GroupedIntegerString(GetParam().value), GetParam().expected);
}

// Zero gives the digit 0 (not an empty text), as every count shown in a window expects.
INSTANTIATE_TEST_SUITE_P(Cases, GroupedIntegers,
                         testing::Values(GroupCase{"Zero", 0, "0"}, GroupCase{"Hundreds", 999, "999"},
                                         GroupCase{"Thousand", 1000, "1,000"},
                                         GroupCase{"NegativeThousand", -1000, "-1,000"},
                                         GroupCase{"Millions", 1234567, "1,234,567"},
                                         GroupCase{"NegativeHundred", -123, "-123"},
                                         GroupCase{"Large", 4294967296LL, "4,294,967,296"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextUtilitiesTest, ThousandsCommasInNumberTexts)
{
    // Only the digits before the decimal point are grouped, and the sign is not counted as a
    // digit: "-123" gets no comma, while the fraction of "1234.5678" stays whole.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {{"-123", "-123"},      {"1234.5678", "1,234.5678"}, {"-1234", "-1,234"},
                 {"123456", "123,456"}, {"1", "1"},                  {".5", ".5"},
                 {"-12345678.9", "-12,345,678.9"}};
    for (const auto& c : cases) {
        // The commas go into the caller's buffer, which therefore needs room to grow:
        // "-12345678.9" becomes two characters longer.
        char buffer[64];
        std::strcpy(buffer, c.input);
        InsertThousandsCommas(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.input;
        EXPECT_EQ(GroupThousands(c.input), c.expected);
    }
}

TEST(TextUtilitiesTest, NumericTextsDurationsPaddingAndParsing)
{
    // An empty text counts as numeric, so a caller that needs a number has to check for it
    // separately. One leading minus and one decimal point are allowed, a plus is not.
    EXPECT_TRUE(IsNumeric(""));
    EXPECT_FALSE(IsNumeric("1.2.3"));
    EXPECT_TRUE(IsNumeric("-5"));
    EXPECT_FALSE(IsNumeric("+5"));
    EXPECT_FALSE(IsNumeric("--5"));
    EXPECT_TRUE(IsNumeric("3.25"));

    EXPECT_EQ(FormatDuration(3661), "01:01:01");
    // The hours are not wrapped into days or cut to two digits: 360000 / 3600 gives 100.
    EXPECT_EQ(FormatDuration(360000), "100:00:00");
    EXPECT_EQ(FormatDuration(0), "00:00:00");
    EXPECT_EQ(FormatPaddedInteger(42, 5, ' '), "   42");
    // The width is a minimum, so a longer number is written in full.
    EXPECT_EQ(FormatPaddedInteger(123456, 3, '0'), "123456");

    EXPECT_EQ(ParseInteger("42abc"), 42);
    // The second argument is the fallback, returned when no number starts the text or the number
    // is too large. Text after the digits is ignored.
    EXPECT_EQ(ParseInteger("-17", 5), -17);
    EXPECT_EQ(ParseInteger("", 9), 9);
    EXPECT_EQ(ParseInteger("x1", 9), 9);
    EXPECT_EQ(ParseInteger("99999999999999999999999", 7), 7);
}

TEST(TextUtilitiesTest, ConcatenationStaysWithinTheMaximum)
{
    P dst("");
    // The first argument is the greatest length of the result. The pieces hold 3 + 0 + 7
    // characters, so the last one loses two.
    ConcatPStrings(8, dst.bytes, P("abc").bytes, P("").bytes, P("defghij").bytes);
    EXPECT_EQ(dst.str(), "abcdefgh");

    P counter("");
    ConcatNumberPString(255, counter.bytes, P("Reads: ").bytes, 12345, true, P(" total").bytes);
    EXPECT_EQ(counter.str(), "Reads: 12,345 total");

    Str255 record;
    FormatRecordCounter(3, 10, record);
    EXPECT_EQ(PStringToString(record), "< #3 of 10 >");

    P longText(std::string(250, 'x'));
    // 250 + 10 would be 260, but the length byte of a Pascal string holds 255 at most, so only
    // five of the characters are added.
    AppendPStringTo(longText.bytes, P("0123456789").bytes);
    EXPECT_EQ(longText.bytes[0], 255);

    Str255 limited;
    CopyCToPStringLimited("abcdef", limited, 3);
    EXPECT_EQ(PStringToString(limited), "abc");
    // A negative limit gives an empty string, not an unlimited copy.
    CopyCToPStringLimited("abcdef", limited, -1);
    EXPECT_EQ(limited[0], 0);
    CopyCToPString(std::string(400, 'y').c_str(), limited);
    EXPECT_EQ(limited[0], 255);

    char small[4];
    // The size counts the terminating NUL, so four bytes hold three characters.
    CopyCStringLimited("abcdef", small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

TEST(TextUtilitiesTest, ReplacingInsideTexts)
{
    P paren("Contig (12 reads) done");
    EXPECT_TRUE(ReplaceParenthesised(paren.bytes, P("3").bytes));
    EXPECT_EQ(paren.str(), "Contig (3) done");
    // Both characters are there, but the closing one comes first, so there is no pair to replace.
    P noPair("close) before (open");
    EXPECT_FALSE(ReplaceParenthesised(noPair.bytes, P("x").bytes));

    P text("Find the FIND word");
    // The last argument set to true ignores letter case, and only the first match is replaced:
    // "Find" goes, "FIND" stays.
    EXPECT_TRUE(ReplaceInPString(text.bytes, P("find").bytes, P("seek").bytes, true));
    EXPECT_EQ(text.str(), "seek the FIND word");
    EXPECT_FALSE(ReplaceInPString(text.bytes, P("FINDX").bytes, P("a").bytes, false));
    EXPECT_FALSE(ReplaceInPString(text.bytes, P("").bytes, P("a").bytes, false));
    // Replacing one character of 252 by ten would give 261, past the 255 a Pascal string holds.
    // The replacement is then refused as a whole and the text keeps its length.
    P full(std::string(250, 'a') + "bc");
    EXPECT_FALSE(ReplaceInPString(full.bytes, P("b").bytes, P("0123456789").bytes, false));
    EXPECT_EQ(full.bytes[0], 252);

    P alert("Could not open ^0 (^1); ^2 stays");
    EXPECT_TRUE(ReplacePlaceholders(alert.bytes, P("a.scf").bytes, P("-43").bytes));
    EXPECT_EQ(alert.str(), "Could not open a.scf (-43); ^2 stays");
    P tooLong("^0^1");
    // 200 + 100 characters are too many, so the result is cut to 250, of which the last three are
    // periods. The call still reports success.
    EXPECT_TRUE(ReplacePlaceholders(tooLong.bytes, P(std::string(200, 'x')).bytes, P(std::string(100, 'y')).bytes));
    EXPECT_EQ(tooLong.bytes[0], 250);
    EXPECT_EQ(tooLong.str().substr(247), "...");

    P path("a/b/c");
    // The last separator itself is kept, only what follows it goes.
    EXPECT_TRUE(TruncateAfterLastChar(path.bytes, '/'));
    EXPECT_EQ(path.str(), "a/b/");
    EXPECT_FALSE(TruncateAfterLastChar(path.bytes, ':'));
}

TEST(TextUtilitiesTest, BuffersAndCaseInsensitiveSearch)
{
    unsigned char bases[] = "AC-GT-N";
    // The kept characters move to the front and the new length is returned; the caller uses that
    // many bytes and must not rely on a terminator.
    EXPECT_EQ(RemoveCharacter(bases, 7, '-'), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bases), 5), "ACGTN");
    // The literal is split because 'c' is a hexadecimal digit and would otherwise be read as part
    // of the escape before it. Of the six bytes the tab, the control character and the byte above
    // ASCII are dropped.
    unsigned char mixed[] = "a\tb\x01\x80" "c";
    EXPECT_EQ(KeepPrintable(mixed, 6), 3);
    unsigned char lines[] = "a\nb\rc";
    LineFeedsToReturns(lines, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(lines), 5), "a\rb\rc");
    // Turning the returns back changes all of them, also the one that was a return from the start,
    // so the two calls do not undo each other.
    ReturnsToLineFeeds(lines, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(lines), 5), "a\nb\nc");

    const unsigned char haystack[] = "GATTACA";
    EXPECT_TRUE(ContainsPattern(haystack, 7, P("tac").bytes, false));
    // Here true means that letter case counts, the reverse of the last argument of
    // ReplaceInPString.
    EXPECT_FALSE(ContainsPattern(haystack, 7, P("tac").bytes, true));
    EXPECT_FALSE(ContainsPattern(haystack, 0, P("G").bytes, true));
    // The pattern would match the bytes in memory, but only the first three belong to the text, so
    // the length has to bound the search.
    EXPECT_FALSE(ContainsPattern(haystack, 3, P("GATT").bytes, true));
    EXPECT_EQ(FindChar(haystack, 'T', 7), 2);
    // With length 2 only positions 0 and 1 are searched, and the first 'T' stands at 2.
    EXPECT_EQ(FindChar(haystack, 'T', 2), -1);

    EXPECT_EQ(CompareNoCase("Alpha", "ALPHA"), 0);
    EXPECT_LT(CompareNoCase("alpha", "Beta"), 0);
    EXPECT_EQ(CompareNoCaseN("abcX", "ABCy", 3), 0);
    // A null text compares as equal, so 0 does not prove that there were two texts to compare.
    EXPECT_EQ(CompareNoCaseN(nullptr, "a", 3), 0);
    // A match that begins inside an earlier partial match is still found.
    EXPECT_EQ(FindNoCase("aab", "AAAB"), 1);
    EXPECT_EQ(FindNoCase("x", nullptr), -1);
    EXPECT_TRUE(EndsWithNoCase("reads.FASTQ", ".fastq"));
    EXPECT_FALSE(EndsWithNoCase("a.fastq.gz", ".fastq"));
    EXPECT_TRUE(EndsWithNoCasePString(P("x.AB1").bytes, P(".ab1").bytes));
}

TEST(TextUtilitiesTest, AmbiguityLettersFollowTheInstalledCodeSet)
{
    unsigned char text[] = "ACGTxu-N";
    EXPECT_EQ(KeepAmbiguityLetters(text, 8), 8); // no code set: unchanged
    // The table has one entry for each possible byte value and is indexed by the character itself,
    // hence the unsigned char in the loop.
    bool accepted[256] = {};
    for (unsigned char c : std::string("ACGTN"))
        accepted[c] = true;
    SetAmbiguityCodeTable(accepted);
    // 'x' and '-' are dropped. The 'u' stays although the table marks neither 'u' nor 'U'.
    EXPECT_EQ(KeepAmbiguityLetters(text, 8), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 6), "ACGTuN");
    // The installed code set lasts from call to call, so it is taken out again for whatever runs
    // next.
    SetAmbiguityCodeTable(nullptr);
}

TEST(TextUtilitiesTest, Splitting)
{
    EXPECT_EQ(SplitString("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    // The result has one piece more than there are separators, so even an empty text gives one
    // empty piece.
    EXPECT_EQ(SplitString("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitString("a,", ','), (std::vector<std::string>{"a", ""}));

    std::string out[3];
    // The array's size bounds the count, and the fourth piece is dropped.
    EXPECT_EQ(SplitByPattern("one::two::three::four", out, 3, "::"), 3);
    EXPECT_EQ(out[2], "three");
    // Unlike SplitString, a pattern at the end adds no piece to the count, but the next element is
    // emptied, so the "two" from the call before is gone.
    EXPECT_EQ(SplitByPattern("one::", out, 3, "::"), 1);
    EXPECT_EQ(out[0], "one");
    EXPECT_EQ(out[1], "");
    EXPECT_EQ(SplitByPattern("", out, 3, "::"), 0);
    EXPECT_EQ(SplitByPattern("whole", out, 3, ""), 1);
    EXPECT_EQ(out[0], "whole");

    // Cells lie row by row, two to a row, so grid[2] is the first cell of the second row.
    std::string grid[3 * 2];
    // The second row has one column only: with whole rows it is skipped and the third moves up.
    EXPECT_EQ(SplitGrid("a\tb\nc\nd\te", grid, 2, 3, true, '\t', '\n'), 3);
    // The count above is 3 although only two rows were stored: a skipped row is counted too. The
    // cells left over are emptied.
    EXPECT_EQ(grid[0], "a");
    EXPECT_EQ(grid[2], "d");
    EXPECT_EQ(grid[3], "e");
    EXPECT_EQ(grid[4], "");
    EXPECT_EQ(SplitGrid("a\tb\nc\nd\te", grid, 2, 3, false, '\t', '\n'), 3);
    EXPECT_EQ(grid[2], "c");
    EXPECT_EQ(SplitGrid(nullptr, grid, 2, 3, false, '\t', '\n'), 0);
}

class CancelPolling : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(1000, 0);
        // Forgets when an earlier test last looked at the queue, so that the first call in each
        // test does look.
        ResetCancelPolling();
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // A helper that uses ASSERT_EQ has to return void, because a failed assertion leaves it with a
    // plain return.
    static void PostKey(char key, EventModifiers modifiers)
    {
        EventRecord event{};
        event.what = keyDown;
        event.message = static_cast<unsigned char>(key);
        event.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
};

TEST_F(CancelPolling, CommandPeriodAndEscapeCancelAtMostEveryTenTicks)
{
    // This look finds an empty queue and starts the ten ticks during which the next call does not
    // look again.
    EXPECT_FALSE(UserRequestedCancel());
    PostKey('.', cmdKey);
    // Within ten ticks of the last look, the queue is not asked.
    EXPECT_FALSE(UserRequestedCancel());
    Platform::AdvanceVirtualClock(10);
    EXPECT_TRUE(UserRequestedCancel());
    Platform::AdvanceVirtualClock(10);
    EXPECT_FALSE(UserRequestedCancel()); // the key was taken

    PostKey(0x1B, 0);
    Platform::AdvanceVirtualClock(10);
    EXPECT_THROW(ThrowIfUserCancelled(), UserAbortedException);

    PostKey('.', 0); // a plain period is typing, not a cancel
    // Without this step the answer would be false for lack of a look, whatever key was waiting.
    Platform::AdvanceVirtualClock(10);
    EXPECT_FALSE(UserRequestedCancel());
}

TEST_F(CancelPolling, FlushingInputAndPendingMouseDowns)
{
    EXPECT_FALSE(MouseDownPending());
    EventRecord down{};
    down.what = mouseDown;
    ASSERT_EQ(Platform::PostEventRecord(down), noErr);
    // The clock has not moved since the first call, so this check is not held back for ten ticks
    // as the cancel check is.
    EXPECT_TRUE(MouseDownPending());
    FlushInputEvents();
    EXPECT_FALSE(MouseDownPending());
}

} // namespace
