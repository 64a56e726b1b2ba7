// Under a reporter that returns (as the companion's does), every failed check in the consensus,
// block-set, trimming and parameter code stops before it touches memory it must not.
#include "Model/ABNParams.h"
#include "Model/Arrangement.h"
#include "Model/BlockSet.h"
#include "Model/ConsensusByConfidence.h"
#include "Model/InnerContext.h"
#include "Model/ProjectSettings.h"

#include "Utilities/Assert.h"

#include "ConsensusTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the place along with the message, as "message @ file", so that a test can tell which part
// of the model reported.
class RecordingReporter : public HXUtilities::AssertFailureReporter {
public:
    explicit RecordingReporter(std::vector<std::string>& messages) : messages(messages) {}
    void assertFailure(const char* message, const char* file, int /*line*/) override
    {
        messages.push_back(std::string(message) + " @ " + file);
    }
    std::vector<std::string>& messages;
};

// The constructor installs the reporter and the destructor takes it off, also when a check in the
// test fails. The vector is a member, so it exists before the constructor body runs and is
// destroyed only after the destructor body, which keeps the reporter's reference valid throughout.
class ReturningReporter : public testing::Test {
protected:
    ReturningReporter() { HXUtilities::AssertFailureReporter::instance().setReporter(new RecordingReporter(messages)); }
    ~ReturningReporter() override { HXUtilities::AssertFailureReporter::instance().setReporter(nullptr); }

    std::vector<std::string> messages;
};

// Three bases are stored, so 3 is the first index past the end and -1 lies just before the start.
// Both replacements must leave the set equal to its copy, and a lookup at -2 answers with index 0.
// Each of the three calls leaves one message, in call order.
TEST_F(ReturningReporter, BlockSetLookupsPastTheEndChangeNothing)
{
    HXModel::BlockSet set(HXModelTest::Fragments({{0, "AC-"}})[0].bases().storedBases());
    HXModel::BlockSet const before = set;
    set.replace(3, HXModel::code_a);
    set.replace(-1, HXModel::code_gap);
    EXPECT_EQ(set, before);
    EXPECT_EQ(set.position(-2).index, 0);
    EXPECT_EQ(messages, (std::vector<std::string>{"BlockFinder: iterator not found! @ Model/BlockSet",
                            "BlockFinder: iterator not found! @ Model/BlockSet", "index out of range @ Model/BlockSet"}));
}

// An item with nothing in it breaks the precondition, and the calls still have to give harmless
// answers: index 0 and a gap.
TEST_F(ReturningReporter, ConfidenceItemPreconditionsReportAndGoOn)
{
    HXModel::ConsensusByConfidence::Item item;
    EXPECT_EQ(item.firstIndex(), 0u);
    EXPECT_TRUE(item.mixedBaseWoutFlags().isGap());
    EXPECT_EQ(messages.front(), "must have at-least one item @ Model/ConsensusByConfidence");
}

// The map covers positions 0 to 3. One fragment spans -2 to 1 and the other 3 to 6, so each
// overlaps it in part. Neither is clipped to fit: each is reported once and adds nothing at all.
TEST_F(ReturningReporter, InnerRegionOutsideTheMapAddsNothing)
{
    HXModelTest::Fragments const fragments({{-2, "AAAA"}, {3, "CCCC"}});
    HXModel::InnerContext context(HXModel::TrimContext(0, 0), 4);
    context.accumulate(fragments[0]);
    context.accumulate(fragments[1]);
    for (auto summary : context.map())
        EXPECT_TRUE(summary.isEmpty());
    EXPECT_EQ(messages, (std::vector<std::string>(2, "Fragment Inner Interval does not fit in Inner Context @ "
                                                     "Model/InnerContext")));
}

TEST_F(ReturningReporter, ParameterAndArrangementChecksKeepTheirTables)
{
    HXModel::ABNParams params;
    params.setHandleName(8, "past the end");
    params.setHandleName(-1, "before the start");
    params.setActiveHandle(100);
    EXPECT_EQ(params, HXModel::ABNParams());
    HXModel::Arrangement arrangement;
    arrangement.adopt(nullptr);
    arrangement.adopt(nullptr);
    EXPECT_EQ(arrangement.indexOf(nullptr), 0);
    HXModel::ProjectSettings settings;
    // Nothing is thrown under this reporter, so the unchanged value 2 is what shows that the
    // method was refused.
    settings.setConsensusMethod(4);
    EXPECT_EQ(settings.consensusMethod(), 2);
    EXPECT_EQ(messages.size(), 5u);
}

} // namespace
