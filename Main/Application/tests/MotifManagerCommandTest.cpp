// Command 10020 of the application: the motif manager made on first use with the definitions the
// preferences keep, shown and brought forward, one per process, hidden by closing and shown again
// by the command, and taken away when the application goes.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class MotifManagerCommand : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-motifcommand", "always alert * -> item 1");
        // A preference store of the test's own, gone with the test.
        store = ExtendedAttributeStore::FromText("<HXExtendedAttributes></HXExtendedAttributes>");
        ThePreferenceTable().SetUserStore(store.get());
    }
    void TearDown() override
    {
        if (app)
            StopApplication();
        ThePreferenceTable().SetUserStore(nullptr);
    }

    std::unique_ptr<ExtendedAttributeStore> store;
};

} // namespace

TEST_F(MotifManagerCommand, OpensTheOneManagerWithTheStoredDefinitionsAndShowsItAgainAfterClosing)
{
    std::string text = "1 0 1034 1 0 GAATTC$";
    for (int i = 1; i < kMotifEntryCount; ++i)
        text += "0 1 1030 0 0 NOMOTIFPATTERN$";
    ThePreferenceTable().SetString("DefaultMotifDefs", text);
    app->HandleCommand(kMotifManagerCommand);
    CMotifMgrDoc* manager = TheMotifManager;
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->GetDialogView()->IsVisible());
    EXPECT_EQ(manager->GetEntryTable()->fields[0]->Letters(), "GAATTC");
    EXPECT_FALSE(manager->GetEntryTable()->exacts[0]->IsExact());
    EXPECT_EQ(manager->GetEntryTable()->strands[0]->GetValue(), 1);
    EXPECT_EQ(manager->GetRecord().GetColorCommand(0), 1034);
    EXPECT_TRUE(AnyMotifDefined());

    EXPECT_TRUE(manager->RequestClose(false));
    EXPECT_FALSE(manager->GetDialogView()->IsVisible());
    app->HandleCommand(kMotifManagerCommand);
    EXPECT_EQ(TheMotifManager, manager) << "one manager per process";
    EXPECT_TRUE(manager->GetDialogView()->IsVisible());
    EXPECT_EQ(manager->GetEntryTable()->fields[0]->Letters(), "GAATTC");

    StopApplication();
    EXPECT_EQ(TheMotifManager, nullptr) << "the application takes it away when it goes";
}
