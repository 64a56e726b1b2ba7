// The population report over a real contig: samples with the same variants grouped, groups
// ordered, samples with incomplete coverage dropped, and the report written through a report XML
// writer and read back by an outside XML reader.
#include "Main/Variance/PopulationReport.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace VarianceTest;
using Item = HXCounted<CPersistentAlignment>;

Item Read(const std::string& letters, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, letters, 0).Get()));
    item->Rename(name, false);
    return item;
}

// Returns the letters with the given bases replaced. Positions count from 1 and must lie within
// the text; the argument is a copy, so the reference passed in stays as it is.
std::string With(std::string letters, std::initializer_list<std::pair<std::size_t, char>> changes)
{
    for (const auto& [position, base] : changes)
        letters[position - 1] = base;
    return letters;
}

// Thirty bases, ACGT repeated, so the letter at a position follows from its remainder by 4:
// position 5 is A, 7 is G, 12 is T and 20 is T. The changes in the tests are chosen to differ from
// these.
const std::string kReference = "ACGTACGTACGTACGTACGTACGTACGTAC";

// A contig with a reference and samples, together with the comparison and the adapter the groups
// are made from. The adapter is built on the collection and the collection on the contig's items,
// so they are created in that order and taken down in reverse.
struct Population {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    std::vector<Item> items;
    std::unique_ptr<CDifferenceCollection> collection;
    std::unique_ptr<CVarianceAdapter> adapter;

    explicit Population(const std::vector<std::pair<std::string, std::string>>& samples)
    {
        contig->Rename("Contig[0002]", false);
        items.push_back(Read(kReference, "reference"));
        contig->AddChild(items[0].Get(), 100000, false);
        items[0]->SetAsReference(true);
        CAlignmentList list;
        for (const auto& [name, letters] : samples) {
            items.push_back(Read(letters, name));
            contig->AddChild(items.back().Get(), 100000, false);
            // The list holds the samples without the reference. Sequence index 0 is therefore the
            // first sample, while items[0] is the reference.
            list.Append(items.back().Get());
        }
        (void)contig->GetChildExtent();
        collection = std::make_unique<CDifferenceCollection>(items[0].Get(), list, ComparisonOptions{});
        adapter = std::make_unique<CVarianceAdapter>(*collection);
    }
    ~Population()
    {
        // The order matters: the adapter goes before the collection it was built on, and both go
        // before the tree with the compared items is released.
        adapter.reset();
        collection.reset();
        contig->ReleaseTree();
    }
};

// Six samples with indexes 0 to 5 in this order, deliberately not sorted by name. Echo ends at
// position 20 and so doesn't cover the whole range. The struct can be neither copied nor moved,
// because it has unique_ptr members and its own destructor. Returning it works since the object is
// built directly in the caller's variable.
Population Sample()
{
    return Population({{"Bravo", With(kReference, {{5, 'T'}, {12, 'G'}})},
                       {"Charlie", kReference},
                       {"Delta & <co>", With(kReference, {{5, 'T'}})},
                       {"Echo", With(kReference.substr(0, 20), {{20, 'A'}})},
                       {"Able", With(kReference, {{5, 'T'}, {12, 'G'}})},
                       {"Alpha", kReference}});
}

std::vector<std::string> Names(const PopulationGroups::Group& group)
{
    return group.sampleNames;
}

TEST(PopulationGroups, SamplesWithTheSameVariantsShareAGroup)
{
    Population population = Sample();
    const PopulationGroups groups(*population.adapter, false);
    EXPECT_EQ(groups.GetParticipatingCount(), 5);
    EXPECT_EQ(groups.GetDroppedCount(), 1);
    ASSERT_EQ(groups.GetGroups().size(), 3u);
    // The larger groups come first. Able's and Alpha's groups both have two samples, and the names
    // within a group are sorted, though the table has Bravo before Able.
    EXPECT_EQ(Names(*groups.GetGroups()[0]), (std::vector<std::string>{"Able", "Bravo"}));
    EXPECT_EQ(Names(*groups.GetGroups()[1]), (std::vector<std::string>{"Alpha", "Charlie"}));
    EXPECT_EQ(Names(*groups.GetGroups()[2]), (std::vector<std::string>{"Delta & <co>"}));
    EXPECT_EQ(groups.GetGroups()[0]->representative, 4) << "a merged group keeps its last sample in table order";
    // These are row indexes of the adapter and not base positions: 0 is position 5, 1 is position
    // 12 and 2 is position 20. Row 2 comes from Echo alone, which was dropped, so its sample count
    // is 0. Row 0 counts Bravo, Delta and Able.
    EXPECT_EQ(groups.GetVariantPositions(), (std::vector<std::int32_t>{0, 1})) << "the dropped sample's position is not a variant";
    EXPECT_EQ(groups.GetSampleCount(0), 3);
    EXPECT_EQ(groups.GetSampleCount(2), 0);

    // Index 0 is Bravo and 3 is Echo. With the flag set to true the groups are made from the
    // selection: Bravo takes part and Echo is dropped for its coverage.
    population.adapter->SetSelectedSequences({0, 3});
    const PopulationGroups selected(*population.adapter, true);
    EXPECT_EQ(selected.GetParticipatingCount(), 1);
    EXPECT_EQ(selected.GetDroppedCount(), 1) << "unselected samples count nowhere";
}

TEST(PopulationGroups, ThreeSamplesInGroupsOfTwoAndOne)
{
    Population population({{"x", kReference}, {"y", kReference}, {"z", With(kReference, {{7, 'A'}})}});
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    HtmlPopulationReport report(groups, 1, 2, xml);
    ASSERT_EQ(report.GetFrequencies().size(), 2u);
    // Two of three samples give 66.67 and one of three gives 33.33. The function leaves the
    // percent sign to the report.
    EXPECT_EQ(PopulationGroupFrequencyText(report.GetFrequencies()[0]), "66.67");
    EXPECT_EQ(PopulationGroupFrequencyText(report.GetFrequencies()[1]), "33.33");
    EXPECT_EQ(PopulationGroupVariantsText(report.GetFrequencies()[0]), "No Variants");
    EXPECT_EQ(PopulationGroupVariantsText(report.GetFrequencies()[1]), "7 A");
}

TEST(HtmlPopulationReport, AnOutsideReaderSeesTheTables)
{
    Population population = Sample();
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    ReportContext context;
    // The ampersand here and the markup characters in the sample name "Delta & <co>" must come
    // back unchanged from the reader, which shows that the report escapes them.
    context.projectName = "Lab & Co";
    context.dateText = "December 17, 2026";
    HtmlPopulationReport report(groups, 1, 2, xml, false, context);
    // The shares are taken from the 5 participating samples: 2 of 5 is 40.00% and 1 of 5 is
    // 20.00%. Echo appears just in the count of dropped samples, and its position 20 has no row. A
    // group with the reference base has an empty cell.
    EXPECT_EQ(ReadBack(report),
              "document ReadweaverReportXML Population Report\n"
              "table \n"
              "Date: | December 17, 2026\n"
              "Project Name: | Lab & Co\n"
              "Contig Name: | Contig[0002]\n"
              "Compare Bases to Reference Sequence: | reference\n"
              "Comparison Range: | Unfiltered\n"
              "Base Positions: | 1 to 30\n"
              "Options: | Large gap insertions (10 or more bases) included.\nMatches to ambiguous reference positions excluded.\n"
              "br\nbr\n"
              "table \n"
              "Participating Data: | 3 population groups consisting of 5 samples\n"
              "Nonparticipating Data: | 1 sample dropped from the report due to incomplete comparison range coverage\n"
              "br\nbr\n"
              "table Populations\n"
              "Reference{2} | Able | Alpha | Delta & <co> | Total Samples\n"
              "5 | A | T |  | T | 3\n"
              "12 | T | G |  |  | 2\n"
              "Total Samples{2} | 2 | 2 | 1 | \n"
              "br\nbr\n"
              "table \n"
              "Able - Like{3}\n"
              "Frequency | 40.00%{2}\n"
              "Variants | 2 | 5 T, 12 G\n"
              "Samples | 2 | Able, Bravo\n"
              "br\nbr\n"
              "table \n"
              "Alpha - Like{3}\n"
              "Frequency | 40.00%{2}\n"
              "Variants | 0 | No Variants\n"
              "Samples | 2 | Alpha, Charlie\n"
              "br\nbr\n"
              "table \n"
              "Delta & <co> - Like{3}\n"
              "Frequency | 20.00%{2}\n"
              "Variants | 1 | 5 T\n"
              "Samples | 1 | Delta & <co>\n"
              "br\nbr\n");
}

TEST(HtmlPopulationReport, InsertionsAndLargePositions)
{
    // 1,100 reference bases with an insertion column after base 309; the sample carries an A
    // there and a change at 1,050.
    std::string reference;
    for (int i = 0; i < 1100; ++i)
        reference += "ACGT"[i % 4];
    // The gap character makes room for the inserted base in the reference. From there on the index
    // equals the base number, where before it was one less.
    std::string referenceColumns = reference.substr(0, 309) + ":" + reference.substr(309);
    std::string sample = referenceColumns;
    sample[309] = 'A';
    // Base 1,050 is a C in the repeated pattern, so the sample gets a G here.
    sample[1050] = sample[1050] == 'G' ? 'C' : 'G'; // column 1050 is base 1,050
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item ref = Read(referenceColumns, "reference");
    contig->AddChild(ref.Get(), 100000, false);
    ref->SetAsReference(true);
    Item read = Read(sample, "sample");
    contig->AddChild(read.Get(), 100000, false);
    (void)contig->GetChildExtent();
    CAlignmentList list;
    list.Append(read.Get());
    {
        // The inner block ends the life of the report, the adapter and the collection before the
        // contig's tree is released below.
        CDifferenceCollection collection(ref.Get(), list, ComparisonOptions{});
        CVarianceAdapter adapter(collection);
        const PopulationGroups groups(adapter, false);
        TestReportXml xml;
        HtmlPopulationReport report(groups, 1, 2, xml);
        const std::string changed(1, sample[1050]);
        // The first base inserted after 309 is numbered 309.1. The variants text writes 1050
        // without a separator, while the table checked below writes 1,050 and shows the reference
        // of the insertion as a gap.
        EXPECT_EQ(PopulationGroupVariantsText(report.GetFrequencies()[0]), "309.1 A, 1050 " + changed);
        const std::string tables = ReadBack(report);
        EXPECT_NE(tables.find("309.1 | : | A | 1\n1,050 | "), std::string::npos) << tables;
    }
    contig->ReleaseTree();
}

TEST(HtmlPopulationReport, WithoutVariantsThePopulationsTableIsLeftOut)
{
    // The single sample equals the reference. It still forms a group and takes part, so the counts
    // are given, with "group" and "sample" in the singular.
    Population population({{"only", kReference}});
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    HtmlPopulationReport report(groups, 0, 0, xml, true);
    const std::string tables = ReadBack(report);
    EXPECT_EQ(tables.find("table Populations"), std::string::npos);
    EXPECT_NE(tables.find("Participating Data: | 1 population group consisting of 1 sample\n"), std::string::npos) << tables;
    EXPECT_NE(tables.find("Nonparticipating Data: | 0 samples dropped"), std::string::npos);
}

TEST(HtmlPopulationReport, PopulateAllCellsShowsTheReferenceBase)
{
    Population population = Sample();
    const PopulationGroups groups(*population.adapter, false);
    TestReportXml xml;
    HtmlPopulationReport report(groups, 0, 0, xml, true);
    const std::string tables = ReadBack(report);
    // Cells that match the reference now show its base: Alpha has A at 5, and Alpha and Delta have
    // T at 12. The totals stay 3 and 2, so the filled cells are not counted as variants. With
    // these arguments the heading has "Consensus" and dots in place of the names.
    EXPECT_NE(tables.find("Consensus{2} | ... | ... | ... | Total Samples\n5 | A | T | A | T | 3\n12 | T | G | T | T | 2\n"), std::string::npos)
        << tables;
}

} // namespace
