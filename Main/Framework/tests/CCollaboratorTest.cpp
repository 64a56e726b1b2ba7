// Sources, observers and the chain of command: notices reach everyone once even when observers
// leave mid-notice, destroyed collaborators are forgotten, and targets can refuse to resign.
#include "Main/Framework/CArray.h"
#include "Main/Framework/CCollaborator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how notices travel from a watched object to its watchers, and how commands, notices and
// the target move along a chain of handlers. Listener adds its name to this shared list, which
// therefore shows both the order and the number of notices; it outlives a test, so tests that read
// it clear it first. Officer takes one chosen command and passes others up, and Chain makes its
// top officer the target before each test.
std::vector<std::string> heard;

class Listener : public CCollaborator {
public:
    explicit Listener(std::string name, bool leaveOnNotice = false) : name_(std::move(name)), leave_(leaveOnNotice) {}
    void OnSourceChanged(CCollaborator* source, long, void*) override
    {
        // The name is recorded before leaving, so a listener that leaves still counts as told of
        // that notice.
        heard.push_back(name_);
        if (leave_)
            UnwatchSource(source);
    }

private:
    std::string name_;
    bool leave_;
};

TEST(CCollaborator, ObserversLeavingDuringANoticeSkipNobody)
{
    heard.clear();
    CCollaborator source;
    // The one that leaves stands in the middle: removing b moves c into its place, where a loop
    // simply stepping to the next index would miss it.
    Listener a("a"), b("b", true), c("c");
    a.WatchSource(&source);
    b.WatchSource(&source);
    b.WatchSource(&source);  // already watching: no second entry
    c.WatchSource(&source);
    source.NotifyObservers(FourCharReason("TEST"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
    heard.clear();
    source.NotifyObservers(FourCharReason("TEST"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
}

TEST(CCollaborator, DestroyingASourceLeavesNoDanglingEntries)
{
    Listener observer("o");
    auto* source = new CCollaborator;
    auto* other = new CCollaborator;
    observer.WatchSource(source);
    observer.WatchSource(other);
    // One of two sources goes first, so the list must shrink to one entry and survive; only losing
    // the last source removes the list itself.
    delete source;
    ASSERT_NE(observer.GetSources(), nullptr);
    EXPECT_EQ(observer.GetSources()->GetCount(), 1);
    EXPECT_FALSE(observer.GetSources()->Contains(source));
    delete other;
    EXPECT_EQ(observer.GetSources(), nullptr) << "an emptied list is deleted";

    // The opposite direction: the watcher dies first, and the source must drop it from its
    // observers.
    auto* watcher = new Listener("w");
    CCollaborator watched;
    watcher->WatchSource(&watched);
    delete watcher;
    EXPECT_EQ(watched.GetObservers(), nullptr);
}

class Officer : public CBureaucrat {
public:
    explicit Officer(CBureaucrat* next, bool refusesToResign = false) : CBureaucrat(next), refuses_(refusesToResign) {}
    bool BecomeTarget(bool become) override
    {
        // Refusal applies only to giving the target up; becoming the target still goes to the base
        // class.
        if (!become && refuses_)
            return false;
        return CBureaucrat::BecomeTarget(become);
    }
    void HandleCommand(long command) override
    {
        if (command == handles)
            handled.push_back(command);
        else
            CBureaucrat::HandleCommand(command);
    }
    long handles = 0;
    std::vector<long> handled;

private:
    bool refuses_;
};

class Chain : public testing::Test {
protected:
    void SetUp() override { gTarget = &top; }
    // The target points into the fixture, so it is cleared before top is destroyed.
    void TearDown() override { gTarget = nullptr; }
    Officer top{nullptr};
};

TEST_F(Chain, CommandsClimbToTheHandlerThatTakesThem)
{
    Officer middle(&top);
    Officer pane(&middle);
    top.handles = 7;
    // Neither pane nor middle handles 7, as their own command is still 0, so it passes two
    // officers before top takes it.
    pane.HandleCommand(7);
    EXPECT_EQ(top.handled, std::vector<long>{7});
    pane.HandleCommand(8);  // nobody: ends quietly at the top
    EXPECT_EQ(top.handled.size(), 1u);
}

TEST_F(Chain, TargetThatRefusesToResignKeepsTheTarget)
{
    heard.clear();
    Officer stubborn(&top, true);
    Listener watcher("BUR0 seen");
    ASSERT_TRUE(stubborn.BecomeTarget(true));
    EXPECT_EQ(gTarget, &stubborn);
    Officer candidate(&top);
    watcher.WatchSource(&candidate);
    // Taking the target needs the present one to resign; stubborn answers false, so the attempt
    // fails and nothing changes.
    EXPECT_FALSE(candidate.BecomeTarget(true));
    EXPECT_EQ(gTarget, &stubborn);
    EXPECT_TRUE(heard.empty()) << "no 'BUR0' on refusal";
    // Stubborn is still the target and about to go out of scope, so the target is moved to the
    // longer-lived top first.
    gTarget = &top;
}

TEST_F(Chain, NoticesClimbTheWholeChainAndDestroyedTargetHandsOver)
{
    // Ends this chain in place of top and keeps the reasons it hears, so a notice from pane must
    // pass through middle to be recorded.
    struct Recorder : CBureaucrat {
        void OnSourceChanged(CCollaborator*, long reason, void*) override { reasons.push_back(reason); }
        std::vector<long> reasons;
    } root;
    gTarget = &root;
    {
        Officer middle(&root);
        auto* pane = new Officer(&middle);
        ASSERT_TRUE(pane->BecomeTarget(true));
        EXPECT_EQ(root.reasons, (std::vector<long>{kBecameTarget})) << "the pane's notice reached the top";
        delete pane;
        EXPECT_EQ(gTarget, &middle) << "a destroyed target hands over to its next handler";
    }
    // Root is local to this test, so the target must leave it before it is destroyed.
    gTarget = &top;
}

}  // namespace
