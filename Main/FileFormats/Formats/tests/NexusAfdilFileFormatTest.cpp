// The NEXUS (interleaved and sequential) and AFDIL writers: layouts as the formats lay them out,
// and Biopython reading our NEXUS with the same rows.
#include "FormatTestSupport.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

#include <gtest/gtest.h>

using namespace FormatTest;

namespace {

// Tests build fragments or contigs, write them with Export and compare the text or hand the file
// to an outside reader. The writers take their options from one shared settings object, so it is
// reset before and after each test.
class NexusAfdilTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
    }
    // Resetting here as well keeps a creator, strand or ambiguity choice from leaking into other
    // suites run in the same process.
    void TearDown() override { FileFormatSettings::Instance().Reset(); }

    // Writes a list holding just this item to "<type>.out" in the scratch folder and returns the
    // text. Tests that need the file itself build the same path again, and a second export of one
    // type replaces the first. A type other than PAUP or NEXS selects the AFDIL writer.
    std::string Export(const char* type, CPersistentAlignmentData& item)
    {
        CAlignmentDataList items;
        items.Append(&item);
        const std::string path = folder / (std::string(type) + ".out");
        const std::string name = type;
        FindExportFormat(name == "PAUP" ? FourCC("PAUP") : name == "NEXS" ? FourCC("NEXS") : FourCC("AFDL"))
            ->ExportDataList(path, items);
        return ReadFile(path);
    }

    // Builds a contig from fragments and their starting columns. Offsets are set before the
    // fragments are added, and the length is worked out once they are all in: 10 letters at column
    // 0 and 5 at column 10 give a length of 15.
    HXCounted<CPersistentAlignmentData> ContigOf(std::vector<std::pair<HXCounted<CPersistentAlignmentData>, int>> members)
    {
        auto contig = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
        for (auto& [member, offset] : members) {
            member->SetOffset(offset);
            contig->AppendChild(member.Get(), false, true);
        }
        contig->RecomputeContigLength();
        return contig;
    }

    ScratchFolder folder;
};

} // namespace

TEST_F(NexusAfdilTest, FragmentAsNexusInBothForms)
{
    // 97 letters are one more than two interleaved lines of 48, so the final C must land on a
    // third line with the name repeated. The space and the hyphen in the name both turn into
    // underscores.
    auto fragment = Fragment(std::string(96, 'A') + "C", "clone 12-b");
    const std::string interleaved = Export("PAUP", *fragment);
    EXPECT_EQ(interleaved, "#NEXUS\n\nbegin data;\n   dimensions ntax=1 nchar=97;\n"
                           "   format datatype=dna gap=- interleave=yes;\n   matrix\n\n"
                           "clone_12_b " + std::string(48, 'A') + "\nclone_12_b " + std::string(48, 'A') +
                           "\nclone_12_b C\n;\n\nendblock;\n");
    // The sequential form keeps the 97 letters on one line, after a single copy of the name.
    const std::string sequential = Export("NEXS", *fragment);
    EXPECT_NE(sequential.find("interleave=no;\n   matrix\n\nclone_12_b " + std::string(96, 'A') + "C\n;\n"),
              std::string::npos);
}

// NEXUS files belong to the phylogenetics program unless the settings ask for the text creator
// choice; they used to get the text creator whatever the setting.
TEST_F(NexusAfdilTest, NexusCreatorFollowsThePaupCreatorChoice)
{
    auto fragment = Fragment("ACGT", "c");
    // With the first choice at 0 the text choice makes no difference. With 1 the text choice
    // decides: 0 gives the application's own creator, 1 gives ttxt and 2 gives the custom code set
    // in the loop.
    const struct {
        std::int16_t paupChoice;
        std::int16_t textChoice;
        std::uint32_t creator;
    } cases[] = {{0, 0, FourCC("PAUP")}, {0, 1, FourCC("PAUP")}, {1, 0, kApplicationCreator},
                 {1, 1, FourCC("ttxt")},  {1, 2, FourCC("cust")}};
    for (const auto& c : cases) {
        for (const char* type : {"PAUP", "NEXS"}) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(c.paupChoice) + "/" + std::to_string(c.textChoice));
            FileFormatSettings::Instance().SetPaupCreatorChoice(c.paupChoice);
            FileFormatSettings::Instance().SetTextCreatorChoice(c.textChoice);
            FileFormatSettings::Instance().SetCustomCreator(FourCC("cust"));
            (void)Export(type, *fragment);
            // The creator belongs to the file rather than its text, so the path that Export wrote
            // is built again here.
            const std::string path = folder / (std::string(type) + ".out");
            EXPECT_EQ(GetFinderCreator(path), c.creator);
        }
    }
}

TEST_F(NexusAfdilTest, ContigRowsInContigColumnsReadByBiopython)
{
    auto abc = Fragment("ACGTACGTAC", "abc");
    auto seven = Fragment("GGGCC", "sevenxx");
    auto contig = ContigOf({{abc, 0}, {seven, 10}});
    ASSERT_EQ(contig->GetLength(false), 15);
    const std::string text = Export("PAUP", *contig);
    // Names are padded to the longest plus one blank, so "abc" gets five spaces to match the seven
    // letters of "sevenxx". Rows cover the full 15 columns, with gaps where a fragment has no
    // letters.
    EXPECT_NE(text.find("\nabc     ACGTACGTAC-----\nsevenxx ----------GGGCC\n\n;"), std::string::npos) << text;

    for (const char* type : {"PAUP", "NEXS"}) {
        SCOPED_TRACE(type);
        Export(type, *contig);
        const std::string script = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests/nexus_oracle.py";
        const std::string out = folder / "rows.tsv";
        // An ASSERT stops here if the script fails, so the comparison below isn't made against
        // missing or stale output.
        ASSERT_EQ(exchange_test::RunTool({"/usr/bin/python3", script, folder / (std::string(type) + ".out")}, "", out), 0);
        EXPECT_EQ(ReadFile(out), "abc\tACGTACGTAC-----\nsevenxx\t----------GGGCC\n");
    }
}

// Real read names with marks that end or split a NEXUS word would make the file unreadable if
// written bare. They are quoted; Biopython and EMBOSS seqret read every row name unchanged.
TEST_F(NexusAfdilTest, RowNamesWithNexusMarksAreQuotedAndReadBackUnchanged)
{
    // The name given to the fragment, and the name an outside reader must report for it.
    struct NameCase {
        const char* name;
        const char* readBack;
    } const cases[] = {
        {"34_222_(80-A03-19).b.ab1", "34_222_(80-A03-19).b.ab1"},
        {"a;b", "a;b"},
        {"c[1]", "c[1]"},
        {"it's", "it's"},
        {"plain-read one", "plain_read_one"}, // a plain word keeps its old form
    };
    std::vector<std::pair<HXCounted<CPersistentAlignmentData>, int>> members;
    // The vector's size before the insertion serves as the offset, so the rows form a staircase
    // starting at columns 0 to 4 and the contig is 6 + 4 = 10 columns wide.
    for (const NameCase& c : cases)
        members.push_back({Fragment("ACGTAC", c.name), int(members.size())});
    auto contig = ContigOf(members);
    const std::string script = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests/nexus_oracle.py";
    for (const char* type : {"PAUP", "NEXS"}) {
        SCOPED_TRACE(type);
        const std::string text = Export(type, *contig);
        const std::string path = folder / (std::string(type) + ".out");
        ASSERT_EQ(exchange_test::RunTool({"/usr/bin/python3", script, path}, "", folder / "rows.tsv"), 0) << text;
        std::string expected;
        // Row i has i gaps before its letters and 4 - i after them; "a;b", at index 1, reads
        // -ACGTAC---.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            expected += std::string(cases[i].readBack) + "\t" + std::string(i, '-') + "ACGTAC" +
                        std::string(std::size(cases) - 1 - i, '-') + "\n";
        EXPECT_EQ(ReadFile(folder / "rows.tsv"), expected) << text;
        // A second reader guards against quoting that suits just one parser. From its output the
        // names alone are checked, as whole title lines, so a name cut short or with quotes left
        // on fails.
        ASSERT_EQ(exchange_test::RunTool({"seqret", "-sequence", "nexus::" + path, "-outseq", folder / "rows.fa",
                                          "-osformat2", "fasta", "-auto"},
                                         "", ""),
                  0)
            << text;
        const std::string fasta = ReadFile(folder / "rows.fa");
        for (const NameCase& c : cases)
            EXPECT_NE(fasta.find(std::string(">") + c.readBack + "\n"), std::string::npos) << fasta;
    }
}

TEST_F(NexusAfdilTest, AfdilRecord)
{
    // 161 letters fill two lines of 80 and leave the G alone on a third.
    auto fragment = Fragment(std::string(160, 'A') + "G", "case 1");
    const std::string note = "seen";
    fragment->SetNotes(note.data(), 4);
    const std::string text = Export("AFDL", *fragment);
    const std::size_t datetime = text.find("DATETIME: ");
    ASSERT_NE(datetime, std::string::npos);
    // The time comes from the clock, so it is cut out of the output and put into the expected
    // text. Its length is the one thing checked about it; the 10 skipped characters are "DATETIME:
    // ".
    const std::string stamp = text.substr(datetime + 10, text.find('\n', datetime) - datetime - 10);
    EXPECT_EQ(stamp.size(), 16u) << stamp; // "07 MAR 2024 0915"
    EXPECT_EQ(text, "VERSION: Readweaver 5.4.6\nCASENO: case 1\nSPECIMEN: \nDATETIME: " + stamp +
                        "\nSEQUENCE_TYPE: Fragment\nCOMMENTS: seen\nSEQUENCE_DATA:\n" + std::string(80, 'A') + "\n" +
                        std::string(80, 'A') + "\nG\nSEQUENCE_DATA_END:\n");
    // Asked for the other strand, the fragment is written reverse-complemented and left as it was.
    FileFormatSettings::Instance().SetExportStrand(true);
    const std::string reversed = Export("AFDL", *fragment);
    // The reverse complement starts with C, from the final G, followed by 160 T; the first line
    // therefore holds the C and 79 of them.
    EXPECT_NE(reversed.find("SEQUENCE_DATA:\nC" + std::string(79, 'T') + "\n"), std::string::npos);
    EXPECT_FALSE(fragment->IsComplemented());
    EXPECT_EQ(Letters(*fragment), std::string(160, 'A') + "G");
}

TEST_F(NexusAfdilTest, AfdilAmbiguitiesAsN)
{
    // Written as N, ambiguities become N and a gap stays a visible column (the set used has no gap letter).
    auto fragment = Fragment("ACRYM:TN", "case 2");
    // R, Y and M turn into N while A, C, T and the existing N stay, and the gap, held as a colon,
    // is written as a hyphen. Both rows set the option themselves, so neither depends on the order
    // they run in.
    struct Case {
        const char* name;
        bool asN;
        const char* bases;
    } const cases[] = {{"as they are", false, "ACRYM:TN"}, {"as N", true, "ACNNN-TN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatSettings::Instance().SetAmbiguitiesAsN(c.asN);
        const std::string text = Export("AFDL", *fragment);
        EXPECT_NE(text.find(std::string("SEQUENCE_DATA:\n") + c.bases + "\nSEQUENCE_DATA_END:\n"), std::string::npos) << text;
    }
}
