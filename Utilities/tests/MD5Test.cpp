// MD5 against the test suite of RFC 1321 and against the system's md5sum on random data.
#include "Utilities/MD5.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include <boost/filesystem.hpp>

namespace {

using HXUtilities::MD5;

// Checks the hasher against known digests and against a second implementation. A parameterized
// suite runs each table row through the one-shot hexDigest and through the incremental update and
// digest pair. The plain tests compare seeded random buffers with the output of an md5sum process,
// then exercise the object's state: null input, feeding after digest(), restart() and a refused
// length. The md5sum comparison needs that program to be runnable and a writable temporary folder.
struct Vector {
    const char* name;
    std::string message;
    std::string digest;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Vector. Without it a failing row would be printed as raw bytes instead of its label.
void PrintTo(const Vector& row, std::ostream* stream) { *stream << row.name; }

class Rfc1321Suite : public testing::TestWithParam<Vector> { };

TEST_P(Rfc1321Suite, DigestMatches)
{
    EXPECT_EQ(MD5::hexDigest(GetParam().message), GetParam().digest);
}

TEST_P(Rfc1321Suite, FeedingInPiecesGivesTheSameDigest)
{
    const std::string& message = GetParam().message;
    // The sizes sit around the 64-byte block of MD5. The 80-digit row, for example, arrives as 63
    // + 17, 64 + 16 or 65 + 15 bytes, so a block is completed across calls, exactly at a call's
    // end, or inside a call.
    for (std::size_t pieceSize : { std::size_t(1), std::size_t(3), std::size_t(63), std::size_t(64), std::size_t(65) }) {
        MD5 md5;
        // For the empty message the loop body never runs, so a digest without any update is
        // compared with one after an empty update. substr shortens the last piece to what is left.
        for (std::size_t offset = 0; offset < message.size(); offset += pieceSize)
            md5.update(message.substr(offset, pieceSize));
        EXPECT_EQ(md5.digest(), [&] { MD5 whole; whole.update(message); return whole.digest(); }()) << pieceSize;
    }
}

// The lambda at the end turns the label into the test name. GoogleTest needs those names to be
// unique and made of letters, digits and underscores, hence "message_digest" for the text "message
// digest".
INSTANTIATE_TEST_SUITE_P(Vectors, Rfc1321Suite,
    testing::Values(
        Vector { "empty", "", "d41d8cd98f00b204e9800998ecf8427e" },
        Vector { "a", "a", "0cc175b9c0f1b6a831c399e269772661" },
        Vector { "abc", "abc", "900150983cd24fb0d6963f7d28e17f72" },
        Vector { "message_digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        Vector { "alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        Vector { "alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
            "d174ab98d277d9f5a5611c2c9f419d9f" },
        Vector { "eighty_digits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" }),
    [](const testing::TestParamInfo<Vector>& info) { return std::string(info.param.name); });

// Lengths around the padding boundaries (55, 56, 63, 64 bytes ...) checked against md5sum.
TEST(MD5, AgreesWithMd5sumAroundBlockBoundaries)
{
    const boost::filesystem::path folder = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("md5-%%%%%%%%");
    boost::filesystem::create_directories(folder);
    std::mt19937 random(1321);
    // MD5 appends one marker byte and an 8-byte length. 55 + 9 = 64 still fits one block while 56
    // needs a second; 119 + 9 = 128 and 120 repeat this one block later.
    for (std::size_t length : { 0, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 100000 }) {
        std::string bytes(length, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        const boost::filesystem::path input = folder / ("input" + std::to_string(length));
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before md5sum opens it.
        std::ofstream(input.string(), std::ios::binary) << bytes;
        const TestSupport::ProgramRun md5sum = TestSupport::RunProgram({"md5sum", input.string()});
        ASSERT_EQ(md5sum.status, 0) << md5sum.errors;
        // md5sum prints the digest, then a space and the file name, so the text before the first
        // space is the digest.
        const std::string expected = md5sum.output.substr(0, md5sum.output.find(' '));
        EXPECT_EQ(MD5::hexDigest(bytes), expected) << length << " bytes";
    }
    boost::filesystem::remove_all(folder);
}

TEST(MD5, NullBytesAreIgnoredAndDigestIsStable)
{
    MD5 md5;
    // A null pointer adds nothing even with a count of 10: the digest further down equals that of
    // "abcdef" alone.
    md5.update(nullptr, 10);
    md5.update("abc");
    const MD5::Digest first = md5.digest();
    EXPECT_TRUE(md5.finished());
    EXPECT_EQ(md5.digest(), first);
    md5.update("def");
    EXPECT_FALSE(md5.finished());
    MD5 whole;
    whole.update("abcdef");
    EXPECT_EQ(md5.digest(), whole.digest()) << "bytes fed after digest() continue the message";
    md5.restart();
    EXPECT_EQ(md5.digest(), MD5().digest());
}

// A byte count whose bit length does not fit 64 bits is refused before any byte is read.
TEST(MD5, MessageTooLongIsRefused)
{
    MD5 md5;
    const char byte = 'x';
    try {
        // Only one byte exists behind the pointer, so the length has to be refused before reading
        // starts.
        md5.update(&byte, std::numeric_limits<std::size_t>::max());
        FAIL() << "accepted";
    } catch (const std::overflow_error& error) {
        EXPECT_STREQ(error.what(), "message too long");
    }
    EXPECT_EQ(md5.digest(), MD5().digest()) << "a refused update leaves the state unchanged";
}

} // namespace
