// The small setting dialogs in a running application, answered by queued keys and the
// responder: base positions checked before OK is taken, the base number with its empty field,
// the sequence-from-consensus boxes written to their preferences at once, and the realignment
// summary's counts.
#include "Main/UIExtensions/SettingDialogs.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

class SettingDialogs : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        stopApplication();
    }
    static void Type(const std::string& keys)
    {
        for (const char c : keys) {
            EventRecord e{};
            e.what = keyDown;
            e.message = UInt32(static_cast<unsigned char>(c)) | (c == kEscapeCharCode ? 53u << 8 : 0u);
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
    }
    static std::string Pascal(const std::string& text)
    {
        return std::string(1, char(text.size())) + text;
    }
    static const unsigned char* P(const std::string& pascal)
    {
        return reinterpret_cast<const unsigned char*>(pascal.data());
    }
};

TEST_F(SettingDialogs, GoToBaseTakesOnlyBasePositions)
{
    const std::string escape(1, char(kEscapeCharCode));
    const struct {
        const char* name;
        std::string start, end;
        bool askEnd;
        long result;
        const char* alertNames; // the text the alert shows, when one comes
        bool startEmpty, endEmpty;
    } cases[] = {
        {"a decimal start", "12.3", "", false, 100, nullptr, false, false},
        {"a negative start", "-7", "", false, 100, nullptr, false, false},
        {"an empty start", "", "", false, 100, nullptr, true, false},
        {"two periods", "1.2.3", "", false, 101, "Invalid starting base position: ", false, false},
        {"a letter", "12a", "", false, 101, "Invalid starting base position: ", false, false},
        {"start and end", "5", "90", true, 100, nullptr, false, false},
        {"an empty end", "5", "", true, 100, nullptr, false, true},
        {"a bad end", "5", "x9", true, 101, "Invalid ending base position: ", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ResetResponder();
        Platform::SetResponderScript("alert 129 -> item 1\n");
        char start[256] = "unchanged", end[256] = "unchanged";
        // The fields come filled from the caller and selected: typing replaces the start; Tab
        // goes to the end field. A refused OK leaves the dialog open for Escape.
        std::string keys = c.start.empty() ? std::string(1, char(kBackspaceCharCode)) : c.start;
        if (c.askEnd)
            keys += std::string(1, char(kTabCharCode)) +
                    (c.end.empty() ? std::string(1, char(kBackspaceCharCode)) : c.end);
        keys += "\r";
        if (c.alertNames)
            keys += escape;
        Type(keys);
        auto dialog = std::make_unique<CGotoBaseDialog>(app, nullptr, start, c.askEnd ? end : nullptr,
                                                        P(Pascal("1")), P(Pascal("2")), c.askEnd);
        EXPECT_EQ(dialog->RunModal(100), c.result);
        if (c.alertNames) {
            ASSERT_EQ(Platform::ResponderLog().size(), 1u);
            const std::string& asked = Platform::ResponderLog()[0];
            EXPECT_NE(asked.find(c.alertNames), std::string::npos) << asked;
            EXPECT_NE(asked.find(c.askEnd ? c.end : c.start), std::string::npos) << asked;
        } else {
            EXPECT_TRUE(Platform::ResponderLog().empty());
            EXPECT_EQ(std::string(start), c.start);
            if (c.askEnd) {
                EXPECT_EQ(std::string(end), c.end);
            }
            EXPECT_EQ(dialog->IsStartEmpty(), c.startEmpty);
            EXPECT_EQ(dialog->IsEndEmpty(), c.endEmpty);
        }
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(SettingDialogs, BaseNumberWithAnEmptyField)
{
    const struct {
        const char* name;
        std::string keys;
        bool empty;
        std::int32_t number;
    } cases[] = {
        {"a number typed", "-42\r", false, -42},
        {"the field emptied", std::string(1, char(kBackspaceCharCode)) + "\r", true, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.keys);
        CSetBaseNumberDialog dialog(app, nullptr, 17, true);
        EXPECT_EQ(dialog.RunModal(100), 100);
        EXPECT_EQ(dialog.IsNumberEmpty(), c.empty);
        EXPECT_EQ(dialog.GetNumber(), c.number);
        EXPECT_TRUE(dialog.IsChecked());
    }
}

class MemoryPreferences : public BooleanPreferences {
public:
    bool GetBoolean(std::string_view key) override { return values[std::string(key)]; }
    void SetBoolean(std::string_view key, bool value) override
    {
        values[std::string(key)] = value;
        ++writes;
    }
    std::map<std::string, bool> values;
    int writes = 0;
};

TEST_F(SettingDialogs, SequenceFromConsensusWritesEachClickAtOnce)
{
    MemoryPreferences preferences;
    preferences.values = {{"SeqFromConsensusRemoveGaps", true},
                          {"SeqFromConsensusRetainLargeGaps", true},
                          {"SeqFromConsensusIncludeFeatures", false},
                          {"SeqFromConsensusAppendTimeStamp", true}};
    CSeqFromConsensusDlg dialog(app, nullptr, &preferences);
    dialog.GetWindow()->Select(); // controls answer and take clicks in the front window
    auto box = [&dialog](std::int32_t item) {
        return dynamic_cast<CCheckBox*>(dialog.GetDialog()->FindSubviewByID(item));
    };
    for (const auto& b : CSeqFromConsensusDlg::Boxes()) {
        ASSERT_NE(box(b.item), nullptr) << b.item;
        EXPECT_EQ(box(b.item)->GetValue() != 0, preferences.values[b.preference]) << b.item;
    }
    EXPECT_TRUE(box(4)->IsActive());

    // Unchecking item 3 writes its preference at once and makes item 4 inactive.
    box(3)->SimulateClick();
    EXPECT_FALSE(preferences.values["SeqFromConsensusRemoveGaps"]);
    EXPECT_FALSE(box(4)->IsActive());
    box(5)->SimulateClick();
    EXPECT_TRUE(preferences.values["SeqFromConsensusIncludeFeatures"]);
    EXPECT_EQ(preferences.writes, 2);

    // Cancel does not take the clicks back.
    Type(std::string(1, char(kEscapeCharCode)));
    EXPECT_EQ(dialog.RunModal(100), 101);
    EXPECT_FALSE(preferences.values["SeqFromConsensusRemoveGaps"]);
    EXPECT_TRUE(preferences.values["SeqFromConsensusIncludeFeatures"]);

    dialog.GetWindow()->Select();
    box(3)->SimulateClick();
    EXPECT_TRUE(preferences.values["SeqFromConsensusRemoveGaps"]);
    EXPECT_TRUE(box(4)->IsActive());
}

TEST_F(SettingDialogs, RealignmentSummaryShowsTheSixCounts)
{
    ReAlignerCompleteDirector director(app, nullptr, {3, 120, 7, 0, 118, 2});
    CDialog* dialog = director.GetDialog();
    ASSERT_NE(dialog, nullptr);
    const char* shown[] = {"3", "120", "7", "0", "118", "2"};
    for (std::int32_t item = 10; item <= 15; ++item) {
        auto* text = dynamic_cast<SimpleStaticText*>(dialog->FindSubviewByID(item));
        ASSERT_NE(text, nullptr) << item;
        EXPECT_EQ(text->Text(), shown[item - 10]) << item;
    }
    // Every static item is made, the empty ones too.
    for (std::int32_t item = 2; item <= 9; ++item) {
        auto* text = dynamic_cast<SimpleStaticText*>(dialog->FindSubviewByID(item));
        ASSERT_NE(text, nullptr) << item;
        EXPECT_EQ(text->Face(), item == 2 || item == 3 ? bold : normal) << item;
    }
}

} // namespace
