// The default assertion report and the replaceable reporter.
#include "Utilities/Assert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using HXUtilities::AssertFailureReporter;

// Exercises the assertion macro with the default reporter, which writes to standard error and
// throws, and with a substitute that records its calls and returns. The process-wide instance owns
// the substitute and deletes it when another reporter or null is installed. The optional deletion
// counter lies outside the object, so a test can read it afterwards. A last test checks how source
// paths are shortened for the report.
class CountingReporter : public AssertFailureReporter {
public:
    explicit CountingReporter(int* deletions = nullptr) : deletions(deletions) { }
    ~CountingReporter() override
    {
        if (deletions)
            ++*deletions;
    }
    void assertFailure(const char* message, const char* file, int line) override
    {
        ++calls;
        lastMessage = message;
        lastFile = file;
        lastLine = line;
    }
    int calls = 0;
    std::string lastMessage;
    std::string lastFile;
    int lastLine = 0;

private:
    int* deletions;
};

// Leaves the process-wide reporter as the tests found it, whatever a test installed.
class AssertReporterTest : public ::testing::Test {
protected:
    // Null deletes an installed replacement and brings back the default, so a test must not delete
    // its own reporter.
    void TearDown() override { AssertFailureReporter::instance().setReporter(nullptr); }
};

TEST_F(AssertReporterTest, FormatsTheReportText)
{
    EXPECT_EQ(AssertFailureReporter::formatMessage("Invalid Interval Arguments: 5 to 3", "Utilities/Intervals", 65),
        "HXASSERT failed: Invalid Interval Arguments: 5 to 3 - Utilities/Intervals(65)");
}

TEST_F(AssertReporterTest, DefaultReportWritesToStandardErrorAndThrows)
{
    // The assertion must stay exactly three lines below this one, because the expected text
    // contains its line number.
    const int line = __LINE__ + 3;
    testing::internal::CaptureStderr();
    try {
        HXASSERT(1 + 1 == 3, "arithmetic is broken");
        // Reached only if the reporter returned; the capture has to be ended on this path too, or
        // it would stay open for the tests that follow.
        testing::internal::GetCapturedStderr();
        FAIL() << "the default reporter returned";
    } catch (const std::runtime_error& error) {
        const std::string expected = "HXASSERT failed: arithmetic is broken - tests/AssertTest(" + std::to_string(line) + ")";
        EXPECT_EQ(error.what(), expected);
        // The line break belongs to the standard error output only, not to the exception text.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected + "\n");
    }
}

TEST_F(AssertReporterTest, HoldingConditionReportsNothing)
{
    EXPECT_NO_THROW(HXASSERT(2 > 1, "never reported"));
}

TEST_F(AssertReporterTest, MessagesBuiltFromValuesAreEvaluatedOnlyOnFailure)
{
    int evaluations = 0;
    auto message = [&] { ++evaluations; return std::string("value ") + std::to_string(42); };
    // The lambda counts its own calls, so a macro that built the message before testing the
    // condition would leave 1 here instead of 0.
    HXASSERT(true, message());
    EXPECT_EQ(evaluations, 0);
    EXPECT_THROW(HXASSERT(false, message()), std::runtime_error);
    EXPECT_EQ(evaluations, 1);
}

TEST_F(AssertReporterTest, ReplacementThatReturnsLetsTheCallerContinue)
{
    auto* counter = new CountingReporter;
    AssertFailureReporter::instance().setReporter(counter);
    bool continued = false;
    HXASSERT(false, "first");
    HXASSERT(false, std::string("second"));
    continued = true;
    EXPECT_TRUE(continued);
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(counter->lastMessage, "second");
    EXPECT_EQ(counter->lastFile, "tests/AssertTest");
    EXPECT_GT(counter->lastLine, 0);
}

TEST_F(AssertReporterTest, ReplacementOwnership)
{
    // These counters end with the test body, before TearDown runs. A reporter that points to one
    // must be removed within the body, or its destructor would write to a dead variable.
    int firstDeletions = 0;
    int secondDeletions = 0;
    auto* first = new CountingReporter(&firstDeletions);
    AssertFailureReporter::instance().setReporter(first);
    // Deleting the old reporter without comparing it with the new one would leave a dangling
    // pointer installed, and the calls below would use freed memory.
    AssertFailureReporter::instance().setReporter(first);
    EXPECT_EQ(firstDeletions, 0) << "installing the same reporter twice must keep it alive";
    HXUtilities::assertFailure("still installed", "file", 1);
    EXPECT_EQ(first->calls, 1);

    // From here on first points to a deleted object; only its counter may still be read.
    AssertFailureReporter::instance().setReporter(new CountingReporter(&secondDeletions));
    EXPECT_EQ(firstDeletions, 1) << "installing a second reporter deletes the first";
    AssertFailureReporter::instance().setReporter(nullptr);
    EXPECT_EQ(secondDeletions, 1) << "removing the replacement deletes it";
    EXPECT_THROW(HXUtilities::assertFailure("default again", "file", 1), std::runtime_error);
}

struct SourceNameCase {
    const char* name;
    std::string expected;
    // Kept as a string so that the comparison looks at characters and not at addresses.
    std::string actual;
};

TEST(AssertSourceName, KeepsTheLastFolderAndDropsTheExtension)
{
    constexpr HXUtilities::detail::SourceName absolute("/work/tree/Utilities/Intervals.cpp");
    constexpr HXUtilities::detail::SourceName relative("Model/BaseContainer.h");
    constexpr HXUtilities::detail::SourceName bare("main.cpp");
    // Only the last extension goes, so ".tar" stays, and the dot in the folder name "b.d" is not
    // taken for the start of one.
    constexpr HXUtilities::detail::SourceName dotted("/a/b.d/file.tar.gz");
    constexpr HXUtilities::detail::SourceName noExtension("/x/Folder/Makefile");
    const SourceNameCase cases[] = {
        { "absolute", "Utilities/Intervals", absolute.text },
        { "relative", "Model/BaseContainer", relative.text },
        { "bare", "main", bare.text },
        { "dotted folder", "b.d/file.tar", dotted.text },
        { "no extension", "Folder/Makefile", noExtension.text },
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.actual, row.expected) << row.name;
}

} // namespace
