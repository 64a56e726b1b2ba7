// Error alerts: texts by selector, parameters fitted to 254 characters, the alert by run phase,
// and the built-in alert when the alert's resources are missing.
#include "Main/Framework/CTask.h"
#include "Main/Framework/ErrorAlerts.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Checks how error messages are found, shortened and shown, and how a task tracks undo. Alerts are
// answered by a script set beforehand, and the responder's log shows which alert appeared and with
// what text. ReportError depends on gRunPhase at the moment of the call, so tests set the phase
// and the script first. Strings cross the boundary as Pascal strings, which text and P convert in
// the two directions.
std::string text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Makes a Pascal string in one of eight static buffers used in turn. A result stays good for seven
// more calls and is overwritten by the eighth. The input may have at most 255 characters, since
// the length is one byte.
const unsigned char* P(const std::string& s)
{
    static Str255 buffer[8];
    static int next = 0;
    unsigned char* out = buffer[next++ % 8];
    out[0] = static_cast<unsigned char>(s.size());
    std::memcpy(out + 1, s.data(), s.size());
    return out;
}

class ErrorAlerts : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        // The phase is a global that the platform reset is not relied on to restore, so it is set
        // both before and after a test.
        gRunPhase = -1;
    }
    void TearDown() override
    {
        gRunPhase = -1;
        Platform::ResetPlatformForTests();
    }
};

TEST(FitAlertText, ShortensTheHeaviestParameter)
{
    AlertParamRecord record;
    std::string longParam(200, 'p');
    InitAlertParams(&record, P(longParam), nullptr, nullptr, nullptr);
    std::string staticText = "Twice: ^0 and ^0 ok!";  // 20 characters
    ASSERT_EQ(staticText.size(), 20u);
    long result = FitAlertText(&record, 255, reinterpret_cast<const unsigned char*>(staticText.data()), long(staticText.size()));
    // The limit of 255 leaves 254 characters. Without its two placeholders the text has 16,
    // leaving 238 for two copies of the parameter, so 238 / 2 = 119. Uncut, the result would be 16
    // + 400 = 416.
    EXPECT_EQ(result, 254);
    EXPECT_EQ(record.lengths[0], 119);
    // The dots are counted in the 119: 116 characters of the parameter and then three dots.
    EXPECT_EQ(text(record.texts[0]).substr(116), "...");

    // In the first case 6 plain characters and 3 inserted ones make 9. "^4" and "^^" are not
    // placeholders, so they count as written. Without a placeholder nothing can be shortened, so
    // the length stays 255 and the parameter keeps its 10 characters. In the last case 252 plain
    // characters leave room for 2.
    struct Case {
        const char* name;
        std::string param0;
        std::string staticText;
        long expected;
        int length0;
    } const cases[] = {
        {"fits", "abc", "Hello ^0", 9, 3},
        {"plainCaretsCount", "abc", "^4 and ^^", 9, 3},
        {"noPlaceholders", std::string(10, 'x'), std::string(255, 's'), 255, 10},
        {"shortAfterCutGetsNoDots", std::string(255, 'q'), std::string(2, 'y') + "^0" + std::string(250, 'z'), 254, 2},
    };
    for (const Case& c : cases) {
        AlertParamRecord r;
        InitAlertParams(&r, P(c.param0), nullptr, nullptr, nullptr);
        EXPECT_EQ(FitAlertText(&r, 255, reinterpret_cast<const unsigned char*>(c.staticText.data()), long(c.staticText.size())), c.expected) << c.name;
        EXPECT_EQ(r.lengths[0], c.length0) << c.name;
    }
    AlertParamRecord tiny;
    InitAlertParams(&tiny, P(std::string(255, 'q')), nullptr, nullptr, nullptr);
    std::string t = std::string(2, 'y') + "^0" + std::string(250, 'z');
    FitAlertText(&tiny, 255, reinterpret_cast<const unsigned char*>(t.data()), long(t.size()));
    EXPECT_EQ(text(tiny.texts[0]), "qq") << "3 or fewer characters get no dots";
}

TEST_F(ErrorAlerts, TextsBySelectorThenCodeThenNothing)
{
    Str255 message;
    GetErrorText(-108, 1, message);
    EXPECT_EQ(text(message), "There is not enough memory to complete that command.");
    GetErrorText(-50, 8, message);
    EXPECT_EQ(text(message), "An unexpected error occurred.");
    // 'STR#' 1026 does not exist: the code's own 'Estr' speaks, and without one nothing does.
    GetErrorText(-43, (2L << 16) | 5, message);
    EXPECT_EQ(text(message), "A file that the operation needs could not be found.");
    GetErrorText(-39, (2L << 16) | 5, message);
    // The buffer still held the previous message, so an empty result shows that it is cleared when
    // no text is found.
    EXPECT_EQ(text(message), "") << "there is no 'Estr' -39";
    GetErrorText(-39, 0, message);
    EXPECT_EQ(text(message), "");
}

TEST_F(ErrorAlerts, ReportChoosesTheAlertByRunPhase)
{
    // The script answers both alerts, so the log and not a missing answer tells which one was
    // chosen: 251 in phase 1, 252 in phase -1.
    Platform::SetResponderScript("alert 251 -> item 1\nalert 252 -> item 1\n");
    gRunPhase = 1;
    ReportError(-108, 1);
    gRunPhase = -1;
    ReportError(-50, 0);
    // Asserted before the entries are read, because indexing a shorter log would be out of range.
    ASSERT_EQ(Platform::ResponderLog().size(), 2u);
    EXPECT_NE(Platform::ResponderLog()[0].find("alert 251: OK | There is not enough memory to complete that command. (-108)"), std::string::npos) << Platform::ResponderLog()[0];
    EXPECT_NE(Platform::ResponderLog()[1].find("alert 252: OK | The command could not be completed. (-50)"), std::string::npos) << Platform::ResponderLog()[1];
}

TEST_F(ErrorAlerts, MissingAlertResourcesShowTheBuiltInAlert)
{
    // With all resource files closed, neither the alert for this phase nor any message text can be
    // loaded, so the built-in alert has just the code to show.
    Platform::CloseAllResourceFiles();
    Platform::SetResponderScript("standard alert -> ok");
    gRunPhase = 1;
    ReportError(-39, 0);  // the process goes on
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("Error code -39"), std::string::npos) << Platform::ResponderLog()[0];
}

TEST_F(ErrorAlerts, ThrowErrorCarriesCodeAndSelector)
{
    try {
        ThrowError(-1703, 9);
        // Reached if nothing was thrown; it records a failure and leaves the test.
        FAIL();
    } catch (const CException& e) {
        EXPECT_EQ(e.code, -1703);
        EXPECT_EQ(e.detail, 9);
    }
}

TEST(CTask, UndoAndRedoAlternate)
{
    CTask task(3);
    EXPECT_FALSE(task.IsUndone());
    task.Undo();
    EXPECT_TRUE(task.IsUndone());
    task.Redo();
    EXPECT_FALSE(task.IsUndone());
    // The task is undone again first, so that the reset has a state to clear. ResetTask both takes
    // the new name index and makes the task count as done.
    task.Undo();
    task.ResetTask(5);
    EXPECT_EQ(task.GetNameIndex(), 5);
    EXPECT_FALSE(task.IsUndone());
}

}  // namespace
