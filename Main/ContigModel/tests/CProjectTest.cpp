// The project object and the item factory: new and opened projects through the project factory,
// the item limit and its alert, the connection sessions, the feature walk and the factory's items.
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/CProjectParamMgr.h"

#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/tests/ExceptionCode.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/ItemLimit.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Responder.h"
#include "ContigTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// Gives each test a folder of its own on disk and a factory for making and opening projects. The
// folder is made in the constructor and removed with its contents in the destructor, so a saved
// project does not outlast its test.
class ProjectTest : public testing::Test {
protected:
    ProjectTest()
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Within one process the path repeats from test to test, which works because the
        // destructor has emptied it.
        fFolder = std::filesystem::temp_directory_path() / ("rw-project-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
    }
    ~ProjectTest() override { std::filesystem::remove_all(fFolder); }

    FSSpec Spec(const std::string& name) const
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((fFolder / name).string(), &spec); // the file may not exist yet
        return spec;
    }

    // A fragment item in the project holding the letters, appended to `parent`.
    static Item AddFragment(CProject& project, CPersistentAlignment& parent, const std::string& name, const std::string& letters)
    {
        // The bases go straight into the record, and the trim is then set to cover them all, so no
        // letter is hidden from later comparisons. The returned handle holds a count of its own; a
        // test that keeps it must let go of it before it closes the project.
        Item fragment = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = Encode(letters);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        parent.AppendChild(fragment.Get(), false, true);
        return fragment;
    }

    static void AddFeature(CProject& project, CPersistentAlignment& fragment, const std::string& key, const std::string& name)
    {
        // Works on the database records and bypasses the item's feature list. The key and name are
        // set before SaveAttributes, and the finished record is then linked to the fragment's
        // record, where the project's feature walk finds it.
        auto feature = project.GetDatabase()->NewFeatureRecord();
        feature->SetFeatureKeyByName(key.c_str());
        feature->SetName(name.c_str());
        feature->SaveAttributes();
        fragment.GetRecord()->AddRelated(RecordRelation::kFeatures, feature.get());
    }

    // The saved project opened again through the factory; null when it cannot be opened.
    HXCounted<CProject> Reopen(const FSSpec& spec, bool& readOnly)
    {
        // Starts from an empty slot and passes -1 as the factory kind, the value with which the
        // tests also make their projects. The caller gets the read-only answer through the
        // reference.
        HXCounted<CProject> opened;
        OpenProject(fFactory, opened, -1, spec, readOnly, false);
        return opened;
    }

    std::filesystem::path fFolder;
    CProjectFactory fFactory;
};

TEST_F(ProjectTest, NewProjectSavedAndOpenedKeepsItsTreeAndSessions)
{
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->HasDatabase());
    // A new project has a database and a root folder at once, yet does not count as open; the
    // project read back from a file below does.
    EXPECT_FALSE(project->IsOpen());
    ASSERT_NE(project->GetAmbiguityManager(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetKind(), ItemKind::kFolder);
    EXPECT_TRUE(root->GetRecord()->IsProjectRoot());

    Item contig = project->NewContigHandle();
    contig->Rename("Contig[0001]", false);
    root->AppendChild(contig.Get(), false, true);
    AddFragment(*project, *contig, "read-1", "ACGTACGTTT");
    AddFragment(*project, *contig, "read-2", "GGTACCA");
    AddFragment(*project, *root, "lone", "TTTTGA");
    // "b" is added twice and out of order. The joined text "a;b" shows that the sessions are kept
    // sorted and without duplicates.
    project->AddDeroraraduvSession("b");
    project->AddDeroraraduvSession("a");
    project->AddDeroraraduvSession("b");
    EXPECT_EQ(JoinSessionIds(project->GetDeroraraduvSessions()), "a;b");

    const FSSpec spec = Spec("new.rwp");
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    // The item handle goes before the project, and both go before the file is opened again, so
    // what follows is read from the file. The raw root pointer is stale from here until it is
    // fetched from the opened project.
    contig = Item();
    project = HXCounted<CProject>();

    // Starts as true so that the false expected below must have been written by the open call.
    bool readOnly = true;
    HXCounted<CProject> opened = Reopen(spec, readOnly);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(opened->IsOpen());
    EXPECT_EQ(opened->GetProjectName(), "new.rwp");
    root = opened->GetRootFolder();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CountChildren(), 2);
    // Children are numbered from 1, in the order in which they were appended.
    CPersistentAlignment* loadedContig = root->GetChild(1);
    ASSERT_TRUE(loadedContig->IsContig());
    ASSERT_EQ(loadedContig->CountChildren(), 2);
    EXPECT_EQ(loadedContig->GetChild(1)->GetName(), "read-1");
    EXPECT_EQ(Kept(*loadedContig->GetChild(2)->GetData()), "GGTACCA");
    EXPECT_EQ(root->GetChild(2)->GetName(), "lone");
    EXPECT_EQ(JoinSessionIds(opened->GetDeroraraduvSessions()), "a;b");
    // "c" is not in the list; removing it is no error and leaves "b" alone.
    opened->RemoveDeroraraduvSessions({"a", "c"});
    EXPECT_EQ(JoinSessionIds(opened->GetDeroraraduvSessions()), "b");
    // The two reads and the lone fragment use up three places. The contig that holds the reads
    // uses none.
    EXPECT_EQ(opened->RemainingItemCapacity(), kProjectItemLimit - 3);
}

TEST_F(ProjectTest, FailuresToOpenLeaveTheSlotAsItWas)
{
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    // The address of the project already in the slot. Comparing against it after each failure
    // shows that a failed call neither empties nor replaces the slot.
    CProject* before = project.Get();
    {
        // The inner block closes the stream, so the text is on disk before the first attempt to
        // open it.
        std::ofstream text(fFolder / "notes.rwp");
        text << "not a project at all, only some words in a file that happens to end in the suffix\n";
    }
    struct Case {
        const char* name;
        std::int32_t factoryKind;
        std::string file;
        std::int32_t code;
    };
    // The first two rows use the same file and differ in the factory kind: -1 gets as far as the
    // contents and fails with 10015, while 4 fails with 10001. The absent file gives -43.
    for (const Case& c : {Case{"not a project", -1, "notes.rwp", 10015}, Case{"no factory for the kind", 4, "notes.rwp", 10001},
                          Case{"missing file", -1, "absent.rwp", -43}}) {
        bool readOnly = false;
        EXPECT_EQ(CodeOf([&] { OpenProject(fFactory, project, c.factoryKind, Spec(c.file), readOnly, false); }), c.code) << c.name;
        EXPECT_EQ(project.Get(), before) << c.name;
    }
    // Making a project with a kind that has no factory fails with the same code as opening one,
    // and the slot is again left alone.
    EXPECT_EQ(CodeOf([&] { NewProject(fFactory, project, 5); }), 10001);
    EXPECT_EQ(project.Get(), before);
}

TEST_F(ProjectTest, ItemLimitCountsFragmentsEverywhereAndFreezersAtTheTop)
{
    // Clears what earlier tests may have left in the platform layer, such as logged alerts, since
    // the checks below expect the log to be empty at first.
    Platform::ResetPlatformForTests();
    // The limit alert takes its wording from the application's resource file, so that file has to
    // be open before CheckCapacity can show it.
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    CPersistentAlignment& root = *project->GetRootFolder();
    Item contig = project->NewContigHandle();
    root.AppendChild(contig.Get(), false, true);
    AddFragment(*project, *contig, "in contig", "ACGT");
    AddFragment(*project, *contig, "in contig too", "ACGT");
    // NewRefrigerator hands back a raw pointer with a count that the caller owns. Adopt takes that
    // count over without adding another, whereas NewContigHandle already returns a handle.
    Item freezer = Item::Adopt(project->NewRefrigerator());
    root.AppendChild(freezer.Get(), false, true);
    AddFragment(*project, *freezer, "frozen", "ACGT");
    // Two fragments in the contig, one in the freezer, the freezer itself; the contig is free.
    const std::int32_t remaining = kProjectItemLimit - 4;
    EXPECT_EQ(project->RemainingItemCapacity(), remaining);

    // The script answers alert 2225 with item 1, so the failing check below returns without
    // waiting for a user.
    Platform::SetResponderScript("always alert 2225 -> item 1");
    // A request for exactly the places that are left fits and shows nothing.
    EXPECT_TRUE(project->CheckCapacity(remaining));
    EXPECT_TRUE(Platform::ResponderLog().empty());
    // One item more is refused, and the user is told once. The log entry must hold both the alert
    // number and the limit in words.
    EXPECT_FALSE(project->CheckCapacity(remaining + 1));
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("alert 2225"), std::string::npos) << Platform::ResponderLog()[0];
    EXPECT_NE(Platform::ResponderLog()[0].find("at most 32700 items"), std::string::npos) << Platform::ResponderLog()[0];
    // The handles and the project are released before the platform is reset, so their destructors
    // still run against the platform state they were used with.
    contig = Item();
    freezer = Item();
    project = HXCounted<CProject>();
    Platform::ResetPlatformForTests();
}

TEST_F(ProjectTest, FeatureWalkGoesThroughContigsAndFreezersInOrder)
{
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    CPersistentAlignment& root = *project->GetRootFolder();
    // Root receives the fragment, the contig and the freezer in this order, and the expected lists
    // below follow it. Inside a fragment the features come in the order in which they were added.
    Item top = AddFragment(*project, root, "top", "ACGTACGT");
    AddFeature(*project, *top, "CDS", "top-cds");
    AddFeature(*project, *top, "misc_feature", "top-misc");
    Item contig = project->NewContigHandle();
    root.AppendChild(contig.Get(), false, true);
    Item inContig = AddFragment(*project, *contig, "read", "ACGT");
    AddFeature(*project, *inContig, "CDS", "read-cds");
    Item freezer = Item::Adopt(project->NewRefrigerator());
    root.AppendChild(freezer.Get(), false, true);
    Item frozen = AddFragment(*project, *freezer, "frozen", "ACGT");
    AddFeature(*project, *frozen, "misc_feature", "frozen-misc");

    // Reduces the features to their names, so that one comparison checks both the content and the
    // order of a list.
    auto names = [](const std::vector<HXCounted<CFeature>>& features) {
        std::vector<std::string> out;
        for (const auto& feature : features)
            out.push_back(feature->GetName());
        return out;
    };
    EXPECT_EQ(names(project->CollectFeatures()), (std::vector<std::string>{"top-cds", "top-misc", "read-cds", "frozen-misc"}));
    // Filtering by key keeps the order of the full walk: "top-misc" and "frozen-misc" drop out and
    // the two CDS features stay in sequence.
    EXPECT_EQ(names(project->CollectFeaturesWithKey("CDS")), (std::vector<std::string>{"top-cds", "read-cds"}));
    // A key that no feature carries gives an empty list and no error.
    EXPECT_TRUE(project->CollectFeaturesWithKey("gene").empty());
}

TEST_F(ProjectTest, ItemFeaturesAreStoredWithTheProject)
{
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    Item read = AddFragment(*project, *project->GetRootFolder(), "read", "ACGTACGTACGT");
    {
        // This feature is made through the item's own list, not through a record as in AddFeature.
        // The block ends the life of both feature handles before the item and the project are
        // released.
        HXCounted<CFeature> feature = read->GetFeatureList()->NewFeature();
        feature->SetName("primer");
        feature->SetKeyByName("primer_bind");
        // Start and end are positions in the read before the insertion below, which moves them.
        feature->SetStart(2, false);
        feature->SetEnd(6, false);
        feature->SetStyle(0x92);
        feature->SetQualifiers({{"note", "forward"}});
        // A feature that is made and then removed must leave nothing in the file; the reopened
        // read is expected to have one feature.
        HXCounted<CFeature> gone = read->GetFeatureList()->NewFeature();
        gone->SetName("gone");
        read->GetFeatureList()->RemoveFeature(gone.Get());
    }
    // Three positions are inserted at index 0, in front of the feature. The flag reports that the
    // bases did change.
    bool changed = false;
    (void)read->GetData()->InsertBases(255, nullptr, 0, 3, changed, false, nullptr, false);
    EXPECT_TRUE(changed);
    read = Item();
    const FSSpec spec = Spec("features.rwp");
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    project = HXCounted<CProject>();

    bool readOnly = true;
    HXCounted<CProject> opened = Reopen(spec, readOnly);
    ASSERT_TRUE(opened);
    CPersistentAlignment* loaded = opened->GetRootFolder()->GetChild(1);
    ASSERT_EQ(loaded->CountFeatures(), 1);
    // Index 6 lies inside the feature only at its moved place or its old end, so the two checks of
    // start and end below settle where it is.
    CFeature* feature = loaded->FeatureAt(6);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->GetName(), "primer");
    EXPECT_EQ(feature->GetKeyName(), "primer_bind");
    // Both ends moved by the three inserted positions, 2 + 3 = 5 and 6 + 3 = 9, and the moved
    // values are the ones that were saved.
    EXPECT_EQ(feature->GetStart(false), 5);
    EXPECT_EQ(feature->GetEnd(false), 9);
    EXPECT_EQ(feature->GetStyle(), 0x92);
    AttributePairList qualifiers;
    feature->GetQualifiers(qualifiers);
    EXPECT_EQ(qualifiers, (AttributePairList{{"note", "forward"}}));
    // The project's search by key also finds a feature made through an item's list, so both ways
    // of adding one end in the same stored relation.
    EXPECT_EQ(opened->CollectFeaturesWithKey("primer_bind").size(), 1u);
}

TEST_F(ProjectTest, HeaderModeAndReset)
{
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    // SetHeaderModeC returns whether the value changed. Setting the stored mode again gives false,
    // and any expectation has to start from the stored value because the default is not assumed
    // here.
    const std::int16_t stored = project->GetProjectHeader()->GetDisplayModeC();
    EXPECT_FALSE(project->SetHeaderModeC(stored));
    EXPECT_TRUE(project->SetHeaderModeC(std::int16_t(stored + 1)));
    EXPECT_EQ(project->GetProjectHeader()->GetDisplayModeC(), stored + 1);

    AddFragment(*project, *project->GetRootFolder(), "before reset", "ACGT");
    project->SetStartupFlag();
    // Reset replaces the content and not the project object. The old fragment is gone and the full
    // capacity is back, while the startup flag set just before survives until it is cleared by
    // hand.
    project->Reset();
    // The root is fetched anew after the reset; a pointer taken before it must not be used again.
    ASSERT_NE(project->GetRootFolder(), nullptr);
    EXPECT_EQ(project->GetRootFolder()->CountChildren(), 0);
    EXPECT_EQ(project->RemainingItemCapacity(), kProjectItemLimit);
    EXPECT_TRUE(project->IsStartupProject());
    project->ClearStartupFlag();
    EXPECT_FALSE(project->IsStartupProject());
}

// The project reaches its header through the project parameter data: the root folder it
// registers there, and the counters the assembly advances there, are the ones a reopened project
// reads; a closed project holds none.
TEST_F(ProjectTest, TheHeaderIsTheProjectParameterData)
{
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    CProjectParamMgr* paramData = project->GetProjectParamData();
    ASSERT_NE(paramData, nullptr);
    EXPECT_TRUE(paramData->IsStored());
    // Both calls must give the very same record object; a second copy could drift apart from the
    // first when one of them is changed.
    EXPECT_EQ(project->GetProjectHeader(), paramData->GetHeaderRecord());
    std::unique_ptr<CDBAlignment> root = paramData->GetRootFolder();
    ASSERT_NE(root, nullptr) << "the root folder is registered in the parameter data";
    // The parameter data returns a record object that the caller owns, so the two roots are
    // compared by record id and not by address.
    EXPECT_EQ(root->GetRecordID(), project->GetRootFolder()->GetRecord()->GetRecordID());
    // This counter is read before it is advanced and the untitled counter after, which is why the
    // reopened project is compared with counter + 1 but with untitled as it stands.
    const std::int32_t counter = paramData->GetContigCounter();
    paramData->AdvanceContigCounter();
    paramData->AdvanceUntitledCounter(3);
    const std::int32_t untitled = paramData->GetUntitledCounter();

    const FSSpec spec = Spec("header.rwp");
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    project = HXCounted<CProject>();
    bool readOnly = true;
    HXCounted<CProject> opened = Reopen(spec, readOnly);
    ASSERT_TRUE(opened);
    ASSERT_NE(opened->GetProjectParamData(), nullptr);
    EXPECT_EQ(opened->GetProjectParamData()->GetContigCounter(), counter + 1);
    EXPECT_EQ(opened->GetProjectParamData()->GetUntitledCounter(), untitled);
    // The handle keeps the project object alive after CloseItems, so its getters can still be
    // called. They answer null, and callers must check for that.
    opened->CloseItems();
    EXPECT_EQ(opened->GetProjectParamData(), nullptr);
    EXPECT_EQ(opened->GetProjectHeader(), nullptr);
}

// Items loaded from a stored tree used to be plain items, so a base typed into a reopened contig
// changed the contig's own consensus bytes and never reached its fragments.
TEST_F(ProjectTest, ReopenedTreeEditsReachTheFragmentsThroughTheItemBase)
{
    HXCounted<CProject> project;
    NewProject(fFactory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    Item contig = project->NewContigHandle();
    root->AppendChild(contig.Get(), false, true);
    Item reference = AddFragment(*project, *contig, "reference", "ACGTACGT");
    // The first child is marked as the reference before saving. The edits below depend on the mark
    // having come back from the file.
    reference->GetData()->SetReferenceSequence(true);
    AddFragment(*project, *contig, "read-1", "ACGTACGT");
    AddFragment(*project, *contig, "read-2", "ACGTACGT");
    (void)contig->GetChildExtent();
    const FSSpec spec = Spec("edits.rwp");
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
    reference = Item();
    contig = Item();
    project = HXCounted<CProject>();

    bool readOnly = true;
    HXCounted<CProject> opened = Reopen(spec, readOnly);
    ASSERT_TRUE(opened);
    CPersistentAlignment* loaded = opened->GetRootFolder()->GetChild(1);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->CountChildren(), 3);
    // Reads the fragment afresh at each call, with child numbers from 1, so every check sees the
    // state after the latest edit.
    const auto fragmentText = [&](std::int32_t index) { return Kept(*loaded->GetChild(index)->GetData()); };

    // Index 2 counts from 0: ACGTACGT becomes ACTTACGT in both reads.
    loaded->SetBase(2, Encode("T")[0]);
    EXPECT_EQ(fragmentText(1), "ACGTACGT") << "the reference keeps its base";
    EXPECT_EQ(fragmentText(2), "ACTTACGT");
    EXPECT_EQ(fragmentText(3), "ACTTACGT");
    EXPECT_EQ(Kept(*loaded->GetData()), "ACTTACGT") << "the consensus follows the fragments";

    // Two bases go in ahead of index 4, so ACTT|ACGT grows from 8 to 10. The reference gets gaps
    // in those places to stay aligned with the reads. The encoded letters live only until this
    // call ends.
    loaded->InsertGapRun(Encode("GG").data(), 4, 2);
    EXPECT_EQ(fragmentText(1), "ACGT::ACGT") << "a reference takes edited gaps";
    // The gap's code 0x90 contains the bit 0x80, the one that also marks an overwritten base as
    // edited.
    EXPECT_EQ(loaded->GetChild(1)->GetData()->GetBaseAt(4, false), 0x90);
    EXPECT_EQ(fragmentText(2), "ACTTGGACGT");
    EXPECT_EQ(loaded->GetData()->GetStoredLength(false), 10);
    // Takes out the inserted run alone. The earlier change at index 2 stays, so the reads return
    // to ACTTACGT and not to ACGTACGT.
    loaded->UndoInsertGapRun();
    EXPECT_EQ(fragmentText(1), "ACGTACGT");
    EXPECT_EQ(fragmentText(3), "ACTTACGT");

    // Both ends of the range are included, so 0 to 1 removes two columns and 8 bases become 6.
    // Unlike a changed base, a deletion also reaches the reference, which would otherwise fall out
    // of step.
    loaded->DeleteBases(0, 1);
    EXPECT_EQ(fragmentText(1), "GTACGT");
    EXPECT_EQ(fragmentText(2), "TTACGT");
    EXPECT_EQ(loaded->GetData()->GetStoredLength(false), 6);
}

// Data loaded without its item gets the item class of its kind; folders and freezers stay plain
// items and answer the base forms of the assembly's operations.
TEST(ItemFactory, ItemsForDataTakeTheClassOfTheirKind)
{
    struct Case {
        const char* name;
        std::int32_t kind;
        bool contigForm;
    };
    for (const Case& c : {Case{"folder", ItemKind::kFolder, false}, Case{"contig", ItemKind::kContig, true},
                          Case{"fragment", ItemKind::kFragment, false}, Case{"freezer", ItemKind::kRefrigerator, false}}) {
        // The data is made first and on its own, with no database. The item is then built around
        // it and must hold this very object, not a copy.
        auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, c.kind, false));
        Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
        EXPECT_EQ(item->GetKind(), c.kind) << c.name;
        EXPECT_EQ(item->GetData(), data.Get()) << c.name;
        EXPECT_FALSE(item->GetAssemblyHandle(0).IsMatched()) << c.name;
        // Ranges include their last index, so an item without bases answers {0, -1}.
        EXPECT_EQ(item->GetBaseRange(false), (std::pair<std::int32_t, std::int32_t>{0, -1})) << c.name;
    }

    // A fragment's handles come from its name through the base's slot.
    Item fragment = ItemOf("ACGTAC", 7);
    fragment->Rename("A01_read", false);
    EXPECT_EQ(fragment->GetAssemblyHandle(0).GetValue(), "A01");
    // With false the range counts from the item's own first base, 0 to 5; with true the offset is
    // added, 7 to 12.
    EXPECT_EQ(fragment->GetBaseRange(false), (std::pair<std::int32_t, std::int32_t>{0, 5}));
    EXPECT_EQ(fragment->GetBaseRange(true), (std::pair<std::int32_t, std::int32_t>{7, 12}));
}

TEST(ItemFactory, ItemsOfEachKindAndCopies)
{
    // Declared ahead of the items, so it is destroyed after them; their records belong to it.
    CHXNeoDatabase database(3);
    database.Create();
    database.MakeCurrent();
    struct Case {
        const char* name;
        // Each row holds a function and not a finished item, so an item is made, checked and
        // released within its own turn of the loop.
        std::function<CPersistentAlignment*()> make;
        std::int32_t kind;
        bool freezer;
    };
    for (const Case& c : {Case{"folder", [&] { return NewFolder(&database, true); }, ItemKind::kFolder, false},
                          Case{"fragment", [&] { return NewFragment(&database); }, ItemKind::kFragment, false},
                          Case{"bare fragment", [&] { return NewBareFragment(&database); }, ItemKind::kFragment, false},
                          Case{"contig", [&] { return NewContig(&database); }, ItemKind::kContig, false},
                          Case{"freezer", [&] { return NewRefrigerator(&database); }, ItemKind::kRefrigerator, true}}) {
        Item item = Item::Adopt(c.make());
        EXPECT_EQ(item->GetKind(), c.kind) << c.name;
        EXPECT_EQ(item->GetRecord()->IsRefrigerator(), c.freezer) << c.name;
    }

    Item source = Item::Adopt(NewFragment(&database));
    const std::vector<std::uint8_t> codes = Encode("ACGTTGCA");
    source->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    source->GetRecord()->SetTrimStart(0);
    source->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    source->Rename("source", false);

    Item contig = Item::Adopt(NewContigFrom(&database, *source));
    EXPECT_EQ(contig->GetKind(), ItemKind::kContig);
    EXPECT_EQ(Kept(*contig->GetData()), "ACGTTGCA");
    // A contig made from an item carries the item's assembly handle: a fragment's from its name, a
    // contig's from its stored attributes.
    Item named = Item::Adopt(NewFragment(&database));
    named->Rename("A01_read", false);
    Item fromFragment = Item::Adopt(NewContigFrom(&database, *named));
    EXPECT_EQ(fromFragment->GetRecord()->GetAttributeString("AssemblyHandle_Name"), "A01");
    Item fromContig = Item::Adopt(NewContigFrom(&database, *fromFragment));
    EXPECT_EQ(fromContig->GetRecord()->GetAttributeString("AssemblyHandle_Name"), "A01");
    // The freezer takes over the name of the item it is made from.
    Item freezer = Item::Adopt(NewRefrigeratorFrom(&database, *source));
    EXPECT_TRUE(freezer->GetRecord()->IsRefrigerator());
    EXPECT_EQ(freezer->GetName(), "source");
    Item copy = Item::Adopt(NewPersistentAlignmentFrom(&database, source.Get(), true));
    EXPECT_EQ(Kept(*copy->GetData()), "ACGTTGCA");
    // A null source is allowed and gives an item with no bases.
    Item plain = Item::Adopt(NewPersistentAlignmentFrom(&database, nullptr, true));
    EXPECT_EQ(plain->GetData()->GetStoredLength(true), 0);
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(NewFragmentDataFrom(&database, *source->GetData(), false));
    EXPECT_EQ(Kept(*data), "ACGTTGCA");
    auto freezerData = HXCounted<CPersistentAlignmentData>::Adopt(NewRefrigeratorData(&database));
    EXPECT_TRUE(freezerData->GetDBRecord()->IsRefrigerator());
    EXPECT_EQ(HXCounted<CPersistentAlignmentData>::Adopt(NewContigData(&database))->GetKind(), ItemKind::kContig);

    // Kind 5 has no item class and is refused with 10070. The record is handed over by unique_ptr,
    // so the caller has nothing left to free.
    EXPECT_EQ(CodeOf([&] { (void)MakeItemFromRecord(&database, std::make_unique<CNeoDBAlignment>(5)); }), 10070);
    Item fromRecord = Item::Adopt(MakeItemFromRecord(&database, std::make_unique<CNeoDBAlignment>(ItemKind::kContig)));
    EXPECT_TRUE(fromRecord->IsContig());
}

} // namespace
