// Opening an older project whose fragment's peak indices are bad: the upgrade, in the project
// records, repairs the trace positions through this layer's base mapping and leaves its notice in
// the user notification window's lines.
#include "Main/Assembly/ProjectUpgradeServices.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/CNeoOriginalData.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace AssemblyTest;

namespace {

constexpr std::uint16_t PeakOf(std::size_t calledBase) { return std::uint16_t(10 * calledBase + 5); }

class ProjectUpgradeServicesTest : public testing::Test {
protected:
    ProjectUpgradeServicesTest()
    {
        fFolder = std::filesystem::temp_directory_path() / ("rw-upgrade-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
        AssemblyNotices().clear();
    }
    ~ProjectUpgradeServicesTest() override
    {
        AssemblyNotices().clear();
        std::filesystem::remove_all(fFolder);
    }

    FSSpec Spec(const std::string& name) const
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((fFolder / name).string(), &spec);
        return spec;
    }

    // A project of kind 1 with one fragment: its current bases are the called bases with one base
    // removed, and its trace positions lie between the peaks, so that no stored peak index is good.
    void WriteProject(const std::string& name, const std::string& called, std::size_t removed)
    {
        CHXNeoDatabase project(1);
        project.Create();
        auto header = project.NewProjectHeaderRecord();
        header->Store(project);
        CNeoDBAlignment root(ItemKind::kFolder);
        root.Store(project);
        header->AddRelated(RecordRelation::kRootFolder, &root);
        CNeoDBAlignment fragment(ItemKind::kFragment);
        const unsigned char fragmentName[] = "\x0B" "edited read";
        fragment.SetName(fragmentName);
        const std::vector<std::uint8_t> current = Codes(called.substr(0, removed) + called.substr(removed + 1));
        fragment.SetBases(std::int32_t(current.size()), current.data());
        fragment.SetTrimmedLength(std::int32_t(current.size()));
        std::vector<std::uint16_t> between;
        for (std::size_t i = 0; i < current.size(); ++i)
            between.push_back(std::uint16_t(PeakOf(i) + 3));
        fragment.SetTracePositions(between.data(), std::int32_t(between.size()));
        CDBInterface* made = nullptr;
        fragment.NewRelated(RecordRelation::kOriginalData, &made);
        std::unique_ptr<CDBInterface> own(made);
        auto& data = dynamic_cast<CNeoDBOriginalData&>(*made);
        data.SetDataKind(DataKind::kChromatogram);
        const std::vector<std::uint8_t> calledCodes = Codes(called);
        data.WriteBases(std::int32_t(calledCodes.size()), calledCodes.data());
        data.SetTraceByteCount(std::int32_t(8 * (PeakOf(called.size()) + 100)));
        std::vector<std::uint16_t> peaks;
        for (std::size_t i = 0; i < called.size(); ++i)
            peaks.push_back(PeakOf(i));
        data.WritePeakPositions(peaks.data(), std::int32_t(peaks.size()));
        root.AddRelated(RecordRelation::kChildAlignments, &fragment);
        const FSSpec spec = Spec(name);
        ASSERT_TRUE(project.Save(&spec));
    }

    // The trace positions of the project's one fragment after opening (and upgrading) it.
    std::vector<std::uint16_t> OpenAndReadPositions(const std::string& name)
    {
        CHXNeoDatabase project(3);
        bool readOnly = false;
        project.Open(Spec(name), readOnly, true);
        auto header = project.FindProjectHeaderRecord();
        auto root = project.FindRootAlignmentRecord(*header);
        std::unique_ptr<CDBAlignment> fragment(root->GetChildAt(0));
        std::vector<std::uint16_t> positions;
        if (fragment && fragment->HasTracePositions()) {
            positions.resize(std::size_t(fragment->GetTrimmedLength()));
            fragment->ReadTracePositions(positions.data(), 0, std::int32_t(positions.size()));
        }
        return positions;
    }

    std::filesystem::path fFolder;
};

TEST_F(ProjectUpgradeServicesTest, BadPeakIndicesAreRepairedThroughTheBaseMapping)
{
    const std::string called = SampleReference().substr(200, 200);
    const std::size_t removed = 100;
    WriteProject("edited.rwp", called, removed);
    std::vector<std::uint16_t> positions;
    {
        // The mapping joins the two in a temporary contig of the current project.
        struct CurrentProject {
            HXCounted<CPersistentAlignment> root =
                HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(nullptr, 1, false));
            CurrentProject() { SetAssemblyProjectRoot(root.Get()); }
            ~CurrentProject()
            {
                SetAssemblyProjectRoot(nullptr);
                root->ReleaseTree();
            }
        } current;
        positions = OpenAndReadPositions("edited.rwp");
    }
    ASSERT_EQ(AssemblyNotices(),
              std::vector<std::string>{"Fragment(edited read): Chromatogram anomaly detected and repaired. Please review this fragment."});
    ASSERT_EQ(positions.size(), called.size() - 1);
    // Each current base sits at the peak of the called base it came from; where in a run of equal
    // bases the removal lands is the aligner's choice, so bases next to it are not pinned.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i + 3 >= removed && i <= removed + 3)
            continue;
        EXPECT_EQ(positions[i], PeakOf(i < removed ? i : i + 1)) << "base " << i;
    }
}

TEST_F(ProjectUpgradeServicesTest, WithoutACurrentProjectTheUserIsToldTheDataWasBad)
{
    ASSERT_FALSE(HasAssemblyProjectRoot());
    WriteProject("unmapped.rwp", SampleReference().substr(200, 200), 100);
    (void)OpenAndReadPositions("unmapped.rwp");
    EXPECT_EQ(AssemblyNotices(),
              std::vector<std::string>{
                  "Fragment(edited read): Some original data was bad. Some or all of this fragment may need to be reverted."});
}

}  // namespace
