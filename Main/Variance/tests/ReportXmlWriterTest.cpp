// Report files written as the report is produced: the bytes on disk are exactly the converted
// document whatever the chunks they were written in (an escape cut by a chunk's end included),
// and a write the disk refuses half way leaves the old file and no scratch file behind.
#include "Main/Variance/ReportXmlWriterSink.h"

#include "Main/Reports/ReportXml.h"
#include "Main/UIExtensions/Path.h"

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Files(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class ReportXmlWriter : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir()) / ("report-writer-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// A document of several megabytes whose bullet escapes are cut by the writer's chunk boundaries
// (1 MiB) after each of their first five bytes, written in small and in large chunks.
TEST_F(ReportXmlWriter, FileHoldsTheConvertedDocumentWhateverTheChunks)
{
    std::string document = "<ReadweaverReportXML><title>t</title>";
    const std::size_t chunk = 1 << 20;
    // Around boundary k, a bullet escape starts k bytes before it (so it is cut after 1 to 5 of
    // its 6 bytes), among rows of markup and Mac OS Roman letters.
    for (std::size_t k = 1; k <= 5; ++k) {
        const std::size_t boundary = k * chunk;
        while (document.size() + 40 < boundary - k)
            document += "<td>A \x8A read &amp; co</td>";
        document.append(boundary - k - document.size(), 'x');
        document += "&bull;\xA5\x8A";
    }
    document += "</ReadweaverReportXML>";
    const std::string expected = ReportXmlFileBytes(document);
    ASSERT_NE(expected.find("&#8226;"), std::string::npos);

    struct Case {
        const char* name;
        std::size_t chunk;
    } cases[] = {{"one byte at a time", 1}, {"odd chunks", 4093}, {"all at once", 0}};
    for (const Case& c : cases) {
        const fs::path path = folder / (std::string(c.name) + ".xml");
        const OSErr result = WriteVarianceReportXml(Path(path.string()), [&](std::ostream& out) {
            if (c.chunk == 0) {
                out << document;
                return;
            }
            for (std::size_t at = 0; at < document.size(); at += c.chunk)
                out.write(document.data() + at, std::streamsize(std::min(c.chunk, document.size() - at)));
        });
        ASSERT_EQ(result, noErr) << c.name;
        EXPECT_TRUE(Slurp(path) == expected) << c.name << ": the file differs from the converted document";
    }
    EXPECT_EQ(Files(folder).size(), 3u) << "no scratch file left";
}

// Regression: the disk filling half way through must not leave a half report under the name.
TEST_F(ReportXmlWriter, AFullDiskKeepsTheOldFileAndLeavesNoScratch)
{
    const fs::path path = folder / "report.xml";
    std::ofstream(path) << "the report that was here";
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 3 << 20; // three chunks fit, the fourth does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const OSErr result = WriteVarianceReportXml(Path(path.string()), [](std::ostream& out) {
        const std::string row = "<tr><td>A read</td><td>T</td></tr>\n";
        for (std::size_t written = 0; written < (5u << 20); written += row.size())
            out << row;
    });
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, dskFulErr);
    EXPECT_EQ(Slurp(path), "the report that was here");
    EXPECT_EQ(Files(folder), std::set<std::string>{"report.xml"});

    // A folder under the name is never replaced.
    fs::create_directories(folder / "taken.xml");
    EXPECT_NE(WriteVarianceReportXml(Path((folder / "taken.xml").string()), [](std::ostream& out) { out << "<x/>"; }), noErr);
    EXPECT_TRUE(fs::is_directory(folder / "taken.xml"));
}

} // namespace
