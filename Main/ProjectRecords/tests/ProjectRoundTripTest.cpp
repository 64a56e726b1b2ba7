// Whole projects through real files: every record kind written through the project database,
// the file closed and opened again, and everything read back; older project kinds opened
// read-only and upgraded in memory.
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoAmbiguity.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/CNeoOriginalData.h"
#include "Main/ProjectRecords/CNeoParameter.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/ItemLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The vector is first filled with the length and then overwritten from index 1, which leaves the
// length in byte 0: "read 0" becomes 6 followed by its six characters. The length has one byte, so
// texts must not exceed 255 characters. Setters take a pointer into the result, so callers keep it
// in a variable.
std::vector<std::uint8_t> PascalBytes(const std::string& text)
{
    std::vector<std::uint8_t> out(text.size() + 1, std::uint8_t(text.size()));
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

// The reverse of PascalBytes. The buffer holds the length byte and up to 255 characters, and the
// string is built from the length because the name need not end in a zero.
std::string NameOf(CDBAlignment& record)
{
    unsigned char name[256];
    record.GetName(255, name);
    return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}

class ProjectRoundTrip : public testing::Test {
protected:
    // The process ID in the folder name keeps test programs running at the same time out of each
    // other's files. Tests within one process use the same name, one after another, and the
    // destructor removes the folder with everything in it.
    ProjectRoundTrip()
    {
        fFolder = std::filesystem::temp_directory_path() / ("rw-roundtrip-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
    }
    ~ProjectRoundTrip() override { std::filesystem::remove_all(fFolder); }

    // Opened as binary so that two readings can be compared byte for byte, with no line-end
    // conversion.
    std::string ReadBytes(const std::string& name) const
    {
        std::ifstream in(fFolder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The file need not exist yet: WriteProject asks for the spec before the save creates the
    // file, so the status is not treated as a failure here.
    FSSpec Spec(const std::string& name) const
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((fFolder / name).string(), &spec);
        return spec;
    }

    // A project of the kind: header, root folder with a contig of two fragments (one with original
    // data and features) and a refrigerator, an ambiguity set and parameters; saved to the file.
    void WriteProject(std::int32_t kind, const std::string& name)
    {
        // The header and root are stored in the project directly. The contig, fragments and
        // refrigerator are not: being added to their parent is what brings them into it. The
        // values set here are the ones the tests below look for, so the two have to change
        // together.
        CHXNeoDatabase project(kind);
        project.Create();

        auto header = project.NewProjectHeaderRecord();
        header->SetSavedByVersion(400);
        header->SetContigCounter(2);
        header->SetWindowRight(600);
        header->Store(project);

        CNeoDBAlignment root(ItemKind::kFolder);
        root.SetProjectRoot(true);
        const auto rootName = PascalBytes("Project");
        root.SetName(rootName.data());
        root.Store(project);
        // This link is how FindRootAlignmentRecord gets from the header to the root folder after
        // the file is opened.
        header->AddRelated(RecordRelation::kRootFolder, &root);

        CNeoDBAlignment contig(ItemKind::kContig);
        const auto contigName = PascalBytes("Contig[0001]");
        contig.SetName(contigName.data());
        root.AddRelated(RecordRelation::kChildAlignments, &contig);

        for (int index = 0; index < 2; ++index) {
            CNeoDBAlignment fragment(ItemKind::kFragment);
            const auto fragmentName = PascalBytes("read " + std::to_string(index));
            fragment.SetName(fragmentName.data());
            const std::uint8_t bases[] = {1, 2, 4, 8, 2, 2};
            fragment.SetBases(6, bases);
            fragment.SetTrimStart(0);
            fragment.SetTrimmedLength(6);
            // Offsets 0 and 3, so the two six-base fragments overlap by three bases and the second
            // has an offset that differs from the default.
            fragment.SetContigOffset(index * 3);
            // The same array is used as the peak positions of the original data below. An upgrade
            // from kind 1 rebuilds the trace positions from those peaks, so it can return 10 to 60
            // only if the two match.
            const std::uint16_t positions[] = {10, 20, 30, 40, 50, 60};
            fragment.SetTracePositions(positions, 6);
            if (index == 0) {
                CDBInterface* made = nullptr;
                fragment.NewRelated(RecordRelation::kOriginalData, &made);
                // NewRelated hands over an object that the caller must delete, so it goes into a
                // unique_ptr at once. Deleting it frees the object in memory; the record stays in
                // the project, as the tests that reopen the file show.
                std::unique_ptr<CDBInterface> own(made);
                auto& data = dynamic_cast<CNeoDBOriginalData&>(*made);
                data.SetDataKind(DataKind::kChromatogram);
                data.WriteBases(6, bases);
                data.SetBaseCount(6);
                // Room for 70 samples in four channels of 2 bytes each, which puts the last peak,
                // at 60, inside the trace.
                data.SetTraceByteCount(8 * 70);
                const std::uint8_t confidences[] = {11, 12, 13, 14, 15, 16};
                data.SetConfidences(confidences, 6);
                data.WritePeakPositions(positions, 6);
                data.SetSampleName("sample 0");
                // One feature belongs to the original data and the other to the fragment. Their
                // names differ so that a feature filed under the wrong owner is found out.
                CDBInterface* dataFeature = nullptr;
                data.NewRelated(RecordRelation::kFeatures, &dataFeature);
                std::unique_ptr<CDBInterface> ownDataFeature(dataFeature);
                dynamic_cast<CNeoDBFeature&>(*dataFeature).SetName("called vector");
                CDBInterface* feature = nullptr;
                fragment.NewRelated(RecordRelation::kFeatures, &feature);
                std::unique_ptr<CDBInterface> ownFeature(feature);
                auto& f = dynamic_cast<CNeoDBFeature&>(*feature);
                f.SetName("primer");
                f.SetStart(1);
                f.SetEnd(3);
            }
            contig.AddRelated(RecordRelation::kChildAlignments, &fragment);
        }

        CNeoDBAlignment refrigerator(ItemKind::kRefrigerator);
        refrigerator.SetRefrigerator(true);
        root.AddRelated(RecordRelation::kChildAlignments, &refrigerator);

        auto set = project.NewAmbiguityRecord();
        set->SetCodeLetter('A', 1);
        set->Store(project);
        auto parameters = project.NewParameterRecord();
        parameters->SetMinOverlap(27);
        parameters->Store(project);

        const FSSpec spec = Spec(name);
        ASSERT_TRUE(project.Save(&spec));
        project.Close();
    }

    std::filesystem::path fFolder;
};

TEST_F(ProjectRoundTrip, EveryRecordKindComesBackFromTheFile)
{
    WriteProject(3, "round.rwp");
    CHXNeoDatabase project(3);
    // Starts as true so that the false expected below must have been set by Open.
    bool readOnly = true;
    project.Open(Spec("round.rwp"), readOnly, false);
    EXPECT_FALSE(readOnly);

    auto header = project.FindProjectHeaderRecord();
    ASSERT_TRUE(header->IsStored());
    EXPECT_EQ(header->GetSavedByVersion(), 400);
    EXPECT_EQ(header->GetContigCounter(), 2);
    EXPECT_EQ(header->GetWindowRight(), 600);
    auto root = project.FindRootAlignmentRecord(*header);
    ASSERT_TRUE(root);
    EXPECT_EQ(NameOf(*root), "Project");
    EXPECT_TRUE(root->IsProjectRoot());
    ASSERT_EQ(root->CountChildren(), 2);

    std::unique_ptr<CDBAlignment> contig(root->GetChildAt(0));
    EXPECT_EQ(contig->GetItemKind(), ItemKind::kContig);
    EXPECT_EQ(NameOf(*contig), "Contig[0001]");
    ASSERT_EQ(contig->CountChildren(), 2);
    std::unique_ptr<CDBAlignment> first(contig->GetChildAt(0));
    std::unique_ptr<CDBAlignment> second(contig->GetChildAt(1));
    EXPECT_EQ(NameOf(*first), "read 0");
    EXPECT_EQ(NameOf(*second), "read 1");
    EXPECT_EQ(second->GetContigOffset(), 3);
    std::uint16_t positions[6] = {};
    first->ReadTracePositions(positions, 0, 6);
    EXPECT_EQ(positions[5], 60);

    ASSERT_TRUE(first->HasOriginalData());
    CDBInterface* related = nullptr;
    first->GetRelated(RecordRelation::kOriginalData, 0, related);
    // Takes ownership before related is used again for the feature further down; that call
    // overwrites the pointer, not the object held here.
    std::unique_ptr<CDBInterface> ownData(related);
    auto& data = dynamic_cast<CNeoDBOriginalData&>(*related);
    EXPECT_EQ(data.GetDataKind(), DataKind::kChromatogram);
    EXPECT_EQ(data.GetConfidenceCount(), 6);
    char sample[32];
    data.GetSampleName(sample, sizeof sample);
    EXPECT_STREQ(sample, "sample 0");
    // The feature of the original data must not be counted as one of the fragment's, so the answer
    // is 1 and not 2.
    ASSERT_EQ(first->CountFeatures(), 1);
    first->GetRelated(RecordRelation::kFeatures, 0, related);
    std::unique_ptr<CDBInterface> ownFeature(related);
    char featureName[16];
    dynamic_cast<CNeoDBFeature&>(*related).GetName(featureName, sizeof featureName);
    EXPECT_STREQ(featureName, "primer");
    EXPECT_FALSE(second->HasOriginalData());

    std::unique_ptr<CDBAlignment> refrigerator(root->GetChildAt(1));
    EXPECT_EQ(refrigerator->GetItemKind(), ItemKind::kRefrigerator);
    // The contig and its two fragments are counted. The root folder and the refrigerator are not.
    EXPECT_EQ(CountItemsForLimit(*root), 3);

    auto set = project.FindAmbiguityRecord();
    ASSERT_TRUE(set->IsStored());
    EXPECT_EQ(set->GetCodeLetter(1), 'A');
    auto parameters = project.FindParameterRecord();
    ASSERT_TRUE(parameters->IsStored());
    EXPECT_EQ(parameters->GetMinOverlap(), 27);
}

// The edits are made in an inner scope so that the first project object is gone before the file is
// opened again; the checks then see what reached the file and not what was in memory.
TEST_F(ProjectRoundTrip, ChangesSavedInPlaceAndASecondParameterRecordReplacesTheFirst)
{
    WriteProject(3, "edit.rwp");
    {
        CHXNeoDatabase project(3);
        bool readOnly = false;
        project.Open(Spec("edit.rwp"), readOnly, false);
        auto header = project.FindProjectHeaderRecord();
        header->SetContigCounter(9);
        header->Store(project);
        // The file already holds a parameter record from WriteProject. Storing a new one must
        // remove the old, which the count of 1 at the end confirms; a matching overlap value alone
        // would not show a leftover record.
        auto parameters = project.NewParameterRecord();
        parameters->SetMinOverlap(44);
        parameters->Store(project);
        auto root = project.FindRootAlignmentRecord(*header);
        const auto renamed = PascalBytes("Renamed");
        // The root is renamed without a call to Store. The save must pick the change up by itself
        // because the record already belongs to the project.
        root->SetName(renamed.data());
        // A null location means saving to the file the project was opened from.
        ASSERT_TRUE(project.Save(nullptr));
        project.Close();
    }
    CHXNeoDatabase project(3);
    bool readOnly = false;
    project.Open(Spec("edit.rwp"), readOnly, false);
    auto header = project.FindProjectHeaderRecord();
    EXPECT_EQ(header->GetContigCounter(), 9);
    EXPECT_EQ(NameOf(*project.FindRootAlignmentRecord(*header)), "Renamed");
    EXPECT_EQ(project.FindParameterRecord()->GetMinOverlap(), 44);
    EXPECT_EQ(project.GetDatabase()->CountObjects(RecordClass::kParameter, false), 1);
}

TEST_F(ProjectRoundTrip, OlderKindsOpenReadOnlyAndUpgradeInMemory)
{
    for (const std::int32_t kind : {1, 2}) {
        const std::string name = "kind" + std::to_string(kind) + ".rwp";
        WriteProject(kind, name);
        CHXNeoDatabase project(3);
        bool readOnly = false;
        // Without permission to open read-only, given by the last argument, an older kind is
        // refused with code 10017. The test needs the code, so it catches the exception itself and
        // reports a failure if Open returns.
        try {
            project.Open(Spec(name), readOnly, false);
            ADD_FAILURE() << kind;
        } catch (const CException& failure) {
            EXPECT_EQ(failure.code, 10017);
        }
        // A new object is used after the refused open, so nothing depends on the state the failed
        // one was left in. This time the last argument is true: the open succeeds and reports
        // read-only through the second argument.
        CHXNeoDatabase again(3);
        again.Open(Spec(name), readOnly, true);
        EXPECT_TRUE(readOnly);
        auto header = again.FindProjectHeaderRecord();
        auto root = again.FindRootAlignmentRecord(*header);
        ASSERT_TRUE(root);
        EXPECT_EQ(NameOf(*root), "Project");
        std::unique_ptr<CDBAlignment> contig(root->GetChildAt(0));
        std::unique_ptr<CDBAlignment> first(contig->GetChildAt(0));
        EXPECT_EQ(NameOf(*first), "read 0") << kind;
        EXPECT_EQ(first->GetTrimmedLength(), 6) << kind;
        std::uint16_t positions[6] = {};
        first->ReadTracePositions(positions, 0, 6);
        // Kind 1 kept peak indices, rebuilt into the same positions from the original peaks.
        EXPECT_EQ(positions[0], 10) << kind;
        EXPECT_EQ(positions[5], 60) << kind;
        // WriteProject gives confidences to the original data and none to the fragment. The 13 at
        // index 2 therefore shows that the upgrade filled in the fragment's values from its
        // original data.
        if (kind == 1) {
            std::uint8_t confidences[6] = {};
            first->ReadConfidences(0, 6, confidences);
            EXPECT_EQ(confidences[2], 13);
        }
        char featureName[32] = {};
        CDBInterface* related = nullptr;
        first->GetRelated(RecordRelation::kFeatures, 0, related);
        std::unique_ptr<CDBInterface> ownFeature(related);
        dynamic_cast<CNeoDBFeature&>(*related).GetName(featureName, sizeof featureName);
        EXPECT_STREQ(featureName, "primer") << kind;
        first->GetRelated(RecordRelation::kOriginalData, 0, related);
        std::unique_ptr<CDBInterface> ownData(related);
        CDBInterface* dataFeature = nullptr;
        related->GetRelated(RecordRelation::kFeatures, 0, dataFeature);
        std::unique_ptr<CDBInterface> ownDataFeature(dataFeature);
        // GetRelated answers null when there is nothing to return, so the test stops here rather
        // than dereference it.
        ASSERT_NE(dataFeature, nullptr);
        dynamic_cast<CNeoDBFeature&>(*dataFeature).GetName(featureName, sizeof featureName);
        EXPECT_STREQ(featureName, "called vector") << kind;

        // Saving in place answers true and leaves the older file as it was (rather than raising
        // 10006); a save to a new location writes the upgraded project there.
        const auto before = ReadBytes(name);
        EXPECT_TRUE(again.Save(nullptr)) << kind;
        EXPECT_EQ(ReadBytes(name), before) << kind;
        const std::string upgraded = "upgraded" + std::to_string(kind) + ".rwp";
        const FSSpec upgradedSpec = Spec(upgraded);
        EXPECT_TRUE(again.Save(&upgradedSpec)) << kind;
        again.Close();
        CHXNeoDatabase reopened(3);
        // The upgraded file is opened without permission for read-only use. An older kind would
        // raise 10017 at this point, so a successful writable open shows that the new file is of
        // the current kind.
        bool upgradedReadOnly = true;
        reopened.Open(upgradedSpec, upgradedReadOnly, false);
        EXPECT_FALSE(upgradedReadOnly) << kind;
        auto upgradedHeader = reopened.FindProjectHeaderRecord();
        auto upgradedRoot = reopened.FindRootAlignmentRecord(*upgradedHeader);
        ASSERT_TRUE(upgradedRoot) << kind;
        std::unique_ptr<CDBAlignment> upgradedContig(upgradedRoot->GetChildAt(0));
        std::unique_ptr<CDBAlignment> upgradedFirst(upgradedContig->GetChildAt(0));
        EXPECT_EQ(NameOf(*upgradedFirst), "read 0") << kind;
        std::uint16_t upgradedPositions[6] = {};
        // The positions are read once more from the new file, since the earlier check saw only the
        // values rebuilt in memory.
        upgradedFirst->ReadTracePositions(upgradedPositions, 0, 6);
        EXPECT_EQ(upgradedPositions[5], 60) << kind;
    }
}

TEST_F(ProjectRoundTrip, ANewProjectIsNotSavedWithoutALocation)
{
    // It must not answer true and write nothing.
    CHXNeoDatabase project(3);
    project.Create();
    auto parameters = project.NewParameterRecord();
    parameters->SetMinOverlap(31);
    parameters->Store(project);
    try {
        (void)project.Save(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const CException& failure) {
        // The caller is told that there is no file through the file-not-found code. The failed
        // save must leave the project open and unharmed, because the same object is saved again
        // below.
        EXPECT_EQ(failure.code, fnfErr);
    }
    // The project is still whole and saves to a location.
    const FSSpec spec = Spec("later.rwp");
    ASSERT_TRUE(project.Save(&spec));
    project.Close();
    CHXNeoDatabase reopened(3);
    bool readOnly = false;
    reopened.Open(spec, readOnly, false);
    EXPECT_EQ(reopened.FindParameterRecord()->GetMinOverlap(), 31);
}

TEST_F(ProjectRoundTrip, RootFolderThroughTheHeaderRelation)
{
    CHXNeoDatabase project(3);
    project.Create();
    CNeoDBAlignment root(ItemKind::kFolder);
    // The root has its record ID before the header is linked to it, and the comparison below
    // relies on that ID.
    root.Store(project);
    auto header = project.NewProjectHeaderRecord();
    header->AddRelated(RecordRelation::kRootFolder, &root);
    CDBInterface* related = nullptr;
    header->GetRelated(RecordRelation::kRootFolder, 0, related);
    std::unique_ptr<CDBInterface> own(related);
    ASSERT_NE(related, nullptr);
    // The relation gives back a separate object for the same record, so the IDs are compared and
    // not the addresses.
    EXPECT_EQ(dynamic_cast<CDBAlignment&>(*related).GetRecordID(), root.GetRecordID());
    // A relation number the header does not serve sets the pointer to null instead of failing. The
    // root object fetched above still belongs to own, so overwriting the pointer loses nothing.
    header->GetRelated(5, 0, related);
    EXPECT_EQ(related, nullptr);
}

} // namespace

namespace {

// Enough children to fill several leaves of the child list, added in the reverse of the order in
// which they were filed: the walk must give the list's order, not the IDs', in memory and from the
// file, and agree with the child at each index.
TEST_F(ProjectRoundTrip, ChildrenComeBackInListOrderFromOneWalk)
{
    constexpr int kChildren = 200;
    std::vector<std::string> added;
    // Walks the children once and collects their names, so the same check can be made on the list
    // in memory and on the one read from the file.
    auto namesOf = [](CDBAlignment& parent) {
        std::vector<std::string> names;
        for (const auto& child : parent.GetChildren())
            names.push_back(NameOf(*child));
        return names;
    };
    {
        CHXNeoDatabase project(3);
        project.Create();
        auto header = project.NewProjectHeaderRecord();
        header->Store(project);
        CNeoDBAlignment root(ItemKind::kFolder);
        root.SetProjectRoot(true);
        root.Store(project);
        header->AddRelated(RecordRelation::kRootFolder, &root);
        std::vector<std::unique_ptr<CNeoDBAlignment>> fragments;
        for (int index = 0; index < kChildren; ++index) {
            fragments.push_back(std::make_unique<CNeoDBAlignment>(ItemKind::kFragment));
            const auto name = PascalBytes("read " + std::to_string(index));
            fragments.back()->SetName(name.data());
            // Storing in index order gives the records their IDs before any of them is in the
            // list. The loop below then adds them backwards, so the first child is "read 199" and
            // the last is "read 0".
            fragments.back()->Store(project);
        }
        for (auto fragment = fragments.rbegin(); fragment != fragments.rend(); ++fragment) {
            root.AddRelated(RecordRelation::kChildAlignments, fragment->get());
            added.push_back(NameOf(**fragment));
        }
        // Checked before the save as well, so that a wrong order can be traced either to the
        // building of the list or to its way through the file.
        EXPECT_EQ(namesOf(root), added);
        const FSSpec spec = Spec("children.rwp");
        ASSERT_TRUE(project.Save(&spec));
        project.Close();
    }

    CHXNeoDatabase project(3);
    bool readOnly = true;
    project.Open(Spec("children.rwp"), readOnly, false);
    auto header = project.FindProjectHeaderRecord();
    auto root = project.FindRootAlignmentRecord(*header);
    ASSERT_TRUE(root);
    const std::vector<std::string> walked = namesOf(*root);
    EXPECT_EQ(walked, added);
    // Lookup by index is a second way into the list and must agree with the walk. The first and
    // last children are tried, with neighbours and a middle one between them; index 31, for
    // example, must be "read 168".
    for (const int index : {0, 31, 32, 99, kChildren - 1}) {
        std::unique_ptr<CDBAlignment> child(root->GetChildAt(index));
        EXPECT_EQ(NameOf(*child), added[std::size_t(index)]) << index;
    }
    EXPECT_EQ(CountItemsForLimit(*root), kChildren);
}

} // namespace

namespace {

TEST_F(ProjectRoundTrip, ReplacedOriginalDataAndDeletedChildrenLeaveTheFile)
{
    CHXNeoDatabase project(3);
    project.Create();
    CNeoDBAlignment root(ItemKind::kFolder);
    root.Store(project);
    CNeoDBAlignment fragment(ItemKind::kFragment);
    root.AddRelated(RecordRelation::kChildAlignments, &fragment);
    // The second round asks for original data again while the fragment already has some. The new
    // record takes the place of the old, so one is left in the database and not two.
    for (int round = 0; round < 2; ++round) {
        CDBInterface* made = nullptr;
        fragment.NewRelated(RecordRelation::kOriginalData, &made);
        std::unique_ptr<CDBInterface> own(made);
    }
    CNeoDatabase& database = *project.GetDatabase();
    EXPECT_EQ(database.CountObjects(RecordClass::kOriginalData, false), 1);
    // Two alignments are on file at this point: the root and the fragment.
    EXPECT_EQ(database.CountObjects(RecordClass::kAlignment, false), 2);
    std::unique_ptr<CDBAlignment> child(root.GetChildAt(0));
    // The second argument asks for the record to be deleted as well as taken off the list. Its
    // original data must go with it, which leaves the root as the only alignment and no original
    // data.
    root.RemoveChild(child.get(), true);
    EXPECT_EQ(root.CountChildren(), 0);
    EXPECT_EQ(database.CountObjects(RecordClass::kOriginalData, false), 0);
    EXPECT_EQ(database.CountObjects(RecordClass::kAlignment, false), 1);
}

} // namespace

namespace {

// A kind-1 fragment whose trace positions match none of its peaks keeps no peak index; opening
// the project tells the user which fragment may need reverting.
TEST_F(ProjectRoundTrip, UpgradeTellsTheUserAboutFragmentsItCannotMap)
{
    {
        CHXNeoDatabase project(1);
        project.Create();
        auto header = project.NewProjectHeaderRecord();
        header->Store(project);
        CNeoDBAlignment root(ItemKind::kFolder);
        root.Store(project);
        header->AddRelated(RecordRelation::kRootFolder, &root);
        CNeoDBAlignment fragment(ItemKind::kFragment);
        const auto name = PascalBytes("odd read");
        fragment.SetName(name.data());
        const std::uint8_t bases[] = {1, 2, 4};
        fragment.SetBases(3, bases);
        fragment.SetTrimmedLength(3);
        // Each position is one away from a peak at 10, 20 or 30. The upgrade looks for an exact
        // match, so a near miss counts as none and the fragment cannot be mapped.
        const std::uint16_t positions[] = {11, 21, 31};
        fragment.SetTracePositions(positions, 3);
        CDBInterface* made = nullptr;
        fragment.NewRelated(RecordRelation::kOriginalData, &made);
        std::unique_ptr<CDBInterface> own(made);
        auto& data = dynamic_cast<CNeoDBOriginalData&>(*made);
        data.SetDataKind(DataKind::kChromatogram);
        data.SetTraceByteCount(8 * 100);
        const std::uint16_t peaks[] = {10, 20, 30};
        data.WritePeakPositions(peaks, 3);
        root.AddRelated(RecordRelation::kChildAlignments, &fragment);
        const FSSpec spec = Spec("odd.rwp");
        ASSERT_TRUE(project.Save(&spec));
    }
    std::vector<std::string> notices;
    // The handler outlives this call and refers to the local vector, so it has to be cleared
    // before the vector goes out of scope. It is set before Open because the notices are sent
    // while the project is being upgraded.
    SetUpgradeNotices([&](const std::string& text) { notices.push_back(text); });
    CHXNeoDatabase project(3);
    bool readOnly = false;
    project.Open(Spec("odd.rwp"), readOnly, true);
    SetUpgradeNotices({});
    // Stops the test if the number is wrong, since the next line reads the first notice. One
    // fragment must give one notice, however many of its positions fail to match.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0],
              "Fragment(odd read): Some original data was bad. Some or all of this fragment may need to be reverted.");
}

} // namespace

namespace {

// Renaming the ambiguity set and changing the settings block mark their records changed: left
// unmarked, a save without any other change would lose them.
TEST_F(ProjectRoundTrip, RenamedSetAndChangedSettingsBlockReachTheFile)
{
    WriteProject(3, "mends.rwp");
    {
        CHXNeoDatabase project(3);
        bool readOnly = false;
        project.Open(Spec("mends.rwp"), readOnly, false);
        auto set = project.FindAmbiguityRecord();
        // The leading byte is the length, 7 for the seven letters that follow.
        const unsigned char name[] = "\x07" "Renamed";
        // Neither this record nor the parameters are passed to Store, and nothing else in the
        // project is changed. The save can find the two changes only if the setters mark their
        // records.
        set->SetSetName(name);
        auto parameters = project.FindParameterRecord();
        // All zero except the first byte, so the 42 read back at the end must come from this
        // change.
        std::uint8_t block[256] = {};
        block[0] = 42;
        parameters->SetSettingsBlock(block, 256);
        ASSERT_TRUE(project.Save(nullptr));
    }
    CHXNeoDatabase project(3);
    bool readOnly = false;
    project.Open(Spec("mends.rwp"), readOnly, false);
    unsigned char name[256] = {};
    project.FindAmbiguityRecord()->GetSetName(name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Renamed");
    std::uint8_t block[256] = {};
    project.FindParameterRecord()->GetSettingsBlock(block, 256);
    EXPECT_EQ(block[0], 42);
}

} // namespace

// Saves that change records without changing their sizes (a renamed folder, a header value, a
// parameter record replaced by a new one) must reuse the space they free, whether the project stays
// open or is closed and opened between saves, rather than grow the file with every save.
TEST_F(ProjectRoundTrip, RepeatedSavesOfUnchangedSizeKeepTheFileBounded)
{
    WriteProject(3, "space.rwp");
    const auto path = fFolder / "space.rwp";
    // The file size after round 10, when eleven openings with three saves each have given the file
    // time to reach its working size. Rounds 11 to 119 may not go above it.
    std::uintmax_t settled = 0;
    for (int round = 0; round < 120; ++round) {
        CHXNeoDatabase project(3);
        bool readOnly = false;
        project.Open(Spec("space.rwp"), readOnly, false);
        for (int save = 0; save < 3; ++save) {
            auto header = project.FindProjectHeaderRecord();
            // Runs from 0 to 359 without repeating, so each save has a header value that differs
            // from the one before.
            header->SetContigCounter(round * 3 + save);
            header->Store(project);
            auto root = project.FindRootAlignmentRecord(*header);
            // Both names have seven letters, so the root record changes its content and keeps its
            // size. The three saves of a round write "Project", "Renamed" and "Project".
            const auto renamed = PascalBytes(save % 2 ? "Renamed" : "Project");
            root->SetName(renamed.data());
            // Each save replaces the parameter record by a new one, so the space of the old record
            // has to be freed and used again or the file grows.
            auto parameters = project.NewParameterRecord();
            parameters->SetMinOverlap(static_cast<std::int16_t>(round));
            parameters->Store(project);
            ASSERT_TRUE(project.Save(nullptr));
        }
        // The size is taken after closing, so that it covers whatever the project still writes
        // when it is closed.
        project.Close();
        if (round == 10)
            settled = std::filesystem::file_size(path);
        if (round > 10) {
            ASSERT_LE(std::filesystem::file_size(path), settled) << "round " << round;
        }
    }
}
