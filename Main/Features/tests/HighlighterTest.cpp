// The highlighter's settings in their text form (read back as written, and read as far as they
// match) and its per-base rules over plain, ambiguous, gap and marked bases.
#include "Main/Features/Highlighter.h"

#include <gtest/gtest.h>

#include <random>

// Each row parses into fresh defaults and compares the whole rendered text, so a field the parser
// did not reach shows up with its default value. A read that stops early therefore keeps what came
// before the stop and leaves the rest alone.
TEST(HighlighterSettings, TextForm)
{
    const HighlighterSettings defaults;
    EXPECT_EQ(defaults.ToString(),
              "ApplyHighlighter=False ColorRed=35328 ColorGreen=11008 ColorBlue=57856 MatchModifier=All "
              "IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=False "
              "ConfidenceLowerBound=1 ConfidenceUpperBound=20 OverridesOtherDisplays=True");
    struct Row {
        const char* name;
        const char* text;
        // A std::string rather than a pointer, because several rows take the temporary returned by
        // defaults.ToString(), which has to be owned by the row.
        std::string expected;
    } const rows[] = {
        {"ends after its second pair", "ApplyHighlighter=True ColorRed=0",
         "ApplyHighlighter=True ColorRed=0 ColorGreen=11008 ColorBlue=57856 MatchModifier=All "
         "IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=False "
         "ConfidenceLowerBound=1 ConfidenceUpperBound=20 OverridesOtherDisplays=True"},
        {"a blank before the first =", "ApplyHighlighter =True ColorRed=0", defaults.ToString()},
        {"a value in lower case", "ApplyHighlighter=true ColorRed=0", defaults.ToString()},
        {"tabs, line breaks and blanks after =",
         "\tApplyHighlighter= True\n ColorRed=\t-1\r\nColorGreen=65536 ColorBlue=+7 MatchModifier=Any",
         "ApplyHighlighter=True ColorRed=65535 ColorGreen=0 ColorBlue=7 MatchModifier=Any "
         "IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=False "
         "ConfidenceLowerBound=1 ConfidenceUpperBound=20 OverridesOtherDisplays=True"},
        {"a number past 32 bits", "ApplyHighlighter=True ColorRed=4294967296 ColorGreen=1",
         "ApplyHighlighter=True ColorRed=35328 ColorGreen=11008 ColorBlue=57856 MatchModifier=All "
         "IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=False "
         "ConfidenceLowerBound=1 ConfidenceUpperBound=20 OverridesOtherDisplays=True"},
        {"text glued after a symbol", "ApplyHighlighter=TrueX ColorRed=0",
         "ApplyHighlighter=True ColorRed=35328 ColorGreen=11008 ColorBlue=57856 MatchModifier=All "
         "IncludeAmbiguousBases=False IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=False "
         "ConfidenceLowerBound=1 ConfidenceUpperBound=20 OverridesOtherDisplays=True"},
        {"empty", "", defaults.ToString()},
    };
    // Colours are read as 32-bit numbers and cut to 16 bits: -1 becomes 65535 and 65536 becomes 0.
    // 4294967296 does not fit 32 bits, so reading ends there: red keeps 35328, and ColorGreen=1
    // behind it is not taken either. With "TrueX" the value True is still accepted, but the glued
    // X ends the read before ColorRed=0.
    for (const Row& row : rows) {
        HighlighterSettings settings;
        settings.FromString(row.text);
        EXPECT_EQ(settings.ToString(), row.expected) << row.name;
    }
    // Switching the highlighter on is not enough for it to be active: the text ends before the
    // three Include switches, which stay False.
    HighlighterSettings partial;
    partial.FromString("ApplyHighlighter=True ColorRed=0");
    EXPECT_FALSE(partial.IsActive()) << "no criterion is on";

    // Written and read back: every colour component and bounds across 32 bits.
    std::mt19937 random(115);
    // Round 0 pins the extremes (blue 65535, the lowest lower bound, the highest upper bound), and
    // the later rounds draw from the fixed seed, so a failing round comes back on the next run.
    for (int i = 0; i < 200; ++i) {
        HighlighterSettings written;
        written.SetApplyHighlighter(random() % 2);
        written.SetColor(RGBColor{std::uint16_t(random()), std::uint16_t(random()), std::uint16_t(i == 0 ? 65535 : random())});
        const std::int32_t modifier = std::int32_t(random() % 2);
        written.SetMatchModifier(modifier);
        written.SetIncludeAmbiguousBases(random() % 2);
        written.SetIncludeUnAmbiguousBases(random() % 2);
        written.SetIncludeConfidenceThreshold(random() % 2);
        written.SetConfidenceLowerBound(i == 0 ? std::numeric_limits<std::int32_t>::min() : std::int32_t(random()));
        // Outside round 0 this gives 0 down to -999, so minus signs go through the text form too,
        // and the upper bound often lies below the lower one. The settings must keep such a pair
        // as given instead of sorting it.
        written.SetConfidenceUpperBound(i == 0 ? std::numeric_limits<std::int32_t>::max() : -std::int32_t(random() % 1000));
        written.SetOverridesOtherDisplays(random() % 2);
        // Reading starts from defaults, so a field missing from the text would compare as its
        // default and differ from the random value in most rounds.
        HighlighterSettings read;
        read.FromString(written.ToString());
        EXPECT_TRUE(read == written) << written.ToString();
    }
}

TEST(Highlighter, RulesOverBases)
{
    // A base code has one bit per possible base: R is 5, which is A (1) plus G (4), and N is 15,
    // all four. A gap has bit 16 to itself, and the marked A is code 1 with 0x80 added.
    const std::uint8_t A = 1, N = 15, R = 5, gap = 16, markedA = 0x81;
    // The bounds are set the wrong way round, 20 as lower and 1 as upper, so the confidence rows
    // also show that their order does not matter. The accepted range is 1 to 20 with both ends
    // included: 1 and 20 match, 0 and 21 do not.
    auto settings = [](std::int32_t modifier, bool ambiguous, bool unambiguous, bool confidence) {
        HighlighterSettings s;
        s.SetApplyHighlighter(true);
        s.SetMatchModifier(modifier);
        s.SetIncludeAmbiguousBases(ambiguous);
        s.SetIncludeUnAmbiguousBases(unambiguous);
        s.SetIncludeConfidenceThreshold(confidence);
        s.SetConfidenceLowerBound(20);
        s.SetConfidenceUpperBound(1);
        return s;
    };
    // Modifier 1 asks for all enabled criteria and 0 for any one of them. No base is both
    // ambiguous and unambiguous, so with both kinds on, modifier 1 matches nothing while modifier
    // 0 matches A and even a gap, which counts as unambiguous.
    struct Row {
        const char* name;
        HighlighterSettings settings;
        std::uint8_t code;
        std::uint8_t confidence;
        bool marked;
    } const rows[] = {
        {"all of both kinds: nothing", settings(1, true, true, false), A, 10, false},
        {"all of both kinds: not even N", settings(1, true, true, false), N, 10, false},
        {"any of both kinds: A", settings(0, true, true, false), A, 10, true},
        {"any of both kinds: a gap", settings(0, true, true, false), gap, 0, true},
        {"unambiguous marks a gap", settings(1, false, true, false), gap, 0, true},
        {"ambiguous marks R", settings(1, true, false, false), R, 0, true},
        {"ambiguous leaves a gap", settings(1, true, false, false), gap, 0, false},
        {"confidence 1 with swapped bounds", settings(1, false, false, true), A, 1, true},
        {"confidence 20", settings(1, false, false, true), A, 20, true},
        {"confidence 21", settings(1, false, false, true), A, 21, false},
        {"confidence 0", settings(1, false, false, true), A, 0, false},
        {"a gap never meets the confidence", settings(1, false, false, true), gap, 10, false},
        {"a marked base never meets the confidence", settings(0, false, false, true), markedA, 10, false},
        {"all: ambiguous and confident", settings(1, true, false, true), N, 5, true},
        {"all: ambiguous but not confident", settings(1, true, false, true), N, 50, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Highlighter(row.settings).Matches(row.code, row.confidence), row.marked) << row.name;

    // N would match the ambiguous criterion here, so the false result comes from the apply switch
    // alone.
    HighlighterSettings off = settings(1, true, false, false);
    off.SetApplyHighlighter(false);
    EXPECT_FALSE(Highlighter(off).Matches(N, 5));

    // A run: bases buffer from position 100, tested from 101.
    const std::uint8_t bases[] = {A, N, A, R, gap};
    auto confidence = [](std::int32_t position) { return std::uint8_t(position - 100); };
    std::vector<std::uint8_t> attributes;
    // The three runs share the attributes vector and depend on their order: this one must leave it
    // empty, so that the next one shows the vector being sized to the run and filled with zeros.
    Highlighter(off).MarkRun(bases, 100, 101, 4, confidence, attributes);
    EXPECT_TRUE(attributes.empty()) << "inactive settings allocate nothing";
    HighlighterSettings under = settings(1, true, false, false);
    under.SetOverridesOtherDisplays(false);
    Highlighter(under).MarkRun(bases, 100, 101, 4, confidence, attributes);
    // Positions 101 to 104 hold N, A, R and the gap. Only N and R are ambiguous, so the first and
    // third bytes are marked, with 0x10 because overriding is off.
    EXPECT_EQ(attributes, (std::vector<std::uint8_t>{0x10, 0, 0x10, 0}));
    // Starting from ones shows that marking adds to a byte: 1 becomes 0x21 where a base matches,
    // and stays 1 elsewhere. The mark is 0x20 this time because the settings helper leaves
    // overriding at its default, True.
    attributes = {1, 1, 1, 1};
    Highlighter(settings(1, true, false, false)).MarkRun(bases, 100, 101, 4, confidence, attributes);
    EXPECT_EQ(attributes, (std::vector<std::uint8_t>{0x21, 1, 0x21, 1}));
}
