// Result files: the ".rid" file and its 35-hour expiry on a replaceable clock, the backup around a
// rerun, and finding the BLAST+ programs.
#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"
#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"
#include "DeroraraduvGUI/Sessions/ServiceResult.h"
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include "TemporaryFolder.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = boost::filesystem;
using namespace std::chrono;

namespace {

// Writes small result files into a TemporaryFolder and checks what the service code reads back,
// moves, restores or refuses. Time comes from ClockAt, which replaces the service clock for its
// scope, so the expiry tests move hours forward without waiting. FakeJob supplies the result names
// for the backup tests, and its state is set by hand where a real run would change it. The last
// tests look up BLAST+ programs and build the paths of a local job.
class FakeJob : public BasicDeroraraduvService {
public:
    using BasicDeroraraduvService::BasicDeroraraduvService;
    std::vector<std::string> resultFileNames() const override { return { jobIdText() + ".txt", jobIdText() + ".xml" }; }
};

class ClockAt {
public:
    explicit ClockAt(system_clock::time_point at)
    {
        setServiceClock([at] { return at; });
    }
    // Takes the replacement away instead of putting back an earlier one, so once an inner ClockAt
    // ends, an outer one no longer has effect.
    ~ClockAt() { setServiceClock(nullptr); }
};

const system_clock::time_point hour480000 = system_clock::time_point(hours(480000));

TEST(ResultAddressFile, ExpiresAfterThirtyFiveWholeHours)
{
    TemporaryFolder temporary;
    const std::string rid = temporary / "0_0.rid";
    {
        ClockAt writing(hour480000 + minutes(59));
        ResultAddressFile::write(rid, "runid", "AB&\"C");
    }
    std::ifstream file(rid);
    std::string first, second;
    std::getline(file, first);
    std::getline(file, second);
    // The ampersand is written three times, while the quote inside the id stays as it is. Reading
    // strips the outer quotes and keeps the tripled ampersand, as the address expected below
    // shows.
    EXPECT_EQ(first, "runid=\"AB&&&\"C\"");
    EXPECT_EQ(second, "480000");

    // Age is counted between whole hours. The stamp made at 480000:59 is 480000, so at 480035:59
    // the age is 35 and the file is still good; at 480036:00 it is 36 and expired, though just 35
    // hours and one minute have passed since the writing.
    ClockAt thirtyFive(hour480000 + hours(35) + minutes(59));
    const ResultAddressFile fresh(rid);
    EXPECT_TRUE(fresh.exists());
    EXPECT_FALSE(fresh.isExpired());
    EXPECT_FALSE(fresh.isInvalid());
    EXPECT_EQ(fresh.address(), blastResultPageUrl() + L"AB&&&\"C");
    ClockAt thirtySix(hour480000 + hours(36));
    EXPECT_TRUE(ResultAddressFile(rid).isExpired());
}

TEST(ResultAddressFile, KindsOfFirstWord)
{
    TemporaryFolder temporary;
    struct Case {
        const char* name;
        std::string text;
        bool invalid;
        std::wstring address;
    };
    const std::string blastRoot = NcbiServiceAddresses::current().blastRoot;
    std::string insecure = blastRoot;
    // Replaces the five characters of the scheme, so blastRoot has to begin with "https" here.
    insecure.replace(0, 5, "http");
    // Validity and address are separate answers: the foreign address is invalid and still comes
    // back, turned to https, whereas an unquoted run id gives no address at all.
    const Case cases[] = {
        { "job key", "jobkey=\"K1\"\n480000\n", false, primerBlastResultPageUrl() + L"K1" },
        { "run id without quotes", "runid=AB12\n480000\n", true, L"" },
        { "plain NCBI address", insecure + "Blast.cgi\n480000\n", false,
            std::wstring(blastRoot.begin(), blastRoot.end()) + L"Blast.cgi" },
        { "foreign address", "http://example.org/x\n480000\n", true, L"https://example.org/x" },
        { "something else", "hello\n", true, L"" },
    };
    ClockAt now(hour480000);
    for (const auto& c : cases) {
        const std::string path = temporary / "x.rid";
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before it is read, and reopening the path replaces the previous case's text.
        std::ofstream(path) << c.text;
        const ResultAddressFile file(path);
        EXPECT_EQ(file.isInvalid(), c.invalid) << c.name;
        EXPECT_EQ(file.address(), c.address) << c.name;
    }
    EXPECT_FALSE(ResultAddressFile(temporary / "missing.rid").exists());
}

TEST(ResultAddressFile, WithoutStampAgesByModificationTime)
{
    TemporaryFolder temporary;
    const std::string path = temporary / "x.rid";
    std::ofstream(path) << "runid=\"R\"\n";
    const auto modified = system_clock::from_time_t(fs::last_write_time(path));
    {
        ClockAt soon(modified + hours(35));
        EXPECT_FALSE(ResultAddressFile(path).isExpired());
    }
    ClockAt late(modified + hours(36) + minutes(1));
    EXPECT_TRUE(ResultAddressFile(path).isExpired());
}

TEST(ResultBackup, MovesAndRestoresAJobsFiles)
{
    TemporaryFolder temporary;
    const auto locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
    const std::string results = locations->resultsFolder();
    FakeJob job(5, 3);
    EXPECT_EQ(job.jobIdText(), "3_5");
    std::ofstream(results + "/3_5.txt") << "old";
    job.state = BasicDeroraraduvService::Done;
    // Moves the old output away, so the rerun starts without it in the results folder.
    job.backupResults(results);
    EXPECT_FALSE(fs::exists(results + "/3_5.txt"));
    EXPECT_TRUE(fs::exists(results + "/backup/3_5.txt"));
    std::ofstream(results + "/3_5.txt") << "new, partial";
    job.state = BasicDeroraraduvService::Pending;
    // Puts the old text back over the partial one and sets DoneRestored, which jobStateText gives
    // as plain "Done".
    job.restoreBackup();
    EXPECT_EQ(readResultFileText(results + "/3_5.txt"), "old");
    EXPECT_EQ(job.state.load(), BasicDeroraraduvService::DoneRestored);
    EXPECT_EQ(jobStateText(job), "Done");

    FakeJob fresh(0, 0);
    fresh.backupResults(results);
    // With nothing backed up the state has to stay as it was, or a job that never ran would look
    // finished.
    fresh.restoreBackup();
    EXPECT_EQ(fresh.state.load(), BasicDeroraraduvService::Queued);
    fresh.removeResultFiles(results + "/0_0");
    job.removeResultFiles(results + "/3_5");
    EXPECT_FALSE(fs::exists(results + "/3_5.txt"));
}

TEST(JobStates, Predicates)
{
    FakeJob job;
    EXPECT_FALSE(isJobStateIn(job, {}));
    EXPECT_TRUE(isJobRunnable(job));
    job.state = BasicDeroraraduvService::Pending;
    EXPECT_TRUE(isJobActive(job));
    EXPECT_FALSE(isJobRunnable(job));
    job.state = BasicDeroraraduvService::DoneRestored;
    EXPECT_TRUE(isJobFinished(job));
    FakeJob ids(5, 12);
    EXPECT_EQ(ids.jobIdText(), "12_5");
}

TEST(FindBlastTool, LooksInTheFolderThenItsBin)
{
    TemporaryFolder temporary;
    fs::create_directories(temporary / "bin");
    // An empty file without execute permission is enough: the lookup goes by presence.
    std::ofstream(temporary / "bin/blastn") << "";
    EXPECT_EQ(findBlastTool(temporary.path(), "blastn"), temporary / "bin/blastn");
    EXPECT_THROW(findBlastTool(temporary.path(), "blast_formatter"), Services::ServiceInstallationError);
    // Needs blastn installed in /usr/bin on the machine that runs the test.
    EXPECT_EQ(findBlastTool("/usr", "blastn"), "/usr/bin/blastn");
}

TEST(LocalBlastJobFiles, PathsRelativeToTheSession)
{
    TemporaryFolder temporary;
    const auto locations = SessionLocations::forSession(temporary.path(), "0123456789abcdef");
    const LocalBlastJobFiles files(*locations, locations->tempFolder() + "/abcd.txt", "2_4", "/usr");
    EXPECT_EQ(files.relativeQueryFile(), "Temp/abcd.txt");
    EXPECT_EQ(files.archiveFile(), "Results/2_4.asn");
    EXPECT_EQ(files.textFile(), "Results/2_4.txt");
    EXPECT_EQ(files.logFile(), locations->path() + "/Results/2_4.log");
    EXPECT_EQ(files.blastnPath(), "/usr/bin/blastn");
}

} // namespace
