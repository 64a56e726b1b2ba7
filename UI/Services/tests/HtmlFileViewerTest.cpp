/*
 * Checks, one table row at a time, that a path of more than three elements is cut to its last
 * three behind "..." and that a shorter path stays as it is.
 */
#include "UI/Services/HtmlFileViewer.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* path;
    const char* title;
};

class ReportTitleTest : public ::testing::TestWithParam<TitleCase> { };

TEST_P(ReportTitleTest, ShortensToTheLastThreeElements)
{
    // toStdString() gives UTF-8, the encoding of the expected bytes in the accented case.
    EXPECT_EQ(shortenedPath(GetParam().path).toStdString(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReportTitleTest,
    ::testing::Values(TitleCase {"rootAndTwoNames", "/tmp/report.html", "/tmp/report.html"},
                      TitleCase {"fourElements", "/Users/lab/run/report.html", "...lab/run/report.html"},
                      TitleCase {"deep", "/a/b/c/d/e/sample_fastqc.html", "...d/e/sample_fastqc.html"},
                      TitleCase {"relative", "run/report.html", "run/report.html"},
                      TitleCase {"fileOnly", "report.html", "report.html"},
                      TitleCase {"nonAscii", "/data/\xc3\xa9t\xc3\xa9/x/r.html", "...\xc3\xa9t\xc3\xa9/x/r.html"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
