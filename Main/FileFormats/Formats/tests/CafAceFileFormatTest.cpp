// The CAF and ACE formats through the registry: MIRA's assembly of simulated reads imports with the
// layout the reads were made with; our own CAF export reads back through our reader and MIRA's
// converter; names from files never leave the file's folder.
#include "Main/FileFormats/Formats/CafAceFileFormat.h"

#include "FormatTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/FileFormats/Exchange/ScfFile.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

using namespace FormatTest;

namespace {

class CafAceFormatTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The lists are emptied before the registry is built again, so each test starts from one
        // fresh set of registrations.
        ClearFormatLists();
        BuildFileFormatRegistry();
        FileFormatSettings::Instance().Reset();
    }
    void TearDown() override { FileFormatSettings::Instance().Reset(); }

    // The tests here leave the type at 0 and so name no format; the driver has to find it from the
    // file. The list comes back newest first, so the last record of a file is item 1.
    CAlignmentDataList Import(const std::string& path, std::uint32_t type = 0)
    {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, type);
        return items;
    }

    // Children are numbered from 1. If two members share a name, the later one replaces the
    // earlier in the map, so a contig with such a pair has to be walked by index. The pointers are
    // borrowed and last only as long as the contig.
    static std::map<std::string, CPersistentAlignmentData*> Members(CPersistentAlignmentData& contig)
    {
        std::map<std::string, CPersistentAlignmentData*> members;
        for (std::int32_t i = 1; i <= contig.GetChildCount(); ++i)
            members[contig.GetChildData(i)->GetNameString()] = contig.GetChildData(i);
        return members;
    }

    HXCounted<CPersistentAlignmentData> Contig(const std::string& name,
                                               std::vector<HXCounted<CPersistentAlignmentData>> members)
    {
        auto contig = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
        // A Pascal string: the length goes in the first byte and the letters follow, so a name may
        // have at most 255 characters.
        unsigned char pascal[256] = {static_cast<unsigned char>(name.size())};
        std::copy(name.begin(), name.end(), pascal + 1);
        contig->SetName(pascal);
        for (auto& member : members)
            contig->AppendChild(member.Get(), false, true);
        // The length depends on where the members lie, so it is worked out once they have all been
        // appended.
        contig->RecomputeContigLength();
        return contig;
    }

    ScratchFolder folder;
};

// Read rN (N from 1 to 44, simulate_reads.py) starts at reference base (N-1)*60; MIRA lays the
// contig out on the other strand, so rN starts at column (44-N)*60 and the odd reads lie
// complemented.
void ExpectSimulatedLayout(CAlignmentDataList& items, bool withQualities)
{
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& contig = *items.GetAt(1);
    ASSERT_TRUE(contig.IsContig());
    ASSERT_EQ(contig.GetChildCount(), 44);
    for (std::int32_t i = 1; i <= 44; ++i) {
        CPersistentAlignmentData& read = *contig.GetChildData(i);
        // The number is taken from the read's name, not from its place among the children, so the
        // order of the members does not matter here.
        const int number = std::stoi(read.GetNameString().substr(1));
        SCOPED_TRACE(read.GetNameString());
        // Example: r44 starts at column 0 and r1 at 43 * 60 = 2580.
        EXPECT_EQ(read.GetOffset(), (44 - number) * 60);
        EXPECT_EQ(read.GetLength(false), 400);
        if (withQualities) {
            // The size is asserted before the first element is looked at, since a read without
            // qualities would give an empty list.
            ASSERT_EQ(Confidences(read).size(), 400u);
            EXPECT_EQ(Confidences(read)[0], 40);
        }
    }
    // The last read to start, r1, also ends last: 2580 + 400 = 2980.
    EXPECT_EQ(contig.GetLength(false), 43 * 60 + 400);
}

} // namespace

TEST_F(CafAceFormatTest, MiraAssemblyImportsWithItsLayoutAsCafAndAsAce)
{
    const std::string tests = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Exchange/tests";
    ASSERT_EQ(exchange_test::RunTool({"/usr/bin/python3", tests + "/simulate_reads.py", folder.Path()}, "", ""), 0);
    // mira is given its manifest by a relative name and creates sim_assembly in the working
    // directory, so the process moves into the scratch folder first.
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    ASSERT_EQ(exchange_test::RunTool({"mira", "manifest.conf"}, "", folder / "mira.log"), 0)
        << "mira (mira-assembler) must be installed";
    const std::string results = folder / "sim_assembly/sim_d_results/";

    CAlignmentDataList caf = Import(results + "sim_out.caf");
    ExpectSimulatedLayout(caf, true);
    CAlignmentDataList ace = Import(results + "sim_out.ace");
    ExpectSimulatedLayout(ace, false); // MIRA writes no read qualities into ACE
    // Both files carry the same reads: the letters of each member agree.
    auto cafMembers = Members(*caf.GetAt(1));
    // at() throws if the ACE file has a read that the CAF file lacks, so a missing name fails the
    // test too.
    for (auto& [name, read] : Members(*ace.GetAt(1)))
        EXPECT_EQ(Letters(*read), Letters(*cafMembers.at(name))) << name;

    // Our CAF export of MIRA's contig reads back with the same layout, and MIRA's converter reads it.
    FindExportFormat(FourCC("CAF3"))->ExportDataList(folder / "ours.caf", caf);
    CAlignmentDataList back = Import(folder / "ours.caf");
    ExpectSimulatedLayout(back, true);
    // The letters are compared with those of the first import, so a loss in our writer or in our
    // reader shows here.
    for (auto& [name, read] : Members(*back.GetAt(1)))
        EXPECT_EQ(Letters(*read), Letters(*cafMembers.at(name))) << name;
    ASSERT_EQ(exchange_test::RunTool({"miraconvert", "-f", "caf", "-t", "fasta", folder / "ours.caf", folder / "conv"},
                                     "", folder / "miraconvert.log"),
              0)
        << exchange_test::ReadText(folder / "miraconvert.log");
    // MIRA's read tags come back with our file: its strain tag names the converter's output.
    const std::string fasta = exchange_test::ReadText(folder / "conv_StrainX.unpadded.fasta");
    // A position of 0 means that the converter's output begins with the header line of our contig.
    // The space after the name rules out a longer name that merely starts the same way.
    EXPECT_EQ(fasta.find(">" + caf.GetAt(1)->GetNameString() + " "), 0u) << fasta.substr(0, 300);
    EXPECT_NE(fasta.find("nseq=44"), std::string::npos);
}

TEST_F(CafAceFormatTest, OwnExportReadsBack)
{
    // Bases chosen so that base lines begin with letters of ACE line starts and header keywords.
    const std::string first = "RDACGTDNAC" + std::string(50, 'A') + "DSACGTRDAC" + std::string(50, 'C') + "DNAGTA";
    const std::string second = "ACGTACGTAC";
    // The name has both a space and double quotes. The exporter has to quote it and turns the
    // inner quotes into single ones, so it comes back as read 'one'.
    auto a = Fragment(first, "read \"one\"");
    auto b = Fragment(second, "two");
    // The qualities are written before the read is turned and are not symmetrical, so a reader or
    // writer that forgot to turn them along with the bases would be found out.
    b->WriteConfidences(std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 10, 20, 30, 40}.data(), 0, 10, true);
    b->SetOffset(5);
    b->ReverseComplementAll(*CAmbiguityMgr::Instance());
    a->TrimRange(0, 2);
    // Complemented and trimmed at one end only: its read range counts along the read as written.
    auto c = Fragment("GATTACAGGCCTTAA", "three");
    c->SetOffset(20);
    c->ReverseComplementAll(*CAmbiguityMgr::Instance());
    // Cutting one end only is what gives the test its force: with equal cuts at both ends, a range
    // mirrored the wrong way would still select the same bases.
    c->TrimRange(0, 4);
    // CAF is a format of lines, so the carriage return inside the note has to be carried through
    // the export and restored on import.
    const std::string note = "line one\rline two";
    a->SetNotes(note.data(), std::int32_t(note.size()));
    // The status belongs to the record of the original data, which the fragment need not have yet;
    // hence the call that creates it on demand.
    a->GetOrCreateOriginalData()->GetDBRecord()->SetProcessStatus("PASS");
    auto contig = Contig("contig/1", {a, b, c});
    CAlignmentDataList items;
    items.Append(contig.Get());
    FindExportFormat(FourCC("CAF2"))->ExportDataList(folder / "round.caf", items);

    const std::string text = exchange_test::ReadText(folder / "round.caf");
    // Offset 5 counts from 0, so the ten bases cover columns 6 to 15. The columns are written high
    // to low because the read lies complemented, while the read's own range stays 1 to 10.
    EXPECT_NE(text.find("Assembled_from two 15 6 1 10 \n"), std::string::npos) << text;
    EXPECT_NE(text.find("Assembled_from \"read 'one'\" 1 "), std::string::npos) << text;
    EXPECT_NE(text.find("ProcessStatus \"PASS\"\n"), std::string::npos);

    CAlignmentDataList back = Import(folder / "round.caf");
    ASSERT_EQ(back.GetCount(), 1);
    auto members = Members(*back.GetAt(1));
    ASSERT_EQ(members.size(), 3u);
    CPersistentAlignmentData& one = *members.at("read 'one'");
    CPersistentAlignmentData& two = *members.at("two");
    // The two bases trimmed from the front before the export stay hidden after the import.
    EXPECT_EQ(Letters(one), first.substr(2));
    EXPECT_EQ(one.GetOffset(), 0);
    EXPECT_EQ(one.GetNotes(), note);
    char status[64] = {};
    one.GetOriginalData()->GetDBRecord()->GetProcessStatus(status, sizeof status);
    EXPECT_STREQ(status, "PASS");
    EXPECT_EQ(Letters(two), Letters(*b));
    EXPECT_EQ(two.GetOffset(), 5);
    EXPECT_TRUE(two.IsComplemented());
    // The expected values are those of b after it was turned, so the order counts as well as the
    // numbers.
    EXPECT_EQ(Confidences(two), Confidences(*b));
    CPersistentAlignmentData& three = *members.at("three");
    EXPECT_EQ(Letters(three), Letters(*c));
    // The offset is compared with c's state after trimming, not with the 20 set before it.
    EXPECT_EQ(three.GetOffset(), c->GetOffset());
    EXPECT_TRUE(three.IsComplemented());
}

TEST_F(CafAceFormatTest, EqualShortNamesGetTheirOwnScfFiles)
{
    // Two traced fragments of one name: the second must not overwrite the first's SCF file.
    Scf::Chromatogram trace;
    trace.letters = "ACGT";
    // The peaks are sample positions, and the last one, 14, lies within the 16 samples given to
    // each channel.
    trace.peaks = {2, 6, 10, 14};
    for (auto& channel : trace.channels)
        channel.assign(16, 7);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(Scf::Write(trace, 3, bytes), 0);
    exchange_test::WriteBytes(folder / "t.scf", bytes);
    // The same file is overwritten and imported again below. Both fragments therefore get the name
    // t, and the first must keep the trace it read, not go back to the file.
    CAlignmentDataList first = Import(folder / "t.scf");
    trace.letters = "GGGG";
    ASSERT_EQ(Scf::Write(trace, 3, bytes), 0);
    exchange_test::WriteBytes(folder / "t.scf", bytes);
    CAlignmentDataList second = Import(folder / "t.scf");
    CAlignmentDataList items;
    items.Append(first.GetAt(1));
    items.Append(second.GetAt(1));
    std::filesystem::create_directory(folder / "out");
    FindExportFormat(FourCC("CAF3"))->ExportDataList(folder / "out/pair.caf", items);
    std::vector<std::string> scfFiles;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "out"))
        if (entry.path().extension() == ".scf")
            scfFiles.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order. After sorting, t.scf comes first because '.' is
    // less than '_'.
    std::sort(scfFiles.begin(), scfFiles.end());
    // The second name is padded with underscores to 22 characters and then gets a four-letter
    // counter, which makes 26 before the extension.
    const std::string other = "t" + std::string(21, '_') + "aaaa.scf";
    EXPECT_EQ(scfFiles, (std::vector<std::string>{"t.scf", other}));
    // The contents are checked as well as the names: the first fragment keeps the plain name and
    // its own letters, and the second gets the numbered file.
    for (const auto& [name, letters] : {std::pair{"t.scf", "ACGT"}, std::pair{other.c_str(), "GGGG"}}) {
        std::vector<std::uint8_t> written = exchange_test::ReadBytes(folder / ("out/" + std::string(name)));
        Scf::Chromatogram read;
        ASSERT_EQ(Scf::Read(written.data(), written.size(), Scf::kAll, read), 0);
        EXPECT_EQ(read.letters, letters);
    }
}

TEST_F(CafAceFormatTest, NamesFromTheFileNeverLeaveItsFolder)
{
    std::filesystem::create_directory(folder / "inner");
    // This file does exist, so the refusal below must come from the form of the name and not from
    // a file that could not be found.
    exchange_test::WriteBytes(folder / "outside.scf", {});
    WriteFile(folder / "inner/evil.caf", "Sequence : r1\nIs_read\nSCF_File ../outside.scf\n\nDNA : r1\nACGT\n\n"
                                         "Sequence : r2\nIs_read\nSCF_File missing.scf\n\nDNA : r2\nACGA\n");
    (void)TakeUserNotices();
    CAlignmentDataList items = Import(folder / "inner/evil.caf");
    // Both reads are imported although neither gets its trace: a bad companion costs a notice, not
    // the sequence.
    ASSERT_EQ(items.GetCount(), 2);
    const std::vector<std::string> notices = TakeUserNotices();
    ASSERT_EQ(notices.size(), 2u);
    // Records come newest first.
    EXPECT_EQ(notices[0], "Auxilliary file missing.scf not imported due to error #-43.");
    // With the newest record first, the second notice belongs to r1. It has to give the refused
    // name and the reason.
    EXPECT_NE(notices[1].find("../outside.scf"), std::string::npos);
    EXPECT_NE(notices[1].find("not a plain file name"), std::string::npos);
    // The two dot names, a name with a separator and the empty name are all refused, as none of
    // them names a file within the folder.
    for (const char* name : {"..", ".", "a/b", ""})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    EXPECT_TRUE(IsPlainFileName("r1.scf"));
}

TEST_F(CafAceFormatTest, AceReadsTakeTheirTraceFromThePhdFileFirst)
{
    // The assembler's layout: edit_dir with the ACE file, phd_dir and chromat_dir beside it.
    for (const char* sub : {"edit_dir", "phd_dir", "chromat_dir"})
        std::filesystem::create_directory(folder / sub);
    Scf::Chromatogram trace;
    // Twelve bases with peaks at 2, 6, 10 and so on up to 46, inside the 50 samples of each
    // channel.
    trace.letters = "ACGTACGTACGT";
    for (int i = 0; i < 12; ++i)
        trace.peaks.push_back(std::uint32_t(2 + 4 * i));
    for (auto& channel : trace.channels)
        channel.assign(50, 7);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(Scf::Write(trace, 3, bytes), 0);
    exchange_test::WriteBytes(folder / "chromat_dir/r1.scf", bytes);
    exchange_test::WriteBytes(folder / "chromat_dir/r2.scf", bytes);
    std::string phd = "BEGIN_SEQUENCE r1\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: r1.scf\n\nEND_COMMENT\n\nBEGIN_DNA\n";
    // Positions here start at 3, one more than the chromatogram's peaks, so a position tells which
    // file it came from. For the second base, index 1, the PHD file gives 3 + 4 = 7 and the
    // chromatogram 2 + 4 = 6.
    for (int i = 0; i < 12; ++i)
        phd += std::string(1, "acgt"[i % 4]) + " 30 " + std::to_string(3 + 4 * i) + "\n";
    WriteFile(folder / "phd_dir/r1.phd.1", phd + "END_DNA\n\nEND_SEQUENCE\n");
    // r1 names a PHD file that exists, r2 one that does not. r2 must then fall back on the
    // chromatogram named in its DS line.
    WriteFile(folder / "edit_dir/run.ace",
              "CO Contig1 12 2 2 U\nACGTACGTACGT\n\nBQ\n20 20\n\nAF r1 U 1\nAF r2 U 1\n\n"
              "RD r1 12 0 0\nACGTACGTACGT\n\nQA 1 12 1 12\nDS CHROMAT_FILE: r2.scf PHD_FILE: r1.phd.1 TIME: x\n\n"
              "RD r2 12 0 0\nACGTACGTACGT\n\nQA 1 12 1 12\nDS CHROMAT_FILE: r2.scf PHD_FILE: gone.phd.1 TIME: x\n\n");
    CAlignmentDataList items = Import(folder / "edit_dir/run.ace");
    ASSERT_EQ(items.GetCount(), 1);
    auto members = Members(*items.GetAt(1));
    CPersistentAlignmentData& r1 = *members.at("r1");
    CPersistentAlignmentData& r2 = *members.at("r2");
    // Both reads must have a trace before positions are asked for; the ASSERT ends the test
    // otherwise.
    ASSERT_TRUE(r1.HasChromatogram());
    ASSERT_TRUE(r2.HasChromatogram());
    // r1's peaks are the PHD file's, r2's (whose PHD file is missing) the chromatogram's.
    EXPECT_EQ(r1.GetTracePositionAt(1, true), 7);
    EXPECT_EQ(r2.GetTracePositionAt(1, true), 6);
}

TEST_F(CafAceFormatTest, AceCompanionsContigsOfOneAndClippedReads)
{
    // The companion's name replaces everything from ".ace" on, a trailing ".txt" included. A path
    // without ".ace" has no companion, and the result is empty.
    EXPECT_EQ(AuxiliaryFileName("/d/run.ace.txt", ".qual"), "run.qual");
    EXPECT_EQ(AuxiliaryFilePath("/d/run.ace.txt", "run.qual"), "/d/run.qual");
    EXPECT_EQ(AuxiliaryFileName("/d/run.txt", ".qual"), "");
    // r1 keeps bases 2 to 11 of its QA range, and r2 lies complemented from column 5. Contig2
    // holds a single read, the case that is imported without a contig around it.
    WriteFile(folder / "run.ace", "CO Contig1 20 2 3 U\nACGTACGTACACGTACGTAC\n\nBQ\n20 20\n\n"
                                  "AF r1 U 1\nAF r2 C 5\n\n"
                                  "RD r1 12 0 0\nACGTACGTACGT\n\nQA 1 12 2 11\nDS CHROMAT_FILE: r1.scf TIME: x\n\n"
                                  "RD r2 12 0 0\nACGTACGTACGT\n\nQA 1 12 1 12\nDS x\n\n"
                                  "CO Contig2 5 1 1 U\nACGTA\n\nBQ\n9\n\nAF r3 U 1\n\nRD r3 5 0 0\nACGTA\n\nQA 1 5 1 5\nDS x\n");
    // The lines before the first ">" belong to no read and are skipped, a name ends at the first
    // space, and the records need not follow the order of the ACE file. The value 300 does not fit
    // a byte: 300 - 256 = 44.
    WriteFile(folder / "run.qual", "junk 1 2\n>r2 extra\n1 2 3 4 5 6 7 8 9 10 11 300\n>r1\n" +
                                       std::string("5 5 5 5 5 5 5 5 5 5 5 5\n"));
    CAlignmentDataList items = Import(folder / "run.ace");
    ASSERT_EQ(items.GetCount(), 2);
    // Newest first: Contig2 has one read, which is imported on its own.
    EXPECT_EQ(items.GetAt(1)->GetNameString(), "r3");
    EXPECT_FALSE(items.GetAt(1)->IsContig());
    CPersistentAlignmentData& contig = *items.GetAt(2);
    ASSERT_TRUE(contig.IsContig());
    auto members = Members(contig);
    CPersistentAlignmentData& r1 = *members.at("r1");
    CPersistentAlignmentData& r2 = *members.at("r2");
    // r1 starts at column 1 + 2 - 1, counted from 1, and r2 at column 5; the first column holds
    // no member and goes.
    EXPECT_EQ(r1.GetOffset(), 0);
    // The range 2 to 11 holds 11 - 2 + 1 = 10 bases.
    EXPECT_EQ(r1.GetLength(false), 10);
    // r1 now starts at column 2 and r2 at column 5. With the empty first column gone, the distance
    // of 3 is r2's offset.
    EXPECT_EQ(r2.GetOffset(), 3);
    // r2 reaches furthest: offset 3 plus 12 bases is 15. The contig's 20 columns in the file do
    // not count, since no member covers the last four.
    EXPECT_EQ(contig.GetLength(false), 15);
    // r2 lies complemented: its qualities are reversed, and 300 keeps its low 8 bits.
    EXPECT_EQ(Confidences(r2), (std::vector<int>{44, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

// An ACE file holds a complemented read already turned to the contig's direction, and its QA
// range counts along the turned read; mirroring it (as CAF's ranges must be) would keep the wrong
// end.
TEST_F(CafAceFormatTest, AceQualityRangeOfAComplementedReadCountsAlongTheContig)
{
    // The read called whole covers every column, so none is dropped and offsets stay as the file
    // gives them. Of turned, the range 1 to 6 keeps GTAACC; a mirrored range, 5 to 10, would keep
    // CCGGTT.
    WriteFile(folder / "turned.ace", "AS 1 2\n\nCO Contig1 14 2 1 U\nAAGTAACCGGTTAA\n\nBQ\n20 20 20 20 20 20 20 20 20 20 20 20 20 20\n\n"
                                     "AF whole U 1\nAF turned C 3\n\n"
                                     "RD whole 14 0 0\nAAGTAACCGGTTAA\n\nQA 1 14 1 14\nDS x\n\n"
                                     "RD turned 10 0 0\nGTAACCGGTT\n\nQA 1 6 1 6\nDS x\n\n");
    CAlignmentDataList items = Import(folder / "turned.ace");
    ASSERT_EQ(items.GetCount(), 1);
    auto members = Members(*items.GetAt(1));
    CPersistentAlignmentData& turned = *members.at("turned");
    EXPECT_EQ(Letters(turned), "GTAACC");
    // AF gives column 3 counted from 1, which is offset 2.
    EXPECT_EQ(turned.GetOffset(), 2);
    EXPECT_EQ(Letters(*members.at("whole")), "AAGTAACCGGTTAA");
    // The read lies complemented in the contig, and its original data keeps its own direction.
    EXPECT_TRUE(turned.IsComplemented());
    EXPECT_FALSE(members.at("whole")->IsComplemented());
    ASSERT_NE(turned.GetOriginalData(), nullptr);
    // The original data holds all ten bases, with the clipped ones included: the reverse
    // complement of GTAACCGGTT is AACCGGTTAC. They are stored as codes and are turned into letters
    // in place before the comparison.
    std::vector<std::uint8_t> original = turned.GetOriginalData()->ReadBases();
    CAmbiguityMgr::Instance()->DecodeToLetters(original.data(), std::int32_t(original.size()), true, false);
    EXPECT_EQ(std::string(original.begin(), original.end()), "AACCGGTTAC");
}

// Real assemblers' ACE files (phrap with consed, consed's sample, CAP3) from Biopython's test data:
// every member of every contig keeps the bases of its QA range at the column the file gives it and
// the strand it lies on, as Biopython's ACE reader lays them out (ace_layout_oracle.py); the
// contig is as long as its members reach, and two reads of one contig by one name (contig1.ace has
// a pair) are both kept.
TEST_F(CafAceFormatTest, RealAssemblersAceFilesImportWithTheirLayout)
{
    const std::string data = "/usr/share/doc/python-biopython-doc/Tests/Ace/";
    const std::string oracle = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/tests/ace_layout_oracle.py";
    for (const std::string name : {"contig1.ace", "consed_sample.ace", "seq.cap.ace"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(data + name + ".gz")) << "python-biopython-doc must be installed";
        // The oracle gets the packed file and the scratch folder, where the plain ACE file that is
        // imported below must end up. What it prints is the layout, kept in a file beside it.
        ASSERT_EQ(exchange_test::RunTool({"/usr/bin/python3", oracle, data + name + ".gz", folder.Path()}, "",
                                         folder / (name + ".layout")),
                  0);
        std::istringstream layout(exchange_test::ReadText(folder / (name + ".layout")));

        CAlignmentDataList items = Import(folder / name);
        std::map<std::string, CPersistentAlignmentData*> contigs;
        // A contig with one read is imported as a bare fragment, so it stays out of the map, but
        // its length is checked like the others.
        for (std::int32_t i = 1; i <= items.GetCount(); ++i) {
            EXPECT_GT(items.GetAt(i)->GetLength(false), 0) << items.GetAt(i)->GetNameString();
            if (items.GetAt(i)->IsContig())
                contigs[items.GetAt(i)->GetNameString()] = items.GetAt(i);
        }

        std::size_t contigCount = 0, readCount = 0, complementedCount = 0;
        CPersistentAlignmentData* contig = nullptr;
        std::int32_t nextMember = 1, firstOffset = 0;
        std::string word;
        // The layout is a stream of words: CONTIG with a name and a length opens a contig, and the
        // reads that follow each give a name, an offset, letters and a strand.
        while (layout >> word) {
            if (word == "CONTIG") {
                // The previous contig is finished when the next one begins, so this is where
                // members left over are noticed. The last contig has no successor and gets the
                // same check after the loop.
                if (contig) {
                    EXPECT_EQ(nextMember, contig->GetChildCount() + 1) << "members the file does not have";
                }
                std::string contigName;
                std::int32_t length = 0;
                layout >> contigName >> length;
                ASSERT_TRUE(contigs.count(contigName)) << contigName;
                contig = contigs.at(contigName);
                EXPECT_EQ(contig->GetLength(false), length);
                nextMember = 1;
                // Starting from the largest value lets the first member's offset replace it. The
                // result must be 0, because leading columns without a member are dropped on
                // import.
                firstOffset = std::numeric_limits<std::int32_t>::max();
                for (std::int32_t i = 1; i <= contig->GetChildCount(); ++i)
                    firstOffset = std::min(firstOffset, contig->GetChildData(i)->GetOffset());
                EXPECT_EQ(firstOffset, 0);
                ++contigCount;
                continue;
            }
            std::string readName, letters, strand;
            std::int32_t offset = 0;
            layout >> readName >> offset >> letters >> strand;
            SCOPED_TRACE(readName);
            ASSERT_NE(contig, nullptr);
            ASSERT_LE(nextMember, contig->GetChildCount());
            // Members are taken by index in the order of the file. A lookup by name would mix up
            // the two reads of contig1.ace that share one.
            CPersistentAlignmentData& read = *contig->GetChildData(nextMember++);
            EXPECT_EQ(read.GetNameString(), readName);
            std::string ours = Letters(read);
            // A gap in our letters is ':' where ACE writes '*', so one is replaced before the
            // texts are compared.
            std::replace(ours.begin(), ours.end(), ':', '*');
            EXPECT_EQ(ours, letters);
            EXPECT_EQ(read.GetOffset() - firstOffset, offset);
            EXPECT_EQ(read.IsComplemented(), strand == "C");
            ++readCount;
            complementedCount += strand == "C";
        }
        if (contig) {
            EXPECT_EQ(nextMember, contig->GetChildCount() + 1) << "members the file does not have";
        }
        // Each contig of the layout was found by name above; equal counts show that the import
        // made no others.
        EXPECT_EQ(contigCount, contigs.size());
        // These two lower bounds keep an empty or cut-short layout, with which the loop would
        // check nothing, from passing.
        EXPECT_GT(readCount, 5u);
        EXPECT_GT(complementedCount, 0u);
    }
}

// A second sequence under one name is told once, and only when the notice window is already there.
TEST_F(CafAceFormatTest, ASecondSequenceUnderOneNameIsToldOnlyToAnOpenWindow)
{
    // It is static because the query is a plain function pointer: a lambda that converts to one
    // cannot capture, but it can read a static variable.
    static bool windowOpen = false;
    // The query is installed as the guard is built and the former one is put back by the
    // destructor, which also runs when an ASSERT returns early. Later tests then do not see this
    // window.
    struct QueryGuard {
        UserNoticeWindowQuery before = SetUserNoticeWindowQuery(+[] { return windowOpen; });
        ~QueryGuard() { (void)SetUserNoticeWindowQuery(before); }
    } guard;
    WriteFile(folder / "twice.caf", "Sequence : r1\nIs_read\n\nDNA : r1\nACGT\n\nDNA : r1\nACGA\n");
    const std::string warning =
        "Warning: overwriting data for sequence 'r1' with unexpected second sequence with that same name.";
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "window open" : "no window");
        windowOpen = open;
        (void)TakeUserNotices();
        CAlignmentDataList items = Import(folder / "twice.caf");
        ASSERT_EQ(items.GetCount(), 1);
        // A repeated sequence replaces the earlier one and is not appended: the length is 4, not
        // 8, whether the window is open or not.
        EXPECT_EQ(items.GetAt(1)->GetLength(false), 4);
        EXPECT_EQ(TakeUserNotices(), open ? std::vector<std::string>{warning} : std::vector<std::string>{});
    }
}

TEST_F(CafAceFormatTest, RefrigeratorsBecomeFoldersAndClippingToMinusOneHidesEverything)
{
    // The folder's name is carried in a tag inside the comment, and the text after the tag, here
    // "n", stays as the read's note. Both reads name the same Box, so one folder must hold them
    // both.
    WriteFile(folder / "box.caf", "Sequence : r1\nIs_read\nX-ReadweaverComment \"</X-ReadweaverRefrigerator Box>n\"\n\n"
                                  "DNA : r1\nACGT\n\nSequence : r2\nIs_read\n"
                                  "X-ReadweaverComment \"</X-ReadweaverRefrigerator Box>\"\nClipping QUAL 1 -1\n\n"
                                  "DNA : r2\nACGTAC\n");
    CAlignmentDataList items = Import(folder / "box.caf");
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& box = *items.GetAt(1);
    EXPECT_TRUE(box.IsFreezer());
    EXPECT_EQ(box.GetNameString(), "Box");
    ASSERT_EQ(box.GetChildCount(), 2);
    // The order within the folder is newest first as well, so r2, the later record, is child 1.
    EXPECT_EQ(box.GetChildData(1)->GetNameString(), "r2");
    // A clipping range from 1 to -1 is empty. The read is still imported, but none of its six
    // bases is visible.
    EXPECT_EQ(box.GetChildData(1)->GetLength(false), 0);
    EXPECT_EQ(box.GetChildData(2)->GetNotes(), "n");
}

TEST_F(CafAceFormatTest, ScfFileNamesOfTheExport)
{
    int counter = 0;
    // A slash would point into a folder, so it becomes an underscore. This short name uses up no
    // number, as the next call still gets aaaa.
    EXPECT_EQ(MakeScfFileName("a/b", counter), "a_b.scf");
    const std::string longName(30, 'x');
    EXPECT_EQ(MakeScfFileName(longName, counter), std::string(21, 'x') + "_aaaa.scf");
    // Both long names are cut to the same 21 letters, and only the counter, which the previous
    // call moved on, tells them apart.
    EXPECT_EQ(MakeScfFileName(longName + "y", counter), std::string(21, 'x') + "_aaab.scf");
    // The four letters are the counter in base 26, with a for 0. 677 is 1 * 676 + 0 * 26 + 1,
    // which gives the digits 0, 1, 0, 1 and so abab.
    counter = 26 * 26 + 1;
    EXPECT_EQ(MakeScfFileName(longName, counter), std::string(21, 'x') + "_abab.scf");
}
