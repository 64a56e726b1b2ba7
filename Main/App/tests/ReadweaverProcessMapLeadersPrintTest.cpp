// A real plasmid's restriction map printed as a person prints it: Biopython's NC_005816 opened into
// a new project, its window's Restriction Map button, Ctrl+P and Return in the print dialog. The
// page is narrower than the window, and its labels are stacked again for it; no leader line runs
// through a label's words or under them: on the page rendered by pdftoppm, no column inside a
// word's box (as pdftotext places it) is dark from the box's top to its bottom, nor both just
// below and just above it. Stacked for the page as they were, the lines of some cuts ran through
// or behind their neighbours' names ("EcoR|I (546)").
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

constexpr int kLeaderPageResolution = 144; // pixels an inch: two a point

struct LeaderWordBox {
    std::string word;
    double left, top, right, bottom; // points
};

std::vector<LeaderWordBox> LeaderWordBoxes(const std::string& html)
{
    std::vector<LeaderWordBox> boxes;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator at(html.begin(), html.end(), word), end; at != end; ++at)
        boxes.push_back({(*at)[5].str(), std::stod((*at)[1].str()), std::stod((*at)[2].str()), std::stod((*at)[3].str()),
                         std::stod((*at)[4].str())});
    return boxes;
}

struct LeaderPage {
    int width = 0, height = 0;
    std::vector<unsigned char> grey;
    bool dark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && grey[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128;
    }
};

LeaderPage ReadLeaderPage(const fs::path& pgm)
{
    LeaderPage page;
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> page.width >> page.height >> maximum;
    in.get();
    page.grey.resize(std::size_t(std::max(page.width, 0)) * std::size_t(std::max(page.height, 0)));
    in.read(reinterpret_cast<char*>(page.grey.data()), std::streamsize(page.grey.size()));
    if (magic != "P5" || !in)
        page = LeaderPage{};
    return page;
}

TEST_F(ReadweaverToolProcess, ThePrintedMapsLeadersRunThroughNoLabel)
{
    int status = -1;
    const std::string record = run({"/usr/bin/zcat", "/usr/share/doc/python-biopython-doc/Tests/GenBank/NC_005816.fna.gz"}, &status);
    ASSERT_EQ(status, 0) << "Biopython's NC_005816.fna.gz (python-biopython-doc)";
    const fs::path fasta = folder_ / "NC_005816.fna";
    std::ofstream(fasta) << record;
    ASSERT_NO_FATAL_FAILURE(launchForTools("map-leaders-print"));
    std::string name;
    ASSERT_NO_FATAL_FAILURE(openImportedWindow(fasta, name));
    // The strip's first button (10 to 130, 6 to 26): the map in place of the bases.
    ASSERT_TRUE(clickAndWait(name, 60, 16));
    screenshot("map-leaders-print-1.png");

    const fs::path printed = folder_ / "documents" / (name + ".pdf");
    const std::string words = printFrontWindow(windowNamed(name), printed);
    ASSERT_NE(words.find("EcoRI"), std::string::npos) << words;
    const fs::path html = folder_ / "words.html";
    (void)run({"/usr/bin/pdftotext", "-f", "1", "-l", "1", "-bbox", printed.string(), html.string()}, &status);
    ASSERT_EQ(status, 0);
    const fs::path stem = folder_ / "page";
    (void)run({"/usr/bin/pdftoppm", "-gray", "-r", std::to_string(kLeaderPageResolution), "-f", "1", "-l", "1", "-singlefile",
               printed.string(), stem.string()},
              &status);
    ASSERT_EQ(status, 0);
    (void)run({"/usr/bin/pdftoppm", "-r", "100", "-png", "-f", "1", "-l", "1", "-singlefile", printed.string(),
               screenshotPath("map-leaders-page").replace_extension().string()});
    const LeaderPage page = ReadLeaderPage(stem.string() + ".pgm");
    ASSERT_GT(page.width, 0);
    const std::vector<LeaderWordBox> boxes = LeaderWordBoxes(readFile(html));
    const double scale = kLeaderPageResolution / 72.0;
    int labels = 0;
    for (const LeaderWordBox& box : boxes) {
        // The cut labels: an enzyme's name or its "(position)".
        if (box.word.empty() || (box.word.front() != '(' && !std::isupper(static_cast<unsigned char>(box.word.front()))))
            continue;
        ++labels;
        const int left = int(box.left * scale) + 2, right = int(box.right * scale) - 2;
        const int top = int(box.top * scale) - 2, bottom = int(box.bottom * scale) + 2;
        // A column dark along a stretch: the line there, a pixel either way.
        const auto line = [&page](int x, int from, int to) {
            for (int y = from; y <= to; ++y)
                if (!page.dark(x, y) && !page.dark(x - 1, y) && !page.dark(x + 1, y))
                    return false;
            return true;
        };
        for (int x = left; x <= right; ++x) {
            // Through the word's letters, or under its box: the same line just below the box and
            // just above it (the box, erased, hides it in between).
            const bool through = line(x, top, bottom) || (line(x, bottom + 2, bottom + 6) && line(x, top - 6, top - 2));
            EXPECT_FALSE(through) << "a line runs down through \"" << box.word << "\" at " << x / scale << " pt";
            if (through)
                break;
        }
    }
    EXPECT_GT(labels, 20) << readFile(html);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
