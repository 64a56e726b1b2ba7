// The checked file of the formats: line ends, the binary test, first bytes and the error codes.
#include "Main/FileFormats/Formats/StdFile.h"

#include "FormatTestSupport.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

std::vector<std::string> AllLines(const std::string& path)
{
    StdFile file(path);
    std::vector<std::string> lines;
    while (const char* line = file.ReadLine())
        lines.emplace_back(line);
    EXPECT_EQ(file.ReadLine(), nullptr); // stays at the end
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class ReadLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, SplitsAtEveryLineEnd)
{
    ScratchFolder folder;
    WriteFile(folder / "f", GetParam().bytes);
    EXPECT_EQ(AllLines(folder / "f"), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    StdFile, ReadLineTest,
    testing::Values(LineCase{"MixedEnds", "A\rB\r\nC\nD", {"A", "B", "C", "D"}},
                    LineCase{"TwoCarriageReturns", "\r\r", {"", ""}},
                    LineCase{"Empty", "", {}},
                    LineCase{"CarriageReturnAtEnd", "AC\r", {"AC"}},
                    LineCase{"BlankLinesKept", "A\n\nB\n", {"A", "", "B"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(StdFile, BinaryWhenANulByteIsInTheFirst512)
{
    ScratchFolder folder;
    std::string at511(600, 'A'), at512(600, 'A');
    at511[511] = '\0';
    at512[512] = '\0';
    WriteFile(folder / "a", at511);
    WriteFile(folder / "b", at512);
    WriteFile(folder / "c", "");
    StdFile a(folder / "a"), b(folder / "b"), c(folder / "c");
    EXPECT_TRUE(a.IsBinary());
    EXPECT_FALSE(b.IsBinary());
    EXPECT_FALSE(c.IsBinary());
    // The test restores the read position.
    EXPECT_EQ(a.ReadChar(), 'A');
}

// Bytes without a zero among the first 512 are still binary when control bytes are more than a
// stray one: random bytes used to pass for text and came in as a sequence.
TEST(StdFile, BinaryWhenControlBytesAreMoreThanOneIn16)
{
    ScratchFolder folder;
    std::string random;
    std::uint32_t state = 7;
    while (random.size() < 3000) {
        state = state * 1103515245u + 12345u;
        if (const char byte = char(state >> 23); byte != 0)
            random.push_back(byte);
    }
    std::string strayControls = ">r1 one\x01 read\r\n" + std::string(400, 'A') + "\x1A";
    std::string manyControls = std::string(100, 'A') + std::string(8, '\x02');
    const std::pair<std::string, bool> cases[] = {
        {random, true},
        {strayControls, false},
        {manyControls, true},
        {"LOCUS x\tlinear\f\v\r\nACGT\xA5\xD0\n", false}, // tabs, page breaks and Mac Roman letters
    };
    int index = 0;
    for (const auto& [bytes, binary] : cases) {
        const std::string path = folder / ("f" + std::to_string(index++));
        WriteFile(path, bytes);
        StdFile file(path);
        EXPECT_EQ(file.IsBinary(), binary) << index;
    }
}

TEST(StdFile, FirstFourBytesOfAShortFileArePaddedWithZeros)
{
    ScratchFolder folder;
    WriteFile(folder / "two", "\xC1\x42");
    StdFile file(folder / "two");
    EXPECT_EQ(file.GetFirstFourBytes(), 0xC1420000u);
    EXPECT_TRUE(file.IsBinary() == false); // the padding is no zero byte of the file
}

TEST(StdFile, ErrorsCarryTheirCodesAndThePath)
{
    ScratchFolder folder;
    try {
        StdFile missing(folder / "missing");
        FAIL() << "opened a missing file";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10003);
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos);
    }
    try {
        StdFile folderAsFile(folder / "no/such/folder/x", "w", FourCC("TEXT"));
        FAIL() << "created a file in a missing folder";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10004);
    }
}

TEST(StdFile, WrittenFilesGetTypeAndCreator)
{
    ScratchFolder folder;
    {
        StdFile file(folder / "t", "w", FourCC("TEXT"));
        file.WriteFormatted("%d\n", 42);
        file.Close();
    }
    EXPECT_EQ(ReadFile(folder / "t"), "42\n");
    EXPECT_EQ(GetFinderFileType(folder / "t"), FourCC("TEXT"));
}

} // namespace
