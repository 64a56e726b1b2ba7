// The rule of one trim phase on plain read values, the three window scans, the stored form of the
// phase set and the run of several phases, including the empty result that is reported instead of
// produced.
#include "Main/Trimming/TrimPhaseEvaluation.h"

#include "Main/UIExtensions/MultiPhaseTrimEndsSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The four bases take one bit each and N is their sum, 1 + 2 + 4 + 8 = 15. The gap's 16 is the
// next bit up and shares none with a base.
constexpr std::uint8_t A = 1, C = 2, G = 4, T = 8, N = 15, kGap = 16;

// Repeats A, C, G, T, so the read holds no ambiguous code until a test writes one in. Length 0
// gives an empty read.
std::vector<std::uint8_t> Good(std::size_t length)
{
    std::vector<std::uint8_t> codes(length);
    const std::uint8_t cycle[] = {A, C, G, T};
    for (std::size_t i = 0; i < length; ++i)
        codes[i] = cycle[i % 4];
    return codes;
}

// One byte per base, 1 for bad and 0 for good, which is the form the scans take. The positions are
// not range-checked, so each must be below length.
std::vector<std::uint8_t> Flags(std::size_t length, std::initializer_list<std::size_t> bad)
{
    std::vector<std::uint8_t> flags(length, 0);
    for (std::size_t i : bad)
        flags[i] = 1;
    return flags;
}

TrimReadValues Read(std::vector<std::uint8_t> codes, std::vector<std::uint8_t> confidences = {})
{
    TrimReadValues read;
    read.codes = std::move(codes);
    // Has to come before the move on the next line, which takes the contents of confidences. An
    // empty list therefore stands for a read without confidence values.
    read.hasConfidences = !confidences.empty();
    read.confidences = std::move(confidences);
    return read;
}

// Clearing comes first so that the criterion a test turns on is the one that acts. Numbers the
// callback leaves alone keep what ClearCriteria leaves in them; the low-confidence case relies on
// that for its 25 and 3. The parameter is a plain function pointer, so the lambdas passed here
// cannot capture anything.
TrimPhaseSettings Only(void (*enable)(TrimPhaseSettings&))
{
    TrimPhaseSettings phase;
    phase.ClearCriteria();
    enable(phase);
    return phase;
}

} // namespace

TEST(TrimPhaseSet, DefaultsAndStoredBytesAgreeWithThePreferenceRecord)
{
    MultiPhaseTrimEndsSettings record;
    InitMultiPhaseTrimEndsSettings(&record);
    const std::string bytes = TrimPhaseSet().ToBytes();
    // 460 bytes are five phases of 92. The size is asserted before memcmp, which would otherwise
    // read past the end of a shorter string.
    ASSERT_EQ(bytes.size(), 460u);
    EXPECT_EQ(std::memcmp(bytes.data(), &record, 460), 0);

    TrimPhaseSet changed;
    changed.phases[2].enabled = true;
    changed.phases[2].atLeast5 = -7;
    changed.phases[4].maxLength = 999;
    // The changes touch a middle phase and the last one, and include a negative number, so a wrong
    // phase offset or a lost sign would break the equality.
    EXPECT_EQ(TrimPhaseSet::FromBytes(changed.ToBytes()), changed);
    // Phase 3's atLeast5 sits at 2 * 92 + 32, little-endian.
    EXPECT_EQ(std::uint8_t(changed.ToBytes()[2 * 92 + 32]), 0xF9);
    // As a 32-bit value -7 is 0xFFFFFFF9: the low byte F9 is at offset 216 and the top byte FF at
    // 219, which shows that the field is four bytes wide and keeps its sign.
    EXPECT_EQ(std::uint8_t(changed.ToBytes()[2 * 92 + 35]), 0xFF);
}

TEST(TrimPhaseSet, ShortStoredValueKeepsTheDefaultsOfWhatItLacks)
{
    TrimPhaseSet changed;
    changed.phases[0].offScaleRun = 9;
    changed.phases[1].enabled = true;
    // Cuts the value after 93 bytes: the whole first phase and one byte of the second. That byte
    // is enough to carry enabled, while offScaleRun of the second phase is missing and falls back
    // to its default of 3.
    const std::string bytes = changed.ToBytes().substr(0, 92 + 1);
    const TrimPhaseSet read = TrimPhaseSet::FromBytes(bytes);
    EXPECT_EQ(read.phases[0].offScaleRun, 9);
    EXPECT_TRUE(read.phases[1].enabled);
    EXPECT_EQ(read.phases[1].offScaleRun, 3);
    EXPECT_EQ(TrimPhaseSet::FromBytes(""), TrimPhaseSet());
    // Bytes past the five phases are ignored and do not make the stored value invalid.
    EXPECT_EQ(TrimPhaseSet::FromBytes(changed.ToBytes() + "trailing"), changed);
}

// The expected value is the 5' point: the number of bases cut from the front, and so the index of
// the first base kept.
struct ScanCase {
    const char* name;
    std::vector<std::uint8_t> bad;
    std::int32_t window;
    std::int32_t limit;
    std::int32_t expected;
};

TEST(TrimScans, FivePrime)
{
    // The cut stops at a quarter of the length, rounded down: 400 gives 100, 103 gives 25, 20
    // gives 5 and 3 gives 0. A read shorter than the window is counted as a whole, and bases leave
    // the front until fewer than limit bad ones remain. With 0, 1 and 2 bad the count is 3;
    // dropping base 0 leaves 2, so the cut is 1.
    const ScanCase cases[] = {
        // Windows of 26 bases over N's 5 apart: the one at 6 holds two N's.
        {"four N's in 400", Flags(400, {0, 5, 10, 15}), 25, 3, 6},
        {"clean read", Flags(400, {}), 25, 3, 0},
        {"never more than a quarter", std::vector<std::uint8_t>(400, 1), 25, 3, 100},
        {"quarter with integer division", std::vector<std::uint8_t>(103, 1), 25, 3, 25},
        {"short form, below the limit", Flags(20, {0, 1}), 25, 3, 0},
        {"short form, out after base 1", Flags(20, {0, 1, 2}), 25, 3, 1},
        {"short form, all bad", std::vector<std::uint8_t>(20, 1), 25, 3, 5},
        {"short form, under four bases", std::vector<std::uint8_t>(3, 1), 25, 1, 0},
        {"empty", {}, 25, 3, 0},
        {"zero window on a tiny read", std::vector<std::uint8_t>(2, 1), 0, 0, 0},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(FivePrimeScan(c.bad, c.window, c.limit), c.expected) << c.name;
}

TEST(TrimScans, ThreePrime)
{
    // Here expected is the end of the kept range, one past the last base kept, and not a count of
    // trimmed bases: a clean read of 200 gives 200. When no window qualifies, the result is the 5'
    // point itself, which leaves an empty range.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bad;
        std::int32_t window, limit, fivePrime, expected;
    };
    // The odd positions from 151 on are bad. The 26 bases ending with 154 hold two of them, 151
    // and 153; one base further takes in 155 as the third, which reaches the limit. The kept range
    // therefore ends at 155.
    std::vector<std::uint8_t> tail = Flags(200, {});
    for (std::size_t i = 150; i < 200; ++i)
        tail[i] = i % 2;
    const Case cases[] = {
        {"clean read keeps everything", Flags(200, {}), 25, 3, 0, 200},
        {"bad tail cut at the last good window", tail, 25, 3, 0, 155},
        {"nothing qualifies after the 5' point", std::vector<std::uint8_t>(200, 1), 25, 3, 10, 10},
        {"5' point at the end", Flags(200, {}), 25, 3, 199, 199},
        {"short form drops bases from the end", Flags(20, {17, 18, 19}), 25, 3, 0, 19},
        {"short form under the limit", Flags(20, {18, 19}), 25, 3, 0, 20},
        {"short form all bad", std::vector<std::uint8_t>(5, 1), 25, 1, 0, 0},
        {"empty read", {}, 25, 3, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThreePrimeScan(c.bad, c.window, c.limit, c.fivePrime), c.expected) << c.name;
}

TEST(TrimScans, AfterTrim)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bad;
        std::int32_t start, window, limit, fivePrime, expected;
    };
    // Bad bases at 300, 303, 306, 309 and so on. The 26 bases from 284 reach 309 and are the first
    // to hold four bad ones; those from 283 hold three. This agrees with the expected end of 284.
    std::vector<std::uint8_t> late = Flags(400, {});
    for (std::size_t i = 300; i < 400; i += 3)
        late[i] = 1;
    const Case cases[] = {
        {"clean", Flags(400, {}), 100, 25, 3, 0, 400},
        {"dense run ends the range", late, 100, 25, 3, 0, 284},
        {"first window already bad", Flags(400, {110, 111, 112, 113}), 100, 25, 3, 10, 110},
        {"start beyond the read", Flags(50, {}), 100, 25, 3, 0, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfterTrimScan(c.bad, c.start, c.window, c.limit, c.fivePrime), c.expected) << c.name;
}

TEST(TrimPhase, PartExampleAnnotatesTheFivePrimeRun)
{
    std::vector<std::uint8_t> codes = Good(400);
    for (std::size_t i : {0, 5, 10, 15})
        codes[i] = N;
    const PhaseTrims trims = EvaluateTrimPhase(TrimPhaseSet().phases[0], Read(codes));
    EXPECT_EQ(trims.fivePrime, 6);
    // In PhaseTrims the 3' value is a number of bases removed from the end, unlike the scan's
    // result, which is a position. Zero means the end is untouched.
    EXPECT_EQ(trims.threePrime, 0);
    ASSERT_FALSE(trims.annotations.empty());
    // Annotation ranges count from 1 and include both ends, so six trimmed bases are 1 to 6.
    EXPECT_EQ(trims.annotations[0], (TrimAnnotationSpec{1, 6, "5' trailing, first 25 bases < 3 ambigs", false}));
}

TEST(TrimPhase, Criteria)
{
    struct Case {
        const char* name;
        TrimPhaseSettings phase;
        TrimReadValues read;
        std::int32_t fivePrime, threePrime;
        std::vector<std::string> annotationNames;
    };
    // Trimming goes inwards from each end to the first plain base. Indexes 0 and 1 go at the front
    // and 99 at the back, giving 2 and 1.
    std::vector<std::uint8_t> gapped = Good(100);
    gapped[0] = kGap;
    gapped[1] = 0;
    gapped[99] = N;
    // Confidence drops from 40 to 5 at base 250. The last window with fewer than 3 low values may
    // take in 250 and 251, so the kept range ends at 252 and 300 - 252 = 48 bases go.
    std::vector<std::uint8_t> lowTail(300, 40);
    for (std::size_t i = 250; i < 300; ++i)
        lowTail[i] = 5;
    // The length limit applies to what the 5' trim leaves: 100 - 10 = 90 bases go at a limit of 0.
    // A limit of -50 on 60 bases with 30 cut in front still takes just the 30 that remain, and
    // adds no annotation for the limit.
    const Case cases[] = {
        {"atLeast5 beyond the length trims nothing", Only([](TrimPhaseSettings& p) { p.trim5AtLeast = true; p.atLeast5 = 500; }),
         Read(Good(100)), 0, 0, {}},
        {"maxLength 0 keeps nothing after the 5' point", Only([](TrimPhaseSettings& p) { p.limitLength = true; p.maxLength = 0; p.trim5AtLeast = true; p.atLeast5 = 10; }),
         Read(Good(100)), 10, 90, {"5' at least 10 bases", "max length after trimming 0 bases"}},
        {"gap and empty code count as ambiguous", Only([](TrimPhaseSettings& p) { p.trimAmbiguousEnds = true; }),
         Read(gapped), 2, 1, {"remove leading and trailing ambigs", "remove leading and trailing ambigs"}},
        {"low-confidence tail", Only([](TrimPhaseSettings& p) { p.trim3LowConfidence = true; }),
         Read(Good(300), lowTail), 0, 48, {"3' trailing, first 25 bases < 3 conf < 25"}},
        {"confidence criteria skipped without values", Only([](TrimPhaseSettings& p) { p.trim3LowConfidence = true; p.trim5LowConfidence = true; }),
         Read(Good(300)), 0, 0, {}},
        {"negative maxLength never takes more than the read", Only([](TrimPhaseSettings& p) { p.limitLength = true; p.maxLength = -50; p.trim5AtLeast = true; p.atLeast5 = 30; }),
         Read(Good(60)), 30, 30, {"5' at least 30 bases"}},
        {"empty read", TrimPhaseSettings(), Read({}), 0, 0, {}},
    };
    // Names are compared as a list, so the order in which a phase adds its annotations is checked
    // too: the 5' entry comes before the length limit.
    for (const Case& c : cases) {
        const PhaseTrims trims = EvaluateTrimPhase(c.phase, c.read);
        EXPECT_EQ(trims.fivePrime, c.fivePrime) << c.name;
        EXPECT_EQ(trims.threePrime, c.threePrime) << c.name;
        std::vector<std::string> names;
        for (const TrimAnnotationSpec& a : trims.annotations)
            names.push_back(a.name);
        EXPECT_EQ(names, c.annotationNames) << c.name;
    }
}

TEST(TrimPhase, TraceCriteriaUseTheChromatogramsAnswers)
{
    TrimPhaseSettings phase = Only([](TrimPhaseSettings& p) { p.trimPrimerBlobs = true; p.trim3Peaks = true; });
    TrimReadValues read = Read(Good(300));
    // Checks that the phase's three numbers arrive in this order. Were the callback never called,
    // these checks would not run, but the 12 and 60 expected below would then fail.
    read.tracePoints = [](std::int32_t offScale, std::int32_t run, std::int32_t percent) -> std::optional<TraceTrimPoints> {
        EXPECT_EQ(offScale, 3);
        EXPECT_EQ(run, 20);
        EXPECT_EQ(percent, 25);
        // Both points are indexes from 0. Base 11 is itself trimmed, so 12 bases go in front; base
        // 240 is the first to go at the end, so 300 - 240 = 60.
        return TraceTrimPoints{11, 240};
    };
    const PhaseTrims trims = EvaluateTrimPhase(phase, read);
    EXPECT_EQ(trims.fivePrime, 12);
    EXPECT_EQ(trims.threePrime, 60);
    ASSERT_EQ(trims.annotations.size(), 2u);
    EXPECT_EQ(trims.annotations[1], (TrimAnnotationSpec{241, 300, "3' trim everything 20 peaks beyond 1st peak below 25%", true}));

    // A callback without an answer switches both trace criteria off for the read, although the
    // phase still asks for them.
    read.tracePoints = [](std::int32_t, std::int32_t, std::int32_t) -> std::optional<TraceTrimPoints> { return std::nullopt; };
    const PhaseTrims none = EvaluateTrimPhase(phase, read);
    EXPECT_EQ(none.fivePrime + none.threePrime, 0);
    EXPECT_TRUE(none.annotations.empty());
}

TEST(TrimPhases, LaterPhaseSeesWhatTheEarlierLeft)
{
    std::vector<std::uint8_t> codes = Good(400);
    for (std::size_t i : {0, 5, 10, 15})
        codes[i] = N;
    TrimPhaseSet set;
    set.phases[1].enabled = true;
    set.phases[1].trim5AtLeast = true;
    set.phases[1].atLeast5 = 10;
    // The totals add up over the phases. The second phase takes its 10 bases from the 394 that are
    // left; measured from the original start they would reach base 10 and not 16.
    const TrimTotals totals = EvaluateTrimPhases(set, Read(codes));
    // Phase 1 trims 6, then the leading N at old index 10 is not at the new start: 10 more.
    EXPECT_EQ(totals.fivePrime, 16);
    EXPECT_EQ(totals.threePrime, 0);
    EXPECT_FALSE(totals.emptied);
}

// An all-ambiguous read used to be trimmed to zero bases; the run now reports it and keeps it.
TEST(TrimPhases, PhaseThatWouldEmptyTheReadIsReportedNotApplied)
{
    // The first phase keeps its defaults and finds nothing to trim in a clean read, so it is the
    // second phase's length limit of 0 that would empty it.
    TrimPhaseSet set;
    set.phases[1].enabled = true;
    set.phases[1].limitLength = true;
    set.phases[1].maxLength = 0;
    const TrimTotals totals = EvaluateTrimPhases(set, Read(Good(300)));
    EXPECT_TRUE(totals.emptied);
    EXPECT_EQ(totals.fivePrime + totals.threePrime, 0);

    const TrimTotals allN = EvaluateTrimPhases(TrimPhaseSet(), Read(std::vector<std::uint8_t>(50, N)));
    EXPECT_TRUE(allN.emptied);
    EXPECT_EQ(allN.fivePrime + allN.threePrime, 0);
}
