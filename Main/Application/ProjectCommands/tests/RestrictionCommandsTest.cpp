// The restriction commands of the project window: the circular genome size (11183) for the first
// selected item, OK storing the size shown and Escape nothing; and the enzymes of the selected
// items (15005), the chosen set stored with each of them.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/CircularGenomeSizeDialog.h"
#include "Platform/Events.h"
#include "Platform/UI/Responder.h"

#include "Platform/UI/tests/PostedEvents.h"

#include <gtest/gtest.h>

namespace {

using UiTest::Key;

// The names a record gives back, upper-cased as the record keeps them, its empty slots left out.
std::vector<std::string> Names(const EnzymeSelection& selection)
{
    std::vector<std::string> names;
    for (std::string name : selection.names)
        if (!name.empty()) {
            for (char& c : name)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            names.push_back(name);
        }
    return names;
}

class RestrictionCommandsTest : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-restrictioncmds", "always alert * -> item 1");
        CreateUntitledProject(*app);
        RecentGenomeSizes().clear();
    }
    void TearDown() override
    {
        RecentGenomeSizes().clear();
        StopApplication();
    }
};

} // namespace

TEST_F(RestrictionCommandsTest, TheCircularGenomeSizeDialogStoresTheSizeOfTheSelectedItem)
{
    CProject& project = *app->GetProject();
    HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
    const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTACGTACGTACGTACGT");
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename("plasmid", false);
    project.GetRootFolder()->AppendChild(fragment.Get(), true, true);
    fragment->GetData()->SetCircularLength(5386);
    CProjectGelsDoc& doc = *TheProjectGelsDoc();
    doc.RefreshItemList();
    CFinderView& view = *doc.GetItemPane()->GetCurrentView();
    view.DeselectAll();
    view.SelectItem(fragment.Get(), true);

    Key(27, 53);
    doc.HandleCommand(11183);
    EXPECT_EQ(fragment->GetData()->GetCircularLength(), 5386) << "Escape changes nothing";
    EXPECT_TRUE(RecentGenomeSizes() == std::vector<std::int32_t>{16569});

    Key(13);
    doc.HandleCommand(11183);
    EXPECT_EQ(fragment->GetData()->GetCircularLength(), 5386);
    EXPECT_EQ(RecentGenomeSizes().front(), 5386) << "OK with the box on remembers the size";
}

TEST_F(RestrictionCommandsTest, TheEnzymeCommandStoresTheChosenSetWithEverySelectedItem)
{
    CProject& project = *app->GetProject();
    CProjectGelsDoc& doc = *TheProjectGelsDoc();
    std::vector<HXCounted<CPersistentAlignment>> items;
    for (const char* name : {"first", "second"}) {
        HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode("GAATTCAAGCTTGGATCC");
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        project.GetRootFolder()->AppendChild(fragment.Get(), true, true);
        items.push_back(fragment);
    }
    doc.RefreshItemList();
    CFinderView& view = *doc.GetItemPane()->GetCurrentView();

    // Nothing selected: the alert, nothing stored.
    view.DeselectAll();
    ApplicationTest::Answer("always alert * -> item 1");
    doc.HandleCommand(15005);
    bool asked = false;
    for (const std::string& entry : Platform::ResponderLog())
        asked |= entry.find("alert 2540") != std::string::npos;
    EXPECT_TRUE(asked);

    // The dialog starts from the manager's marks (neither item has a set of its own); OK stores them.
    // The start-up's manager, from a folder without an enzyme file: the built-in table.
    if (!app->GetRestEnzMgr())
        app->MakeRestEnzMgr(folder.string());
    CRestEnzMgr& manager = *app->GetRestEnzMgr();
    manager.SelectEnzymes(EnzymeSet{{"EcoRI", "BamHI"}, true});
    view.SelectItem(items[0].Get(), true);
    view.SelectItem(items[1].Get(), true);
    // Each time, Return first continues past the message about the DNA font, which no test
    // activates.
    Key(13);
    Key(13);
    doc.HandleCommand(15005);
    for (const auto& item : items) {
        const EnzymeSelection stored = item->GetRecord()->GetEnzymeSelection();
        EXPECT_TRUE(stored.present) << item->GetName();
        EXPECT_EQ(Names(stored), (std::vector<std::string>{"BAMHI", "ECORI"})) << item->GetName();
    }

    // Cancel leaves the stored sets alone.
    manager.SelectEnzymes(EnzymeSet{{"HindIII"}, true});
    items[0]->GetRecord()->SetEnzymeSelection(EnzymeSelection{{"HindIII"}, true});
    Key(13);
    Key(27, 53);
    doc.HandleCommand(15005);
    EXPECT_EQ(Names(items[1]->GetRecord()->GetEnzymeSelection()), (std::vector<std::string>{"BAMHI", "ECORI"}));
}
