// The developer menu, there only in developer mode: Developer > Align Using Clustal on three related
// sequences runs ClustalW through the bridge under its monitor, and the one new contig holds every
// sequence with the tool's own row, in the tool's output order, beside the run's own files.
// Without developer mode the project window has no such menu.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, DeveloperAlignUsingClustalAlignsTheSelectionThroughTheBridge)
{
    std::mt19937 random(1900);
    std::string ancestor;
    for (int i = 0; i < 240; ++i)
        ancestor.push_back("ACGT"[random() % 4]);
    std::vector<std::string> sequences;
    for (int copy = 0; copy < 3; ++copy) {
        std::string sequence = ancestor;
        sequence.erase(std::size_t(30 + 60 * copy), std::size_t(copy + 2));
        sequence[std::size_t(150 + copy)] = sequence[std::size_t(150 + copy)] == 'A' ? 'C' : 'A';
        sequences.push_back(sequence);
    }
    const fs::path input = folder_ / "related.fasta";
    {
        std::ofstream out(input);
        for (std::size_t index = 0; index < sequences.size(); ++index)
            out << ">related-" << index + 1 << "\n" << sequences[index] << "\n";
    }
    launchForTools("developer", {"READWEAVER_DEVELOPER=1"});
    EXPECT_EQ(client({"open", input.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "3"), "3") << readFile(log_);
    selectAll();
    // The window made wide enough for the whole menu bar (at its opening width the last menus go
    // into the bar's overflow button).
    const std::string developerAt = "bar \"" + windowTitle_ + "\" Developer at ";
    const int barSaid = occurrences(log_, developerAt);
    EXPECT_EQ(client({"set-bounds", "60", "40", "460", "940", "window", "1"}), "") << readFile(log_);
    // The menu once the program has laid its bar out at the new width (it says where the title lies).
    ASSERT_TRUE(ProcessDriver::waitForMore(log_, developerAt, barSaid, 10s)) << readFile(log_);
    // The developer menu dims nothing: the third item, below Forever Item 1 and ASSERT.
    ASSERT_TRUE(chooseInWindow(windowTitle_, "Developer", "Down", 3, "Align Using Clustal")) << readFile(log_);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "0") << "the three sequences moved into the contig";

    fs::path output;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
        if (entry.path().parent_path().parent_path().filename() == "Clustal" && entry.path().extension() == ".fasta"
            && entry.path().filename().string().find("alignment") != std::string::npos)
            output = entry.path();
    ASSERT_FALSE(output.empty()) << "ClustalW's alignment in the run folder";
    const auto rows = alignedRows(output);
    ASSERT_EQ(rows.size(), 3u) << readFile(output);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(rows[index].first);
        const std::size_t sent = std::stoul(rows[index].first.substr(1));
        const std::string position = std::to_string(index + 1);
        EXPECT_EQ(client({"get", "name", "fragment", position, "of", "contig", "1"}), "related-" + std::to_string(sent + 1))
            << "the rows follow the tool's output";
        std::string expected = rows[index].second;
        while (!expected.empty() && expected.back() == ':')
            expected.pop_back();
        std::string letters = client({"get", "bases", "fragment", position, "of", "contig", "1"});
        EXPECT_EQ(letters, expected) << "the tool's own row";
    }
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

TEST_F(ReadweaverToolProcess, WithoutDeveloperModeThereIsNoDeveloperMenu)
{
    launchForTools("no-developer");
    // The bar's titles are said in their order, Help the last: once it is said, a Developer
    // title would have been said before it.
    ASSERT_TRUE(waitForText(log_, "bar \"Untitled Project\" Help at")) << readFile(log_);
    EXPECT_EQ(readFile(log_).find("bar \"Untitled Project\" Developer at"), std::string::npos) << readFile(log_);
    EXPECT_NE(readFile(log_).find("bar \"Untitled Project\" Help at"), std::string::npos) << readFile(log_);
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
