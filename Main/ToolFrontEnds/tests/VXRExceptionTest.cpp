// Readweaver's exceptions for the bridge's failure codes, and the check after a bridge call against
// the real libVXRBridge: which code wins when the session and an operation both failed.
#include "Main/ToolFrontEnds/VXRException.h"

#include "BridgeGateWay/Exports.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the step from a numeric failure code to a typed exception, first alone and then behind
// the bridge check. Each CodeCase row names the most derived handler expected and its exact
// message, and ExpectThrown lets the order of its catch clauses find which class was thrown.
// Further tests sweep the codes 1 to 50, try numbers outside them and complete a message with a
// tool's name. The last one fails a real bridge operation while the session is down, to show which
// of the two codes is raised.
struct CodeCase {
    int code;
    const char* base; // "VXRException", "ServiceException" or "DetailedServiceException"
    std::string message;
};

// What a handler of each base catches, and the message it shows.
void ExpectThrown(const CodeCase& c)
{
    // The handler for VXRException must stay last: the other two classes derive from it, so it
    // would catch their exceptions too and every service row would fail. ServiceException and
    // DetailedServiceException do not derive from each other; otherwise code 23 would land in the
    // first handler.
    try {
        ThrowVxrExceptionForCode(c.code);
        ADD_FAILURE() << "code " << c.code << " threw nothing";
    } catch (const ServiceException& e) {
        // Reaching a handler is not enough; the row must name this class. EXPECT_STREQ compares
        // the text, not the pointers.
        EXPECT_STREQ(c.base, "ServiceException") << c.code;
        EXPECT_EQ(e.type(), c.code);
        EXPECT_EQ(e.exceptionMessage(), c.message);
    } catch (const DetailedServiceException& e) {
        EXPECT_STREQ(c.base, "DetailedServiceException") << c.code;
        EXPECT_EQ(e.type(), c.code);
        EXPECT_EQ(e.exceptionMessage(), c.message);
    } catch (const VXRException& e) {
        EXPECT_STREQ(c.base, "VXRException") << c.code;
        EXPECT_EQ(e.type(), c.code);
        EXPECT_EQ(e.exceptionMessage(), c.message);
    }
}

TEST(VXRException, EveryCodeThrowsItsClassWithItsMessage)
{
    // A sample of the codes with full texts. Some service messages end in a blank because the
    // tool's name is appended later by messageFor.
    const CodeCase cases[] = {
        {1, "VXRException", "Readweaver has experienced an internal error with CorvantServer and must shut down. Application "
                            "preferences were invalid and have been reset to default range."},
        {3, "VXRException", "Readweaver CorvantServer has not been started"},
        {4, "VXRException", "Readweaver must shut down.\nCannot start CorvantServer.\nPlease re-install Readweaver."},
        {6, "VXRException", "Readweaver cannot start because there may be too many instances running.  Please call Brindle "
                            "Works Technical Support at " + SupportTelephone() + " and tell us what it is you are trying to do."},
        {17, "VXRException", "An error was encountered launching an external application used by Readweaver. Please check "
                             "that your installation and data are correct. "},
        {18, "ServiceException", "Readweaver was not able to locate the executable. Please check your installation of "},
        {22, "ServiceException", "Readweaver installation is incomplete. Please re-install to work with "},
        {23, "DetailedServiceException", "An unsupported version was found. Please upgrade the installed version of SAMtools. "},
        {36, "DetailedServiceException", "Readweaver was not able to locate Java in its default location.  Please go to " +
                                             JavaDownloadAddress() + ", download java for your OS, and then install."},
        {38, "DetailedServiceException", "Readweaver was not able to copy the reference file. Check the log file in the "
                                         "BWA_Indexes folder for specific information."},
        {39, "VXRException", "Readweaver was not able to copy one of the reads files. Check the log file in the Maq Run "
                             "folder for specific information."},
        {47, "VXRException", "An unknown exception has been caught in Readweaver."},
        {48, "VXRException", "There are not enough resources to send these sequences to Zerodivovav.  Please resend a "
                             "smaller set."},
        {49, "VXRException", "RW Zerodivovav ended or stopped answering before it replied.  What was sent to it may not "
                             "have arrived; please try again."},
        {50, "VXRException", "RW Zerodivovav did not take the connection, even after it was started again, so nothing "
                             "was sent to it.  Please try again in a moment; if it still does not answer, re-install "
                             "Readweaver."},
    };
    for (const CodeCase& c : cases)
        ExpectThrown(c);
    // Every row has a class of its own number.
    for (int code = 1; code <= 50; ++code) {
        // Catching by the base class suffices here, as type() still gives the code of the class
        // thrown. An exception outside this family would escape and fail the test.
        try {
            ThrowVxrExceptionForCode(code);
            ADD_FAILURE() << code;
        } catch (const VXRException& e) {
            EXPECT_EQ(e.type(), code);
            EXPECT_FALSE(e.exceptionMessage().empty()) << code;
        }
    }
}

TEST(VXRException, CodesOutsideTheTableThrowNothing)
{
    // 0 and 51 are the neighbours of the valid range. 65536 would become 0 if the code were cut to
    // 16 bits. For all of these the function simply returns, so a caller carries on after it.
    for (int code : {0, 51, -1, 65536})
        EXPECT_NO_THROW(ThrowVxrExceptionForCode(code)) << code;
}

TEST(VXRException, ServiceMessagesEndWithTheToolsName)
{
    try {
        ThrowVxrExceptionForCode(18);
    } catch (const ServiceException& e) {
        // messageFor adds the name and a full stop to the stored text, which ends in "installation
        // of ".
        EXPECT_EQ(e.messageFor("Velvet"),
                  "Readweaver was not able to locate the executable. Please check your installation of Velvet.");
        return;
    }
    // Reached only when nothing was thrown, because the handler returns.
    ADD_FAILURE() << "18 is a service exception";
}

// Without a started companion link the session state is 3: every check raises NotStarted, and
// the last operation's code stays stored for as long as the session failure is pending.
TEST(BridgeCallCheck, SessionFailureWinsAndLeavesTheOperationCodeStored)
{
    stop();
    // An assertion rather than an expectation, since the rest means nothing unless the session has
    // failed.
    ASSERT_EQ(sessionFailed(), 3);
    BeginBridgeCall();
    // The folder does not exist, so the operation fails as well and stores its own code, 42,
    // beside the session's 3.
    openSnpReport("/nonexistent/run folder");
    EXPECT_THROW(CheckBridgeCall(), NotStarted);
    EXPECT_THROW(ThrowBridgeFailures(), NotStarted) << "a second check raises the same";
    // Two checks have thrown by now, and neither has cleared the operation's code.
    EXPECT_EQ(dllOperationFailed(), 42) << "the report's own code is still there";
}

} // namespace
