// The bridge road's multiple alignment from the Assemble menu: four related sequences selected,
// MUSCLE Alignment chosen, and the new contig's rows in the order of the tool's own output file
// (its guide-tree order, not the order the sequences were selected in), as the project keeps them
// and as it saves them.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, MuscleContigRowsFollowTheToolsOutputOrder)
{
    // A common ancestor; the first and the last sequence near copies of each other, the two between
    // farther off, so that the guide tree puts them out of the selection's order.
    std::mt19937 random(57);
    std::string ancestor;
    for (int i = 0; i < 400; ++i)
        ancestor.push_back("ACGT"[random() % 4]);
    auto mutated = [&](std::string bases, int changes) {
        for (int change = 0; change < changes; ++change) {
            const std::size_t at = random() % bases.size();
            bases[at] = "ACGT"[(std::string("ACGT").find(bases[at]) + 1 + random() % 3) % 4];
        }
        return bases;
    };
    const std::string close = mutated(ancestor, 4);
    const std::vector<std::pair<std::string, std::string>> sequences = {
        {"var1", mutated(close, 3)}, {"var2", mutated(ancestor, 90)}, {"var3", mutated(ancestor, 40)},
        {"var4", SimulatedSample::reverseComplement(mutated(close, 2))}};
    const fs::path input = folder_ / "variants.fasta";
    {
        std::ofstream out(input);
        for (const auto& [name, bases] : sequences)
            out << ">" << name << "\n" << bases << "\n";
    }
    launchForTools("muscle-order");
    EXPECT_EQ(client({"open", input.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "4"), "4") << readFile(log_);
    selectAll();
    choose("Assemble", "MUSCLE Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose MUSCLE Alignment")) << readFile(log_);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);

    // The tool's output names the rows by the sequences' place in the selection: S0 is var1.
    fs::path output;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
        if (entry.path().filename() == "alignment.afa")
            output = entry.path();
    ASSERT_FALSE(output.empty()) << "muscle3 wrote its alignment into the run folder";
    std::vector<std::string> expected;
    for (const auto& [name, row] : alignedRows(output)) {
        ASSERT_EQ(name[0], 'S') << name;
        expected.push_back(sequences.at(std::stoul(name.substr(1))).first);
    }
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_NE(expected, (std::vector<std::string>{"var1", "var2", "var3", "var4"}))
        << "the case needs an output order other than the selection's";

    auto rows = [&] {
        std::vector<std::string> names;
        for (int index = 1; index <= 4; ++index)
            names.push_back(client({"get", "name", "fragment", std::to_string(index), "of", "contig", "1"}));
        return names;
    };
    EXPECT_EQ(rows(), expected) << "the contig's rows in the project";

    // A copy of the project written and read back without the program: the stored order is the same.
    const fs::path saved = folder_ / "aligned.rwp";
    EXPECT_EQ(client({"export-project", saved.string()}), "") << readFile(log_);
    ASSERT_TRUE(fs::exists(saved)) << readFile(log_);
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    project_ = saved;
    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* contig = nullptr;
    for (std::int32_t index = 1; index <= project->GetRootFolder()->CountChildren(); ++index)
        if (project->GetRootFolder()->GetChild(index)->CountChildren() > 0)
            contig = project->GetRootFolder()->GetChild(index);
    ASSERT_NE(contig, nullptr);
    std::vector<std::string> stored;
    for (std::int32_t index = 1; index <= contig->CountChildren(); ++index)
        stored.push_back(contig->GetChild(index)->GetName());
    EXPECT_EQ(stored, expected) << "the saved contig's rows";
}

} // namespace
