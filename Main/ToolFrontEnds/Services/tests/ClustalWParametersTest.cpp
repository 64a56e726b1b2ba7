// The ClustalW argument text written and read back, and the reading's partial results on texts it
// cannot read to the end.
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"

#include <gtest/gtest.h>

namespace {

// Each item brings its own leading blank, the first one too, so the text can be put after other
// arguments as it is.
const std::string kDefaultText = " -QUICKTREE -SCORE=PERCENT -KTUPLE=2 -TOPDIAGS=4 -WINDOW=4 -PAIRGAP=4 -GAPOPEN=10 -GAPEXT=0.2 "
                                 "-ENDGAPS -DNAMATRIX=IUB";

TEST(ClustalWArguments, TheDefaultsWriteAndReadBack)
{
    EXPECT_EQ(ClustalWArgumentText(ClustalWParameters()), kDefaultText);
    // The text names -ENDGAPS, and it has to: reading starts with end gaps off, while default
    // parameters have them on.
    EXPECT_TRUE(ClustalWParameters(kDefaultText) == ClustalWParameters());
}

// Only the group in use is written, so the values of the other one do not survive a round trip.
// End gaps have no "off" form and are simply left out.
TEST(ClustalWArguments, TheSlowGroupReplacesTheFastOne)
{
    ClustalWParameters slow;
    slow.SetQuickTree(false);
    slow.SetEndGaps(false);
    const std::string text = ClustalWArgumentText(slow);
    EXPECT_EQ(text, " -PWDNAMATRIX=IUB -PWGAPOPEN=10 -PWGAPEXT=0.2 -GAPOPEN=10 -GAPEXT=0.2 -DNAMATRIX=IUB");
    const ClustalWParameters read(text);
    EXPECT_FALSE(read.QuickTree());
    EXPECT_FALSE(read.EndGaps());
    // The slow text has no -KTUPLE, so the value read is the default.
    EXPECT_EQ(read.Ktuple(), 2);
}

// The check is a plain function pointer, so the lambdas below must not capture anything; their
// expected values are written inside them.
struct ReadCase {
    const char* name;
    std::string text;
    void (*check)(const ClustalWParameters&);
};

class ClustalWReading : public testing::TestWithParam<ReadCase> { };

// The reader takes the items in order and gives up at the first thing it cannot read. It reports
// no error: what came before is kept, and everything after keeps its starting value.
TEST_P(ClustalWReading, KeepsWhatItReadBeforeItStopped)
{
    GetParam().check(ClustalWParameters(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClustalWReading,
    testing::Values(
        ReadCase{"FirstFourFastItems", " -QUICKTREE -SCORE=ABSOLUTE -KTUPLE=3 -TOPDIAGS=5",
                 [](const ClustalWParameters& p) {
                     EXPECT_EQ(p.Score(), kScoreAbsolute);
                     EXPECT_EQ(p.Ktuple(), 3);
                     EXPECT_EQ(p.TopDiagonals(), 5);
                     EXPECT_TRUE(p.QuickTree());
                     // The text ends before -WINDOW, so this is the default.
                     EXPECT_EQ(p.Window(), 4);
                     EXPECT_FALSE(p.EndGaps());
                 }},
        ReadCase{"BlanksAroundTokens", " - QUICKTREE -SCORE = PERCENT -KTUPLE= 1 -TOPDIAGS=4 -WINDOW=4 -PAIRGAP=4 -GAPOPEN=7 "
                                       "-GAPEXT=0.2 -ENDGAPS - DNAMATRIX = CLUSTALW",
                 [](const ClustalWParameters& p) {
                     // Blanks are allowed after the hyphen and on both sides of the equals sign.
                     // The values 1 and 7 and the second matrix differ from the defaults, so they
                     // can only come from the text.
                     EXPECT_EQ(p.Ktuple(), 1);
                     EXPECT_EQ(p.GapOpening(), 7.0f);
                     EXPECT_TRUE(p.EndGaps());
                     EXPECT_EQ(p.DnaMatrix(), kMatrixCLUSTALW);
                 }},
        ReadCase{"LowerCaseKeywordStops", " -QUICKTREE -SCORE=PERCENT -KTUPLE=2 -TOPDIAGS=4 -WINDOW=4 -PAIRGAP=4 -gapopen=7 -GAPEXT=3",
                 [](const ClustalWParameters& p) {
                     // Keywords must be in capitals. "-gapopen=7" stops the reading, so the valid
                     // -GAPEXT=3 behind it is lost as well and 0.2 remains.
                     EXPECT_EQ(p.GapOpening(), 10.0f);
                     EXPECT_EQ(p.GapExtension(), 0.2f);
                 }},
        ReadCase{"ExponentAndLeadingPoint", " -QUICKTREE -SCORE=PERCENT -KTUPLE=2 -TOPDIAGS=4 -WINDOW=4 -PAIRGAP=4 -GAPOPEN=1e1 "
                                            "-GAPEXT=.5 -DNAMATRIX=IUB",
                 [](const ClustalWParameters& p) {
                     // 1e1 is 10, which is also the default, so this line alone proves little. The
                     // 0.5 below shows that the reader took the exponent and went on.
                     EXPECT_EQ(p.GapOpening(), 10.0f);
                     EXPECT_EQ(p.GapExtension(), 0.5f);
                 }},
        // Found by the fuzz target: a gap extension past a float's range was kept as infinity, written
        // as "inf" and lost with everything after it on the next read.
        ReadCase{"ValuePastAFloatStops", " -QUICKTREE -SCORE=PERCENT -KTUPLE=2 -TOPDIAGS=4 -WINDOW=4 -PAIRGAP=4 -GAPOPEN=7 "
                                         "-GAPEXT=1e60 -ENDGAPS -DNAMATRIX=CLUSTALW",
                 [](const ClustalWParameters& p) {
                     EXPECT_EQ(p.GapOpening(), 7.0f);
                     // A float ends near 3.4e38, so 1e60 does not fit. The item is refused and the
                     // default stays, while the 7 read before it is kept.
                     EXPECT_EQ(p.GapExtension(), 0.2f);
                     // -ENDGAPS stands after the refused value and is never reached.
                     EXPECT_FALSE(p.EndGaps());
                     // What was read must survive being written and read again, which an infinite
                     // value would break.
                     EXPECT_EQ(ClustalWParameters(ClustalWArgumentText(p)).EndGaps(), p.EndGaps());
                 }},
        ReadCase{"MultipleGroupAloneSetsNothing", " -GAPOPEN=3 -GAPEXT=1 -DNAMATRIX=CLUSTALW",
                 [](const ClustalWParameters& p) {
                     // These items are read only after a complete fast or slow group. With neither
                     // in front, reading stops at once, so even valid values are ignored.
                     EXPECT_EQ(p.GapOpening(), 10.0f);
                     EXPECT_EQ(p.DnaMatrix(), kMatrixIUB);
                     EXPECT_FALSE(p.EndGaps());
                 }},
        ReadCase{"EmptyTextIsDefaultsWithoutEndGaps", "",
                 [](const ClustalWParameters& p) {
                     // An empty text is not the same as default parameters, because end gaps come
                     // out off here.
                     EXPECT_FALSE(p.EndGaps());
                     EXPECT_TRUE(p.QuickTree());
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClustalWArguments, TheArgumentFileLine)
{
    // The line has two blanks after the number, one from the line itself and one from the start of
    // the argument text. The number also goes into the input and output file names, so all three
    // must agree.
    EXPECT_EQ(ClustalArgsLine("123456", kDefaultText),
              "123456  -QUICKTREE -SCORE=PERCENT -KTUPLE=2 -TOPDIAGS=4 -WINDOW=4 -PAIRGAP=4 -GAPOPEN=10 -GAPEXT=0.2 -ENDGAPS "
              "-DNAMATRIX=IUB -batch -infile=ClustalInput123456.txt -outfile=ClustalOutput123456.txt -output=fasta -numiter=3");
}

} // namespace
