// The task objects of the threaded exports: a copy (the thread's own) shares the one copy of the
// caller's bases and owns its texts, and the reference builds run through their common base's
// call operator, which reaches the builder of the concrete class.
#include "BridgeGateWay/detail/ThreadedTasks.h"

#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/tests/RunnerTestSupport.h"

#include <gtest/gtest.h>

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

} // namespace
