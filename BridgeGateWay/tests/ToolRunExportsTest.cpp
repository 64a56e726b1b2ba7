// The tool-run and availability exports with the real tools: each export reaches its runner with
// its arguments in the right places, returns before the tool runs, owns copies of what the caller
// handed over, hands callbacks and the completion to the main thread, and stores a run's code
// before its completion.
#include "BridgeGateWay/Exports.h"

#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/BwaTools.h"
#include "BridgeGateWay/Services/CufflinksServices.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/GsnapTools.h"
#include "BridgeGateWay/Services/VelvetService.h"
#include "BridgeGateWay/Services/tests/RunnerTestSupport.h"
#include "BridgeGateWay/ThreadedRun.h"
#include "MainLoop.h"
#include "Model/ServicePaths.h"
#include "Utilities/Paths.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <thread>

namespace fs = boost::filesystem;
using namespace RunnerTests;
using namespace std::chrono_literals;

namespace {

// The test's main loop, installed as the library's poster while it exists.
struct InstalledMainLoop : MainLoop {
    // Hands the library a pointer to this object, so the loop has to stay at one address until the
    // destructor takes the poster away again.
    InstalledMainLoop() { vxrSetMainThreadPoster(&MainLoop::post, this); }
    // Takes the poster back before the mutex and condition variable of the base are destroyed, so
    // that later posts are not sent to a dead loop.
    ~InstalledMainLoop() { vxrSetMainThreadPoster(nullptr, nullptr); }
    // Hides the base's version to give real tools 120 s instead of its 20 s. The limit is in whole
    // seconds, so a test can pass 30s or 300s, and it widens to milliseconds without loss.
    template <class Done>
    bool runUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        // The qualified name is needed: a plain runUntil(done, limit) would find this function
        // first and recurse.
        return MainLoop::runUntil(done, limit);
    }
};

// What one run told its caller, seen on the main thread.
struct RunRecord {
    // A count and not a flag, so that a test can tell one completion from two. The fields are
    // atomic because a run that finishes while no poster is installed completes on another thread
    // than the test's.
    std::atomic<int> completions { 0 };
    // -1 means that no completion has come yet; 0 is already taken by a run that ended without a
    // code.
    std::atomic<int> codeAtCompletion { -1 };
    std::atomic<bool> completionOffMainThread { false };
    // Taken when the record is constructed, so the record has to be made on the thread that later
    // drains the queue.
    std::thread::id mainThread = std::this_thread::get_id();
    // The returned callback holds a pointer to this record, not a copy, so the record has to
    // outlive the run it is given to.
    VxrCompletion completion()
    {
        return [this] {
            // Reading the code also clears it, so it is kept here, inside the completion. A test
            // that asked dllOperationFailed() afterwards would get 0 even for a failed run.
            codeAtCompletion = dllOperationFailed();
            completionOffMainThread = std::this_thread::get_id() != mainThread;
            // Raised last: finished() looks at this count, so once it returns true the code and
            // the thread flag above are already written.
            ++completions;
        };
    }
    bool finished() const { return completions > 0; }
};

// Plain function pointers reach the test's state through these.
struct CallbackRecord {
    // Held by both recording functions while they write, as a callback may come on a thread other
    // than the test's.
    std::mutex mutex;
    int calls = 0;
    std::string contents;
    std::string runKey;
    std::string consensus;
    std::string inserts;
    bool nullContents = false;
    bool offMainThread = false;
    fs::path consensusFolder;
    std::thread::id mainThread;
};
// Set in SetUp and cleared in TearDown. The recording functions use it without a null check, so no
// run may still be able to call them once it is cleared.
CallbackRecord* gCallbacks = nullptr;

// Stores what a result callback was given. The bytes and the key are copied into strings, so a
// test can compare them after the callback has returned and the run is over.
void recordResult(char const* begin, char const* end, char const* runKey)
{
    std::lock_guard lock(gCallbacks->mutex);
    ++gCallbacks->calls;
    gCallbacks->nullContents = !begin && !end;
    // A null pair leaves contents as it was; an empty but non-null range sets it to the empty
    // string.
    if (begin && end)
        gCallbacks->contents.assign(begin, end);
    gCallbacks->runKey = runKey;
    gCallbacks->offMainThread = std::this_thread::get_id() != gCallbacks->mainThread;
}

// The consensus callback has no arguments, so the files are read from consensusFolder, which the
// test must set before it starts the run. They have to be read here: the folder is gone by the
// time the run has completed.
void recordConsensus()
{
    std::lock_guard lock(gCallbacks->mutex);
    ++gCallbacks->calls;
    gCallbacks->consensus = readFile(gCallbacks->consensusFolder / "consensus.bin");
    gCallbacks->inserts = readFile(gCallbacks->consensusFolder / "Inserts.txt");
    gCallbacks->offMainThread = std::this_thread::get_id() != gCallbacks->mainThread;
}

// Gives each test its own scratch folder, run id and callback record, and brings the process-wide
// state (environment, stored code, callback pointer) to a known start. Tests start a run through
// an export, drain a main loop until the run's record is finished, then look at the code and the
// files left behind.
class ToolRunExports : public testing::Test {
protected:
    Scratch scratch;
    // Built from scratch, which therefore has to be declared before it: members are initialized in
    // the order of their declaration.
    fs::path results = scratch / "results";
    CallbackRecord callbacks;
    // Names the run's folders, for example "BWA/Run" plus the id below the scratch folder. Some of
    // them lie in the shared temporary folder, where a fixed id would let two tests meet.
    const std::string runId = ServicePaths::makeRunId();

    void SetUp() override
    {
        // The user's argument sets live below the data home: one of the test's own.
        setenv("XDG_DATA_HOME", (scratch / "data-home").string().c_str(), 1);
        // With the variable unset the installed tools are found. A value inherited from the shell
        // or left by another test would send the lookup elsewhere.
        unsetenv("READWEAVER_TOOL_ROOT");
        fs::create_directories(results);
        callbacks.mainThread = std::this_thread::get_id();
        gCallbacks = &callbacks;
        // Reads the stored code to clear it, so that a failure left by an earlier test is not
        // taken for one of this test.
        dllOperationFailed();
    }
    void TearDown() override
    {
        // Has to come before the pointer is cleared: a run still going could otherwise call
        // recordResult or recordConsensus and write through null.
        vxr::cancelAndJoinAllRuns();
        gCallbacks = nullptr;
        unsetenv("READWEAVER_TOOL_ROOT");
    }
    // The simulated sample's reference in the form the exports take their bases in, one unsigned
    // char for each base.
    static std::vector<unsigned char> referenceCodes() { return baseCodes(simulatedSample().referenceBases); }
};

// One availability export and the code it is expected to store when its tool cannot be found. The
// code differs by tool: most rows expect 18, variant calling 24 and FastQC 35.
struct VerifyCase {
    const char* name;
    void (*check)();
    int codeWithoutTools;
};

class VerifyExports : public ToolRunExports, public testing::WithParamInterface<VerifyCase> { };

// Runs the same check three times: with the tools present, with an unrelated code already stored,
// and with a tool root that holds nothing. Each read of the code empties it, so every expectation
// sees just what happened since the one before.
TEST_P(VerifyExports, InstalledToolsPassAndMissingOnesStoreTheirCode)
{
    const VerifyCase& row = GetParam();
    row.check();
    EXPECT_EQ(dllOperationFailed(), 0) << "the Debian tool is installed and supported";

    // A success leaves an earlier code where it was.
    vxr::storeOperationCode(vxr::SocketCommFailureCode);
    row.check();
    EXPECT_EQ(dllOperationFailed(), vxr::SocketCommFailureCode);

    // An existing but empty folder as tool root, so the check fails on the missing tool and not on
    // a missing folder. TearDown unsets the variable again.
    const fs::path empty = scratch / "no-tools";
    fs::create_directories(empty);
    setenv("READWEAVER_TOOL_ROOT", empty.string().c_str(), 1);
    row.check();
    EXPECT_EQ(dllOperationFailed(), row.codeWithoutTools);
}

// The name field becomes part of the test's name, so it has to be unique among the rows and made
// of letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(ToolRunExports, VerifyExports,
    testing::Values(VerifyCase { "Clustal", verifyClustalAvailable, 18 }, VerifyCase { "Muscle", verifyMuscleAvailable, 18 }, VerifyCase { "Gsnap", verifyGsnapAvailable, 18 },
        VerifyCase { "GsnapDatabase", verifyGsnapReferenceDatabaseServiceAvailable, 18 },
        VerifyCase { "Bwa", verifyBwaAvailable, 18 }, VerifyCase { "BwaIndex", verifyBwaReferenceIndexServiceAvailable, 18 },
        VerifyCase { "Velvet", verifyVelvetAvailable, 18 },
        VerifyCase { "VariantCalling", verifyVariantCallingWithSamtools, 24 },
        VerifyCase { "FastQc", verifyFastQcAvailable, 35 }, VerifyCase { "Maq", verifyMaqAvailable, 18 }),
    [](const testing::TestParamInfo<VerifyCase>& info) { return std::string(info.param.name); });

// A missing shipped set is checked from a program laid out as an installation, since these tests
// read the set the build made and never remove it: see LinkCheckTest.

TEST_F(ToolRunExports, BwaTemporaryIndexRunOwnsItsBasesAndHandsTheConsensusToTheMainThread)
{
    // Installed before the run starts, because this test also checks that the callback and the
    // completion come on the main thread. Tests that install it after the start leave the
    // completion's thread unchecked.
    InstalledMainLoop loop;
    RunRecord run;
    // The run's temporary folder, worked out from the run id as the library does it.
    // recordConsensus reads from it, so it is set before the export is called.
    callbacks.consensusFolder = HXUtilities::Paths::temporaryPath() / ("BWATemp" + runId);
    {
        // Everything the caller hands over goes away before the run has even started.
        std::vector<unsigned char> bases = referenceCodes();
        std::string reads = simulatedSample().reads.string();
        std::string folder = scratch.path().string();
        // The four numbers 1, 4, 6, 1 are expected back in the log as -A 1 -B 4 -O 6 -E 1, which
        // shows that they were not swapped on the way.
        alignUsingBwaMemWithTemporaryIndex("chr7", bases.data(), bases.data() + bases.size(), reads.c_str(), "",
            folder.c_str(), runId.c_str(), 1, 4, 6, 1, "BWA-MEM from the export", recordConsensus, run.completion());
        // Overwritten first and freed at the end of the block, so a run that had kept the caller's
        // pointers would see zeros and paths of x, and could not produce the consensus and folders
        // expected below.
        std::fill(bases.begin(), bases.end(), 0);
        reads.assign(reads.size(), 'x');
        folder.assign(folder.size(), 'x');
    }
    EXPECT_EQ(dllOperationFailed(), 0);
    // With the poster installed, the completion waits in the queue until runUntil drains it, so
    // this holds however fast the run is.
    EXPECT_EQ(run.completions, 0) << "the export returns before the tool has run";
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));

    EXPECT_EQ(run.completions, 1);
    EXPECT_EQ(run.codeAtCompletion, 0);
    EXPECT_FALSE(run.completionOffMainThread);
    EXPECT_EQ(callbacks.calls, 1);
    EXPECT_FALSE(callbacks.offMainThread);
    const ConsensusAgreement agreement = consensusAgreement(callbacks.consensus, simulatedSample().truthBases);
    // The lower bound gives the next line its meaning: an empty consensus would have 0 matching of
    // 0 definite bases and pass as full agreement.
    EXPECT_GT(agreement.covered, 5000u);
    EXPECT_EQ(agreement.matching, agreement.definite);
    // The callback did read its files from this folder, so the order is: consensus written,
    // callback called, folder removed, completion called.
    EXPECT_FALSE(fs::exists(callbacks.consensusFolder)) << "removed before the completion";
    const fs::path runFolder = scratch / "BWA" / ("Run" + runId);
    EXPECT_TRUE(samtoolsAccepts(runFolder / "sorted_alignment.bam"));
    const std::string log = readFile(runFolder / "BWA.log");
    EXPECT_NE(log.find("BWA-MEM from the export"), std::string::npos);
    // The spaces at both ends are part of the match: without the last one, "-E 1" would also be
    // found in "-E 10".
    EXPECT_NE(log.find(" -A 1 -B 4 -O 6 -E 1 "), std::string::npos) << log;
    EXPECT_EQ(readFile(runFolder / "reference.fasta").substr(0, 6), ">chr7\n") << "named as given";
}

// Builds an index first and then aligns against it, so the second half works on what the first
// export really wrote. The two runs follow each other, as the alignment needs the finished index
// folder.
TEST_F(ToolRunExports, IndexFromASequenceThenAPersistentIndexRun)
{
    RunRecord built;
    const std::vector<unsigned char> bases = referenceCodes();
    // The first name becomes the index folder (BWA_Indexes/chr7), the second the sequence's
    // header, and "Contig1.fasta" the base name of the file. Three different values show which one
    // ends up where.
    createBwaReferenceIndexFromSequence("chr7", "Contig1", bases.data(), bases.data() + bases.size(), "Contig1.fasta",
        scratch.path().c_str(), "BWA_Indexes", "index from the export", built.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return built.finished(); }));
    EXPECT_EQ(built.codeAtCompletion, 0);
    const fs::path index = scratch / "BWA_Indexes" / "chr7";
    // The base name is used as given: ".fasta" is appended once more.
    EXPECT_EQ(readFile(index / "Contig1.fasta.fasta").substr(0, 9), ">Contig1\r");
    // The marker of a finished build; a cancelled one leaves a folder without it.
    EXPECT_TRUE(fs::exists(index / "SUCCESS"));

    RunRecord run;
    // The name passed here is not the index's on purpose: Notes.txt below says "chr7", so the name
    // in the notes comes from the index folder and not from this argument.
    alignUsingBwaMemWithPersistentIndex("unused name", index.c_str(), simulatedSample().reads.c_str(), "",
        scratch.path().c_str(), runId.c_str(), 2, 5, 7, 2, "persistent from the export", run.completion());
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, 0);
    const fs::path runFolder = scratch / "BWA" / ("Run" + runId);
    EXPECT_EQ(mappedReads(runFolder / "sorted_alignment.bam"), 400);
    // 2, 5, 7, 2 differ from the 1, 4, 6, 1 of the temporary index test, so fixed numbers in the
    // library could not satisfy both tests.
    EXPECT_NE(readFile(runFolder / "BWA.log").find(" -A 2 -B 5 -O 7 -E 2 "), std::string::npos);
    EXPECT_EQ(readFile(runFolder / "Notes.txt"), "chr7 persistent index used to run alignment.\n");
}

// A failure before the run starts is reported differently from one within a run: the code is there
// as soon as the export returns, and the completion is not called at all.
TEST_F(ToolRunExports, UnreadableUserArgumentsStopTheStartAndAreMovedAside)
{
    // Lies below the test's own data home set in SetUp, so the real user's argument set is not
    // touched.
    const fs::path user = BwaPaths::userConfig();
    fs::create_directories(user.parent_path());
    std::ofstream(user.string()) << "not an argument set";
    RunRecord run;
    const std::vector<unsigned char> bases = referenceCodes();
    alignUsingBwaMemWithTemporaryIndex("chr7", bases.data(), bases.data() + bases.size(), simulatedSample().reads.c_str(),
        "", scratch.path().c_str(), runId.c_str(), 1, 4, 6, 1, "d", recordConsensus, run.completion());
    EXPECT_EQ(dllOperationFailed(), vxr::CurrentParamsUnusable);
    EXPECT_EQ(vxr::activeThreadedRuns(), 0) << "no thread was started";
    // The bad file is renamed to Config_unusable.ser, which keeps its contents and leaves the
    // original name free.
    EXPECT_FALSE(fs::exists(user));
    EXPECT_TRUE(fs::exists(user.parent_path() / "Config_unusable.ser"));
    // Leaves time for a completion that should not come. No poster is installed, so it would
    // arrive by itself, without a drain.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(run.completions, 0);
}

// A missing consensus callback is not refused at the call: the run starts, fails with
// ExternalProcessFailed, and still completes exactly once.
TEST_F(ToolRunExports, NullConsensusCallbackFailsTheRunWithItsCodeBeforeTheCompletion)
{
    RunRecord run;
    const std::vector<unsigned char> bases = referenceCodes();
    alignUsingBwaMemWithTemporaryIndex("chr7", bases.data(), bases.data() + bases.size(), simulatedSample().reads.c_str(),
        "", scratch.path().c_str(), runId.c_str(), 1, 4, 6, 1, "d", nullptr, run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, vxr::ExternalProcessFailed);
    EXPECT_EQ(run.completions, 1);
}

// The counterpart of the unreadable argument set: the tool is looked for after the export has
// returned, so the failure belongs to the run and reaches the caller through the completion.
TEST_F(ToolRunExports, MissingToolIsARunFailureFollowedByTheCompletion)
{
    const fs::path empty = scratch / "no-tools";
    fs::create_directories(empty);
    setenv("READWEAVER_TOOL_ROOT", empty.string().c_str(), 1);
    RunRecord run;
    assembleUsingVelvet(simulatedSample().reads.c_str(), "", false, 21, false, scratch.path().c_str(), runId.c_str(),
        "d", recordResult, run.completion());
    EXPECT_EQ(dllOperationFailed(), 0) << "the tool is looked for on the run's thread";
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, vxr::ExecutableNotFound);
    EXPECT_EQ(run.completions, 1);
    EXPECT_EQ(callbacks.calls, 0);
}

TEST_F(ToolRunExports, VelvetResultReachesTheMainThreadWithItsRunKey)
{
    InstalledMainLoop loop;
    RunRecord run;
    // The 31 is looked for in the log below; other Velvet tests here pass 21, so the value has to
    // come from the caller.
    assembleUsingVelvet(simulatedSample().reads.c_str(), "", false, 31, false, scratch.path().c_str(), runId.c_str(),
        "Velvet from the export", recordResult, run.completion());
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, 0);
    EXPECT_EQ(callbacks.calls, 1);
    EXPECT_FALSE(callbacks.offMainThread);
    // The key is the run's folder relative to the results folder the caller gave, with the tool's
    // name in front.
    EXPECT_EQ(callbacks.runKey, "Velvet/Run" + runId);
    // The callback has to hand over the whole of contigs.fa, byte for byte, and the file stays in
    // the run folder afterwards.
    EXPECT_EQ(callbacks.contents, readFile(scratch / "Velvet" / ("Run" + runId) / "contigs.fa"));
    EXPECT_EQ(callbacks.contents.substr(0, 5), ">NODE");
    EXPECT_NE(readFile(scratch / "Velvet" / ("Run" + runId) / "Velvet.log").find(" 31 "), std::string::npos);
}

// Cancelling is not a failure: the completion comes with code 0. A caller learns of it from the
// result callback that was not called.
TEST_F(ToolRunExports, CancelledRunCallsNoCallbackStoresNoCodeAndCompletes)
{
    RunRecord run;
    // The run has to be still going when the cancel arrives, or it would end by itself and show
    // nothing about cancelling; the pipe in place of a reads file is there to hold it.
    const fs::path pipe = makeSilentPipe(scratch / "reads.fastq");
    assembleUsingVelvet(pipe.c_str(), "", false, 21, false, scratch.path().c_str(), runId.c_str(), "d", recordResult,
        run.completion());
    // Lets the run's thread get as far as its tool before the cancel.
    std::this_thread::sleep_for(500ms);
    cancelVelvet();
    InstalledMainLoop loop;
    // Shorter than the default of 120 s, since a cancelled run should end soon rather than wait
    // for its input.
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }, 30s));
    EXPECT_EQ(run.codeAtCompletion, 0);
    EXPECT_EQ(callbacks.calls, 0);
    EXPECT_FALSE(fs::exists(scratch / "Velvet" / ("Run" + runId)));
}

TEST_F(ToolRunExports, VariantCallingWritesTheVcfBesideTheInput)
{
    const fs::path sam = scratch / "aligned.sam";
    // The results are written beside the input, so the run gets a copy in the scratch folder and
    // the shared sample's folder stays as it was.
    fs::copy_file(sampleSam(), sam);
    RunRecord run;
    // The limits go in as text, and "3", "1000" and "2" come out in the log as -d3 -D1000 -a2. The
    // results folder is a relative path, so if it were used it would appear in the working
    // directory, where the last line looks for it.
    variantCallingWithSamtools(sam.c_str(), simulatedSample().reference.c_str(), "3", "1000", "2", "ignored-results",
        runId.c_str(), "variants from the export", run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, 0);
    const std::string vcf = readFile(scratch / "aligned.vcf");
    EXPECT_EQ(vcf.substr(0, 16), "##fileformat=VCF");
    EXPECT_NE(readFile(scratch / "VariantCalling.log").find("variants from the export"), std::string::npos);
    EXPECT_NE(readFile(scratch / "VariantCalling.log").find("-d3 -D1000 -a2"), std::string::npos);
    EXPECT_FALSE(fs::exists("ignored-results"));
}

TEST_F(ToolRunExports, FastQcReportsOnTheFilesInTheCallersOrder)
{
    const fs::path first = scratch / "first.fastq";
    // A copy under another name, because the reports are named after their input: first.fastq
    // gives first_fastqc.html. Two files with the same stem would share one report name.
    fs::copy_file(simulatedSample().reads, first);
    RunRecord run;
    // The test does not create the qc folder, so the reports found in it also show that it is made
    // during the run.
    fastqQualityControlReport({ first.string(), simulatedSample().reads.string() }, (scratch / "qc").c_str(), runId.c_str(),
        "d", run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, 0);
    EXPECT_TRUE(fs::exists(scratch / "qc" / "first_fastqc.html"));
    EXPECT_TRUE(fs::exists(scratch / "qc" / (simulatedSample().reads.stem().string() + "_fastqc.html")));
}

TEST_F(ToolRunExports, FastQcWithoutJavaStoresItsCode)
{
    // Points at a folder that does not exist, so Java is missing while FastQC itself is still
    // installed.
    setenv("JAVA_HOME", (scratch / "no-java").c_str(), 1);
    RunRecord run;
    fastqQualityControlReport({ simulatedSample().reads.string() }, (scratch / "qc").c_str(), "", "", run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    // The environment belongs to the whole process, so the variable is removed before the check
    // below, which then passes: Java alone was the cause of the code.
    unsetenv("JAVA_HOME");
    EXPECT_EQ(run.codeAtCompletion, vxr::JavaExternalProcessNotFound);
    verifyFastQcAvailable();
    EXPECT_EQ(dllOperationFailed(), 0);
}

// Starts two runs side by side. This export takes no run id, so the ids can be learned only from
// the keys given to the result callback.
TEST_F(ToolRunExports, MaqRunsWithAndWithoutSnpCallingGetRunIdsOfTheirOwn)
{
    InstalledMainLoop loop;
    RunRecord plain, withSnps;
    std::string keys[2];
    const std::vector<unsigned char> bases = referenceCodes();
    // Static, because a lambda without captures, which is what converts to a plain function
    // pointer, can still name a static variable.
    static std::string* keySlot;
    // Assigned apart from the declaration: a static's initializer runs once, and with repeated
    // tests it would keep pointing at the keys of the first round.
    keySlot = keys;
    const auto keep = [](char const* begin, char const* end, char const* runKey) {
        // The first result fills keys[0] and the next keys[1], whichever run it belongs to. No
        // lock is needed: the loop is installed, so both callbacks come on the draining thread.
        if (begin && end > begin)
            *(keySlot[0].empty() ? &keySlot[0] : &keySlot[1]) = runKey;
    };
    alignUsingMaq("chr7", bases.data(), bases.data() + bases.size(), false, shortReads().reads.c_str(), "",
        scratch.path().c_str(), "plain", keep, plain.completion());
    alignUsingMaq("chr7", bases.data(), bases.data() + bases.size(), true, shortReads().reads.c_str(), "",
        scratch.path().c_str(), "with SNPs", keep, withSnps.completion());
    ASSERT_TRUE(loop.runUntil([&] { return plain.finished() && withSnps.finished(); }));
    EXPECT_EQ(plain.codeAtCompletion, 0);
    EXPECT_EQ(withSnps.codeAtCompletion, 0);
    ASSERT_FALSE(keys[0].empty());
    ASSERT_FALSE(keys[1].empty());
    EXPECT_NE(keys[0], keys[1]);
    // Either run may have finished first, so the test does not ask which key has the file. It asks
    // that the two answers differ: both true or both false would fail.
    const bool secondHasSnps = fs::exists(scratch / keys[1] / "filteredSNPs.html");
    EXPECT_NE(secondHasSnps, fs::exists(scratch / keys[0] / "filteredSNPs.html")) << "exactly one run called SNPs";
}

TEST_F(ToolRunExports, MaqReadsThatCannotBeCopiedStoreTheCopyCode)
{
    RunRecord run;
    const std::vector<unsigned char> bases = referenceCodes();
    // The reads file does not exist, so the run fails while it copies its input and ends before
    // there is a result to hand over.
    alignUsingMaq("chr7", bases.data(), bases.data() + bases.size(), false, (scratch / "absent.fq").c_str(), "",
        scratch.path().c_str(), "d", recordResult, run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, vxr::MaqCopyFileFailure);
    EXPECT_EQ(callbacks.calls, 0);
}

// The export starts no threaded run: its code can be read as soon as it returns. A path that does
// not exist and an existing folder of another tool have codes of their own.
TEST_F(ToolRunExports, MaqviewRefusesWhatIsNotAMaqRun)
{
    viewInMaqview((scratch / "absent").c_str());
    EXPECT_EQ(dllOperationFailed(), vxr::DirectoryDNE);
    fs::create_directories(scratch / "Velvet" / "Run1");
    viewInMaqview((scratch / "Velvet" / "Run1").c_str());
    EXPECT_EQ(dllOperationFailed(), vxr::UnsupportedExternalViewer);
}

// The Cufflinks family is not in Debian: its stand-ins, with the real samtools, form the tool root.
class RnaSeqExports : public ToolRunExports {
protected:
    fs::path tools = scratch / "tools";
    void SetUp() override
    {
        // The base comes first because it unsets READWEAVER_TOOL_ROOT; called last, it would undo
        // the setting below. Its TearDown removes the variable again.
        ToolRunExports::SetUp();
        // The names are the file names looked up in the tool root, and case counts on Linux:
        // "Cuffquant" has a capital, the others do not.
        for (const char* name : { "cufflinks", "Cuffquant", "cuffmerge", "cuffdiff", "cuffnorm" })
            installStandIn(tools, name);
        fs::create_symlink("/usr/bin/samtools", tools / "samtools");
        setenv("READWEAVER_TOOL_ROOT", tools.c_str(), 1);
    }
};

TEST_F(RnaSeqExports, ChecksPassWithTheToolsAndStoreEachToolsCodeWithout)
{
    struct Row {
        void (*check)();
        const char* tool;
        int missingCode;
    };
    for (const Row& row : { Row { verifyCufflinksAvailable, "cufflinks", vxr::CufflinksExternalProcessNotFound },
             Row { verifyCuffdiffAvailable, "cuffdiff", vxr::CuffdiffExternalProcessNotFound },
             Row { verifyCuffquantAvailable, "Cuffquant", vxr::CuffquantExternalProcessNotFound },
             Row { verifyCuffnormAvailable, "cuffnorm", vxr::CuffnormExternalProcessNotFound } }) {
        SCOPED_TRACE(row.tool);
        row.check();
        EXPECT_EQ(dllOperationFailed(), 0);
        // Moves one tool out of the root and puts it back after the check, so that in each round
        // exactly one tool is missing and the code can be tied to it.
        fs::rename(tools / row.tool, scratch / row.tool);
        row.check();
        EXPECT_EQ(dllOperationFailed(), row.missingCode);
        fs::rename(scratch / row.tool, tools / row.tool);
    }
    verifyCuffmergeAvailable();
    EXPECT_EQ(dllOperationFailed(), 0);
    // Removed rather than moved away, since no later check needs it.
    fs::remove(tools / "cuffmerge");
    verifyCuffmergeAvailable();
    EXPECT_EQ(dllOperationFailed(), vxr::CuffmergeExternalProcessNotFound);
    // The loop has put cufflinks back, so the code stored by its check now can come only from the
    // missing samtools.
    fs::remove(tools / "samtools");
    verifyCufflinksAvailable();
    EXPECT_EQ(dllOperationFailed(), vxr::SamToolsExternalProcessNotFound);
}

TEST_F(RnaSeqExports, CufflinksAndCuffmergeRunsReachTheirTools)
{
    const fs::path sam = scratch / "reads.sam";
    fs::copy_file(sampleSam(), sam);
    RunRecord cufflinks;
    rnaSeqUsingCufflinks(sam.c_str(), "", "", "", "", 1, results.c_str(), runId.c_str(), "from the export", cufflinks.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return cufflinks.finished(); }));
    EXPECT_EQ(cufflinks.codeAtCompletion, 0);
    const fs::path assembled = results / "Cufflinks" / ("Run" + runId) / "transcripts.gtf";
    EXPECT_TRUE(fs::exists(assembled));
    EXPECT_NE(standInCalls(tools, "cufflinks").back().find("\"--library-type\", \"fr-firststrand\""), std::string::npos);

    // Cuffmerge reads no argument set: an unreadable one of Cufflinks does not stop it.
    fs::create_directories(CufflinksPaths::userConfig().parent_path());
    std::ofstream(CufflinksPaths::userConfig().string()) << "garbage";
    RunRecord merge;
    // Takes the file assembled by the first run as its input. The same run id can be used again
    // because the first run is over and the results lie below each tool's own folder.
    mergeCufflinksAlignmentsWithCuffmerge({ assembled.string() }, "", "", "0.05", results.c_str(), runId.c_str(), "",
        merge.completion());
    ASSERT_TRUE(loop.runUntil([&] { return merge.finished(); }));
    EXPECT_EQ(merge.codeAtCompletion, 0);
    // The list has one path on each line, with a newline after the last one too.
    EXPECT_EQ(readFile(results / "Cuffmerge" / ("Run" + runId) / "gtf_list.txt"), assembled.string() + "\n");
}

TEST_F(RnaSeqExports, CuffdiffWithAnUnreadableUserSetStartsNothing)
{
    const fs::path user = CuffdiffPaths::userConfig();
    fs::create_directories(user.parent_path());
    std::ofstream(user.string()) << "not an argument set";
    RunRecord run;
    // The sample files and merged.gtf do not exist. That does not matter here, because the
    // argument set stops the start before they are needed: the code is CurrentParamsUnusable, and
    // no Cuffdiff folder is made.
    differentialExpressionUsingCuffdiff({ "A", "B" }, { { "a.sam" }, { "b1.sam", "b2.sam", "b3.sam" } }, "merged.gtf", "", "",
        false, 1, 2, 0, results.c_str(), runId.c_str(), "", run.completion());
    EXPECT_EQ(dllOperationFailed(), vxr::CurrentParamsUnusable);
    EXPECT_TRUE(fs::exists(user.parent_path() / "Config_unusable.ser"));
    EXPECT_FALSE(fs::exists(results / "Cuffdiff"));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(run.completions, 0);
}

TEST_F(RnaSeqExports, CuffquantAndCuffnormRunsReachTheirTools)
{
    const fs::path a = scratch / "a.sam", b = scratch / "b.sam", gtf = scratch / "merged.gtf";
    fs::copy_file(sampleSam(), a);
    fs::copy_file(sampleSam(), b);
    std::ofstream(gtf.string()) << "\n";
    RunRecord quant, norm;
    quantifyRNASeqDataUsingCuffquant(a.c_str(), gtf.c_str(), "", "", 0, results.c_str(), runId.c_str(), "", quant.completion());
    // Readweaver gives every run an id of its own (the runs' temporary folders are named by it).
    const std::string otherRunId = ServicePaths::makeRunId();
    // Runs at the same time as the Cuffquant run above, hence the other id. The conditions and
    // their file lists go together by position: "A" with a.sam, "B" with b.sam.
    normalizationUsingCuffnorm({ "A", "B" }, { { a.string() }, { b.string() } }, gtf.c_str(), "", 0, 1, results.c_str(),
        otherRunId.c_str(), "", norm.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return quant.finished() && norm.finished(); }));
    EXPECT_EQ(quant.codeAtCompletion, 0);
    EXPECT_EQ(norm.codeAtCompletion, 0);
    EXPECT_TRUE(fs::exists(results / "Cuffquant" / ("Run" + runId) / "abundances.cxb"));
    EXPECT_NE(standInCalls(tools, "cuffnorm").back().find("\"classic-fpkm\""), std::string::npos);
}

TEST_F(ToolRunExports, ClustalRunsOnCopiesOfTheCallersTexts)
{
    std::string sequences = ">one\nACGTACGTTTGACCA\n>two\nACGTACGATTGACCA\n>three\nACGAACGTTTGACA\n";
    std::string options = " -quiet";
    RunRecord run;
    // The ranges point into the two strings, which are filled with '#' right after the call. The
    // assigned text has the same length, so the buffers stay in place and a run still reading them
    // would see the '#'.
    alignUsingClustal(results.c_str(), CharRange { sequences.data(), sequences.data() + sequences.size() },
        CharRange { options.data(), options.data() + options.size() }, recordResult, run.completion());
    sequences.assign(sequences.size(), '#');
    options.assign(options.size(), '#');
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, 0);
    EXPECT_EQ(callbacks.calls, 1);
    // This export takes no run id, so the run makes its own, 16 lower-case hexadecimal digits, and
    // the key is how the caller learns it.
    EXPECT_TRUE(std::regex_match(callbacks.runKey, std::regex("Clustal/Run[0-9a-f]{16}"))) << callbacks.runKey;
    EXPECT_NE(callbacks.contents.find(">one"), std::string::npos);
    EXPECT_NE(callbacks.contents.find(">three"), std::string::npos);
    // The key is relative to the results folder, so joining the two gives the run's folder.
    const std::string input = readFile(results / callbacks.runKey / "input.fasta");
    EXPECT_EQ(input.substr(0, 4), ">one") << "the run wrote the texts as they were at the call";
}

TEST_F(ToolRunExports, MuscleRunHandsBackItsAlignmentAndRunKey)
{
    const std::string sequences = ">a\nACGTACGTTTGA\n>b\nACGTACGTGA\n";
    RunRecord run;
    // A null range is accepted for the options and means that there are none.
    alignUsingMuscle(results.c_str(), CharRange { sequences.data(), sequences.data() + sequences.size() },
        CharRange { nullptr, nullptr }, recordResult, run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, 0);
    EXPECT_TRUE(std::regex_match(callbacks.runKey, std::regex("MUSCLE/Run[0-9a-f]{16}"))) << callbacks.runKey;
    EXPECT_EQ(callbacks.contents, readFile(results / callbacks.runKey / "alignment.afa"));
}

TEST_F(ToolRunExports, ClustalWithoutResultCallbackEndsWithCode19)
{
    const std::string sequences = ">a\nACGTACGT\n>b\nACGAACGT\n";
    RunRecord run;
    // Like the missing consensus callback of BWA, a missing result callback fails the run, not the
    // call; the completion still comes once.
    alignUsingClustal(results.c_str(), CharRange { sequences.data(), sequences.data() + sequences.size() },
        CharRange { nullptr, nullptr }, nullptr, run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, vxr::ExternalProcessFailed);
    EXPECT_EQ(run.completions, 1);
}

TEST_F(ToolRunExports, GsnapTemporaryDatabaseWithUnalignedOnlyMakesNoConsensus)
{
    RunRecord run;
    const std::vector<unsigned char> bases = referenceCodes();
    alignUsingGsnapWithTemporaryDb("chr7", bases.data(), bases.data() + bases.size(), 2, 0, 4, "",
        simulatedSample().reads.c_str(), "", scratch.path().c_str(), runId.c_str(), "GSNAP from the export", recordConsensus,
        run.completion());
    InstalledMainLoop loop;
    // More than the default of 120 s, as this run builds a database before it aligns.
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }, 300s));
    EXPECT_EQ(run.codeAtCompletion, 0);
    // A valid callback was passed and is not called, yet the run succeeds: with these settings
    // there is no consensus to announce.
    EXPECT_EQ(callbacks.calls, 0);
    const std::string log = readFile(scratch / "GSNAP" / ("Run" + runId) / "GSNAP.log");
    const std::size_t version = log.find("Using GSNAP version");
    ASSERT_NE(version, std::string::npos);
    // The search starts at the version line, so the test also fixes the order: the caller's
    // description has to come after it.
    EXPECT_NE(log.find("GSNAP from the export", version), std::string::npos);
    EXPECT_NE(log.find("COMPLETED SUCCESSFULLY"), std::string::npos);
}

TEST_F(ToolRunExports, GsnapDatabaseBuildFromAMissingFastaStoresTheCopyCode)
{
    RunRecord run;
    createGsnapReferenceDatabaseFromFasta("chr7", (scratch / "absent.fa").c_str(), scratch.path().c_str(),
        "GSNAP_Databases", "d", run.completion());
    InstalledMainLoop loop;
    ASSERT_TRUE(loop.runUntil([&] { return run.finished(); }));
    EXPECT_EQ(run.codeAtCompletion, vxr::GsnapReferenceDatabaseInputFileCopyFailed);
    // The build is already over, so this cancel finds nothing to stop and simply has to return.
    cancelGsnapReferenceDatabase();
}

} // namespace
