// The outside-tool report commands: which commands each package's items enable (names compared
// exactly), items without a valid key enabling nothing and turning every command into a no-op, a
// key from a project file that would lead outside the base folder refused, a bridge failure shown
// as the exception's own message in one alert, and the processor test.
#include "Main/Reports/ExternalReports.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Platform/SystemControl.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

namespace {

// Checks which commands an item's external data key enables, what opening a report does for good,
// missing and refused keys, and the processor query. RecordingBartender collects command numbers
// in sets, so the table of MenuCase rows can be compared with them directly. The command tests
// build items with ItemWithKey, wrap them in ExternalReportInfo, and judge the outcome by a
// variant-calling callback and by the alerts in the responder log. Their fixture starts the
// application before each test and stops it afterwards.
class RecordingBartender : public CBartender {
public:
    RecordingBartender() : CBartender(0) {}
    void EnableCommand(long command) override { enabled.insert(command); }
    void DisableCommand(long command) override { disabled.insert(command); }
    std::set<long> enabled, disabled;
};

struct MenuCase {
    const char* name;
    ExternalDataKey key;
    std::set<long> enabled;
};

// GoogleTest uses this to print a failing parameter; without it the output would be raw bytes.
std::ostream& operator<<(std::ostream& out, const MenuCase& c) { return out << c.name; }

class ExternalReportMenu : public testing::TestWithParam<MenuCase> {};

TEST_P(ExternalReportMenu, EnablesThePackagesCommands)
{
    RecordingBartender bar;
    UpdateExternalReportMenu(bar, GetParam().key);
    // Comparing whole sets also catches a command enabled in excess.
    EXPECT_EQ(bar.enabled, GetParam().enabled);
    EXPECT_TRUE(bar.disabled.empty()) << "it never disables";
}

// Each row with both key parts enables 2022, and a recognised package adds its own commands.
// LowerCaseGsnap differs from Gsnap in letter case alone and drops back to 2022. A row lacking
// either part expects the empty set. The row names become test names, so they hold only letters.
INSTANTIATE_TEST_SUITE_P(
    ExternalReports, ExternalReportMenu,
    testing::Values(MenuCase{"Velvet", {"Velvet", "Run0123456789abcdef"}, {2022, 11169}},
                    MenuCase{"Maq", {"Maq", "Run1"}, {2022, 11168, 11169, 11184}},
                    MenuCase{"Gsnap", {"GSNAP", "Run1"}, {2022, 11169, 11186, 11190, 11195, 100364}},
                    MenuCase{"Bwa", {"BWA", "Run1"}, {2022, 11169, 100364}},
                    MenuCase{"LowerCaseGsnap", {"gsnap", "Run1"}, {2022}},
                    MenuCase{"OtherTool", {"FastQC", "Run1"}, {2022}},
                    MenuCase{"NoRun", {"GSNAP", ""}, {}},
                    MenuCase{"NoPackage", {"", "Run1"}, {}},
                    MenuCase{"NoKey", {}, {}}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// An empty text leaves the item's key unset instead of parsing an empty string.
HXCounted<CPersistentAlignment> ItemWithKey(const std::string& keyText)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    if (!keyText.empty())
        item->SetExternalDataKey(ExternalDataKey::Parse(keyText));
    return item;
}

class ExternalReportCommands : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without an application.
        ASSERT_TRUE(startApplication());
        Platform::SetResponderScript("always alert * -> item 1\n");
    }
    void TearDown() override
    {
        // The installed callback may capture a test's local variable by reference, so it is
        // dropped before the next test.
        SetExternalVariantCalling({});
        stopApplication();
    }
    std::vector<std::string> Alerts()
    {
        std::vector<std::string> shown;
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.rfind("alert", 0) == 0)
                shown.push_back(entry);
        return shown;
    }
};

TEST_F(ExternalReportCommands, TheDescriptorJoinsTheRunFolderAndRefusesKeysLeavingTheBase)
{
    const HXCounted<CPersistentAlignment> item = ItemWithKey("GSNAP/Run00000000000000ab");
    // The base has a trailing slash and the next one has none; the joined folder must not contain
    // a doubled slash.
    const ExternalReportInfo info(item.Get(), "/data/support/");
    EXPECT_EQ(info.runFolder.utf8(), "/data/support/GSNAP/Run00000000000000ab");
    EXPECT_EQ(info.baseFolder.utf8(), "/data/support/");

    // A null item is accepted and yields an empty key.
    const ExternalReportInfo none(nullptr, "/data/support");
    EXPECT_FALSE(none.key.isValid());
    EXPECT_TRUE(none.key.isEmpty());

    // A project file naming "../.." would send the opener outside the tools' folder.
    const HXCounted<CPersistentAlignment> hostile = ItemWithKey("../..");
    const ExternalReportInfo refused(hostile.Get(), "/data/support");
    EXPECT_FALSE(refused.key.isValid());
    EXPECT_TRUE(refused.runFolder.empty());
    OpenExternalReport(refused, cmdOpenRunFolder);
    EXPECT_TRUE(Alerts().empty()) << "nothing is opened";
}

TEST_F(ExternalReportCommands, InvalidKeysAndUnrelatedCommandsDoNothing)
{
    int variantCalls = 0;
    // The counter shows whether a command got as far as the callback.
    SetExternalVariantCalling([&] { ++variantCalls; });
    const HXCounted<CPersistentAlignment> plain = ItemWithKey("");
    const ExternalReportInfo noKey(plain.Get(), "/data");
    for (long command : {cmdOpenRunFolder, cmdMethylationReport, cmdCallVariants})
        OpenExternalReport(noKey, command);
    const HXCounted<CPersistentAlignment> gsnap = ItemWithKey("GSNAP/Run1");
    const ExternalReportInfo info(gsnap.Get(), "/data");
    // The key is valid here, so it is the unrelated command number that must have no effect.
    OpenExternalReport(info, 4242);
    EXPECT_EQ(variantCalls, 0);
    EXPECT_TRUE(Alerts().empty());
    // Shows that the callback was installed and reachable, which gives the zero above its meaning.
    OpenExternalReport(info, cmdCallVariants);
    EXPECT_EQ(variantCalls, 1) << "the project window's command";
}

// Without a companion link every bridge check fails; the command shows that failure's own message
// once and ends normally instead of passing the exception on.
TEST_F(ExternalReportCommands, ABridgeFailureIsShownWithItsOwnMessage)
{
    const HXCounted<CPersistentAlignment> gsnap = ItemWithKey("GSNAP/Run1");
    const ExternalReportInfo info(gsnap.Get(), "/nonexistent/support");
    EXPECT_NO_THROW(OpenExternalReport(info, cmdMethylationReport));
    const std::vector<std::string> shown = Alerts();
    // Fatal, because the next lines read shown[0].
    ASSERT_EQ(shown.size(), 1u);
    const std::string message = NotStarted().exceptionMessage();
    // Only the first 40 characters are looked for, so the check does not depend on how the log
    // renders the rest of the message.
    EXPECT_NE(shown[0].find(message.substr(0, 40)), std::string::npos) << shown[0] << "\nexpected: " << message;
}

TEST(SystemControl, AnswersTheTwoValuesAndRefusesOthers)
{
    std::int32_t value = -1;
    // The size goes in as the buffer's capacity, which has to hold the 32-bit answer.
    std::size_t size = sizeof value;
    ASSERT_EQ(sysctlbyname("hw.ncpu", &value, &size, nullptr, 0), 0);
    EXPECT_GE(value, 1);
    EXPECT_EQ(sysctlbyname("hw.cpu64bit_capable", &value, &size, nullptr, 0), 0);
    // In a 32-bit build the value is compared with itself, so either answer passes.
    EXPECT_EQ(value, sizeof(void*) == 8 ? 1 : value) << "a 64-bit build runs on a 64-bit processor";
    EXPECT_EQ(IsCpu64BitCapable(), value == 1);
    EXPECT_EQ(sysctlbyname("hw.nothing", &value, &size, nullptr, 0), -1);
    EXPECT_EQ(errno, ENOENT);
    // Two bytes cannot hold the four-byte value, so the call must refuse instead of truncating.
    std::size_t small = 2;
    EXPECT_EQ(sysctlbyname("hw.ncpu", &value, &small, nullptr, 0), -1);
    EXPECT_EQ(errno, ENOMEM);
}

} // namespace
