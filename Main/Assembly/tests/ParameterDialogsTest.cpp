// The Assembly Parameters dialog and its defaults variant from the application's templates, run
// modally with queued keys and commands given from inside the loop: what OK stores and where,
// the algorithm choice and the ReAligner boxes, the slider ranges, the handle pop-up and its
// counts, and the way to the assemble-by-name settings.
#include "Main/Assembly/ParameterDialogs.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/AssemblyDialogs.h"
#include "Main/ContigModel/CPAFragment.h"
#include "Main/Assembly/NameSettingsDialogs.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CPicture.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/ClickItem.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/Events.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace AssemblyTest;

namespace {

// Done to the frontmost dialog from inside its modal loop: the user's choice, then the commands
// it sends.
class InLoop : public CChore {
public:
    InLoop(std::function<void(CDialog*)> choose, std::vector<long> commands)
        : choose_(std::move(choose)), commands_(std::move(commands))
    {}
    void Perform(long*) override
    {
        CWindow* top = gDesktop ? gDesktop->GetTopWindow() : nullptr;
        if (!top || !top->GetNextHandler())
            return;
        if (choose_)
            choose_(dynamic_cast<CDialog*>(top));
        for (long command : commands_)
            top->GetNextHandler()->HandleCommand(command);
    }

private:
    std::function<void(CDialog*)> choose_;
    std::vector<long> commands_;
};

// The algorithm's radio button clicked; the click sends the algorithm command itself. A key to
// end the dialog, when given, is pressed after the click.
std::function<void(CDialog*)> ChooseAlgorithm(long radio, char key = 0, std::uint8_t keyCode = 0)
{
    return [radio, key, keyCode](CDialog* window) {
        ClickItem(window, std::int32_t(radio));
        if (key) {
            EventRecord e{};
            e.what = keyDown;
            e.message = UInt32(static_cast<unsigned char>(key)) | (UInt32(keyCode) << 8);
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
    };
}

class ParameterDialogs : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        saved = AssemblyPreferences();
        AssemblyPreferences() = AssemblyPreferenceValues{};
        for (int i = 0; i < 8; ++i)
            AssemblyPreferences().handleNames[std::size_t(i)] = "Handle" + std::to_string(i + 1);
        CParameterDialog::HandleCountsAreCurrent() = true;
        project = std::make_unique<Project>();
    }
    void TearDown() override
    {
        dialog.reset();
        project.reset();
        AssemblyPreferences() = saved;
        stopApplication();
    }
    void Open()
    {
        manager = ThePreferenceTable().NewParameterMgrFromEffectiveParameters();
        dialog = std::make_unique<CParameterDialog>(manager.get());
        dialog->BuildWindow();
    }
    void Commands(std::vector<long> commands, std::function<void(CDialog*)> choose = nullptr)
    {
        app->AddUrgentChore(new InLoop(std::move(choose), std::move(commands)));
    }
    static void Key(char c, std::uint8_t keyCode = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    template <typename T>
    T* Item(std::int32_t item)
    {
        return dynamic_cast<T*>(dialog->GetDialog()->FindSubviewByID(item));
    }
    bool Active(std::int32_t item)
    {
        auto* control = Item<CControl>(item);
        return control && control->GetMacControl() && GetControlHilite(control->GetMacControl()) != kControlInactivePart;
    }
    bool Checked(std::int32_t item) { return Item<CCheckBox>(item)->IsChecked(); }
    bool Shown(std::int32_t item) { return Item<CPane>(item)->IsVisible(); }
    std::vector<std::string> HandleMenuTexts()
    {
        std::vector<std::string> texts;
        MenuHandle menu = Item<CPopUpMenuExt>(28)->GetMenu();
        for (short i = 1; i <= short(CountMenuItems(menu)); ++i) {
            Str255 text;
            GetMenuItemText(menu, i, text);
            texts.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
        }
        return texts;
    }

    AssemblyPreferenceValues saved;
    std::unique_ptr<Project> project;
    std::unique_ptr<CParameterMgr> manager;
    std::unique_ptr<CParameterDialog> dialog;
};

TEST(ParameterDialogTexts, AlgorithmDescriptionsAndMenuCommands)
{
    Platform::ResetPlatformForTests();
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    for (std::int16_t algorithm = 0; algorithm <= 2; ++algorithm)
        EXPECT_FALSE(AlgorithmDescription(algorithm).empty()) << algorithm;
    EXPECT_EQ(AlgorithmDescription(1).find("Clean Data"), 0u);
    EXPECT_EQ(AlgorithmDescription(3), "");
    EXPECT_EQ(HandleMenuCommand(3), -(3710L * 65536 + 3));
    Platform::ResetPlatformForTests();
}

TEST_F(ParameterDialogs, OkWithoutAChangeEndsAsCancel)
{
    SetProjectMinOverlap(33);
    SetProjectAssemblyAlgorithm(1);
    Open();
    Key(13);
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandCancel);
    EXPECT_EQ(Item<CSlider>(11)->GetValue(), 33);
    EXPECT_EQ(dialog->GetAlgorithm(), 1);
    EXPECT_EQ(Item<CRadioGroupPane>(4)->GetStationID(), 6);
    EXPECT_TRUE(Shown(17)) << "Clean Data shows the loop size";
    EXPECT_TRUE(Shown(15));
    EXPECT_EQ(GetDialogItemText(dialog->GetDialog(), 12), AlgorithmDescription(1));
    EXPECT_EQ(Item<CSlider>(10)->GetMaxValue(), 100);
    EXPECT_EQ(Item<CSlider>(11)->GetMaxValue(), 100);
    // Gaps go to the 3' side unless the preferences say otherwise, as the built-in ones do not.
    EXPECT_EQ(dialog->GetShownPicture(), kThreePrimeGapPicture);
    EXPECT_NE(Item<CPicture>(21)->GetPicture(), nullptr);
}

TEST_F(ParameterDialogs, LargeGapTurnsTheReAlignerBoxesOff)
{
    SetProjectUseRealigner(true);
    Open();
    Commands({}, ChooseAlgorithm(7, 27, 53));
    dialog->RunModal(kCommandOK);
    EXPECT_EQ(dialog->GetAlgorithm(), 2);
    EXPECT_FALSE(Checked(19));
    EXPECT_FALSE(Checked(22));
    EXPECT_FALSE(Active(19));
    EXPECT_FALSE(Active(22));
    EXPECT_FALSE(Shown(17));

    // Clean Data afterwards: the ReAligner box comes back, the 3' box waits for it.
    ClickItem(dialog->GetDialog(), 6);
    EXPECT_EQ(dialog->GetAlgorithm(), 1);
    EXPECT_TRUE(Active(19));
    EXPECT_FALSE(Active(22));
    EXPECT_TRUE(Shown(17));
    Item<CCheckBox>(19)->SetValue(1);
    dialog->HandleCommand(kCommandUseRealigner);
    EXPECT_TRUE(Active(22));

    // The 3' box changes the picture, both ways.
    Item<CCheckBox>(22)->SetValue(0);
    dialog->HandleCommand(kCommandPrefer3PrimeGap);
    EXPECT_EQ(dialog->GetShownPicture(), kGapPicture);
    Item<CCheckBox>(22)->SetValue(1);
    dialog->HandleCommand(kCommandPrefer3PrimeGap);
    EXPECT_EQ(dialog->GetShownPicture(), kThreePrimeGapPicture);
}

TEST_F(ParameterDialogs, OkStoresIntoTheProjectsSet)
{
    CParameterMgr projectSet(nullptr);
    projectSet.FillFromPreferences();
    SetCurrentParameterMgr(&projectSet);
    Open();
    Commands({HandleMenuCommand(3), kCommandOK}, ChooseAlgorithm(7));
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandOK);
    EXPECT_EQ(projectSet.GetAlgorithm(), 2);
    EXPECT_EQ(projectSet.GetActiveAssemblyHandle(), 2) << "the third item is handle 2";
    EXPECT_EQ(AssemblyPreferences().algorithm, 0) << "the preferences keep theirs";
    SetCurrentParameterMgr(nullptr);
}

TEST_F(ParameterDialogs, WiderOverlapRangeAndHandleCounts)
{
    // The switch as the Contig preference page keeps it, in the user's preference store.
    const std::unique_ptr<ExtendedAttributeStore> store = ExtendedAttributeStore::FromText("");
    struct StoreInUse {
        explicit StoreInUse(ExtendedAttributeStore* store) { ThePreferenceTable().SetUserStore(store); }
        ~StoreInUse() { ThePreferenceTable().SetUserStore(nullptr); }
    } inUse(store.get());
    ThePreferenceTable().SetUseIncreasedMinimumOverlapRange(true);
    // The handle names a preference file holds once its keys are repaired.
    for (std::int32_t i = 0; i < 8; ++i)
        ThePreferenceTable().SetAssemblyUserHandleName(i, "Handle" + std::to_string(i + 1));
    ItemList selection;
    AddClone(*project, selection, "A01", 0);
    selection.push_back(project->Add("B02_x", "ACGTACGT"));
    for (std::int32_t i = 1; i <= project->root->CountChildren(); ++i)
        project->root->SelectChildren(i, true);
    Open();
    EXPECT_EQ(Item<CSlider>(11)->GetMaxValue(), 500);
    Key(27, 53);
    dialog->RunModal(kCommandOK);
    const std::vector<std::string> texts = HandleMenuTexts();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "Handle1 [2]") << "A01 and B02";
    EXPECT_EQ(texts[1], "Handle2 [4]") << "1, 2, 3 and x: groups of one count too";
    EXPECT_EQ(texts[2], "Handle3 [0]");
}

TEST_F(ParameterDialogs, NewRulesFromTheSettingsStopTheCounts)
{
    Open();
    // The settings dialog runs its own loop inside the parameter dialog's: each step queues the
    // next before it opens the inner dialog. There "." is chosen and confirmed, then OK.
    CApplication* application = app;
    const auto then = [application](std::vector<long> commands) {
        return [application, commands](CDialog*) { application->AddUrgentChore(new InLoop(nullptr, commands)); };
    };
    Commands({kCommandNameSettings}, then({15683, kCommandOK}));
    Key(13);
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandOK);
    EXPECT_EQ(manager->GetUserParseRules(), "\\.");
    EXPECT_FALSE(CParameterDialog::HandleCountsAreCurrent());
    EXPECT_EQ(HandleMenuTexts()[0], "Handle1 [#]");

    // Still so after a later settings run that keeps the rules (the dialog not opened again).
    Commands({kCommandFirstHandle + 1, kCommandOK});
    dialog->HandleCommand(kCommandNameSettings);
    EXPECT_EQ(manager->GetActiveAssemblyHandle(), 1);
    EXPECT_EQ(HandleMenuTexts()[3], "Handle4 [#]");
    EXPECT_EQ(Item<CPopUpMenuExt>(28)->GetValue(), 2) << "the pop-up shows the new active handle";
}

TEST_F(ParameterDialogs, DefaultsVariantAlwaysEndsWithOk)
{
    manager = ThePreferenceTable().NewParameterMgrFromPreferences();
    dialog = std::make_unique<CParameterDefaultDialog>(manager.get());
    dialog->BuildWindow();
    Str255 title;
    dialog->GetDialog()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Assembly Parameter Defaults");
    EXPECT_FALSE(Shown(27));
    Commands({}, ChooseAlgorithm(6, 13));
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandOK);
    EXPECT_EQ(AssemblyPreferences().algorithm, 1) << "stored into the preferences";
    Key(13);
    EXPECT_EQ(dialog->RunModal(kCommandOK), kCommandOK) << "also without a change";
}

TEST_F(ParameterDialogs, SavingAsDefaultsWarnsAboutATemplate)
{
    char folder[] = "/tmp/rw-assembly-template-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string blank = std::string(folder) + "/Blank.rwp";
    std::fclose(std::fopen(blank.c_str(), "w"));
    // The template as the New Project preference page keeps it, in the user's preference store.
    const std::unique_ptr<ExtendedAttributeStore> store = ExtendedAttributeStore::FromText("");
    ThePreferenceTable().SetUserStore(store.get());
    ThePreferenceTable().SetTemplateDefaultProjectBlob(Path(blank));
    Platform::SetResponderScript("alert 129 -> item 1\n");
    Open();
    Commands({kCommandSaveAsDefaults}, ChooseAlgorithm(7, 27, 53));
    dialog->RunModal(kCommandOK);
    EXPECT_EQ(ThePreferenceTable().GetAssemblyAlgorithm(), 2);
    ThePreferenceTable().SetUserStore(nullptr);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("Settings in the template file have not changed."), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(ParameterDialogs, OpenersStoreConfirmedChanges)
{
    Commands({kCommandOK}, ChooseAlgorithm(6));
    EXPECT_TRUE(OpenAssemblyParameters());
    EXPECT_EQ(GetProjectAssemblyAlgorithm(), 1) << "without a set of its own the project uses the preferences";
    Commands({kCommandOK});
    EXPECT_FALSE(OpenAssemblyParameters()) << "nothing changed";

    Commands({kCommandOK}, ChooseAlgorithm(7));
    EXPECT_TRUE(OpenAssemblyParameterDefaults());
    EXPECT_EQ(AssemblyPreferences().algorithm, 2);

    project.reset();
    EXPECT_FALSE(OpenAssemblyParameters()) << "no project";
}

} // namespace

namespace {

// After the rules change, the root folder's fragments take them; a fragment inside a contig keeps
// its own until it is rebuilt, and rules that do not compile are told for each fragment.
TEST_F(ParameterDialogs, RootFragmentsTakeTheNewRules)
{
    using Item = HXCounted<CPersistentAlignment>;
    Item first = FragmentItem("A01-x_1", "ACGT");
    Item second = FragmentItem("B02-y_2", "ACGT");
    Item contig = Item::Adopt(NewContig(nullptr));
    Item member = FragmentItem("C03-z_3", "ACGT");
    contig->AddChild(member.Get(), 1, false);
    for (const Item& item : {first, second, contig})
        project->root->AddChild(item.Get(), 100000, false);
    auto fragment = [](const Item& item) { return dynamic_cast<CPAFragment*>(item.Get()); };
    const std::string memberRules = fragment(member)->GetRuleText();

    SetEffectiveParseRules("-");
    ReparseRootFragmentHandles();
    EXPECT_EQ(fragment(first)->GetRuleText(), "-");
    EXPECT_EQ(fragment(first)->GetAssemblyHandle(0).GetValue(), "A01");
    EXPECT_EQ(fragment(second)->GetAssemblyHandle(1).GetValue(), "y_2");
    EXPECT_EQ(fragment(member)->GetRuleText(), memberRules) << "inside a contig: kept until rebuilt";

    Platform::SetResponderScript("alert 129 -> item 1\nalert 129 -> item 1\n");
    SetEffectiveParseRules("(");
    ReparseRootFragmentHandles();
    ASSERT_EQ(Platform::ResponderLog().size(), 2u) << "one alert for each fragment, and the walk goes on";
    EXPECT_NE(Platform::ResponderLog()[1].find(kInvalidRootRulesMessage), std::string::npos);
    EXPECT_EQ(fragment(second)->GetAssemblyHandle(0).GetValue(), " ") << "default handles";
    SetEffectiveParseRules("");
}

} // namespace

// Applying a set clamps as the preferences clamp, whichever place takes it: a project set read
// from a file could hand the engine a minimum overlap of 0 or a match above 100 %. Each row is
// applied once to a project with a set of its own and once to one without (the preferences).
TEST_F(ParameterDialogs, ApplyingASetClampsItIntoTheProjectOrThePreferences)
{
    struct Row {
        const char* name;
        std::int16_t maxLoop, minMatch, minOverlap;
        std::int16_t wantLoop, wantMatch, wantOverlap;
    };
    const Row rows[] = {
        {"in range", 3, 90, 40, 3, 90, 40},
        {"below", -3, 40, 0, 0, 60, 1},
        {"above", 9, 130, 900, 6, 100, 500},
    };
    for (const Row& row : rows)
        for (bool ownSet : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (ownSet ? ", project set" : ", preferences"));
            AssemblyPreferences() = AssemblyPreferenceValues{};
            CParameterMgr projectSet(nullptr);
            projectSet.FillFromPreferences();
            std::unique_ptr<CParameterMgr> without = CParameterMgr::WithoutRecord();
            SetCurrentParameterMgr(ownSet ? &projectSet : without.get());
            std::unique_ptr<CParameterMgr> given = ThePreferenceTable().NewParameterMgrFromEffectiveParameters();
            given->SetAlgorithm(1);
            given->SetMaxLoopSize(row.maxLoop);
            given->SetMinMatchPercentage(row.minMatch);
            given->SetMinOverlap(row.minOverlap);
            given->SetHandleName(4, "Well");
            EXPECT_FALSE(ThePreferenceTable().ApplyParameterMgr(*given)) << "the binning mode came with the set unchanged";
            EXPECT_EQ(GetProjectAssemblyAlgorithm(), 1);
            EXPECT_EQ(GetProjectMaxLoopSize(), row.wantLoop);
            EXPECT_EQ(GetProjectMinMatchPercentage(), row.wantMatch);
            EXPECT_EQ(GetProjectMinOverlap(), row.wantOverlap);
            EXPECT_EQ(GetEffectiveHandleName(4), "Well");
            const AssemblyPreferenceValues& preferences = AssemblyPreferences();
            if (ownSet) {
                EXPECT_EQ(preferences.algorithm, 0) << "the preferences keep theirs";
                EXPECT_EQ(preferences.minOverlap, 20);
            } else {
                EXPECT_EQ(preferences.minMatchPercentage, row.wantMatch);
                EXPECT_EQ(preferences.minOverlap, row.wantOverlap);
            }
            ThePreferenceTable().StoreParameterMgrAsPreferences(*given);
            EXPECT_EQ(preferences.maxLoopSize, row.wantLoop) << "stored defaults are clamped alike";
            EXPECT_EQ(preferences.minMatchPercentage, row.wantMatch);
            EXPECT_EQ(preferences.minOverlap, row.wantOverlap);
            SetCurrentParameterMgr(nullptr);
        }
}

// The project window's dialog builds its set from the effective values; the binning mode is the
// project's, not the preference's, so its OK leaves an assemble-by-MID project as it was. A set
// whose mode differs (the reset defaults) gives the project that mode and marks it changed.
TEST_F(ParameterDialogs, ApplyingASetKeepsOrChangesTheProjectsBinningMode)
{
    CParameterMgr projectSet(nullptr);
    projectSet.FillFromPreferences();
    projectSet.SetBinningMode(2);
    AssemblyPreferences().binningMode = 0;
    SetCurrentParameterMgr(&projectSet);
    // The project's document lies above the assembly: the application installs its mark.
    static bool marked;
    marked = false;
    InstallProjectChangeMark([] { marked = true; });

    EXPECT_FALSE(ThePreferenceTable().ApplyParameterMgr(*ThePreferenceTable().NewParameterMgrFromEffectiveParameters()));
    EXPECT_EQ(projectSet.GetBinningMode(), 2);
    EXPECT_EQ(AssemblyPreferences().binningMode, 0) << "opening the dialog is no choice of a mode";
    EXPECT_FALSE(marked);

    AssemblyPreferences().minOverlap = 33;
    EXPECT_TRUE(ThePreferenceTable().ApplyParameterMgr(*ThePreferenceTable().NewParameterMgrFromPreferences()));
    EXPECT_EQ(projectSet.GetBinningMode(), 0);
    EXPECT_EQ(projectSet.GetMinOverlap(), 33) << "the project takes the preferences' values";
    EXPECT_TRUE(marked) << "the project is marked changed";
    InstallProjectChangeMark(nullptr);
    SetCurrentParameterMgr(nullptr);
}
