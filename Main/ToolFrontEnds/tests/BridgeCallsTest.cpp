// The bridge-call check against the real library: without the companion link every check raises
// NotStarted, a guard left by an exception never throws a second one, and an availability
// wrapper raises by itself.
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include "BridgeGateWay/Exports.h"
#include "Main/ToolFrontEnds/VXRException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(BridgeCalls, WithoutTheCompanionLinkEveryCheckRaisesNotStarted)
{
    ASSERT_EQ(sessionFailed(), 3);
    EXPECT_THROW(CheckBridgeCall(), NotStarted);
    EXPECT_THROW(BridgeVerifyMuscleAvailable(), NotStarted) << "the availability wrapper checks by itself";
    try {
        BridgeCallGuard guard;
        BridgeOpenAmbiguityHelper();
        guard.End();
        ADD_FAILURE() << "no exception";
    } catch (const VXRException& e) {
        EXPECT_EQ(e.type(), 3);
        EXPECT_EQ(e.exceptionMessage(), "Readweaver CorvantServer has not been started");
    }
}

TEST(BridgeCalls, AGuardLeftByAnExceptionLetsItPass)
{
    // The session failure is pending, yet the first exception is the one that arrives.
    EXPECT_THROW(
        {
            BridgeCallGuard guard;
            throw std::runtime_error("first");
        },
        std::runtime_error);
    // A guard left normally checks in its destructor.
    EXPECT_THROW({ BridgeCallGuard guard; }, NotStarted);
}

TEST(BridgeCalls, TheMainThreadQueueRunsNothingWhenEmpty)
{
    EXPECT_EQ(BridgeDrainMainThreadQueue(), 0);
}

} // namespace
