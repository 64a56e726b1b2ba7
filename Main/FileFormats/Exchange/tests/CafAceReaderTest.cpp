// The CAF and ACE reader: the format's own cases, our fixes for files we write ourselves, and
// real assemblies written by MIRA and read by Biopython.
#include "Main/FileFormats/Exchange/CafAceReader.h"
#include "Main/FileFormats/Exchange/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <map>

using namespace exchange_test;

namespace {

// Parses short CAF and ACE texts, and assemblies made by MIRA, and checks the records that come
// out. Caf and Ace differ only in the flag given to ParseCafText, which selects the line forms
// that are recognised. Records are then reached through TopLevel, Children or FindByName, so the
// tests cover the parent and child links as well as the fields. One test builds a CafAssembly by
// hand to pin down its naming and attachment rules, and the last compares the ACE result with what
// Biopython reads from the same file.
std::unique_ptr<CafAssembly> Caf(std::string_view text) { return ParseCafText(text, true); }
std::unique_ptr<CafAssembly> Ace(std::string_view text) { return ParseCafText(text, false); }

// Keeps the order of the list, since several tests check the order of the records and not only
// which ones exist.
std::vector<std::string> Names(const std::vector<CafSequence*>& records)
{
    std::vector<std::string> names;
    for (const CafSequence* record : records)
        names.push_back(record->Name());
    return names;
}

const CafSegment kAceQaMark = {-1, -1, 30000, 0};

} // namespace

TEST(CafReader, ContigWithOneComplementedRead)
{
    auto assembly = Caf("Sequence : \"r1\"\nIs_read\nPadded\nStrand Forward\nSCF_File r1.scf\n\n"
                        "DNA : r1\nACGTACGTAC\nGGGGGCCCCC\nBaseQuality : r1\n20 30 40\n"
                        "Sequence : c1\nIs_contig\nAssembled_from r1 1 10 10 1\n");
    // The read was created first, as a record of its own; being named in Assembled_from moves it
    // below the contig, so only c1 stays at the top.
    ASSERT_EQ(Names(assembly->TopLevel()), std::vector<std::string>{"c1"});
    CafSequence* contig = assembly->TopLevel()[0];
    EXPECT_EQ(contig->Kind(), CafKind::Contig);
    ASSERT_EQ(contig->Children().size(), 1u);
    CafSequence* read = contig->Children()[0];
    EXPECT_EQ(read->Name(), "r1");
    EXPECT_EQ(read->Kind(), CafKind::Read);
    EXPECT_TRUE(read->IsComplemented());
    // The line's second pair runs down from 10 to 1. That marks the read as complemented, and the
    // segment is stored with both pairs ascending.
    EXPECT_EQ(read->Segments(), (std::vector<CafSegment>{{1, 10, 1, 10}}));
    EXPECT_EQ(read->Bases(), "ACGTACGTACGGGGGCCCCC");
    // Three qualities for twenty bases are kept as they are; the parser does not demand equal
    // counts.
    EXPECT_EQ(read->Qualities(), (std::vector<std::uint8_t>{20, 30, 40}));
    EXPECT_EQ(read->ScfFile(), "r1.scf");
    // The strand comes from the Strand line and is independent of the complemented placement in
    // the contig.
    EXPECT_FALSE(read->IsReverseStrand());
}

TEST(AceReader, ContigReadsClipsAndDescription)
{
    auto assembly = Ace("CO Contig1 20 2 3 U\nACGTACGTAC\nACGTACGTAC\n\nBQ\n20 20 20\n\n"
                        "AF r1 U 1\nAF r2 C 5\nBS 1 20 r1\n\n"
                        "RD r1 12 0 0\nACGTACGTACGT\n\nQA 1 12 2 11\n"
                        "DS CHROMAT_FILE: r1.scf PHD_FILE: r1.phd.1 TIME: Sat Jan  1 11:11:11 2000\n\n"
                        "RD r2 12 0 0\nACGTXXXTACGT\n\nQA 1 12 1 12\nDS CHROMAT_FILE: r2.scf\n\n"
                        "CT{\nContig1 comment x 1 2 020101:000000\n}\n");
    ASSERT_EQ(Names(assembly->TopLevel()), std::vector<std::string>{"Contig1"});
    CafSequence* contig = assembly->TopLevel()[0];
    EXPECT_EQ(contig->Kind(), CafKind::Contig);
    EXPECT_EQ(contig->Bases(), "ACGTACGTACACGTACGTAC");
    EXPECT_TRUE(contig->Qualities().empty()) << "a contig's BQ values are not read";
    ASSERT_EQ(Names(contig->Children()), (std::vector<std::string>{"r1", "r2"}));
    CafSequence* r1 = contig->Children()[0];
    CafSequence* r2 = contig->Children()[1];
    EXPECT_FALSE(r1->IsComplemented());
    EXPECT_TRUE(r2->IsComplemented());
    // The first segment is the overlap of the two QA ranges: 1 to 12 and 2 to 11 give 2 to 11. The
    // second carries the start from the read's AF line, here 1, in its last place.
    EXPECT_EQ(r1->Segments(), (std::vector<CafSegment>{{2, 11, -1, -1}, {-1, -1, 30000, 1}}));
    EXPECT_EQ(r1->Kind(), CafKind::Read);
    EXPECT_EQ(r1->Comment(), "CHROMAT_FILE: r1.scf PHD_FILE: r1.phd.1 TIME: Sat Jan  1 11:11:11 2000");
    EXPECT_EQ(r1->ScfFile(), "r1.scf");
    // The name counts only when a blank follows it. In r1 the PHD_FILE part comes after it, while
    // in r2 the line ends there.
    EXPECT_EQ(r2->ScfFile(), "") << "no blank after the chromatogram name";
    // Runs of X in the bases become masked ranges, counted from 0 with both ends included: the
    // fifth to seventh letters give 4 to 6.
    EXPECT_EQ(r2->MaskedRanges(), (std::vector<std::array<std::int32_t, 2>>{{4, 6}}));
    (void)kAceQaMark;
}

TEST(CafReader, BodiesEndAtTheNextHeaderOrTheEndOfTheText)
{
    // No Sequence line is given, so the DNA header alone must create the record, and the later
    // headers must find it again by name. The text ends without a line break to check that the
    // last number is still taken.
    auto assembly = Caf("DNA : r1\nACGT\nACGT\nBaseQuality : r1\n0 100 101 -3\nBasePosition : r1\n5 9 70000");
    ASSERT_EQ(assembly->TopLevel().size(), 1u);
    CafSequence* read = assembly->TopLevel()[0];
    EXPECT_EQ(read->Bases(), "ACGTACGT");
    // Qualities outside 0 to 100 become 0, so 101 and -3 are both stored as 0 while 100 is kept.
    EXPECT_EQ(read->Qualities(), (std::vector<std::uint8_t>{0, 100, 0, 0}));
    // Positions are kept in 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(read->BasePositions(), (std::vector<std::uint16_t>{5, 9, std::uint16_t(70000)}));
}

// Lines that each format skips or drops, and what is left.
struct SkipCase {
    const char* name;
    // Selects the format for the case: true for CAF, false for ACE.
    bool caf;
    const char* text;
    const char* expectScf; // the read r1's SCF file name after the text
    CafKind expectKind;
};

// Many rows put SCF_File a1 after the line under test, so the result shows that only that line was
// dropped and parsing went on. Where the SCF_File line is itself the one dropped, the expected
// name is empty. In DescriptionMakesARead the kind set by Is_contig is overridden by the later
// Description, which also supplies the file name.
const SkipCase kSkipCases[] = {
    {"CafSkipsDnaWithoutColon", true, "Sequence : r1\nDNA r1\nSCF_File a1\n", "a1", CafKind::Read},
    {"CafSkipsAfLines", true, "Sequence : r1\nAF r1 U 1\nSCF_File a1\n", "a1", CafKind::Read},
    {"AceSkipsAssembledFromWithoutStar", false, "Sequence : r1\nAssembled_from x 1 2 1 2\nSCF_File a1\n", "a1",
     CafKind::Contig},
    {"OneLetterArgumentDropsTheLine", true, "Sequence : r1\nTag X 1 2\nSCF_File a1\n", "a1", CafKind::Read},
    {"ContigAsNameDropsTheLine", true, "Sequence : r1\nSCF_File Contig\n", "", CafKind::Read},
    {"GroupAsNameDropsTheLine", true, "Sequence : r1\nSCF_File Group\n", "", CafKind::Read},
    {"TwoQuotesAreAWord", true, "Sequence : r1\nSCF_File \"\"\n", "\"\"", CafKind::Read},
    {"UnderscoredProcessStatusIsAnotherTag", true, "Sequence : r1\nProcess_status x\nSCF_File a1\n", "a1",
     CafKind::Read},
    {"DescriptionMakesARead", true, "Sequence : r1\nIs_contig\nDescription CHROMAT_FILE: z.scf more\n", "z.scf",
     CafKind::Read},
    {"TagBeforeAnyRecordIsIgnored", true, "SCF_File early\nSequence : r1\n", "", CafKind::Read},
    {"CommentsAreSkipped", true, "// SCF_File x\nSequence : r1 // note\nSCF_File b1 // c\n", "b1", CafKind::Read},
};

class CafSkips : public testing::TestWithParam<SkipCase> {};

TEST_P(CafSkips, LeaveTheRest)
{
    auto assembly = ParseCafText(GetParam().text, GetParam().caf);
    CafSequence* read = assembly->FindByName("r1");
    // Ends the test before the pointer is used, in case a skipped line also lost the record.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ScfFile(), GetParam().expectScf);
    EXPECT_EQ(read->Kind(), GetParam().expectKind);
}

INSTANTIATE_TEST_SUITE_P(Cases, CafSkips, testing::ValuesIn(kSkipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CafReader, TagFormsFillTheirFields)
{
    // The literals join into one text, so their order is the order of parsing, which matters for
    // the lists of clippings and tags below.
    auto assembly = Caf("Sequence : r1\nIs_read\nAsped 01-Feb-2003\nDye \"big dye\"\nPrimer p1 \"two\"\n"
                        "ProcessStatus \"PASS\"\nTemplate t1\nLigation_no l1\nSequencing_vector v1\nStolen s1\n"
                        "Staden_id 42\nBase_caller phred\nSeq_vec SVEC 1 20 \"vector\"\nClone_vec CVEC 5 9\n"
                        "Clipping QUAL 3 90\nClipping* 1 2\nTag COMM 7 8 \"a note\"\nTag FEAT 2 3\n"
                        "Insert_size 100 200\nAlign_to_SCF 1 10 20 11\nStrand Reverse\n"
                        "X-ReadweaverComment \"</X-ReadweaverRefrigerator Box>hello\"\nX-ReadweaverOrigin 17\n"
                        "X-ReadweaverNumbering reverse\nX-ReadweaverIsReferenceSequence\n");
    CafSequence* r = assembly->FindByName("r1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetText(CafSequence::AspedDate), "01-Feb-2003");
    EXPECT_EQ(r->GetText(CafSequence::Dye), "big dye");
    // Quotes are removed when they enclose the whole value, as for the dye, but stay when the
    // quoted part follows another word.
    EXPECT_EQ(r->GetText(CafSequence::Primer), "p1 \"two\"");
    EXPECT_EQ(r->GetText(CafSequence::ProcessStatus), "PASS");
    EXPECT_EQ(r->GetText(CafSequence::Template), "t1");
    EXPECT_EQ(r->GetText(CafSequence::Ligation), "l1");
    EXPECT_EQ(r->GetText(CafSequence::SequencingVectorName), "v1");
    EXPECT_EQ(r->GetText(CafSequence::Stolen), "s1");
    EXPECT_EQ(r->GetText(CafSequence::StadenId), "42");
    EXPECT_EQ(r->GetText(CafSequence::BaseCaller), "phred");
    ASSERT_TRUE(r->SequencingVectorClip());
    EXPECT_EQ(r->SequencingVectorClip()->type, "SVEC");
    EXPECT_EQ(r->SequencingVectorClip()->comment, "vector");
    ASSERT_TRUE(r->CloneVectorClip());
    EXPECT_EQ(r->CloneVectorClip()->end, 9);
    ASSERT_EQ(r->Clippings().size(), 2u);
    // Newest first: the Clipping* line comes second in the text but is at index 0. That form names
    // no type and is given Phrap. The tags below follow the same order, with FEAT before COMM.
    EXPECT_EQ(r->Clippings()[0].type, "Phrap");
    EXPECT_EQ(r->Clippings()[1].type, "QUAL");
    ASSERT_EQ(r->Tags().size(), 2u);
    EXPECT_EQ(r->Tags()[0].type, "FEAT");
    EXPECT_EQ(r->Tags()[1].comment, "a note");
    EXPECT_EQ(r->InsertSize(), (std::array<std::int32_t, 2>{100, 200}));
    // The descending pair 20 11 is stored as 11 20, and the lost direction is kept in the reversed
    // flag checked next.
    EXPECT_EQ(r->ScfAlignments(), (std::vector<CafSegment>{{1, 10, 11, 20}}));
    EXPECT_TRUE(r->IsScfAlignmentReversed());
    EXPECT_TRUE(r->IsReverseStrand());
    // The comment value opens with a marker that holds a folder name. The parser splits it off, so
    // Box becomes the folder and only the text after the marker remains as the comment.
    EXPECT_EQ(r->FolderName(), "Box");
    EXPECT_EQ(r->Comment(), "hello");
    EXPECT_EQ(r->Origin(), 17);
    EXPECT_TRUE(r->IsNumberingReversed());
    EXPECT_TRUE(r->IsReference());
}

TEST(CafReader, SecondSequenceOfOneNameReplacesTheFirstWithAWarning)
{
    // The suffix .comp is not part of the name: it marks the sequence as complemented, so both
    // headers mean the record r1.
    auto assembly = Caf("DNA : r1.comp\nAAAA\nDNA : r1\nCCCC\n");
    CafSequence* r = assembly->FindByName("r1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Bases(), "CCCC");
    // The second sequence replaces the whole state of the first: its bases are not appended, and
    // the complemented mark set by .comp is gone.
    EXPECT_FALSE(r->IsComplemented());
    ASSERT_EQ(assembly->Warnings().size(), 1u);
    EXPECT_EQ(assembly->Warnings()[0],
              "Warning: overwriting data for sequence 'r1' with unexpected second sequence with that same name.");
}

TEST(CafReader, HeaderWithoutBlankStartsNoRecord)
{
    // With no blank after the colon the first line is no header. Is_contig then has no record to
    // act on, and the first record is the one made by the DNA line.
    auto assembly = Caf("Sequence :r1\nIs_contig\nDNA : r2\nAC\n");
    EXPECT_EQ(assembly->FindByName("r1"), nullptr);
    EXPECT_EQ(Names(assembly->TopLevel()), std::vector<std::string>{"r2"});
}

// Our own CAF files read back: a base line may begin with letters that ACE uses as line starts,
// or with the letters of a header keyword, and stays a base line.
TEST(CafReader, BaseLinesThatLookLikeHeadersStayBases)
{
    auto assembly = Caf("DNA : r1\nACGT\nRDACGT\nDSAA\nCOGG\nQA\nDNAAC\nBQA\nAFTT\nSequenceTT\n\nBaseQuality : r1\n1 2\n");
    CafSequence* r = assembly->FindByName("r1");
    ASSERT_NE(r, nullptr);
    // Each line is joined whole, including letters that are not bases. Had one of them been taken
    // for a header, its letters would be missing here or a second record would appear at the top
    // level.
    EXPECT_EQ(r->Bases(), "ACGTRDACGTDSAACOGGQADNAACBQAAFTTSequenceTT");
    EXPECT_EQ(assembly->TopLevel().size(), 1u);
    EXPECT_EQ(r->Qualities(), (std::vector<std::uint8_t>{1, 2}));
}

TEST(CafAssembly, NamesAreFoundInListOrderAndCyclesAreRefused)
{
    CafAssembly assembly(true);
    CafSequence* a = assembly.FindOrCreate("a");
    CafSequence* b = assembly.FindOrCreate("b");
    CafSequence* c = assembly.FindOrCreate("c");
    // New records go to the front of the list, so the last one created comes first.
    EXPECT_EQ(Names(assembly.TopLevel()), (std::vector<std::string>{"c", "b", "a"}));
    assembly.Attach(c, a);
    // Attach takes the parent first and the child second. The three calls from here on are refused
    // without a report, so the only evidence is that the lists and parents below have not changed.
    assembly.Attach(a, c); // would make a cycle
    assembly.Attach(b, a); // a already has a parent
    assembly.Attach(c, c);
    EXPECT_EQ(Names(assembly.TopLevel()), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(a->Parent(), c);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(assembly.FindByName("a"), a);
    CafSequence* longName = assembly.FindOrCreate(std::string(300, 'n'));
    EXPECT_EQ(longName->Name().size(), 255u);
    // The name looked up is cut to 255 characters as well, so one that differs only from character
    // 256 on finds the same record.
    EXPECT_EQ(assembly.FindByName(std::string(255, 'n') + "x"), longName);
    // A grandchild is below the two levels searched: the name gives a new record.
    CafSequence* d = assembly.FindOrCreate("d");
    // Since a already lies below c, this puts d on the third level, where FindByName no longer
    // looks.
    assembly.Attach(a, d);
    EXPECT_EQ(assembly.FindByName("d"), nullptr);
    EXPECT_NE(assembly.FindOrCreate("d"), d);
}

TEST(CafReader, CarriageReturnsAndOddBytesNeverStopTheParse)
{
    std::string text = "Sequence : r1\r\nIs_read\r\nDNA : r1\r\nAC\rGT\r\n";
    // The length is given because the text starts with a NUL, which would otherwise end it at
    // once. The 22 bytes are three odd ones, a blank, garbage, a blank, the quote, unclosed and
    // the line break.
    text += std::string("\0\x01\xff garbage \"unclosed\n", 22);
    text += "Sequence : r2\nIs_contig\n";
    auto assembly = Caf(text);
    ASSERT_NE(assembly->FindByName("r1"), nullptr);
    // This line still belongs to the DNA body: blanks and carriage returns are dropped and the
    // other bytes are kept, even the quote.
    EXPECT_EQ(assembly->FindByName("r1")->Bases(), std::string("ACGT") + '\0' + "\x01\xff" + "garbage\"unclosed");
    ASSERT_NE(assembly->FindByName("r2"), nullptr);
    // The unclosed quote must not run on past its line, or it would swallow this record's header.
    EXPECT_EQ(assembly->FindByName("r2")->Kind(), CafKind::Contig);
}

// MIRA assembles simulated reads (see simulate_reads.py); its CAF and ACE must give the layout the
// reads were made with, and the ACE must read as Biopython reads it.
TEST(CafAceOracle, MiraAssemblyOfSimulatedReads)
{
    std::string folder = ScratchFolder("mira");
    std::string tests = std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Exchange/tests";
    ASSERT_EQ(RunTool({"/usr/bin/python3", tests + "/simulate_reads.py", folder}, "", ""), 0);
    // The manifest is named without a folder in the next call, so the working directory has to be
    // the scratch folder before MIRA starts.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ASSERT_EQ(RunTool({"mira", "manifest.conf"}, "", folder + "/mira.log"), 0)
        << "mira (mira-assembler) must be installed";
    std::string results = folder + "/sim_assembly/sim_d_results/";

    // Read rN (N from 1 to 44) starts at reference base (N-1)*60; MIRA lays the contig out on the
    // other strand, so rN starts at contig column (44-N)*60+1 and odd reads lie complemented.
    auto assembly = Caf(ReadText(results + "sim_out.caf"));
    std::vector<CafSequence*> contigs;
    for (CafSequence* record : assembly->TopLevel())
        if (record->Kind() == CafKind::Contig)
            contigs.push_back(record);
    // Must hold before contigs[0] is used.
    ASSERT_EQ(contigs.size(), 1u);
    ASSERT_EQ(contigs[0]->Children().size(), 44u);
    for (const CafSequence* read : contigs[0]->Children()) {
        // The names are r1 to r44, so the number is what follows the first letter.
        int number = std::stoi(read->Name().substr(1));
        SCOPED_TRACE(read->Name());
        ASSERT_EQ(read->Segments().size(), 1u);
        // For r44 this gives columns 1 to 400, and for r1, at the far end, 43 * 60 + 1 = 2581 to
        // 2980.
        EXPECT_EQ(read->Segments()[0], (CafSegment{1, 400, (44 - number) * 60 + 1, (44 - number) * 60 + 400}));
        EXPECT_EQ(read->IsComplemented(), number % 2 == 1);
        EXPECT_EQ(read->Bases().size(), 400u);
        EXPECT_EQ(read->Qualities().size(), 400u);
        ASSERT_EQ(read->Clippings().size(), 1u);
        EXPECT_EQ(read->Clippings()[0].type, "QUAL");
    }

    std::string oracle = folder + "/ace.tsv";
    ASSERT_EQ(RunTool({"/usr/bin/python3", tests + "/ace_oracle.py", results + "sim_out.ace"}, "", oracle), 0);
    auto ace = Ace(ReadText(results + "sim_out.ace"));
    std::istringstream lines(ReadText(oracle));
    std::string line;
    int reads = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string contigName, name, coru, bases;
        int padded, q1, q2, a1, a2;
        // Extraction splits at white space, so each line must hold these nine fields in this
        // order, none of them empty.
        fields >> contigName >> name >> coru >> padded >> q1 >> q2 >> a1 >> a2 >> bases;
        SCOPED_TRACE(name);
        CafSequence* read = ace->FindByName(name);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->Parent(), nullptr);
        EXPECT_EQ(read->Parent()->Name(), contigName);
        EXPECT_EQ(read->IsComplemented(), coru == "C");
        EXPECT_EQ(read->Bases(), bases);
        // The same two-segment form as in the hand-written ACE case: the overlap of the quality
        // and alignment ranges, then the padded start that the oracle reports.
        EXPECT_EQ(read->Segments(),
                  (std::vector<CafSegment>{{std::max(q1, a1), std::min(q2, a2), -1, -1}, {-1, -1, 30000, padded}}));
        ++reads;
    }
    // Without this count an empty oracle output would pass, since the loop body would not run at
    // all.
    EXPECT_EQ(reads, 44);
}
