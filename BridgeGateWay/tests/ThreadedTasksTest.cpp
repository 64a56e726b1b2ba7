// The task objects of the threaded exports: a copy (the thread's own) shares the one copy of the
// caller's bases and owns its texts, and the reference builds run through their common base's
// call operator, which reaches the builder of the concrete class.
#include "BridgeGateWay/detail/ThreadedTasks.h"

#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/tests/RunnerTestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vxr::tasks;

TEST(ThreadedTasks, ACopySharesTheBasesTheExportCopiedAndOwnsItsTexts)
{
    std::vector<unsigned char> callers = {'A', 'C', 'G', 'T'};
    ThreadedBwaMemServiceWithTemporaryIndex task;
    task.referenceName = "chr7";
    task.referenceBases = SharedBases(callers.data(), callers.data() + callers.size());
    const ThreadedBwaMemServiceWithTemporaryIndex copy = task;
    callers.assign(4, 'N'); // the caller may change or free its bytes once the export returned
    task.referenceName = "changed";
    ASSERT_EQ(copy.referenceBases.size(), 4u);
    EXPECT_EQ(copy.referenceBases.range().begin(), task.referenceBases.range().begin()) << "one copy of the bases, shared";
    EXPECT_EQ(std::string(copy.referenceBases.range().begin(), copy.referenceBases.range().end()), "ACGT");
    EXPECT_EQ(copy.referenceName, "chr7");
    EXPECT_EQ(SharedBases(nullptr, nullptr).size(), 0u) << "no bases: an empty range";
}

// A build of a FASTA file that is not there fails in the concrete builder, called through the base.
TEST(ThreadedTasks, AReferenceBuildRunsItsBuilderThroughTheBasesCallOperator)
{
    RunnerTests::Scratch scratch;
    ThreadedReferenceDatabaseServiceFromFasta<GsnapReferenceDatabaseService> gsnap;
    gsnap.databaseName = "chr7";
    gsnap.databasesRoot = scratch.path();
    gsnap.collectionFolder = "GSNAP_Databases";
    gsnap.runDescription = "d";
    gsnap.fastaFile = scratch / "absent.fa";
    const ThreadedPersistentDatabase& task = gsnap;
    EXPECT_EQ(vxr::runLaddered(vxr::gsnapDatabaseTaskLadder, [&] { task(); }), vxr::GsnapReferenceDatabaseInputFileCopyFailed);
    (void)dllOperationFailed();
}


// A reference build cancelled while its tool works: one that made its folder removes it, so that
// the name it took is free again (Readweaver refuses a name whose folder exists, and lists only
// finished builds); one that found the folder there keeps the files it found.
struct CancelledBuildRow {
    const char* name;
    bool gsnap;         // GsnapReferenceDatabaseService, else BwaIndexer
    bool folderExisted; // the database folder was there, with a file of its own, before the build
};
void PrintTo(const CancelledBuildRow& row, std::ostream* out) { *out << row.name; }

class CancelledReferenceBuild : public testing::TestWithParam<CancelledBuildRow> { };

TEST_P(CancelledReferenceBuild, RemovesOnlyAFolderItMade)
{
    const CancelledBuildRow row = GetParam();
    RunnerTests::Scratch scratch;
    // A reference large enough that the tool is still at work when the cancel arrives.
    const boost::filesystem::path fasta = scratch / "big.fa";
    {
        std::mt19937 random(7);
        std::ofstream out(fasta.string());
        out << ">big\n";
        for (int line = 0; line < 200000; ++line) {
            for (int i = 0; i < 60; ++i)
                out << "ACGT"[random() & 3];
            out << '\n';
        }
    }
    const char* collection = row.gsnap ? "GSNAP_Databases" : "BWA_Indexes";
    const boost::filesystem::path folder = scratch / collection / "big";
    if (row.folderExisted) {
        boost::filesystem::create_directories(folder);
        std::ofstream((folder / "kept.txt").string()) << "the user's";
    }
    ThreadedReferenceDatabaseServiceFromFasta<GsnapReferenceDatabaseService> gsnap;
    ThreadedReferenceDatabaseServiceFromFasta<BwaIndexer> bwa;
    ThreadedPersistentDatabase& task = row.gsnap ? static_cast<ThreadedPersistentDatabase&>(gsnap) : bwa;
    task.databaseName = "big";
    task.databasesRoot = scratch.path();
    task.collectionFolder = collection;
    task.runDescription = "d";
    gsnap.fastaFile = fasta;
    bwa.fastaFile = fasta;
    // The tool's own folder (gmap_build's) or first file (bwa's) shows it at work.
    const boost::filesystem::path working = row.gsnap ? folder / "big" : folder / "big" / "big.pac";
    RunnerTests::runAndCancelWhen([&] { task(); }, [&] { return boost::filesystem::exists(working); },
        [&] { row.gsnap ? GsnapReferenceDatabaseService::cancel() : BwaIndexService::cancel(); });
    if (row.folderExisted) {
        EXPECT_TRUE(boost::filesystem::exists(folder / "kept.txt")) << "a folder found there keeps its files";
        EXPECT_FALSE(boost::filesystem::exists(folder / "SUCCESS"));
        EXPECT_FALSE(boost::filesystem::exists(folder / "big")) << "no partial database is left to be offered";
    } else {
        EXPECT_FALSE(boost::filesystem::exists(folder)) << "the cancelled build's own folder takes its name for good";
        EXPECT_TRUE(boost::filesystem::is_directory(scratch / collection)) << "the collection of saved references stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Builders, CancelledReferenceBuild,
    testing::Values(CancelledBuildRow { "GsnapInANewFolder", true, false }, CancelledBuildRow { "GsnapInAFolderFound", true, true },
        CancelledBuildRow { "BwaInANewFolder", false, false }, CancelledBuildRow { "BwaInAFolderFound", false, true }),
    [](const testing::TestParamInfo<CancelledBuildRow>& info) { return std::string(info.param.name); });

} // namespace
