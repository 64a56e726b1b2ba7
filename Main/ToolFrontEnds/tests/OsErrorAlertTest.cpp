// The alert for an operating-system result code: nothing for noErr, the code's own text where the
// application has one, the general text otherwise, always with the code, in alert 300 centred on
// the main screen a third of the way down.
#include "Main/ToolFrontEnds/OsErrorAlert.h"

#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OsErrorCase {
    const char* name;
    OSErr code;
    bool shown;
    const char* logged; // the alert's texts as the responder saw them
};

class OsErrorAlert : public testing::TestWithParam<OsErrorCase> {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::SetScreenCanvas(&screen);
        Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    }
    void TearDown() override
    {
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }
    Platform::RecordingCanvas screen;
};

TEST_P(OsErrorAlert, ShowsTheCodesTextAndNumber)
{
    Platform::SetResponderScript("alert 300 -> item 1");
    EXPECT_EQ(ShowOsErrorAlert(GetParam().code), !GetParam().shown);
    const auto& log = Platform::ResponderLog();
    if (!GetParam().shown) {
        EXPECT_TRUE(log.empty());
        return;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], std::string("alert 300: OK | ") + GetParam().logged + " -> item 1");
    // 360 x 120 on a 1024 x 768 screen: (1024 - 360) / 2 across, (768 - 120) / 3 down.
    Handle alert = GetResource(FOUR_CHAR_CODE("ALRT"), 300);
    ASSERT_NE(alert, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*alert);
    EXPECT_EQ((bytes[0] << 8) | bytes[1], 216);
    EXPECT_EQ((bytes[2] << 8) | bytes[3], 332);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OsErrorAlert,
    testing::Values(OsErrorCase{"NoError", noErr, false, ""},
                    OsErrorCase{"DiskFull", -34, true, "The disk is full. Make room on it and try again. | Error -34"},
                    OsErrorCase{"FileNotFound", -43, true, "A file that the operation needs could not be found. | Error -43"},
                    OsErrorCase{"NoTextOfItsOwn", -36, true, "The system could not complete the operation. | Error -36"},
                    OsErrorCase{"Positive", 1, true, "The system could not complete the operation. | Error 1"}),
    [](const testing::TestParamInfo<OsErrorCase>& info) { return std::string(info.param.name); });

} // namespace
