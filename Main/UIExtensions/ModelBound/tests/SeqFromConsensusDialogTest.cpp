// The sequence-from-consensus dialog on the real preference table: the boxes start from the
// user's store (or the built-in defaults for keys the store lacks), and each click is in the store
// at once, before OK or Cancel.
#include "Main/UIExtensions/SettingDialogs.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/SeqFromConsensusPreferences.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Platform/Events.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Opens the sequence-from-consensus dialog over the shared preference table and follows each box
// between table, store and screen. Use builds a user store from XML elements and hands it to the
// table; it has to run before the dialog is made, because the boxes take their first state from
// there. Box finds a check box by item number: 3 removes gaps, 4 retains large gaps, 5 includes
// features and 6 appends the time stamp. Clicks are then looked up both in the store and through
// the table.
class SeqFromConsensusDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override
    {
        // The table outlives the fixture and was given a plain pointer to store_, so it must let
        // go before the store is destroyed.
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }
    void Use(const std::string& elements)
    {
        // The elements are pasted in as they are and must be well-formed XML. An empty string
        // gives a store without keys, where each preference falls back to its default.
        store_ = ExtendedAttributeStore::FromText("<HXExtendedAttributes>" + elements + "</HXExtendedAttributes>");
        ThePreferenceTable().SetUserStore(store_.get());
    }
    static CCheckBox* Box(CSeqFromConsensusDlg& dialog, std::int32_t item)
    {
        // Null when the item is missing or is not a check box.
        return dynamic_cast<CCheckBox*>(dialog.GetDialog()->FindSubviewByID(item));
    }

    // Owns the store; it has to live as long as the table points to it.
    std::unique_ptr<ExtendedAttributeStore> store_;
};

TEST_F(SeqFromConsensusDialog, BoxesStartFromTheStoreOrTheDefaults)
{
    const struct {
        const char* name;
        std::string elements;
        bool removeGaps, retainLargeGaps, includeFeatures, appendTimeStamp;
    } cases[] = {
        {"empty store: the built-in defaults", "", true, false, true, true},
        {"stored values", "<element key=\"SeqFromConsensusRemoveGaps\" type=\"integer\">0</element>"
                          "<element key=\"SeqFromConsensusRetainLargeGaps\" type=\"integer\">1</element>"
                          "<element key=\"SeqFromConsensusAppendTimeStamp\" type=\"integer\">0</element>",
         false, true, true, false},
    };
    // The second row leaves out the key for including features, so that box still shows its
    // default, checked, beside three stored values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.elements);
        CSeqFromConsensusDlg dialog(app, nullptr, &TheSeqFromConsensusPreferences());
        dialog.GetWindow()->Select(); // controls count as active in the front window only
        ASSERT_NE(Box(dialog, 3), nullptr);
        EXPECT_EQ(Box(dialog, 3)->GetValue() != 0, c.removeGaps);
        EXPECT_EQ(Box(dialog, 4)->GetValue() != 0, c.retainLargeGaps);
        EXPECT_EQ(Box(dialog, 5)->GetValue() != 0, c.includeFeatures);
        EXPECT_EQ(Box(dialog, 6)->GetValue() != 0, c.appendTimeStamp);
        // In the second row item 4 is checked from its stored 1 and yet inactive, since gaps are
        // kept there.
        EXPECT_EQ(Box(dialog, 4)->IsActive(), c.removeGaps) << "item 4 only counts while gaps are removed";
    }
}

TEST_F(SeqFromConsensusDialog, EachClickIsInTheStoreAtOnce)
{
    Use("");
    CSeqFromConsensusDlg dialog(app, nullptr, &TheSeqFromConsensusPreferences());
    dialog.GetWindow()->Select();
    Box(dialog, 3)->SimulateClick();
    // The default was on, so one click turns the box off and writes "0" under a key the store did
    // not have.
    EXPECT_EQ(store_->GetString("SeqFromConsensusRemoveGaps"), "0");
    EXPECT_FALSE(ThePreferenceTable().GetSeqFromConsensusRemoveGaps());
    EXPECT_FALSE(Box(dialog, 4)->IsActive());
    Box(dialog, 6)->SimulateClick();
    EXPECT_EQ(store_->GetString("SeqFromConsensusAppendTimeStamp"), "0");
    EXPECT_FALSE(store_->Has("SeqFromConsensusIncludeFeatures")) << "untouched boxes write nothing";

    // Cancel keeps what the clicks wrote.
    EventRecord escape{};
    escape.what = keyDown;
    escape.message = UInt32(kEscapeCharCode) | (53u << 8);
    // Queued before RunModal, whose event loop then finds the key waiting. The message holds the
    // character in its low byte and the key code 53 in the byte above.
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    EXPECT_EQ(dialog.RunModal(100), 101);
    EXPECT_FALSE(ThePreferenceTable().GetSeqFromConsensusRemoveGaps());
    EXPECT_FALSE(ThePreferenceTable().GetSeqFromConsensusAppendTimeStamp());
}

} // namespace
