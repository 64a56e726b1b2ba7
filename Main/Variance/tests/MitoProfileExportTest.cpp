// The mtDNA profile import file: its exact lines for a profile with a substitution, an insertion
// and a deletion, its metadata escaped and read back by an independent XML reader, the optional
// lines, and a file that is replaced whole or not at all.
#include "Main/Variance/MitoProfileExport.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ContigModel/tests/ToolRunner.h"
#include "Main/Variance/ReportFiles.h"
#include "cmake/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Each letter is one column and ':' is a gap. The offset counts columns from 0, so 2 places the
// first letter in column 3. Adopt takes over the reference that came with the new item, and the
// caller then owns it.
Item Read(const std::string& letters, std::int32_t offset, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, letters, offset).Get()));
    item->Rename(name, false);
    return item;
}

// Columns: reference bases 1-10, one insertion column (10.1), bases 11-20. The profile covers
// bases 3 to 17 with a change at 5, an inserted A at 10.1 and a deletion at 13; another sample
// differs at 19, which the profile's file must not show.
struct ProfileContig {
    // Traced by column: the profile starts at base 3 with G, T, then T where the reference has A
    // (base 5). Its A after base 10 faces the reference's ':', and its own ':' falls on base 13.
    // The ':' in the second sample lines up with the reference's, so that column is no difference
    // for it.
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item reference = Read("ACGTACGTAC:GTACGTACGT", 0, "rCRS");
    Item profile = Read("GTTCGTACAGT:CGTA", 2, "profile 1");
    Item other = Read("GTACGTAC:GTACGTACTT", 2, "profile 2");
    // Held by pointer because it can be built only after the contig is put together, and must go
    // before the contig is released.
    std::unique_ptr<CDifferenceCollection> collection;

    ProfileContig()
    {
        contig->AddChild(reference.Get(), 100000, false);
        // The reference is marked and all three items are added before the collection is built
        // from them.
        reference->SetAsReference(true);
        contig->AddChild(profile.Get(), 100000, false);
        contig->AddChild(other.Get(), 100000, false);
        (void)contig->GetChildExtent();
        CAlignmentList profiles;
        profiles.Append(profile.Get());
        // The second sample is compared too, so the collection does hold a difference at 19. Only
        // then does its absence from the profile's file prove anything.
        profiles.Append(other.Get());
        collection = std::make_unique<CDifferenceCollection>(reference.Get(), profiles, ComparisonOptions{});
    }
    ~ProfileContig()
    {
        // Members are destroyed after this body has run, so without the explicit reset the
        // collection would outlive the tree of items it was built from.
        collection.reset();
        contig->ReleaseTree();
    }
};

CMF41MetaData Metadata()
{
    CMF41MetaData record;
    // Zeroes the fields that are not set below. NCIC and ViCAP are among them, and they are
    // exported as empty elements. This works only while the record is plain data: a member such as
    // std::string would be corrupted by it.
    std::memset(&record, 0, sizeof record);
    record.SetDestinationLabORI("VA0000000");
    record.SetSourceLabID("LAB01");
    record.SetSentByUserID("analyst");
    record.SetSpecimenLabORI("VA0000001");
    record.SetSpecimenID("S-2026-17");
    record.SetSpecimenCategory("Forensic, Unknown");
    // The literal "None" makes the export leave out the SourceID line.
    record.SetSourceID("None");
    record.SetProfileComment("");
    record.SetFragmentOwnerUserID("owner");
    // Date and time are separate fields here and are joined by a T in the file:
    // 2026-12-16T14:03:09.
    record.SetFragmentOwnerDate("2026-12-16");
    record.SetFragmentOwnerTime("14:03:09");
    return record;
}

DateTimeFields Stamp()
{
    // The fields count as in std::tm: years from 1900 and months from 0, so 126 and 11 are
    // December 2026. The single-digit hour, minute and second check the padding to 09:05:07.
    DateTimeFields stamp;
    stamp.tm_year = 126;
    stamp.tm_mon = 11;
    stamp.tm_mday = 17;
    stamp.tm_hour = 9;
    stamp.tm_min = 5;
    stamp.tm_sec = 7;
    return stamp;
}

std::string Written(MitoProfileExport& file)
{
    std::ostringstream out;
    file.Write(out);
    return out.str();
}

TEST(MitoProfileExport, WritesTheImportFileLineForLine)
{
    ProfileContig fixture;
    const CMF41MetaData metadata = Metadata();
    // False means that the validation did not pass, which adds the last sentence of the profile
    // comment. The reference text is written as it is given and is not taken from the fixture's
    // own reference item.
    MitoProfileExport file(*fixture.collection, fixture.profile.Get(), metadata, Stamp(), false, "GATCACAGG");
    // The deletion at 13 does not split the coverage: one fragment runs from 3 to 17.
    ASSERT_EQ(file.GetFragments().size(), 1u);
    // The insertion is written as position 10 with offset 1, while the other sites have no offset
    // line. The deletion has "-" as its base. No site is written for 19, where only the other
    // sample differs.
    EXPECT_EQ(Written(file),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<CODISmpImportFile xmlns=\"urn:CODISmpImportFile-schema\">\n"
              "<!-- File header -->\n"
              "<Header>\n"
              "<SyntaxVersion>4.1</SyntaxVersion>\n"
              "<MessageDestination>\n"
              "<DestinationLabORI>VA0000000</DestinationLabORI>\n"
              "</MessageDestination>\n"
              "<MessageSource>\n"
              "<SourceLabID>LAB01</SourceLabID>\n"
              "<SentBy>\n"
              "<SentByUserID>analyst</SentByUserID>\n"
              "<SentByDateTime>2026-12-17T09:05:07</SentByDateTime>\n"
              "</SentBy>\n"
              "</MessageSource>\n"
              "<ReferenceSequence>GATCACAGG</ReferenceSequence>\n"
              "</Header>\n"
              "<MitoSpecimenProfile>\n"
              "<Specimen>\n"
              "<SpecimenLabORI>VA0000001</SpecimenLabORI>\n"
              "<SpecimenID>S-2026-17</SpecimenID>\n"
              "<SpecimenCategory>Forensic, Unknown</SpecimenCategory>\n"
              "<NCIC></NCIC>\n"
              "<ViCAP></ViCAP>\n"
              "</Specimen>\n"
              "<ProfileComment>Exported by Brindle Works Corporation Readweaver 5.4.6.  rCRS validation failed on export.</ProfileComment>\n"
              "<Fragment>\n"
              "<!--   3 - 17  -->\n"
              "<FragmentOwner>\n"
              "<FragmentOwnerUserID>owner</FragmentOwnerUserID>\n"
              "<FragmentOwnerDateTime>2026-12-16T14:03:09</FragmentOwnerDateTime>\n"
              "</FragmentOwner>\n"
              "<FragmentStart>3</FragmentStart>\n"
              "<FragmentEnd>17</FragmentEnd>\n"
              "<Sequence>\n<Site>\n<Position>5</Position>\n</Site>\n<Base>T</Base>\n</Sequence>\n"
              "<Sequence>\n<Site>\n<Position>10</Position>\n<Offset>1</Offset>\n</Site>\n<Base>A</Base>\n</Sequence>\n"
              "<Sequence>\n<Site>\n<Position>13</Position>\n</Site>\n<Base>-</Base>\n</Sequence>\n"
              "</Fragment>\n"
              "</MitoSpecimenProfile>\n"
              "</CODISmpImportFile>\n");
}

TEST(MitoProfileExport, OptionalLinesFollowTheRecord)
{
    ProfileContig fixture;
    // The comment line is given as a whole element, so the cases also pin the spacing: two spaces
    // after the user's comment, and none in front when that comment is empty.
    struct Case {
        const char* name;
        const char* sourceId;
        const char* comment;
        bool validated;
        bool sourceLine;
        const char* commentLine;
    } cases[] = {
        {"source None is left out", "None", "", true, false,
         "<ProfileComment>Exported by Brindle Works Corporation Readweaver 5.4.6.</ProfileComment>\n"},
        {"an empty source is written", "", "seen twice", true, true,
         "<ProfileComment>seen twice  Exported by Brindle Works Corporation Readweaver 5.4.6.</ProfileComment>\n"},
        {"a comment is escaped", "FBI", "A & B <c>", false, true,
         "<ProfileComment>A &amp; B &lt;c&gt;  Exported by Brindle Works Corporation Readweaver 5.4.6.  rCRS validation failed on "
         "export.</ProfileComment>\n"},
    };
    for (const Case& c : cases) {
        CMF41MetaData metadata = Metadata();
        metadata.SetSourceID(c.sourceId);
        metadata.SetProfileComment(c.comment);
        MitoProfileExport file(*fixture.collection, fixture.profile.Get(), metadata, Stamp(), c.validated, "G");
        const std::string text = Written(file);
        // The full tag is searched for, since SourceLabID is present in each case and begins with
        // the same letters.
        EXPECT_EQ(text.find("<SourceID>") != std::string::npos, c.sourceLine) << c.name;
        EXPECT_NE(text.find(c.commentLine), std::string::npos) << c.name << "\n" << text;
    }
}

TEST(MitoProfileExport, AProfileThatCoversNothingHasNoFragment)
{
    ProfileContig fixture;
    const CMF41MetaData metadata = Metadata();
    // Column 41 lies well past the contig's 21 columns, and this item is not among the samples
    // compared. The export must cope with both.
    Item outside = Read("ACGT", 40, "outside");
    MitoProfileExport file(*fixture.collection, outside.Get(), metadata, Stamp(), true, "G");
    EXPECT_TRUE(file.GetFragments().empty());
    // The rest of the file can still be written; just the fragment element is missing.
    EXPECT_EQ(Written(file).find("<Fragment>"), std::string::npos);
}

TEST(MitoProfileExport, AnIndependentXmlReaderReadsWhatWasGiven)
{
    ProfileContig fixture;
    CMF41MetaData metadata = Metadata();
    // Mac OS Roman: 0x8A is a-umlaut, 0xD5 the right single quotation mark, 0xA5 the bullet.
    metadata.SetSpecimenCategory("Caf\x8A \"x\" <&>");
    // The control character 0x01 is not allowed in XML 1.0, even escaped, so it comes back as
    // U+FFFD, the replacement character. The curly quotation mark comes back as a plain apostrophe
    // and the bullet as UTF-8.
    metadata.SetProfileComment("it\xD5s \xA5 'ok' \x01");
    metadata.SetSourceID("FBI");
    metadata.SetNCIC("0123456789");
    // The length of the human mtDNA reference sequence. The reader reports only the number of
    // letters, which shows that a long sequence arrives uncut.
    MitoProfileExport file(*fixture.collection, fixture.profile.Get(), metadata, Stamp(), true, std::string(16569, 'A'));
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "mito-export";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "S-2026-17_20261217_0905.xml";
    file.WriteFile(path);
    // Starts as a failure, so a run that never sets the status can't pass for a success.
    int status = -1;
    const std::string facts = RunTool({"/usr/bin/python3", std::string(rw_test_paths::sourceDir()) + "/Main/Variance/tests/read_profile_export.py", path.string()}, &status);
    EXPECT_EQ(status, 0);
    // These are the values after parsing, so the escapes are already undone: the quotes, angle
    // brackets and ampersand must match what was set. An empty ViCAP still gives its line, with a
    // space after the name.
    EXPECT_EQ(facts,
              "syntax 4.1\n"
              "destination VA0000000\n"
              "source LAB01\n"
              "sent analyst 2026-12-17T09:05:07\n"
              "reference 16569\n"
              "SpecimenLabORI VA0000001\n"
              "SpecimenID S-2026-17\n"
              "SpecimenCategory Caf\xC3\xA4 \"x\" <&>\n"
              "SourceID FBI\n"
              "NCIC 0123456789\n"
              "ViCAP \n"
              "comment it's \xE2\x80\xA2 'ok' \xEF\xBF\xBD  Exported by Brindle Works Corporation Readweaver 5.4.6.\n"
              "fragment 3 17 owner 2026-12-16T14:03:09\n"
              "site 5 T\n"
              "site 10.1 A\n"
              "site 13 -\n");
    std::filesystem::remove_all(folder);
}

TEST(ReportFile, AFailedWriteLeavesTheOldFileWholeAndNoScratchFile)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "report-file";
    // Leftovers of an earlier broken run would upset the count of entries at the end.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "report.xml";
    WriteReportFile(target, [](std::ostream& out) { out << "old"; });
    EXPECT_THROW(WriteReportFile(target,
                                 [](std::ostream& out) {
                                     out << "half of the new";
                                     // Thrown after part of the text has gone out, so the write
                                     // fails halfway. The exception must reach the caller, and the
                                     // target must still hold "old".
                                     throw std::runtime_error("disk full");
                                 }),
                 std::runtime_error);
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old");
    // A second way to fail: the content is written without trouble, but the target's name belongs
    // to a directory. That directory must survive.
    const std::filesystem::path directory = folder / "a folder.xml";
    std::filesystem::create_directories(directory);
    EXPECT_THROW(WriteReportFile(directory, [](std::ostream& out) { out << "x"; }), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    // Counts only the top level of the folder. Both failed writes are covered: a scratch file left
    // there by either would raise the count to 3.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 2u) << "only the target and the folder: no scratch file is left";
    std::filesystem::remove_all(folder);
}

} // namespace
