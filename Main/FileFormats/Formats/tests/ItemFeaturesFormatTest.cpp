// Features on imported items and in GenBank output: the features of real GenBank entries land on
// their items as the feature records say; what we write is read back by Biopython with the same
// keys, spans and qualifiers, on the exported strand; ContigExpress features follow the edits.
#include "FormatTestSupport.h"
#include "Main/ContigModel/tests/ToolRunner.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Exchange/tests/ContigExpressText.h"
#include "Main/FileFormats/Formats/FeatureRecords.h"
#include "Main/FileFormats/Formats/FeatureRows.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/ReadseqEngine.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace FormatTest;

namespace {

// "name key start-end[c] location q=v;..." of every feature, in position order.
std::vector<std::string> Describe(CPersistentAlignmentData& item)
{
    // Start and end count from 0, while the location keeps the text of the record, so the two can
    // differ. With no location and no qualifiers the line ends in two blanks, as in "a Gtch 3-3
    // ".
    std::vector<std::string> lines;
    CFeatureList* list = item.GetFeatureList();
    list->SortByPosition();
    for (const auto& feature : list->GetAllFeatures()) {
        AttributePairList qualifiers;
        feature->GetQualifiers(qualifiers);
        std::string line = feature->GetName() + " " + feature->GetKeyName() + " " +
                           std::to_string(feature->GetStart(true)) + "-" + std::to_string(feature->GetEnd(true)) +
                           (feature->IsComplement() ? "c" : "") + " " + feature->GetLocationText() + " ";
        for (const auto& [name, value] : qualifiers)
            line += name + "=" + value + ";";
        lines.push_back(line);
    }
    // This last sort is by text and settles the order returned, so expected lists are written in
    // byte order: capitals first, as in "CDS" before "promoter".
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The same description for features that have not been put on an item. Its layout has to match the
// other overload character for character, because the two results are compared directly.
std::vector<std::string> Describe(const std::vector<ImportedFeature>& features)
{
    std::vector<std::string> lines;
    for (const ImportedFeature& feature : features) {
        std::string line = feature.name + " " + feature.key + " " + std::to_string(feature.start) + "-" +
                           std::to_string(feature.end) + (feature.complement ? "c" : "") + " " + feature.genbankRange + " ";
        for (const auto& [name, value] : feature.qualifiers)
            line += name + "=" + value + ";";
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Works with the real formats and a scratch project database, and keeps one list of items as a
// member so that references handed out by ImportEntry stay good.
class ItemFeaturesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Formats registered by other tests are dropped before the real ones are built. Notices
        // still waiting are taken and thrown away, so that each test starts with none.
        ClearFormatLists();
        BuildFileFormatRegistry();
        (void)TakeUserNotices();
    }
    CAlignmentDataList Import(const std::string& path)
    {
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), path, items, ScratchProjectDatabase(), nullptr, 0);
        return items;
    }
    // One 30-base GenBank entry with these feature lines, imported; the item lives as long as the test.
    CPersistentAlignmentData& ImportEntry(const std::string& name, const std::string& featureLines)
    {
        // The entry has 30 bases, so positions in the feature lines must lie in 1..30. Call this
        // once per test: it expects the member list to hold a single item and returns the first.
        WriteFile(folder / name, "LOCUS       entry       30 bp    DNA     linear\n"
                                 "FEATURES             Location/Qualifiers\n" +
                                     featureLines +
                                     "ORIGIN\n"
                                     "        1 acgtacgtac gtacgtacgt acgtacgtac\n//\n");
        ImportFileIntoDataList(GetImportExportState(), folder / name, imported, ScratchProjectDatabase(), nullptr, 0);
        EXPECT_EQ(imported.GetCount(), 1);
        return *imported.GetAt(1);
    }
    static HXCounted<CPersistentAlignmentData> TwentyBaseFragment(const std::string& name)
    {
        auto fragment = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(ScratchProjectDatabase(), 3, false));
        const std::vector<std::uint8_t> codes = Encode("ACGTACGTACGTACGTACGT");
        // The length is set before the bases are written, so that positions 0 to 19 exist.
        // WriteBases takes encoded bases, not letters.
        fragment->SetLength(20, false);
        fragment->WriteBases(codes.data(), 0, 20, false);
        SetItemName(*fragment, name);
        return fragment;
    }
    // Returns the path it wrote, so a call can be passed straight to ReadFile or
    // BiopythonFeatures.
    std::string ExportGenBank(CPersistentAlignmentData& item, const std::string& name)
    {
        CAlignmentDataList items;
        items.Append(&item);
        FindExportFormat(FourCC("GNBK"))->ExportDataList(folder / name, items);
        return folder / name;
    }
    // Biopython's "key<TAB>start..end[,start..end...]<TAB>qualifiers<TAB>strand" of every feature,
    // the parts of a joined location in the order they read.
    std::vector<std::string> BiopythonFeatures(const std::string& path)
    {
        // Biopython counts starts from 0 with an exclusive end, so adding 1 to the start gives
        // GenBank numbers again: 2 and 12 print as 3..12. For a joined location on the complement
        // strand it lists the parts in reading order, the highest first.
        const std::string script =
            "import sys\nfrom Bio import SeqIO\n"
            "for r in SeqIO.parse(sys.argv[1], 'genbank'):\n"
            "    for f in r.features:\n"
            "        q=';'.join(k+'='+v for k,vs in f.qualifiers.items() for v in vs)\n"
            "        p=','.join(f'{int(x.start)+1}..{int(x.end)}' for x in f.location.parts)\n"
            "        print(f'{f.type}\\t{p}\\t{q}\\t{f.location.strand}')\n";
        // Needs python3 with Biopython on the machine. If the script fails, its output is shown in
        // the message.
        int status = 0;
        const std::string output = ContigTest::RunTool({"/usr/bin/python3", "-c", script, path}, &status);
        EXPECT_EQ(status, 0) << output;
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }
    ScratchFolder folder;
    CAlignmentDataList imported;
};

} // namespace

TEST_F(ItemFeaturesTest, RealGenBankEntriesCarryTheirFeatures)
{
    for (const std::string path : {"/usr/share/EMBOSS/test/genbank/gbvrt.seq", "/usr/share/EMBOSS/test/genbank/gbbct1.seq"}) {
        SCOPED_TRACE(path);
        // The file is read a second time through the Readseq engine alone. Its records give the
        // expected features without going through the import driver.
        StdFile file(path);
        int skip = 0;
        // The guess also sets skip, which has to be passed on to the reader, so the two calls
        // belong together in this order.
        ASSERT_EQ(GuessReadseqFormat(file, skip), Readseq::kGenBank);
        std::vector<ReadseqSequence> sequences;
        ASSERT_EQ(ReadseqReadAllSequences(file, skip, Readseq::kGenBank, sequences), 0);
        CAlignmentDataList items = Import(path);
        ASSERT_EQ(std::size_t(items.GetCount()), sequences.size());
        std::size_t total = 0;
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            // The records are turned into features and described in the same way as the item's
            // own. The items are in file order and GetAt counts from 1, hence i + 1.
            const auto expected = Describe(CreateFeaturesFromRecords(sequences[i].features).createdFeatures);
            EXPECT_EQ(Describe(*items.GetAt(std::int32_t(i) + 1)), expected) << sequences[i].title;
            total += expected.size();
        }
        // Keeps the test from passing when both sides are empty: some features must really have
        // been compared.
        EXPECT_GT(total, 5u);
    }
}

// A double quote inside a qualifier value is written doubled, as GenBank escapes it: written
// alone it would end the value early for every other reader.
TEST_F(ItemFeaturesTest, GenBankOutputIsReadBackWithTheSameFeatures)
{
    // Covers a plain range, a complement with a quoted value, and a single position. The single
    // position 25 comes back as 25..25.
    CPersistentAlignmentData& item = ImportEntry("demo.gb", "     gene            3..12\n"
                                                            "                     /gene=\"abc\"\n"
                                                            "     CDS             complement(5..20)\n"
                                                            "                     /product=\"a long \"\"quoted\"\" product name\"\n"
                                                            "     misc_feature    25\n");
    ASSERT_EQ(item.GetFeatureList()->Size(), 3);

    // In position order, with strand 1 or -1 at the end. A feature that has no qualifiers is
    // written with a label holding its name, which is why misc_feature comes back with one.
    const std::vector<std::string> forward = {"gene\t3..12\tgene=abc\t1",
                                              "CDS\t5..20\tproduct=a long \"quoted\" product name\t-1",
                                              "misc_feature\t25..25\tlabel=misc_feature\t1"};
    const std::string path = ExportGenBank(item, "out.gb");
    // The file's text is checked too, because Biopython turns doubled quotes back into single ones
    // and its result does not show how they were written.
    EXPECT_NE(ReadFile(path).find("/product=\"a long \"\"quoted\"\" product name\"\n"), std::string::npos) << ReadFile(path);
    std::vector<std::string> read = BiopythonFeatures(path);
    EXPECT_EQ(read, forward);

    // The item turned over: the letters are written on the strand they were read on, and so are
    // the features.
    item.ReverseComplementAll(*CAmbiguityMgr::Instance());
    // On the turned item the gene at 3..12 of 30 bases lies at 19..28 (31 - 12 and 31 - 3). The
    // export must undo this for letters and positions alike, so the same list is expected.
    read = BiopythonFeatures(ExportGenBank(item, "turned.gb"));
    EXPECT_EQ(read, forward);
}

// Joined locations used to be written as one entry per part, each with the whole record's
// qualifiers: a join(...) read from a file came back as several features.
TEST_F(ItemFeaturesTest, JoinedLocationsAreWrittenAsJoins)
{
    // Four records with two parts each give the eight features counted below. The last record
    // repeats the first exactly, so the writer must put parts of the same record together without
    // merging two equal records.
    CPersistentAlignmentData& item = ImportEntry("joins.gb", "     CDS             join(3..6,10..14)\n"
                                                             "                     /gene=\"j\"\n"
                                                             "     mRNA            complement(join(16..18,22..26))\n"
                                                             "     misc_feature    join(28..29,1..2)\n"
                                                             "                     /note=\"across the origin\"\n"
                                                             "     CDS             join(3..6,10..14)\n"
                                                             "                     /gene=\"j\"\n");
    ASSERT_EQ(item.GetFeatureList()->Size(), 8) << "one feature per part";

    // The locations are looked for in the text itself, since the complement has to enclose the
    // join and the parts across the origin must keep their order, 28..29 before 1..2.
    const std::string written = ReadFile(ExportGenBank(item, "joins.out.gb"));
    for (const char* location : {"     CDS             join(3..6,10..14)\n", "     mRNA            complement(join(16..18,22..26))\n",
                                 "     misc_feature    join(28..29,1..2)\n"})
        EXPECT_NE(written.find(location), std::string::npos) << location << written;

    // The entry across the origin comes first because its second part starts at base 1. The mRNA
    // parts are in reading order for the complement strand, 22..26 before 16..18, and its label
    // stands in for the missing qualifiers.
    const std::vector<std::string> expected = {"misc_feature\t28..29,1..2\tnote=across the origin\t1",
                                               "CDS\t3..6,10..14\tgene=j\t1", "CDS\t3..6,10..14\tgene=j\t1",
                                               "mRNA\t22..26,16..18\tlabel=mRNA\t-1"};
    // The untouched item must be exported first: turning it over changes the item itself and is
    // not undone.
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "item turned over" : "as read");
        if (turned)
            item.ReverseComplementAll(*CAmbiguityMgr::Instance());
        EXPECT_EQ(BiopythonFeatures(ExportGenBank(item, "joins.back.gb")), expected);
    }
}

TEST_F(ItemFeaturesTest, ContigExpressFeaturesFollowTheEdits)
{
    // The feature at 6..8 of the called bases is 5-7 counted from 0, and the base inserted at 4
    // moves it to 6-8. The one at 1..2 lies before the insertion and stays at 0-1. The location
    // text keeps the numbers of the file in both cases.
    CepText::Fragment fragment;
    fragment.id = 1;
    fragment.name = "edited";
    fragment.bases = "ACGTTACGTA"; // an inserted T at 4 of the called ACGTACGTA
    fragment.lite = true;
    fragment.operations = CepText::Insert(4, false);
    fragment.features = CepText::Feature(4, "6..8", "moved", {"/label=x"}) + CepText::Feature(30, "1..2", "", {});
    WriteFile(folder / "p.cep", CepText::Project(fragment.Text()));
    CAlignmentDataList items = Import(folder / "p.cep");
    ASSERT_EQ(items.GetCount(), 1);
    // The text "moved" arrives as a note and the feature takes its name from its key; with an
    // empty text no note is made.
    const std::vector<std::string> expected = {"CDS CDS 6-8 6..8 label=x;note=moved;", "promoter promoter 0-1 1..2 "};
    std::vector<std::string> described = Describe(*items.GetAt(1));
    EXPECT_EQ(described.size(), 2u);
    EXPECT_EQ(described, expected);
}

TEST_F(ItemFeaturesTest, FeatureRowsOfAnItem)
{
    const std::string text = "LOCUS       rows        30 bp    DNA     linear\n"
                             "FEATURES             Location/Qualifiers\n"
                             "     gene            3..12\n"
                             "     CDS             join(5..8,15..20)\n"
                             "     misc_feature    25\n"
                             "     repeat_region   26..28\n"
                             "ORIGIN\n"
                             "        1 acgtacgtac gtacgtacgt acgtacgtac\n//\n";
    WriteFile(folder / "rows.gb", text);
    CAlignmentDataList items = Import(folder / "rows.gb");
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& item = *items.GetAt(1);
    // Hidden after the import, so that the rows can show that a feature not shown is left out.
    for (const auto& feature : item.GetFeatureList()->GetAllFeatures())
        if (feature->GetName() == "repeat_region")
            feature->SetShown(false);
    // The CDS at 4-7 overlaps the gene at 2-11 and needs a second row. The misc_feature at 24
    // starts after the gene has ended and goes back into the first. Both parts of the join stay in
    // one span with two ranges.
    FeatureRows rows;
    BuildFeatureRows(rows, item);
    std::vector<std::string> described;
    for (const auto& row : rows) {
        std::string line;
        for (const FeatureSpan& span : row) {
            line += span.name + ":";
            for (const auto& [start, end] : span.ranges.pairs)
                line += std::to_string(start) + "-" + std::to_string(end) + ",";
            line += " ";
        }
        described.push_back(line);
    }
    EXPECT_EQ(described, (std::vector<std::string>{"gene:2-11, misc_feature:24-24, ", "CDS:4-7,14-19, "}));
}

TEST_F(ItemFeaturesTest, GenentechCommentsMarkLettersBothWays)
{
    // A comment marks the letter that follows it: three letters come before a and b, so both are
    // at 3, and four before x and y, so they are at 4. Comments side by side on a line become one
    // feature "x>y", while those on separate lines stay two.
    WriteFile(folder / "g.txt", "<title>\nACG<a>\n<b>\nT<x><y>GT\n");
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), folder / "g.txt", items, ScratchProjectDatabase(), nullptr, FourCC("GTCH"));
    ASSERT_EQ(items.GetCount(), 1);
    CPersistentAlignmentData& item = *items.GetAt(1);
    EXPECT_EQ(Letters(item), "ACGTGT");
    EXPECT_EQ(Describe(item), (std::vector<std::string>{"a Gtch 3-3  ", "b Gtch 3-3  ", "x>y Gtch 4-4  "}));

    // Flagged as sequencing vector; its name does not appear in the text expected below.
    HXCounted<CFeature> vector = item.GetFeatureList()->NewFeature();
    vector->SetName("vec");
    vector->SetStart(0, true);
    vector->SetEnd(1, true);
    vector->GetRecord().SetSequencingVectorFlag(true);
    // Its name contains both angle brackets, which would end a comment early. Inside the comment
    // they are written as square brackets, giving "t[i]p", with the key in front.
    HXCounted<CFeature> tip = item.GetFeatureList()->NewFeature();
    tip->SetName(">t<i>p");
    tip->SetKeyByName("misc");
    tip->SetStart(0, true);
    tip->SetEnd(0, true);
    CAlignmentDataList out;
    out.Append(&item);
    FindExportFormat(FourCC("GTCH"))->ExportDataList(folder / "out.txt", out);
    EXPECT_EQ(ReadFile(folder / "out.txt"), "<title>\n><misc t[i]p>ACG\n<a>\n<b>\nT\n<x]y>\nGT\n");
}

TEST_F(ItemFeaturesTest, MacVectorFeatureRecords)
{
    // Writes a number as the given count of bytes, highest first: be(6, 4) gives 0, 0, 0, 6.
    auto be = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int i = bytes - 1; i >= 0; --i)
            text.push_back(char((value >> (8 * i)) & 0xFF));
        return text;
    };
    // One feature record: a length byte, the name, start and end in four bytes each, and 15 more
    // bytes. As the name varies in length, a reader has to walk the records one after another.
    auto record = [&](const std::string& name, std::uint32_t start, std::uint32_t end) {
        return std::string(1, char(name.size())) + name + be(start, 4) + be(end, 4) + std::string(15, '\0');
    };
    const std::string bases = "\x01\x02\x04\x08\x01\x02"; // six base codes
    // The file states its six bases and, after them, its three features. The second feature ends
    // before it starts and the third runs far past the last base.
    const std::string file = std::string(32, '\0') + be(6, 4) + bases + be(3, 2) + std::string(15, '\0') +
                             record("site", 1, 2) + record("backwards", 4, 2) + record("long", 3, 99);
    WriteFile(folder / "m.mcv", file);
    CAlignmentDataList items = Import(folder / "m.mcv");
    ASSERT_EQ(items.GetCount(), 1);
    // Positions count from 0, so site stays at 1-2. The one that runs backwards is dropped, and 3
    // to 99 is cut to 3-5, as 5 is the last of six bases.
    EXPECT_EQ(Describe(*items.GetAt(1)), (std::vector<std::string>{"long MacVector 3-5  ", "site MacVector 1-2  "}));

    // The cut falls within the last 15 bytes of the last record, after its name and positions.
    // Even so the whole import is refused.
    WriteFile(folder / "cut.mcv", file.substr(0, file.size() - 10));
    EXPECT_THROW(Import(folder / "cut.mcv"), CException);
}

TEST_F(ItemFeaturesTest, CafTagsAndVectorClipsRoundTrip)
{
    auto fragment = TwentyBaseFragment("tagged");
    // Flags and key together pick the line the writer produces: a sequencing vector gives Seq_vec,
    // a cloning vector Clone_vec, and a feature with neither flag a Tag.
    auto add = [&](const char* key, const char* name, int start, int end, bool seqVec, bool cloneVec) {
        HXCounted<CFeature> feature = fragment->GetFeatureList()->NewFeature();
        feature->SetKeyByName(key);
        feature->SetName(name);
        feature->SetStart(start, true);
        feature->SetEnd(end, true);
        feature->GetRecord().SetSequencingVectorFlag(seqVec);
        feature->GetRecord().SetCloningVectorFlag(cloneVec);
    };
    add("COMM", "a \"quoted\" note", 4, 9, false, false);
    add("pUC", "vector end", 0, 2, true, false);
    add("BAC", "clone", 15, 19, false, true);
    // Without a key the tag is written as FEAT, and it keeps that key when it is read back.
    add("", "keyless", 10, 10, false, false);
    fragment->TrimRange(17, 20); // the clone vector stays (it reaches into the kept bases)
    CAlignmentDataList items;
    items.Append(fragment.Get());
    FindExportFormat(FourCC("CAF2"))->ExportDataList(folder / "tags.caf", items);
    const std::string text = ReadFile(folder / "tags.caf");
    // Positions in the file count from 1, so 4-9 is written as 5 10. Double quotes enclose the
    // text in the file, so those inside the name are written as single quotes.
    for (const char* line : {"Seq_vec pUC 1 3 \"vector end\"\n", "Tag COMM 5 10 \"a 'quoted' note\"\n",
                             "Tag FEAT 11 11 \"keyless\"\n", "Clone_vec BAC 16 20 \"clone\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_LT(text.find("Seq_vec"), text.find("Tag COMM"));

    CAlignmentDataList back = Import(folder / "tags.caf");
    ASSERT_EQ(back.GetCount(), 1);
    CPersistentAlignmentData& read = *back.GetAt(1);
    // The positions come back unchanged, but the single quotes stay: that replacement is not
    // undone on reading.
    EXPECT_EQ(Describe(read), (std::vector<std::string>{"a 'quoted' note COMM 4-9  ", "clone BAC 15-19  ",
                                                        "keyless FEAT 10-10  ", "vector end pUC 0-2  "}));
    // A sequencing vector counts 1 and a cloning vector 2, so one of each gives 3. This shows that
    // both flags survived the round trip.
    std::size_t marked = 0;
    for (const auto& feature : read.GetFeatureList()->GetAllFeatures())
        marked += feature->GetRecord().IsSequencingVector() + 2 * feature->GetRecord().IsCloningVector();
    EXPECT_EQ(marked, 3u);
}

TEST_F(ItemFeaturesTest, CafClipFeaturesBecomeClippings)
{
    auto fragment = TwentyBaseFragment("clipped");
    // Clips go into the secondary feature list, not the main one that the tags were put on.
    auto clip = [&](const char* key, const char* name, int start, int end) {
        HXCounted<CFeature> feature = fragment->GetSecondaryFeatureList()->NewFeature();
        feature->SetKeyByName(key);
        feature->SetName(name);
        feature->SetStart(start, true);
        feature->SetEnd(end, true);
    };
    // The right clip is added before the left one, so the order checked below must come from
    // sorting by position.
    clip("", "poor end", 16, 19);
    clip("QUAL", "poor \"start\"", 0, 3);
    CAlignmentDataList items;
    items.Append(fragment.Get());
    FindExportFormat(FourCC("CAF2"))->ExportDataList(folder / "clips.caf", items);
    const std::string text = ReadFile(folder / "clips.caf");
    // A Clipping line states what is kept, not what is cut: removing 0-3 of 20 bases leaves 5 to
    // 20, and removing 16-19 leaves 1 to 16. The clip without a key is written as CLIP.
    const std::size_t left = text.find("Clipping QUAL 5 20 \"poor 'start'\"\n"), right = text.find("Clipping CLIP 1 16 \"poor end\"\n");
    EXPECT_NE(left, std::string::npos) << text;
    EXPECT_NE(right, std::string::npos) << text;
    EXPECT_LT(left, right) << "in position order";
    // The line for the item's own trims must come ahead of both. If it were absent, find would
    // give npos, the largest value, and this would fail as well.
    EXPECT_LT(text.find("Readweaver trims"), left);

    // Read back, only the bases between the two clips are kept.
    CAlignmentDataList back = Import(folder / "clips.caf");
    // 5 to 20 and 1 to 16 overlap in 5 to 16, which is 12 bases starting at offset 4. The full
    // length is still 20, since clipping hides the ends without removing them.
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetAt(1)->GetLength(true), 20);
    EXPECT_EQ(back.GetAt(1)->GetTrimOffset(), 4);
    EXPECT_EQ(back.GetAt(1)->GetLength(false), 12);
}
