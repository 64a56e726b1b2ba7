// Align to Best Reference as a person uses it: the program started from a copy of its folder with a
// reference library beside it, a read imported and selected, the command chosen from the Assemble
// menu, the candidate and its best reference clicked in the dialog, the pair joined and named, and
// the new contig read back over the scripting socket.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace ReadweaverProcessTesting {
namespace {

std::string SampleGenome()
{
    std::ifstream in(std::string(RW_SOURCE_DIR) + "/samples/reference.fasta");
    std::string line, letters;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            letters += line;
    return letters;
}

// Started from a mirror of the program's folder, which is then the application folder.
class ReferenceLibraryProcess : public ReadweaverToolProcess {};

} // namespace

TEST_F(ReferenceLibraryProcess, AlignToBestReferenceJoinsTheReadToItsBestReference)
{
    const std::string genome = SampleGenome();
    ASSERT_EQ(genome.size(), 5000u);
    // Two references of segment 2 overlap the read: "late" holds all of it, "early" its first 200
    // bases, with the read's two substitutions among them, so "late" is listed first.
    const fs::path library = mirroredApplicationFolder() / "ReferenceLibrary";
    fs::create_directories(library / "2");
    std::ofstream(library / "2" / "early.fa") << ">early\n" << genome.substr(0, 2000) << "\n";
    std::ofstream(library / "2" / "late.fa") << ">late\n" << genome.substr(1500, 2000) << "\n";
    std::string read = genome.substr(1800, 600);
    for (std::size_t i : {50u, 150u})
        read[i] = read[i] == 'A' ? 'C' : 'A';
    const fs::path candidateFile = folder_ / "cand_2.fasta";
    std::ofstream(candidateFile) << ">cand_2\n" << read << "\n";

    programFile_ = mirrorProgram();
    launchForTools("reference-library");
    EXPECT_EQ(client({"open", candidateFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "Align to Best Reference");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Align to Best Reference")) << readFile(log_);
    const std::string dialog = "Align to Best Reference";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"")) << readFile(log_);
    // The candidate's row, then the first (best) match's row.
    ASSERT_TRUE(clickAndWait(dialog, 60, 26 + 8));
    ASSERT_TRUE(clickAndWait(dialog, 260, 40 + 8));
    screenshot("reference-library-1.png");
    // Join, then the proposed name accepted in the naming dialog, then Done (both buttons under the
    // base map, 350 to 370).
    clickAt(dialog, 542, 360);
    ASSERT_TRUE(waitForText(log_, "shown \"Name\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Name\""));
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "10", "Joined to late"});
    const std::size_t named = logMark(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(programTookInput(log_, named, "key down in \"Name\"", {}));
    screenshot("reference-library-2.png");

    clickAt(dialog, 647, 360);

    ASSERT_EQ(eventually({"count", "contigs"}, "1"), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "Joined to late");
    EXPECT_EQ(client({"count", "fragments"}), "0") << "the read went into the contig";
    EXPECT_EQ(client({"get", "name", "fragment", "1", "of", "contig", "1"}), "late") << "the reference comes first";
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", "1"}), "cand_2");
    EXPECT_EQ(client({"get", "bases", "fragment", "1", "of", "contig", "1"}), genome.substr(1500, 2000));
    EXPECT_EQ(client({"get", "bases", "fragment", "2", "of", "contig", "1"}), read);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace ReadweaverProcessTesting
