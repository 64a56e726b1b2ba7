// The direct ClustalW run's jobs against what other programs and the tool may leave in the job
// folder: jobs started in one second keep apart, and an output that is not a whole alignment of
// what was sent fails the run without touching an item.
#include "Main/ToolFrontEnds/Services/DirectClustal.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace ContigTest;
namespace fs = std::filesystem;

// A directory iterator gives its entries in no fixed order, so the names are sorted to make
// comparisons with a fixed list hold on each run.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DirectClustalJobs, JobsStartedInOneSecondInOneFolderTakeIdsOfTheirOwn)
{
    // The unique name keeps runs of this test apart when they share the temporary folder.
    const fs::path folder = fs::temp_directory_path() / ("rw-clustal-ids-" + Path::uniqueName().utf8());
    fs::create_directories(folder);
    {
        // Three jobs within microseconds: at most one second boundary lies between them.
        const ClustalJob first(Path(folder.string()), "Clustal");
        const ClustalJob second(Path(folder.string()), "Clustal");
        const ClustalJob third(Path(folder.string()), "Clustal");
        // A set drops equal ids, so a size below 3 means that two jobs share one. All three jobs
        // are alive at this point.
        const std::set<std::string> ids{first.id, second.id, third.id};
        EXPECT_EQ(ids.size(), 3u) << first.id << " " << second.id << " " << third.id;
        for (const ClustalJob* job : {&first, &second, &third}) {
            EXPECT_EQ(job->id.size(), 6u) << job->id;
            EXPECT_TRUE(job->TextFilePath("Input").exists()) << "the job holds its id by its input";
        }
        // The input files are removed by this call. The folder has to be empty afterwards, which
        // shows that taking an id leaves nothing else behind.
        for (const ClustalJob* job : {&first, &second, &third})
            RemoveClustalInput(*job);
    }
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
    fs::remove_all(folder);
}

// Three sequences, the second with one base deleted; what a ClustalW that exits without error
// leaves as its output, and whether the run completes.
struct OutputCase {
    // Also used as the name of the test case, and GoogleTest accepts only letters, digits and
    // underscores there.
    const char* name;
    std::string output;
    bool completes;
};

// The second read is the first without its fifth base, the A at index 4. Read i is the record
// named Si in the outputs below.
const std::vector<std::string> kReads = {"ACGTACGTAC", "ACGTCGTAC", "ACGTACGTAC"};

// Runs one alignment in a started application with a project of three items. The tool is a shell
// script that writes the case's text, so the test controls what is read back, and no real ClustalW
// is needed.
class DirectClustalOutput : public testing::TestWithParam<OutputCase>, protected RunningApplication {
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("rw-clustal-output-" + Path::uniqueName().utf8());
        fs::create_directories(home / "config");
        fs::create_directories(home / "tools");
        fs::create_directories(home / "job");
        // The environment is set before the application starts, so whatever it looks up there on
        // starting is found under the test's own folder.
        setenv("XDG_DATA_HOME", (home / "data-home").string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").string().c_str(), 1);
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        root = HXCounted<CPersistentAlignment>::Adopt(NewFolder(nullptr, false));
        SetAssemblyProjectRoot(root.Get());
        for (const std::string& letters : kReads) {
            // items holds the counted references, and list holds plain pointers to the same
            // objects for the call under test. The pointers are good only while the references
            // last.
            items.push_back(ItemOf(letters));
            root->AppendChild(items.back().Get(), false, true);
            list.push_back(items.back().Get());
        }
        // A ClustalW that writes the row's text as its output (named by -outfile) and exits 0.
        std::ofstream(home / "output.txt", std::ios::binary) << GetParam().output;
        // The loop looks through the arguments for the one starting with -outfile= and copies
        // output.txt to the path after that prefix. It exits with 0 in every case, so a failure
        // has to be noticed from the output itself.
        std::ofstream(home / "tools" / "clustalw")
            << "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in -outfile=*) cp '" << (home / "output.txt").string()
            << "' \"${a#-outfile=}\";; esac; done\nexit 0\n";
        // A file written through a stream is not executable by default; without this step the
        // script could not be run as a tool.
        fs::permissions(home / "tools" / "clustalw", fs::perms::owner_all);
        setenv("READWEAVER_TOOL_ROOT", (home / "tools").string().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("READWEAVER_TOOL_ROOT");
        // contig is empty after a failed run, hence the test before its tree is released.
        if (contig)
            contig->ReleaseTree();
        contig = {};
        // The project's root pointer is cleared before root lets go of the object, and list is
        // emptied before items, so no plain pointer outlasts the reference behind it. The
        // application is stopped after all of them.
        SetAssemblyProjectRoot(nullptr);
        list.clear();
        items.clear();
        root = {};
        stopApplication();
        fs::remove_all(home);
    }

    fs::path home;
    HXCounted<CPersistentAlignment> root;
    std::vector<HXCounted<CPersistentAlignment>> items;
    std::vector<CPersistentAlignment*> list;
    HXCounted<CPersistentAlignment> contig;
};

TEST_P(DirectClustalOutput, OnlyAWholeAlignmentIsApplied)
{
    const OutputCase& row = GetParam();
    // Copied before the call, because list itself is handed over and the failing cases have to
    // compare it with what it was.
    const std::vector<CPersistentAlignment*> selection = list;
    const ClustalResults results = AlignWithClustalW(Path((home / "job").string()), list, contig);
    // Checked for both outcomes: the input and output files are gone whether the run completed or
    // failed, and the arguments file is what stays.
    EXPECT_EQ(FilesIn(home / "job"), std::vector<std::string>{"ClustalArgs.txt"}) << "the job's files are gone";
    if (row.completes) {
        ASSERT_EQ(results.status, 0) << results.Summary();
        ASSERT_TRUE(contig);
        ASSERT_EQ(contig->CountChildren(), 3);
        // Kept shows the gap as a colon where the output had a dash: ACGT-CGTAC. It stands at
        // index 4, where the base was deleted.
        EXPECT_EQ(Kept(*items[1]->GetData()), "ACGT:CGTAC") << "the deletion is gapped";
        EXPECT_EQ(Kept(*items[0]->GetData()), kReads[0]);
        EXPECT_EQ(Kept(*items[2]->GetData()), kReads[2]);
        return;
    }
    EXPECT_EQ(results.status, 1) << results.Summary();
    // The script exits with 0, so status 1 and this code come from reading the output. rfind with
    // position 0 then tests that the summary starts with the message.
    EXPECT_EQ(results.errorCode, -39);
    EXPECT_EQ(results.aligned, 0);
    EXPECT_EQ(results.Summary().rfind("Alignment Failed: Premature end of file\n", 0), 0u) << results.Summary();
    EXPECT_FALSE(contig);
    EXPECT_EQ(list, selection) << "the list is untouched";
    EXPECT_EQ(root->CountChildren(), 3) << "nothing moved out of the project";
    for (std::size_t index = 0; index < kReads.size(); ++index) {
        // Some failing outputs hold valid records before the bad spot, such as S1 with its gap.
        // None of those gaps may have reached an item, so nothing may be applied before the whole
        // output has been checked.
        EXPECT_EQ(Kept(*items[index]->GetData()), kReads[index]) << "no item took a gap of a partial alignment";
        EXPECT_EQ(items[index]->GetParent(), root.Get());
    }
}

// A run completes when each read sent has exactly one record whose letters, gaps aside, are that
// read's. Order does not matter, and an unknown name such as S9 is passed over. In
// ARecordOfAnotherJob the names and lengths all fit, but S1 has ten bases where the read sent has
// nine, so names alone are not enough. TheLastRecordCutShort ends S2 after five of its ten bases.
INSTANTIATE_TEST_SUITE_P(
    Outputs, DirectClustalOutput,
    testing::Values(
        OutputCase{"AWholeAlignment", ">S0\nACGTACGTAC\n>S1\nACGT-CGTAC\n>S2\nACGTACGTAC\n", true},
        OutputCase{"RecordsInAnotherOrderAndAnUnknownName", ">S2\nACGTACGTAC\n>S9\nAC\n>S1\nACGT-CGTAC\n>S0\nACGTACGTAC\n", true},
        OutputCase{"TheLaterRecordsMissing", ">S0\nACGTACGTAC\n>S1\nACGT-CGTAC\n", false},
        OutputCase{"TheLastRecordCutShort", ">S0\nACGTACGTAC\n>S1\nACGT-CGTAC\n>S2\nACGTA", false},
        OutputCase{"ARecordGivenTwice", ">S0\nACGTACGTAC\n>S1\nACGT-CGTAC\n>S1\nACGT-CGTAC\n>S2\nACGTACGTAC\n", false},
        OutputCase{"ARecordOfAnotherJob", ">S0\nACGTACGTAC\n>S1\nACGTACGTAC\n>S2\nACGTACGTAC\n", false},
        OutputCase{"AnEmptyOutput", "", false},
        OutputCase{"TextTheReaderStopsAt", ">S0\nACGTACGTAC\n>S1\nACGT-CGTAC\n\x01\n>S2\nACGTACGTAC\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
