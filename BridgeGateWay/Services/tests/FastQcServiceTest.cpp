// The FastQC runner with Debian's FastQC and Java: reports for each file in the results folder,
// the argument list, the version rules, where FastQC and Java are found, and cancels.
#include "BridgeGateWay/Services/FastQcService.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "RunnerTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

class FastQc : public testing::Test {
protected:
    // Members are built in the order of their declaration, so the scratch folder must stand before
    // the path made from it.
    Scratch scratch;
    fs::path toolRoot = scratch / "bin";
    // Environment variables belong to the whole process. Left set, they would send the tests that
    // follow to a scratch folder instead of the installed FastQC and Java.
    void TearDown() override
    {
        unsetenv("READWEAVER_TOOL_ROOT");
        unsetenv("JAVA_HOME");
    }
    // A tool root of Debian's layout whose FastQC jar is named for version.
    void fakeInstallation(const std::string& versionedJar)
    {
        // The jars lie in share/java next to the bin folder that the tool root names.
        const fs::path jars = scratch / "share" / "java";
        fs::create_directories(jars);
        fs::create_directories(toolRoot);
        std::ofstream((jars / versionedJar).string()) << "not a jar";
        // The link's target is relative, so it is resolved inside the jars folder. The file's
        // content is no jar, which leaves the name the link leads to as the source of the version.
        fs::create_symlink(versionedJar, jars / "fastqc.jar");
        setenv("READWEAVER_TOOL_ROOT", toolRoot.c_str(), 1);
    }
    fs::path secondFastq()
    {
        const fs::path copy = scratch / "b.fastq";
        // Overwriting lets a test call this more than once.
        fs::copy_file(simulatedSample().reads, copy, fs::copy_option::overwrite_if_exists);
        return copy;
    }
};

TEST_F(FastQc, ReportsOnEveryFileInTheResultsFolder)
{
    const fs::path a = scratch / "a.fastq";
    fs::copy_file(simulatedSample().reads, a);
    const fs::path results = scratch / "reports" / "nested";
    {
        // The constructor already makes the results folder, before run() is called. The block ends
        // the service's life before the folder is listed.
        FastQcService service("id", "d", { a, secondFastq() }, results, ExeArgs());
        ASSERT_TRUE(fs::is_directory(results)) << "made with its parents";
        service.run();
    }
    // The whole list is compared, so a leftover log or temporary file would fail the test too.
    EXPECT_EQ(listing(results),
        (std::vector<std::string> { "a_fastqc.html", "a_fastqc.zip", "b_fastqc.html", "b_fastqc.zip" }));
    EXPECT_NE(readFile(results / "a_fastqc.html").find("Per base sequence quality"), std::string::npos);
}

TEST_F(FastQc, ArgumentsEndWithTheFilesThenTheEnabledArguments)
{
    const ExeArgs extra({ CommandlineArg(true, CommandlineArg::Flag, "--nogroup", "", ""),
        CommandlineArg(true, CommandlineArg::Valued, "-t", "2", ""), CommandlineArg(false, CommandlineArg::Valued, "-k", "7", "") });
    FastQcService service("", "", { "/data/a.fastq", "/data/b.fastq" }, scratch / "r", extra);
    const std::string list = joined(service.FastQcArguments());
    // A result of 0 from rfind with start 0 means that the list begins with this text. The
    // classpath is left open at its end, since more jars follow.
    EXPECT_EQ(list.rfind("-Xmx250m|-Dfastqc.output_dir=./|-XX:ParallelGCThreads=1|-Djava.awt.headless=true|"
                         "-Dfastqc.quiet=true|-classpath|/usr/share/java/fastqc.jar:/usr/share/java/htsjdk.jar:",
                  0),
        0u)
        << list;
    // A valued argument is passed here as two items, "-t" and "2", not as the "-t=2" that the
    // set's own rendering gives.
    EXPECT_NE(list.find("|uk.ac.babraham.FastQC.FastQCApplication|/data/a.fastq|/data/b.fastq|--nogroup|-t|2|"),
        std::string::npos)
        << list;
    EXPECT_EQ(list.find("-k"), std::string::npos);
}

TEST(FastQcVersionText, ReadsThreeSignedNumbers)
{
    struct Row {
        const char* text;
        bool readable;
        bool supported;
    };
    // Three numbers must be read, and a fourth is dropped. In "0.12.-1" the 12 is already greater
    // than 11, so the negative last number does not matter. A trailing line feed makes the text
    // unreadable.
    for (const Row& row : { Row { "0.11.4", true, true }, Row { "0.11.3", true, false }, Row { "0.11.9", true, true },
             Row { "0.11.4\n", false, false }, Row { "0.11", false, false }, Row { "0.11.4.2", true, true },
             Row { "1..0", false, false }, Row { "x.11.4", false, false }, Row { "0.12.-1", true, true } }) {
        SCOPED_TRACE(row.text);
        const FastQcVersion version(row.text);
        EXPECT_EQ(version.readable(), row.readable);
        EXPECT_EQ(!(version < FastQcCommand::supportedVersion()), row.supported);
    }
    // An unreadable version holds the smallest 32-bit integer three times, so it compares below
    // the supported version and is refused without a check of its own.
    EXPECT_EQ(FastQcVersion("0.11").c_str(), "-2147483648.-2147483648.-2147483648");
    EXPECT_EQ(FastQcVersion("0.11.4.2").c_str(), "0.11.4");
}

TEST_F(FastQc, DebianInstallationPasses)
{
    EXPECT_NO_THROW(FastQcService::verifyAvailable());
}

TEST_F(FastQc, InstallationChecksInTheirOrder)
{
    fs::create_directories(toolRoot);
    setenv("READWEAVER_TOOL_ROOT", toolRoot.c_str(), 1);
    // The tool root exists but has no share/java beside it, so the search for the jar fails first.
    EXPECT_THROW(FastQcService::verifyAvailable(), Services::FastQcExternalProcessNotFound);
    fakeInstallation("fastqc-0.11.3.jar");
    EXPECT_THROW(FastQcService::verifyAvailable(), Services::FastQcUnsupportedVersion);
    fs::remove(scratch / "share" / "java" / "fastqc.jar");
    // The real file now bears the plain name and no link is left to lead to a numbered one, so no
    // version can be read. That counts as unsupported, not as missing.
    fs::rename(scratch / "share" / "java" / "fastqc-0.11.3.jar", scratch / "share" / "java" / "fastqc.jar");
    EXPECT_THROW(FastQcService::verifyAvailable(), Services::FastQcUnsupportedVersion) << "no version to be read";
}

TEST_F(FastQc, NoJavaRuntimeIsItsOwnFailureAfterTheFolderIsMade)
{
    // JAVA_HOME names a folder that does not exist, while FastQC itself is still found. The
    // failure must therefore be the one for Java.
    setenv("JAVA_HOME", (scratch / "no-java").c_str(), 1);
    EXPECT_THROW(FastQcService::verifyAvailable(), Services::JavaExternalProcessNotFound);
    EXPECT_THROW(FastQcService("", "", { secondFastq() }, scratch / "r", ExeArgs()), Services::JavaExternalProcessNotFound);
    EXPECT_TRUE(fs::is_directory(scratch / "r"));
}

TEST_F(FastQc, CancelBeforeTheRunStartsNothing)
{
    FastQcService service("", "", { secondFastq() }, scratch / "r", ExeArgs());
    // The cancel falls between the constructor and run(), which must still honour it and return
    // without an exception.
    FastQcService::cancel();
    service.run();
    EXPECT_TRUE(listing(scratch / "r").empty());
}

TEST_F(FastQc, CancelDuringTheRunStopsJava)
{
    // The pipe never delivers a read, so Java can't finish by itself and the run ends through the
    // cancel alone.
    const fs::path pipe = makeSilentPipe(scratch / "waits.fastq");
    runAndCancelWhen(
        [&] {
            FastQcService service("", "", { pipe }, scratch / "r", ExeArgs());
            service.run();
        },
        [] { return true; }, [] { FastQcService::cancel(); });
    EXPECT_TRUE(listing(scratch / "r").empty());
}

} // namespace
