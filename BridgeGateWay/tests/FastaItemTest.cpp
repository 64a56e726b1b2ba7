// FASTA records for the tool runners: the exact text, and files the real samtools and bwa accept
// (with line feeds and with carriage return and line feed).
#include "BridgeGateWay/FastaItem.h"

#include "Model/IUPAC.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

// A template, since to() is not virtual: each class writes its own name form.
template <class Item>
std::string record(const Item& item)
{
    std::ostringstream stream;
    item.to(stream);
    return stream.str();
}

TEST(FastaItem, WritesTheLowFourBitsOfEachByteOnOneLine)
{
    // The low four bits are 1, 2, 0, 15 and 1, which gives A, C, -, N and A. The high bits of 16
    // and 0x81 have no effect on the letter.
    const unsigned char bases[] = { 1, 2, 16, 15, 0x81 };
    EXPECT_EQ(record(FastaItem("chr1", FastaItem::Bases(bases, bases + 5), "\n", IUPAC::dnaUpperCharFromFnc())), ">chr1\nAC-NA\n");
    // An empty range still writes its sequence line, so the header is followed by a bare line end.
    // The native line end is carriage return and line feed.
    EXPECT_EQ(record(FastaItem("e", FastaItem::Bases(bases, bases), FastaItem::nativeEol(), IUPAC::dnaUpperCharFromFnc())), ">e\r\n\r\n");
    // Each unsafe character becomes one underscore and runs are not merged: the space and the
    // bracket before the 2 give two.
    EXPECT_EQ(record(StrictNameFastaItem("my read (2)", FastaItem::Bases(bases, bases + 1), "\n", IUPAC::dnaUpperCharFromFnc())),
        ">my_read__2_\nA\n");
    EXPECT_EQ(StrictNameFastaItem::fastaSafeName("plain_name.1"), "plain_name.1");
    EXPECT_EQ(StrictNameFastaItem::fastaSafeName(" \t\n\r()[],?/\\<>*|:;\"'"), std::string(20, '_'));
}

// Runs a tool from /usr/bin with an argument list (no shell); its status.
int runTool(const std::vector<std::string>& arguments)
{
    // Forking and calling execv directly passes each argument as it stands, with no quoting. The
    // child leaves through _exit if execv returns, so it never goes on to run the remaining tests.
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // This is the raw wait status, not the exit code: a normal exit with 0 reads as 0, but the 127
    // of a failed execv reads as 32512. Callers compare with 0 only.
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class FastaForTools : public testing::TestWithParam<std::string> { };

TEST_P(FastaForTools, SamtoolsAndBwaIndexTheRecord)
{
    ASSERT_TRUE(fs::exists("/usr/bin/samtools")) << "scripts/install-deps.sh installs samtools";
    ASSERT_TRUE(fs::exists("/usr/bin/bwa")) << "scripts/install-deps.sh installs bwa";
    // The fixed seed gives the same sequence on every run.
    std::mt19937 random(7);
    std::vector<unsigned char> bases(3000);
    // Shifts of 0 to 3 give 1, 2, 4 or 8, so neither the gap (0) nor N (15) occurs.
    for (unsigned char& base : bases)
        base = static_cast<unsigned char>(1 << (random() % 4));
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("rw-fasta-%%%%%%%%");
    fs::create_directories(folder);
    const fs::path file = folder / "reference.fasta";
    {
        // The inner block closes the stream, so the whole record is on disk before samtools opens
        // it. With the exceptions on, a failed write ends the test here.
        std::ofstream stream(file.string(), std::ios::binary);
        stream.exceptions(std::ios::badbit | std::ios::failbit);
        StrictNameFastaItem("chr 7 (test)", FastaItem::Bases(bases.data(), bases.data() + bases.size()), GetParam(),
            IUPAC::dnaUpperCharFromFnc())
            .to(stream);
    }
    EXPECT_EQ(runTool({ "/usr/bin/samtools", "faidx", file.string() }), 0);
    // The index line starts with the record's name and its base count. Exactly 3000 shows that a
    // carriage return was not counted as a base.
    std::ifstream index((folder / "reference.fasta.fai").string());
    std::string name;
    long length = 0;
    index >> name >> length;
    EXPECT_EQ(name, "chr_7__test_");
    EXPECT_EQ(length, 3000);
    EXPECT_EQ(runTool({ "/usr/bin/bwa", "index", file.string() }), 0);
    EXPECT_TRUE(fs::exists(folder / "reference.fasta.bwt"));
    fs::remove_all(folder);
}

// Test names cannot contain line ends, so the parameters are spelled out.
INSTANTIATE_TEST_SUITE_P(LineEnds, FastaForTools, testing::Values(std::string("\n"), FastaItem::nativeEol()),
    [](const testing::TestParamInfo<std::string>& info) { return info.param == "\n" ? std::string("lf") : std::string("crlf"); });

} // namespace
