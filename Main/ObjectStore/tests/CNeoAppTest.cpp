// The chore queue of the stand-alone application.
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoChore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A chore that records its runs and finishes after a set number of them.
class CountingChore : public CNeoChore {
public:
    // The log is borrowed and has to outlive the chore's last run. The name is what Run writes
    // there, so the log shows both which chores ran and in what order.
    CountingChore(int16_t reason, int runsToFinish, std::vector<int>* log, int name)
        : fReason(reason), fRunsToFinish(runsToFinish), fLog(log), fName(name) {}
    int16_t GetReason() const override { return fReason; }
    bool Run(int32_t& allowance) override
    {
        // The tests call RunChores with a reason alone, so 10 is the allowance a chore gets when
        // the caller names none.
        EXPECT_EQ(allowance, 10);
        EXPECT_TRUE(fBusy) << "the application marks a running chore busy";
        fLog->push_back(fName);
        // True means finished. With 2 runs to go, the first call leaves 1 and returns false, the
        // second leaves 0 and returns true.
        return --fRunsToFinish <= 0;
    }

private:
    int16_t fReason;
    int fRunsToFinish;
    std::vector<int>* fLog;
    int fName;
};

class CNeoAppChoreTest : public testing::Test {
protected:
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    std::vector<int> fLog;
};

} // namespace

TEST_F(CNeoAppChoreTest, RunChoresRunsOnlyTheGivenReason)
{
    fApp.AddChore(new CountingChore(-5, 1, &fLog, 1));
    fApp.AddChore(new CountingChore(-13, 1, &fLog, 2));
    fApp.AddChore(new CountingChore(-5, 1, &fLog, 3));
    fApp.RunChores(-5);
    EXPECT_EQ(fLog, (std::vector<int>{1, 3}));
    EXPECT_EQ(fApp.GetChoreCount(), 1);
    // Reason 0 matches every chore, so the one left over with reason -13 runs now.
    fApp.RunChores(0);
    EXPECT_EQ(fLog, (std::vector<int>{1, 3, 2}));
}

TEST_F(CNeoAppChoreTest, AChoreThatIsNotFinishedStaysQueued)
{
    fApp.AddChore(new CountingChore(-21, 2, &fLog, 1));
    fApp.RunChores(0);
    EXPECT_EQ(fApp.GetChoreCount(), 1);
    fApp.RunChores(0);
    EXPECT_EQ(fApp.GetChoreCount(), 0);
    EXPECT_EQ(fLog.size(), 2u);
}

TEST_F(CNeoAppChoreTest, ARunningChoreIsSkipped)
{
    auto* chore = new CountingChore(-5, 1, &fLog, 1);
    chore->fBusy = true;
    fApp.AddChore(chore);
    fApp.RunChores(0);
    EXPECT_TRUE(fLog.empty());
    // The skipped chore is still queued and not deleted, which is why the pointer can be used
    // again here.
    chore->fBusy = false;
    fApp.RunChores(0);
    EXPECT_EQ(fLog.size(), 1u);
}

TEST_F(CNeoAppChoreTest, AnEmptiedQueueIsDisposedAndMadeAgainByTheNextAdd)
{
    fApp.AddChore(new CountingChore(-5, 1, &fLog, 1));
    EXPECT_TRUE(fApp.HasChoreQueue());
    fApp.RunChores(0);
    EXPECT_FALSE(fApp.HasChoreQueue());
    fApp.AddChore(new CountingChore(-5, 1, &fLog, 2));
    EXPECT_TRUE(fApp.HasChoreQueue());
}

TEST_F(CNeoAppChoreTest, RemoveChoreDeletesTheLastEntryOfThatChore)
{
    auto* chore = new CountingChore(-5, 1, &fLog, 1);
    fApp.AddChore(new CountingChore(-5, 1, &fLog, 2));
    fApp.AddChore(chore);
    // Deletes the chore, so the pointer is dead afterwards. Its name 1 is missing from the log
    // because it was removed before any run.
    fApp.RemoveChore(chore);
    EXPECT_EQ(fApp.GetChoreCount(), 1);
    fApp.RunChores(0);
    EXPECT_EQ(fLog, (std::vector<int>{2}));
}

TEST_F(CNeoAppChoreTest, TheApplicationIsCurrentAndGivesItsCodes)
{
    // Constructing the fixture's application is enough to make it current; its two constructor
    // arguments are the creator code and the default file type, in that order.
    EXPECT_EQ(CNeoApp::GetCurrent(), &fApp);
    EXPECT_EQ(NeoGetAppAlone(), &fApp);
    EXPECT_EQ(CNeoAppAlone::GetCreatorCode(), 0xA447454Cu);
    EXPECT_EQ(CNeoAppAlone::GetDefaultFileType(), 0xA4365072u);
    EXPECT_EQ(fApp.GetFormatKind(nullptr), 3u);
}
