// Display > Call Secondary Peaks… as a person chooses it for a real trace, over each window that
// offers it. Over the project window: the heterozygote dialog comes up; Escape leaves the read as
// it was; OK, then OK on the question of how many bases will change, calls the read's bases again
// from its four traces: its Ns become the bases their peaks show, a base with a second peak its
// ambiguity code, and no other base moves. Over the contig editor, "Change the selected bases
// only" ticked keeps the call to the bases selected in the rows; over the trace window the call
// takes the trace's read, or only the bases selected in its sequence window when asked. Every
// time, the question's count ("N bases will be changed.") is the number of bases that then change.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// Where two equally long texts of bases differ.
std::set<std::size_t> SecondaryPeaksChangedAt(const std::string& before, const std::string& after)
{
    std::set<std::size_t> changed;
    for (std::size_t at = 0; at < std::min(before.size(), after.size()); ++at)
        if (before[at] != after[at])
            changed.insert(at);
    return changed;
}

// Whether a base changed only as a call from its trace changes it: an N to the base its peaks
// show, or any base to an ambiguity code.
bool SecondaryPeaksCallLike(char before, char after)
{
    const bool fromN = before == 'N' && std::string("ACGT").find(after) != std::string::npos;
    const bool toAmbiguity = std::string("RYKMSWBDHVN").find(after) != std::string::npos;
    return fromN || toAmbiguity;
}

// The count of the last question of how many bases will change, as the screen's trace gives its
// words; -1 when no such question came.
int SecondaryPeaksAskedCount(const std::string& log)
{
    const std::string says = "question says \"";
    const std::size_t at = log.rfind(says);
    if (at == std::string::npos)
        return -1;
    const std::string words = log.substr(at + says.size(), log.find('\n', at) - at - says.size());
    const std::size_t count = words.find(" bases will be changed.\"");
    if (count == std::string::npos || count == 0 || words.find_first_not_of("0123456789") != count)
        return -1;
    return std::atoi(words.c_str());
}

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
        EXPECT_TRUE(SecondaryPeaksCallLike(called[at], recalled[at]))
            << "base " << at + 1 << ": " << called[at] << " became " << recalled[at];
    }
    EXPECT_GT(changed, 0) << "no base of the trace was called again";
    EXPECT_EQ(SecondaryPeaksAskedCount(readFile(log_)), changed) << "the question's count against the bases changed";
    // What was called again is kept as the person's edit: the same choice again changes nothing.
    ASSERT_NO_FATAL_FAILURE(chooseCallSecondaryPeaks());
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "shown \"Call Secondary Peaks\"", shown + 2)) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Call Secondary Peaks"), "Call Secondary Peaks"));
    xdotool({"key", "Return"});
    EXPECT_TRUE(windowGone("Call Secondary Peaks")) << readFile(log_);
    EXPECT_TRUE(programIdleAfter(log_, "shown \"Call Secondary Peaks\""));
    EXPECT_EQ(script(basesOfRead), recalled);
    EXPECT_EQ(SecondaryPeaksAskedCount(readFile(log_)), 0) << "the question again counts bases to change";

    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
}

// The dialog and its question over another window than the project window: the dialog is chosen
// from that window's Display menu, `beforeOk` runs with the dialog forward, and Return answers the
// dialog and then the question of how many bases will change.
class SecondaryPeaksBeside : public ReadweaverContigTraceRoad {
protected:
    static constexpr const char* kDialog = "Call Secondary Peaks";
    // "Change the selected bases only" (box 6) in the dialog's content.
    static constexpr int kSelectedOnlyH = 30, kSelectedOnlyV = 168;

    void callSecondaryPeaksOver(const std::string& title, const std::string& shot, const std::function<void()>& beforeOk = {})
    {
        const std::string shown = std::string("shown \"") + kDialog + "\"";
        const std::size_t before = countOf(readFile(log_), shown);
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(title, "Display", "Call Secondary Peaks\u2026"));
        ASSERT_TRUE(waitForMore(log_, shown, before)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(kDialog), kDialog));
        if (beforeOk) {
            ASSERT_NO_FATAL_FAILURE(beforeOk());
        }
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, shown, before + 1)) << "no question of the bases to change\n" << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(kDialog), kDialog));
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, shown));
    }
    std::string readOfContig(int read) { return client({"get", "bases", "fragment", std::to_string(read), "of", "contig", "1"}); }
};

// Two copies of a real trace assembled; a stretch of the first read selected in the editor's rows
// with a click and a Shift-click. With "Change the selected bases only" ticked the call changes
// the first read within that stretch and leaves the second read as it was; the call again without
// the box gives the second read the same calls, and more besides, outside the stretch.
TEST_F(SecondaryPeaksBeside, TheContigEditorsCallKeepsToTheSelectedBasesWhenAsked)
{
    const fs::path trace = realTrace("310.ab1");
    ASSERT_FALSE(trace.empty()) << "python-biopython-doc must be installed";
    fs::copy_file(trace, folder_ / "read-a.ab1");
    fs::copy_file(trace, folder_ / "read-b.ab1");
    ASSERT_FALSE(assembleTracesAndOpenEditor("contig-secondary-peaks", {folder_ / "read-a.ab1", folder_ / "read-b.ab1"}).empty());
    const std::string firstBefore = readOfContig(1), secondBefore = readOfContig(2);
    ASSERT_GT(firstBefore.size(), 100u) << readFile(log_);
    ASSERT_EQ(firstBefore, secondBefore) << "two copies of one trace";

    constexpr int kFrom = 2, kTo = 60;
    clickCell(1, kFrom);
    clickCell(1, kTo, true);
    ASSERT_NO_FATAL_FAILURE(callSecondaryPeaksOver(kEditorTitle, "contig-secondary-peaks-1.png", [&] {
        ASSERT_TRUE(clickAndWait(kDialog, kSelectedOnlyH, kSelectedOnlyV));
    }));
    const std::string firstAfter = readOfContig(1);
    EXPECT_EQ(readOfContig(2), secondBefore) << "the second read had no bases selected";
    const std::set<std::size_t> inStretch = SecondaryPeaksChangedAt(firstBefore, firstAfter);
    ASSERT_FALSE(inStretch.empty()) << "no selected base was called again";
    EXPECT_LE(*inStretch.rbegin() - *inStretch.begin(), std::size_t(kTo - kFrom)) << "a base outside the selection changed";
    EXPECT_EQ(SecondaryPeaksAskedCount(readFile(log_)), int(inStretch.size())) << "the question's count against the bases changed";

    ASSERT_NO_FATAL_FAILURE(callSecondaryPeaksOver(kEditorTitle, "contig-secondary-peaks-2.png", [&] {
        ASSERT_TRUE(clickAndWait(kDialog, kSelectedOnlyH, kSelectedOnlyV));
    }));
    const std::string secondAfter = readOfContig(2);
    const std::set<std::size_t> everywhere = SecondaryPeaksChangedAt(secondBefore, secondAfter);
    for (const std::size_t at : everywhere)
        EXPECT_TRUE(SecondaryPeaksCallLike(secondBefore[at], secondAfter[at]))
            << "base " << at + 1 << ": " << secondBefore[at] << " became " << secondAfter[at];
    for (const std::size_t at : inStretch)
        EXPECT_EQ(everywhere.count(at), 1u) << "base " << at + 1 << " was called in the stretch only";
    EXPECT_GT(everywhere.size(), inStretch.size()) << "the whole read's call changed no base outside the stretch";
    EXPECT_EQ(readOfContig(1), secondAfter) << "both copies end with the same calls";
    // The whole contig's call counted the second read's changes and the first read's outside the stretch.
    const std::size_t firstOutside = SecondaryPeaksChangedAt(firstAfter, readOfContig(1)).size();
    EXPECT_EQ(SecondaryPeaksAskedCount(readFile(log_)), int(everywhere.size() + firstOutside)) << "the question's count against the bases changed";
}

// The read's trace window opened from its sequence window (Display > Show Chromatogram), after
// `selectInSequenceWindow` (when given) has run in the sequence window; the trace window's title.
class SecondaryPeaksOverTheTrace : public SecondaryPeaksBeside {
protected:
    std::string openTraceOf(const fs::path& trace, const std::string& shot, const std::function<void(const std::string&)>& selectInSequenceWindow = {})
    {
        launchForTools(shot);
        if (window_.empty())
            return {};
        EXPECT_EQ(client({"open", trace.string()}), "");
        if (eventually({"count", "fragments"}, "1") != "1")
            return {};
        name_ = client({"get", "name", "fragment", "1"});
        before_ = client({"get", "bases", "fragment", "1"});
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "Untitled Project", 2);
        if (!waitForText(log_, "shown \"" + name_ + "\""))
            return {};
        const std::string sequenceWindow = windowNamed(name_);
        xdotool({"windowactivate", "--sync", sequenceWindow});
        if (selectInSequenceWindow)
            selectInSequenceWindow(sequenceWindow);
        if (!chooseInWindow(name_, "Display", "Up", 1, "Show Chromatogram"))
            return {};
        const std::string title = "{Experimental Data} " + name_;
        if (!waitForText(log_, "shown \"" + title + "\""))
            return {};
        const std::string traceWindow = windowBroughtForward(title);
        if (traceWindow.empty() || !activate(traceWindow, title))
            return {};
        return title;
    }
    std::string name_, before_;
};

// The call from the trace window's Display menu changes the read's bases as its trace shows them;
// "Change the selected bases only" is disabled, the read having no bases selected.
TEST_F(SecondaryPeaksOverTheTrace, TheTraceWindowsCallChangesItsRead)
{
    const fs::path trace = realTrace("310.ab1");
    ASSERT_FALSE(trace.empty()) << "python-biopython-doc must be installed";
    const std::string title = openTraceOf(trace, "trace-secondary-peaks");
    ASSERT_FALSE(title.empty()) << readFile(log_);
    ASSERT_GT(before_.size(), 100u);

    ASSERT_NO_FATAL_FAILURE(callSecondaryPeaksOver(title, "trace-secondary-peaks-1.png"));
    const std::string after = client({"get", "bases", "fragment", "1"});
    ASSERT_EQ(after.size(), before_.size()) << after;
    const std::set<std::size_t> changed = SecondaryPeaksChangedAt(before_, after);
    EXPECT_FALSE(changed.empty()) << "no base of the trace was called again";
    for (const std::size_t at : changed)
        EXPECT_TRUE(SecondaryPeaksCallLike(before_[at], after[at])) << "base " << at + 1 << ": " << before_[at] << " became " << after[at];
    EXPECT_EQ(SecondaryPeaksAskedCount(readFile(log_)), int(changed.size())) << "the question's count against the bases changed";
}

// The read's first 40 bases selected in its sequence window with Shift+Right: over the trace window
// the dialog offers "Change the selected bases only", and with it ticked only those bases change.
TEST_F(SecondaryPeaksOverTheTrace, TheTraceWindowsCallKeepsToTheReadsSelectedBases)
{
    const fs::path trace = realTrace("310.ab1");
    ASSERT_FALSE(trace.empty()) << "python-biopython-doc must be installed";
    constexpr int kSelected = 40;
    const std::string title = openTraceOf(trace, "trace-selected-peaks", [&](const std::string&) {
        const std::size_t moved = logMark(log_);
        for (int press = 0; press < kSelected; ++press)
            xdotool({"key", "shift+Right"});
        EXPECT_TRUE(programTookInput(log_, moved, "key down in \"" + name_ + "\"", {}, 20s, kSelected));
    });
    ASSERT_FALSE(title.empty()) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(callSecondaryPeaksOver(title, "trace-selected-peaks-1.png", [&] {
        ASSERT_TRUE(clickAndWait(kDialog, kSelectedOnlyH, kSelectedOnlyV));
    }));
    const std::string after = client({"get", "bases", "fragment", "1"});
    ASSERT_EQ(after.size(), before_.size()) << after;
    const std::set<std::size_t> changed = SecondaryPeaksChangedAt(before_, after);
    ASSERT_FALSE(changed.empty()) << "no selected base was called again";
    EXPECT_LT(*changed.rbegin(), std::size_t(kSelected)) << "a base past the selection changed";
    EXPECT_EQ(SecondaryPeaksAskedCount(readFile(log_)), int(changed.size())) << "the question's count against the bases changed";
}

} // namespace
