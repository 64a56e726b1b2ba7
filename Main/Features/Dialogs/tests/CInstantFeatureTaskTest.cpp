// The instant feature over a real contig's fragments: which fragments a selection gives a feature
// (its own row's fragment, or every fragment covering all the selected columns), the feature made
// with the key, name and look the naming answered, shown and on the forward strand, cut to the
// kept bases; undo and redo; a naming that is not confirmed makes nothing; hidden features ask
// first whether to show them.
#include "Main/Features/Dialogs/CInstantFeatureTask.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Item = HXCounted<CPersistentAlignment>;

// The inner fragment is a temporary that lives until the end of the full expression, so the raw
// pointer from Get() is good only while CreateItemForData runs. Adopt then takes over the new
// item, and the returned holder keeps it alive until the contig has it as a child.
Item FragmentAt(const std::string& letters, std::int32_t offset, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(ScratchProjectDatabase(), letters, offset).Get()));
    item->Rename(name, false);
    return item;
}

// A selection of contig columns [first, last], as the contig editor answers it for each row.
SelectedRangeIn Columns(std::int32_t first, std::int32_t last)
{
    // The bounds are captured by value, so the closure stays usable after Columns has returned.
    // Both ends are inclusive, in contig columns going in and in the item's own positions coming
    // out.
    return [first, last](CPersistentAlignment& item, std::int32_t& from, std::int32_t& to, bool& clipped) {
        const std::int32_t offset = item.GetData()->GetOffset();
        const std::int32_t itemFirst = offset, itemLast = offset + item.GetData()->GetLength(false) - 1;
        // A row with no column in common answers false and leaves the three outputs untouched.
        if (last < itemFirst || itemLast < first)
            return false;
        // Cut to the row, then shifted by its offset. Columns 35..50 on a 60-base row at offset 30
        // give 5..20.
        from = std::max(first, itemFirst) - offset;
        to = std::min(last, itemLast) - offset;
        // Clipped tells that the row covers only part of the selection. Columns 35..50 on a
        // 20-base row at offset 40 give 0..10 and clipped, since 35..39 lie before it.
        clipped = first < itemFirst || last > itemLast;
        return true;
    };
}

// Gives each test a running application, an empty preference store and a contig of three
// overlapping rows: "left" on columns 0..59, "right" on 30..89 and "short" on 40..59. The expected
// positions in the tests all follow from these offsets and lengths.
class InstantFeature : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        store = ExtendedAttributeStore::FromText("");
        // The table gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // take the store out again before the member is destroyed.
        ThePreferenceTable().SetUserStore(store.get());
        // The feature manager is shared by the whole process; releasing it here keeps a key chosen
        // in an earlier test from reaching this one.
        CFeatureManager::ReleaseInstance();
        Platform::ResetResponder();
        contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        for (const auto& [letters, offset, name] :
             std::vector<std::tuple<std::string, std::int32_t, std::string>>{{std::string(60, 'A'), 0, "left"},
                                                                             {std::string(60, 'C'), 30, "right"},
                                                                             {std::string(20, 'G'), 40, "short"}})
            contig->AddChild(FragmentAt(letters, offset, name).Get(), 100000, false);
        (void)contig->GetChildExtent();
    }
    void TearDown() override
    {
        // Let go by hand while the application still runs; left to the member's destructor, the
        // contig would outlive stopApplication().
        contig = {};
        Platform::ResetResponder();
        CFeatureManager::ReleaseInstance();
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }
    // Finds a row by name, counting children from 1. An unknown name throws, so a misspelled case
    // fails the test instead of yielding a null row.
    CPersistentAlignment& Child(const std::string& name)
    {
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index)
            if (contig->GetChild(index)->GetName() == name)
                return *contig->GetChild(index);
        throw std::runtime_error(name);
    }
    // Puts each feature in one line, such as "quick one CDS 5..14 shown". A reverse-strand feature
    // would end in " complement", so an exact match with a line lacking it also proves the forward
    // strand.
    static std::vector<std::string> Features(CPersistentAlignment& item)
    {
        std::vector<std::string> described;
        for (const auto& feature : item.GetFeatureList()->GetAllFeatures()) {
            described.push_back(feature->GetName() + " " + feature->GetKeyName() + " " + std::to_string(feature->GetStart(false)) +
                                ".." + std::to_string(feature->GetEnd(false)) + (feature->IsShown() ? " shown" : "") +
                                (feature->IsComplement() ? " complement" : ""));
        }
        return described;
    }
    // The naming as the user confirms it: a key, a name and a colour of their own.
    static long Confirm(FeatureNamingRecord& record)
    {
        record.key = &CFeatureManager::Instance().FindKey("CDS");
        record.style.displayName = "quick one";
        record.style.color = 3;
        // Display is switched off on purpose: the expected lines still end in "shown", which
        // proves that the task shows its feature whatever the naming says.
        record.style.display = false;
        // 100 is the answer that confirms; the other test returns 101 to refuse.
        return 100;
    }

    std::unique_ptr<ExtendedAttributeStore> store;
    Item contig;
};

} // namespace

TEST_F(InstantFeature, ASelectionGivesItsFragmentsOneFeatureEachThatUndoTakesBack)
{
    struct Case {
        const char* what;
        const char* fragment; // the row the bases were selected in, or none for consensus columns
        std::int32_t first, last;
        // An empty feature text means that the fragment must stay without one.
        std::vector<std::pair<std::string, std::string>> made; // fragment, feature
    };
    // With no row given, a fragment must hold all the columns. For 35..50, "short" starts only at
    // 40 and drops out; for 50..70, "left" and "short" both end at 59, leaving "right" with
    // 50-30..70-30.
    const Case cases[] = {
        {"bases of one row", "right", 5, 14, {{"right", "quick one CDS 5..14 shown"}}},
        {"a row's range past its kept bases is cut to them", "short", 5, 30, {{"short", "quick one CDS 5..19 shown"}}},
        {"columns inside two rows", nullptr, 35, 50,
         {{"left", "quick one CDS 35..50 shown"}, {"right", "quick one CDS 5..20 shown"}, {"short", ""}}},
        {"columns past a row's end are left out there", nullptr, 50, 70,
         {{"left", ""}, {"right", "quick one CDS 20..40 shown"}, {"short", ""}}},
    };
    for (const Case& c : cases) {
        // A null row stands for a selection in the consensus, which makes every fragment a
        // candidate.
        CPersistentAlignment* row = c.fragment ? &Child(c.fragment) : nullptr;
        // A row's selection is in the row's own positions and never clipped.
        const SelectedRangeIn rangeIn =
            row ? SelectedRangeIn([&c](CPersistentAlignment&, std::int32_t& from, std::int32_t& to, bool& clipped) {
                from = c.first, to = c.last, clipped = false;
                return true;
            })
                : Columns(c.first, c.last);
        CInstantFeatureTask task;
        int redraws = 0;
        task.changed = [&redraws] { ++redraws; };
        ASSERT_TRUE(task.Init(InstantFeatureTargets(*contig, row, rangeIn), nullptr, Confirm)) << c.what;
        task.Do();
        // One call for the whole Do, even where two fragments get a feature.
        EXPECT_EQ(redraws, 1) << c.what;
        std::size_t expected = 0;
        for (const auto& [fragment, feature] : c.made) {
            const std::vector<std::string> shown = Features(Child(fragment));
            if (feature.empty()) {
                EXPECT_TRUE(shown.empty()) << c.what << ": " << fragment << " does not cover the columns";
                continue;
            }
            ++expected;
            EXPECT_EQ(shown, std::vector<std::string>{feature}) << c.what << ": " << fragment;
        }
        // Rows that a case doesn't list are not looked at above, so this count is what catches a
        // feature made on one of them.
        EXPECT_EQ(task.Made().size(), expected) << c.what;
        for (const auto& [item, feature] : task.Made())
            EXPECT_EQ(feature->GetColor(), 3) << c.what;
        task.Undo();
        EXPECT_TRUE(task.IsUndone());
        // Checks all three rows, not just those the case names.
        for (const char* name : {"left", "right", "short"})
            EXPECT_TRUE(Features(Child(name)).empty()) << c.what << ": undone on " << name;
        task.Redo();
        EXPECT_EQ(task.Made().size(), expected) << c.what << ": redone";
        // The contig is shared by the cases, and each compares a row's complete feature list, so
        // this one's features must be gone before the next begins.
        task.Undo();
    }
}

TEST_F(InstantFeature, NothingIsMadeUnlessTheNamingIsConfirmedAndHiddenFeaturesAskFirst)
{
    // On "right", at offset 30, these columns are positions 5..14 and unclipped.
    const SelectedRangeIn rangeIn = Columns(35, 44);
    {
        CInstantFeatureTask task;
        EXPECT_FALSE(task.Init(InstantFeatureTargets(*contig, &Child("right"), rangeIn), nullptr,
                               [](FeatureNamingRecord&) { return 101L; }));
    }
    {
        CInstantFeatureTask task;
        // Confirm would agree, so the refusal can come only from the empty list of targets.
        EXPECT_FALSE(task.Init({}, nullptr, Confirm)) << "no bases selected";
    }
    // The naming starts from the manager's last chosen key and its default look.
    {
        // The naming only notes the key it is handed and confirms. Do is never called, so the
        // contig stays bare.
        CInstantFeatureTask task;
        const CFeatureKey* offered = nullptr;
        ASSERT_TRUE(task.Init(InstantFeatureTargets(*contig, &Child("right"), rangeIn), nullptr, [&offered](FeatureNamingRecord& record) {
            offered = record.key;
            return 100L;
        }));
        EXPECT_EQ(offered, CFeatureManager::Instance().GetChosenKey() ? CFeatureManager::Instance().GetChosenKey()
                                                                      : &CFeatureManager::Instance().GetDefaultKey());
    }

    // Preferences of this test's own, in a folder of its own, with the features hidden.
    std::string folder = (std::filesystem::temp_directory_path() / "rwquickfeature.XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on folder holds the real directory name.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // The guard below releases the manager at the end, so there must be none already that belongs
    // to someone else.
    ASSERT_EQ(ThePreferenceManager(), nullptr);
    CreatePreferenceManager(folder);
    // A failed ASSERT returns from the test at once; the destructor still runs then. It releases
    // the manager before deleting the folder that manager was created on.
    struct Release {
        std::string folder;
        ~Release()
        {
            ReleasePreferenceManager();
            std::filesystem::remove_all(folder);
        }
    } release{folder};
    CPreferenceMgr* preferences = ThePreferenceManager();
    ASSERT_NE(preferences, nullptr);
    preferences->Record().SetByte(LegacyOffset::showOptionC, 0);
    // Records commands without carrying them out, so the features stay hidden and the second
    // button is asked the same question.
    class Document : public CDocument {
    public:
        void HandleCommand(long command) override { commands.push_back(command); }
        std::vector<long> commands;
    } document;
    struct Case {
        int button;
        bool made;
        std::vector<long> commands;
    };
    // Button 2 declines: Init fails and no command is sent. Button 1 accepts: the document gets
    // the show command and Init succeeds, all before any Do.
    for (const Case& c : {Case{2, false, {}}, Case{1, true, {kShowFeaturesCommand}}}) {
        Platform::ResetResponder();
        Platform::SetResponderScript("alert * -> item " + std::to_string(c.button) + "\n");
        document.commands.clear();
        CInstantFeatureTask task;
        EXPECT_EQ(task.Init(InstantFeatureTargets(*contig, &Child("right"), rangeIn), &document, Confirm), c.made)
            << "button " << c.button;
        EXPECT_EQ(document.commands, c.commands) << "button " << c.button;
        // The script answers any alert, so only the log can tell that the one raised was 2115.
        bool asked = false;
        for (const std::string& line : Platform::ResponderLog())
            asked = asked || line.find("2115") != std::string::npos;
        EXPECT_TRUE(asked) << "button " << c.button;
    }
}
