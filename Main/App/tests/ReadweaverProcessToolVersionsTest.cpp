// The installed tool's version, met as a person meets it: the genome selected and Assemble >
// GSNAP Alignment (or BWA-MEM or Maq Alignment, or Velvet Assembly) chosen with a tool root of the
// case's own, where the tool reports a release just below the lowest one the program takes, or
// exactly that one (or a later one that is lower only when read as text). Below it the message
// asks for an upgrade and no dialog opens; at it the dialog opens (and is cancelled).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

struct ToolVersionCase {
    const char* name;
    const char* tool;       // the executable in the tool root
    const char* realTool;   // Debian's, which the stand-in becomes for everything but its version
    const char* banner;     // what the stand-in prints where the tool prints its version
    bool onStandardError;   // bwa's usage text goes there, gsnap's "--version" to the output
    const char* menuItem;   // the Assemble menu's item
    const char* dialog;     // the dialog it opens when the version is taken
    bool accepted;
};
// A failing case is named by its row, not by its bytes.
void PrintTo(const ToolVersionCase& row, std::ostream* out) { *out << row.name; }

class ReadweaverToolVersions : public ReadweaverToolProcess, public testing::WithParamInterface<ToolVersionCase> {
protected:
    // The tool root: Debian's samtools, and a stand-in for the tool that prints the banner when
    // its version is asked for (gsnap's "--version", bwa's usage text without arguments) and
    // otherwise is Debian's own.
    fs::path makeVersionToolRoot(const ToolVersionCase& row)
    {
        const fs::path tools = folder_ / "tools";
        fs::create_directories(tools);
        fs::create_symlink("/usr/bin/samtools", tools / "samtools");
        std::ofstream(tools / row.tool) << "#!/bin/sh\nif [ $# -eq 0 ] || [ \"$1\" = --version ]; then printf '" << row.banner << "'"
                                        << (row.onStandardError ? " >&2" : "") << "; exit 0; fi\nexec " << row.realTool << " \"$@\"\n";
        fs::permissions(tools / row.tool, fs::perms::owner_all);
        return tools;
    }
};

TEST_P(ReadweaverToolVersions, AnOldReleaseAsksForAnUpgrade)
{
    const ToolVersionCase row = GetParam();
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    simulation.write(genomeFile, folder_ / "reads.fq");
    const fs::path tools = makeVersionToolRoot(row);
    ASSERT_NO_FATAL_FAILURE(launchForTools(std::string("tool-version-") + row.name, {"READWEAVER_TOOL_ROOT=" + tools.string()}));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    const std::string upgrade = "An unsupported version was found. Please upgrade the installed version of ";
    const int asked = occurrences(log_, upgrade);
    choose("Assemble", row.menuItem);
    ASSERT_TRUE(waitForText(log_, std::string("menu \"Assemble\" chose ") + row.menuItem)) << readFile(log_);
    if (row.accepted) {
        ASSERT_TRUE(waitForText(log_, std::string("shown \"") + row.dialog + "\"", 60s)) << readFile(log_);
        screenshot(std::string("tool-version-") + row.name + "-1.png");
        EXPECT_EQ(occurrences(log_, upgrade), asked) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(row.dialog), row.dialog));
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(row.dialog)) << readFile(log_);
    } else {
        ASSERT_TRUE(waitForMore(log_, upgrade, asked, 600)) << readFile(log_);
        screenshot(std::string("tool-version-") + row.name + "-1.png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        EXPECT_EQ(readFile(log_).find(std::string("shown \"") + row.dialog + "\""), std::string::npos)
            << "no dialog for a tool too old to run";
    }
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReadweaverToolVersions,
    testing::Values(ToolVersionCase{"GsnapADayTooOld", "gsnap", "/usr/bin/gsnap", "Part of GMAP package, version 2015-09-28.\\n", false,
                                    "GSNAP Alignment", "Align Using GSNAP", false},
                    ToolVersionCase{"GsnapOfTheLowestRelease", "gsnap", "/usr/bin/gsnap",
                                    "Part of GMAP package, version 2015-09-29.\\n", false, "GSNAP Alignment", "Align Using GSNAP", true},
                    ToolVersionCase{"BwaWithoutTheLowestSuffix", "bwa", "/usr/bin/bwa", "Program: bwa\\nVersion: 0.7.5\\n", true,
                                    "BWA-MEM Alignment", "Align Using BWA-MEM", false},
                    ToolVersionCase{"BwaOfTheLowestRelease", "bwa", "/usr/bin/bwa", "Program: bwa\\nVersion: 0.7.5a-r405\\n", true,
                                    "BWA-MEM Alignment", "Align Using BWA-MEM", true},
                    // maq, like bwa, prints its usage text with the version to the error stream when
                    // started without arguments; only "Version: " followed by three numbers counts.
                    ToolVersionCase{"MaqOfAnOlderRelease", "maq", "/usr/bin/maq",
                                    "Program: maq (Mapping and Assembly with Qualities)\\nVersion: 0.6.9\\n", true, "Maq Alignment",
                                    "Align Using Maq", false},
                    ToolVersionCase{"MaqWithoutTheVersionsColon", "maq", "/usr/bin/maq",
                                    "Program: maq (Mapping and Assembly with Qualities)\\nVersion 0.7.1\\n", true, "Maq Alignment",
                                    "Align Using Maq", false},
                    ToolVersionCase{"MaqOfTheLowestRelease", "maq", "/usr/bin/maq",
                                    "Program: maq (Mapping and Assembly with Qualities)\\nVersion: 0.7.0\\nContact: x\\nVersion: 0.1.0\\n",
                                    true, "Maq Alignment", "Align Using Maq", true},
                    // velvetg started without arguments prints its usage text, the version in it,
                    // to the standard output; the parts are compared as numbers, not as text.
                    ToolVersionCase{"VelvetOfAnOlderRelease", "velvetg", "/usr/bin/velvetg",
                                    "velvetg - de Bruijn graph construction\\nVersion 1.2.06\\n", false, "Velvet Assembly",
                                    "Assemble Using Velvet", false},
                    ToolVersionCase{"VelvetOfTheLowestRelease", "velvetg", "/usr/bin/velvetg",
                                    "velvetg - de Bruijn graph construction\\nVersion 1.2.07\\n", false, "Velvet Assembly",
                                    "Assemble Using Velvet", true},
                    ToolVersionCase{"VelvetOfALaterMinorRelease", "velvetg", "/usr/bin/velvetg",
                                    "velvetg - de Bruijn graph construction\\nVersion 1.10.0\\n", false, "Velvet Assembly",
                                    "Assemble Using Velvet", true}),
    [](const testing::TestParamInfo<ToolVersionCase>& info) { return std::string(info.param.name); });

} // namespace
