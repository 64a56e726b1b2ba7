// Display > Call Secondary Peaks… over the project window, as a person chooses it for a real trace:
// the heterozygote dialog comes up; Escape leaves the read as it was; OK, then OK on the question
// of how many bases will change, calls the read's bases again from its four traces: its Ns become
// the bases their peaks show, a base with a second peak its ambiguity code, and no other base moves.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverSecondaryPeaks : public ReadweaverToolProcess {
protected:
    std::string script(const std::vector<std::string>& words) { return scriptClient(runtime_, words, false); }
    // The top-level fragment of that name's index, as the socket counts them; 0 when none.
    int fragmentNamed(const std::string& name)
    {
        const int count = std::atoi(script({"count", "fragments"}).c_str());
        for (int index = 1; index <= count; ++index)
            if (script({"get", "name", "fragment", std::to_string(index)}) == name)
                return index;
        return 0;
    }
    // The project's items selected and the item chosen from the Display menu; the dialog of that
    // title forward.
    void chooseCallSecondaryPeaks()
    {
        ASSERT_NO_FATAL_FAILURE(selectAll());
        const std::size_t shown = countOf(readFile(log_), "shown \"Call Secondary Peaks\"");
        choose("Display", "Call Secondary Peaks\u2026");
        ASSERT_TRUE(waitForMore(log_, "shown \"Call Secondary Peaks\"", shown)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed("Call Secondary Peaks"), "Call Secondary Peaks"));
    }
};

TEST_F(ReadweaverSecondaryPeaks, TheDialogsOkCallsTheReadsBasesAgainFromItsTraces)
{
    const fs::path trace = realTrace("310.ab1");
    ASSERT_FALSE(trace.empty()) << "python-biopython-doc must be installed";
    runtime_ = privateRuntime();
    window_ = launchWithSocket(runtime_, "secondary-peaks");
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    windowTitle_ = "sample.rwp";
    EXPECT_EQ(script({"open", trace.string()}), "");
    int read = 0;
    for (int tries = 0; tries < 100 && (read = fragmentNamed("310")) == 0; ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_GT(read, 0) << readFile(log_);
    const std::vector<std::string> basesOfRead = {"get", "bases", "fragment", std::to_string(read)};
    const std::string called = script(basesOfRead);
    ASSERT_GT(called.size(), 100u);

    // Escape: nothing is called again.
    ASSERT_NO_FATAL_FAILURE(chooseCallSecondaryPeaks());
    screenshot("secondary-peaks-1.png");
    xdotool({"key", "Escape"});
    EXPECT_TRUE(windowGone("Call Secondary Peaks")) << readFile(log_);
    EXPECT_EQ(script(basesOfRead), called) << "Escape changed the read";

    // OK, then OK on the count.
    // (The question has the dialog's title.)
    ASSERT_NO_FATAL_FAILURE(chooseCallSecondaryPeaks());
    const std::size_t shown = countOf(readFile(log_), "shown \"Call Secondary Peaks\"");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "shown \"Call Secondary Peaks\"", shown)) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Call Secondary Peaks"), "Call Secondary Peaks"));
    screenshot("secondary-peaks-2.png");
    xdotool({"key", "Return"});
    EXPECT_TRUE(windowGone("Call Secondary Peaks")) << readFile(log_);
    std::string recalled;
    for (int tries = 0; tries < 100 && (recalled = script(basesOfRead)) == called; ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(recalled.size(), called.size()) << recalled;
    // With the dialog as it opened ("Change N bases" ticked, every base admitted), a base
    // changes only to what its trace shows: an N its peaks call as one base, or a base with a
    // second peak that becomes the ambiguity code of both.
    int changed = 0;
    for (std::size_t at = 0; at < called.size(); ++at) {
        if (recalled[at] == called[at])
            continue;
        ++changed;
        const bool fromN = called[at] == 'N' && std::string("ACGT").find(recalled[at]) != std::string::npos;
        const bool toAmbiguity = std::string("RYKMSWBDHVN").find(recalled[at]) != std::string::npos;
        EXPECT_TRUE(fromN || toAmbiguity) << "base " << at + 1 << ": " << called[at] << " became " << recalled[at];
    }
    EXPECT_GT(changed, 0) << "no base of the trace was called again";
    // What was called again is kept as the person's edit: the same choice again changes nothing.
    ASSERT_NO_FATAL_FAILURE(chooseCallSecondaryPeaks());
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "shown \"Call Secondary Peaks\"", shown + 2)) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Call Secondary Peaks"), "Call Secondary Peaks"));
    xdotool({"key", "Return"});
    EXPECT_TRUE(windowGone("Call Secondary Peaks")) << readFile(log_);
    EXPECT_TRUE(programIdleAfter(log_, "shown \"Call Secondary Peaks\""));
    EXPECT_EQ(script(basesOfRead), recalled);

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
