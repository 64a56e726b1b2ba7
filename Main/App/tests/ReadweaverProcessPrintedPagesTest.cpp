// What printed pages show, read back from the PDF the print dialog writes. A new sequence window's
// page header is "[Strand]", whatever header the Report preferences give, so that its pages say
// unasked which strand they show; before, they printed the preferences' header and said nothing
// of the strand. The notice window's pages break between lines: before, a line the page's bottom
// crossed printed half at the foot of one page and half again at the head of the next.
#include "Main/App/tests/ReadweaverWindowRoad.h"

#include <regex>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class PrintedPages : public ReadweaverWindowRoad {
protected:
    fs::path documentsFolder()
    {
        const fs::path documents = folder_ / "documents";
        fs::create_directories(documents);
        std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
        return documents;
    }
};

TEST_F(PrintedPages, ASequenceWindowsPagesSayWhichStrandTheyShowUnasked)
{
    const fs::path documents = documentsFolder();
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("printed-pages-strand", "read-1", "ACGTTGCAACGTAAGGCCTTACGTTGCAAC", editor));
    const std::string printed = printFrontWindow(editor, documents / "read-1.pdf");
    EXPECT_NE(printed.find("Sequence as stored"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("[Strand]"), std::string::npos) << printed;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(PrintedPages, EveryLineOfTheNoticeWindowPrintsOnce)
{
    const fs::path documents = documentsFolder();
    // Each read's quality record is one value short: the import tells so in the notice window,
    // seven lines a read, which fill more than one page.
    constexpr int kReads = 16;
    const fs::path reads = folder_ / "reads.fasta";
    {
        std::ofstream fasta(reads), quality(folder_ / "reads.qual");
        for (int read = 1; read <= kReads; ++read) {
            const std::string name = "read-" + std::string(read < 10 ? "0" : "") + std::to_string(read);
            fasta << ">" << name << "\nACGTTGCAACGTAAGG\n";
            quality << ">" << name << "\n20 20 20 20 20 20 20 20 20 20 20 20 20 20 20\n";
        }
    }
    ASSERT_NO_FATAL_FAILURE(launchForTools("printed-pages-notices"));
    EXPECT_EQ(client({"open", reads.string()}), "");
    // The import tells its notices before it answers the script again.
    ASSERT_TRUE(waitForText(log_, "shown \"Notices\"")) << readFile(log_);
    ASSERT_EQ(eventually({"count", "fragments"}, std::to_string(kReads), 60s), std::to_string(kReads)) << readFile(log_);
    const std::string notices = windowNamed("Notices");
    ASSERT_FALSE(notices.empty());
    ASSERT_TRUE(activate(notices, "Notices"));

    rootShot("printed-pages-notices.png");
    const std::string printed = printFrontWindow(notices, documents / "Notices.pdf");
    ASSERT_NE(printed.find('\f'), printed.rfind('\f')) << "more than one page\n" << printed;
    // A line cut by a page break would print a second time at the next page's head.
    const auto count = [&](const std::string& pattern) {
        const std::regex words(pattern);
        return std::distance(std::sregex_iterator(printed.begin(), printed.end(), words), std::sregex_iterator());
    };
    EXPECT_EQ(count("\\*{30}"), kReads) << printed;
    EXPECT_EQ(count("File: +reads\\.fasta"), kReads) << printed;
    EXPECT_EQ(count("-{15}"), kReads) << printed;
    // Every read is named on its "Sequence:" line and at the start of its message.
    for (int read = 1; read <= kReads; ++read) {
        const std::string name = "read-" + std::string(read < 10 ? "0" : "") + std::to_string(read);
        EXPECT_EQ(count(name + "\\b"), 2) << name << "\n" << printed;
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
