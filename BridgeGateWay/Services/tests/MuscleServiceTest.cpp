// The MUSCLE runner with Debian's MUSCLE 3 and, for MUSCLE 5's command line and the failures a
// tool can have, the stand-in: the alignment handed back, the fixed arguments, version checks,
// failing, crashing and hanging tools, and a cancel.
#include "BridgeGateWay/Services/MuscleService.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "RunnerTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

// Holds two pointers into text and owns nothing, so the string must live until the run returns. A
// literal passed in the call itself qualifies: its temporary std::string lasts to the end of the
// full expression, which includes run().
MuscleService::CharRange charRange(const std::string& text) { return { text.data(), text.data() + text.size() }; }

// The sequences have 15, 13 and 15 bases, so an alignment has to put two gaps into the second one.
const std::string kSequences = ">one\nACGTACGTTTGACCA\n>two\nACGTACGTGACCA\n>three\nACGAACGTTTGACCA\n";

struct Outcome {
    int calls = 0;
    std::string aligned;
    std::string key;
    // The lambda captures this, so the Outcome must outlive the run and stay where it is. The text
    // is copied out of the range, and calls is counted so that a test can tell no callback from
    // one.
    MuscleService::ResultCallback callback()
    {
        return [this](const char* begin, const char* end, const char* runKey) {
            ++calls;
            aligned.assign(begin, end);
            key = runKey;
        };
    }
};

class Muscle : public testing::Test {
protected:
    Scratch scratch;
    // Built from scratch, so it has to be declared after it: members are initialised in
    // declaration order.
    fs::path toolRoot = scratch / "tools";
    // The environment belongs to the whole process, so a variable left set would send later tests
    // to a tool root that has been deleted.
    void TearDown() override { unsetenv("READWEAVER_TOOL_ROOT"); }
    // MUSCLE 5's stand-in as the tool root's only MUSCLE.
    void useStandIn(const std::string& mode = "")
    {
        installStandIn(toolRoot, "muscle");
        // Written even for "", which leaves an empty mode file and thus normal work.
        setStandInMode(toolRoot, "muscle", mode);
        setenv("READWEAVER_TOOL_ROOT", toolRoot.c_str(), 1);
    }
};

TEST_F(Muscle, Muscle3AlignsWithTheFixedOptionsWhateverTheArgumentText)
{
    Outcome outcome;
    {
        MuscleService service(scratch.path());
        service.run(charRange(kSequences), charRange(" -gapopen=10"), outcome.callback());
    }
    ASSERT_EQ(outcome.calls, 1);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. The key is a path relative to the scratch folder, as its use below shows.
    EXPECT_EQ(outcome.key.rfind("MUSCLE/Run", 0), 0u);
    EXPECT_NE(outcome.aligned.find(">two"), std::string::npos);
    EXPECT_NE(outcome.aligned.find('-'), std::string::npos) << "the shorter sequence gets a gap";
    const fs::path results = scratch / outcome.key;
    EXPECT_EQ(readFile(results / "input.fasta"), kSequences);
    EXPECT_EQ(readFile(results / "alignment.afa"), outcome.aligned);
    EXPECT_TRUE(fs::exists(results / "alignment.ph"));
    EXPECT_TRUE(fs::exists(results / "SUCCESS"));
    const std::string log = readFile(results / "MUSCLE.log");
    EXPECT_NE(log.find("Using \"MUSCLE\" version \"(3.8.1551)\"."), std::string::npos) << log.substr(0, 200);
    EXPECT_NE(log.find("-seqtype dna -maxiters 5 -in"), std::string::npos);
    // The argument text given to run() must not reach the logged command line.
    EXPECT_EQ(log.find("gapopen"), std::string::npos);
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(Muscle, Muscle5GetsItsOwnCommandLine)
{
    useStandIn();
    Outcome outcome;
    {
        MuscleService service(scratch.path());
        service.run(charRange(kSequences), charRange(""), outcome.callback());
    }
    ASSERT_EQ(outcome.calls, 1);
    const fs::path results = scratch / outcome.key;
    // The second row is 13 bases plus two dashes, the 15 columns of the other rows.
    EXPECT_EQ(outcome.aligned, ">one\nACGTACGTTTGACCA\n>two\nACGTACGTGACCA--\n>three\nACGAACGTTTGACCA\n");
    const std::vector<std::string> calls = standInCalls(toolRoot, "muscle");
    ASSERT_EQ(calls.size(), 2u) << "the version probe, then the alignment";
    EXPECT_NE(calls[0].find("\"argv\": [\"-version\"]"), std::string::npos) << calls[0];
    EXPECT_NE(calls[1].find("\"argv\": [\"-align\", \"" + (results / "input.fasta").string() + "\", \"-output\", \""
                  + (results / "alignment.afa").string() + "\"]"),
        std::string::npos)
        << calls[1];
    EXPECT_NE(calls[1].find("\"env\": {}"), std::string::npos) << "an empty environment";
    EXPECT_NE(calls[1].find("\"fds\": [0, 1, 2]"), std::string::npos) << "only the standard streams";
    EXPECT_NE(readFile(results / "MUSCLE.log").find("version \"(5.1.0)\""), std::string::npos);
}

struct FailingTool {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // among the values and hold just letters, digits and underscores.
    const char* name;
    const char* mode;
    // True where the version probe already fails and the constructor throws; false where the
    // service is built and run() throws.
    bool constructionFails;
};

class MuscleFailures : public Muscle, public testing::WithParamInterface<FailingTool> { };

TEST_P(MuscleFailures, NoCallbackAndNoSuccess)
{
    useStandIn(GetParam().mode);
    Outcome outcome;
    if (GetParam().constructionFails) {
        EXPECT_THROW(MuscleService service(scratch.path()), Services::UnsupportedVersion);
        return;
    }
    // Declared outside the block and filled before run(), because the service is gone once the
    // exception has left it.
    fs::path results;
    EXPECT_THROW(
        {
            MuscleService service(scratch.path());
            results = service.resultPath("");
            service.run(charRange(kSequences), charRange(""), outcome.callback());
        },
        Services::ExternalProcessError);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_FALSE(fs::exists(results / "SUCCESS"));
}

// The too_old banner gives 3.8.30, which is below the 3.8.1551 of the first test as numbers,
// although "30" sorts after "1551" as text.
INSTANTIATE_TEST_SUITE_P(Muscle, MuscleFailures,
    testing::Values(FailingTool { "exits_1_after_writing", "exit 1", false }, FailingTool { "crashes", "crash", true },
        FailingTool { "too_old", "banner MUSCLE v3.8.30", true }, FailingTool { "no_version", "banner muscle", true }),
    [](const testing::TestParamInfo<FailingTool>& info) { return std::string(info.param.name); });

TEST_F(Muscle, MissingToolIsNotFound)
{
    // The root exists but is empty, so a MUSCLE installed elsewhere on the machine must not be
    // picked up in its place.
    fs::create_directories(toolRoot);
    setenv("READWEAVER_TOOL_ROOT", toolRoot.c_str(), 1);
    EXPECT_THROW(MuscleService::verifyAvailable(), Services::ExternalProcessNotFound);
}

TEST_F(Muscle, CancelWhileAligningLeavesNoRun)
{
    useStandIn();
    Outcome outcome;
    fs::path results;
    runAndCancelWhen(
        [&] {
            MuscleService service(scratch.path());
            results = service.resultPath("");
            setStandInMode(toolRoot, "muscle", "hang");
            service.run(charRange(kSequences), charRange(""), outcome.callback());
        },
        [&] { return standInCalls(toolRoot, "muscle").size() == 2; }, [] { MuscleService::cancel(); });
    EXPECT_EQ(outcome.calls, 0);
    // Guards the next check, since an empty path never exists and would let it pass without
    // proving anything.
    EXPECT_FALSE(results.empty());
    EXPECT_FALSE(fs::exists(results)) << "a cancelled run's folder goes";
}

} // namespace
