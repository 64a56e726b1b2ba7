// Bridge items on the wire: every item kind against its reviewed golden archive, read back by our
// bounded reader and by a reader built on plain Boost, and damaged archives refused cleanly.
#include "BridgeGateWay/BridgeItems.h"

#include "Model/Fragment.h"
#include "Model/ModelArchive.h"
#include "Utilities/TextArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

std::string goldenPath(const std::string& name)
{
    return std::string(RW_TEST_DATA_DIR) + "/items/" + name;
}

// Set RW_WRITE_GOLDEN=1 to rewrite the golden files after a reviewed change of the format.
std::string golden(const std::string& name, const std::string& produced)
{
    if (std::getenv("RW_WRITE_GOLDEN")) {
        std::ofstream(goldenPath(name), std::ios::binary) << produced;
        return produced;
    }
    std::ifstream file(goldenPath(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::unique_ptr<HXModel::Contig> smallContig()
{
    auto contig = std::make_unique<HXModel::Contig>();
    contig->setName("Contig 1", false);
    return contig;
}

// A contig with a reference and two reads, one on each strand: what an insert item would carry.
std::unique_ptr<HXModel::Contig> contigWithReads()
{
    auto contig = smallContig();
    contig->push_back(*new HXModel::Fragment("ACGTACGTAC", true, 0, true), 0);
    contig->push_back(*new HXModel::Fragment("CGTAC", true, 1, false), 1);
    contig->push_back(*new HXModel::Fragment("TACG", false, 3, false), 3);
    return contig;
}

struct ItemCase {
    const char* name;
    std::function<std::unique_ptr<BridgeItem>()> make;
    // The lines the protocol fixes; empty where the case is checked against its golden file only.
    std::string expected;
    // What the plain Boost reader makes of it.
    std::string plainReport;
};

std::vector<ItemCase> itemCases()
{
    return {
        { "open_ambiguity_helper", [] { return std::make_unique<OpenAmbiguityHelperBridgeItem>(); },
            "22 serialization::archive 9 7 1 0\n0 1 0\n1\n", "OpenAmbiguityHelper\n" },
        { "exit_server", [] { return std::make_unique<ExitServerBridgeItem>(); },
            "22 serialization::archive 9 3 1 0\n0 1 0\n1\n", "ExitServer\n" },
        { "advanced_options_gsnap", [] { return std::make_unique<AdvancedOptionsEditorBridgeItem>(Gsnap); },
            "22 serialization::archive 9 0 1 0\n0 1 0\n1 5\n", "AdvancedOptionsEditor 5\n" },
        { "external_data_browser", [] { return std::make_unique<ExternalDataBrowserBridgeItem>("/tmp/Run 7"); },
            "22 serialization::archive 9 4 1 0\n0 1 0\n1 10 /tmp/Run 7\n", "ExternalDataBrowser [/tmp/Run 7]\n" },
        { "external_data_browser_empty_path", [] { return std::make_unique<ExternalDataBrowserBridgeItem>(""); },
            "22 serialization::archive 9 4 1 0\n0 1 0\n1 0 \n", "ExternalDataBrowser []\n" },
        { "external_data_browser_as_companion",
            [] { return std::make_unique<ExternalDataBrowserAsCompanionBridgeItem>("/tmp/Run 7", 2000); },
            "22 serialization::archive 9 10 40 ExternalDataBrowserAsCompanionBridgeItem 1 0\n0 1 0\n1 10 /tmp/Run 7 2000\n",
            "ExternalDataBrowserAsCompanion [/tmp/Run 7] 2000\n" },
        { "external_data_browser_as_companion_empty",
            [] { return std::make_unique<ExternalDataBrowserAsCompanionBridgeItem>("", 0); },
            "22 serialization::archive 9 10 40 ExternalDataBrowserAsCompanionBridgeItem 1 0\n0 1 0\n1 0  0\n",
            "ExternalDataBrowserAsCompanion [] 0\n" },
        { "fastqc_two_paths",
            [] { return std::make_unique<FastQcResultsViewerBridgeItem>(true, std::vector<std::string> { "/tmp/a_fastqc", "/tmp/b_fastqc" }); },
            "22 serialization::archive 9 8 1 0\n0 1 0\n1 0 0 2 0 13 /tmp/a_fastqc 13 /tmp/b_fastqc 1\n",
            "FastQcResultsViewer 1 [/tmp/a_fastqc] [/tmp/b_fastqc]\n" },
        { "fastqc_no_paths", [] { return std::make_unique<FastQcResultsViewerBridgeItem>(false, std::vector<std::string> {}); },
            "22 serialization::archive 9 8 1 0\n0 1 0\n1 0 0 0 0 0\n", "FastQcResultsViewer 0\n" },
        { "contig_insert_empty", [] { return std::make_unique<ContigInsertBridgeItem>(); },
            "22 serialization::archive 9 1 1 0\n0 1 0\n1 -1\n", "ContigInsert empty\n" },
        { "contig_trim_ends_empty", [] { return std::make_unique<ContigTrimEndsBridgeItem>(); }, "", "ContigTrimEnds empty\n" },
        // A path with a line feed, spaces and non-ASCII letters: its UTF-8 byte count carries it.
        { "external_data_browser_odd_path", [] { return std::make_unique<ExternalDataBrowserBridgeItem>("/tmp/Jöns\nrun 2"); },
            "22 serialization::archive 9 4 1 0\n0 1 0\n1 16 /tmp/Jöns\nrun 2\n", "ExternalDataBrowser [/tmp/Jöns\nrun 2]\n" },
        // Never sent by the system, but readable: its model content follows Model's own archive.
        { "contig_trim_ends_with_contig",
            [] {
                auto contig = smallContig();
                return std::make_unique<ContigTrimEndsBridgeItem>(contig);
            },
            "", "" },
        { "contig_insert_with_reads",
            [] {
                auto contig = contigWithReads();
                return std::make_unique<ContigInsertBridgeItem>(contig);
            },
            "", "" },
    };
}

class BridgeItemFormat : public testing::TestWithParam<ItemCase> { };

TEST_P(BridgeItemFormat, WritesItsGoldenArchiveAndReadsItBack)
{
    const ItemCase& item = GetParam();
    const std::string text = bridgeItemText(*item.make());
    if (!item.expected.empty()) {
        EXPECT_EQ(text, item.expected);
    }
    EXPECT_EQ(text, golden(std::string(item.name) + ".txt", text));

    std::istringstream stream(text);
    std::unique_ptr<BridgeItem> read = readBridgeItem(stream);
    ASSERT_TRUE(read);
    EXPECT_EQ(bridgeItemText(*read), text) << "what the reader rebuilds writes the same bytes";
    EXPECT_EQ(read->more(), std::string(item.name) != "exit_server");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BridgeItemFormat, testing::ValuesIn(itemCases()),
    [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST(BridgeItemFormat, TrimEndsItemWithContigBeginsWithTheFixedObjectRecords)
{
    auto contig = smallContig();
    const std::string text = bridgeItemText(ContigTrimEndsBridgeItem(contig));
    EXPECT_EQ(text.rfind("22 serialization::archive 9 2 1 0\n0 1 0\n1 1 0\n2 5 1 0\n3 ", 0), 0u) << text;
    std::istringstream stream(text);
    auto read = readBridgeItem(stream);
    auto* trim = dynamic_cast<ContigTrimEndsBridgeItem*>(read.get());
    ASSERT_TRUE(trim);
    ASSERT_FALSE(trim->empty());
    EXPECT_EQ(trim->takeContig()->name(), "Contig 1");
}

TEST(BridgeItemFormat, TwoItemsAreTwoArchivesBackToBack)
{
    std::ostringstream stream;
    writeBridgeItem(stream, AdvancedOptionsEditorBridgeItem(Velvet));
    writeBridgeItem(stream, ExitServerBridgeItem());
    EXPECT_EQ(stream.str(), "22 serialization::archive 9 0 1 0\n0 1 0\n1 6\n22 serialization::archive 9 3 1 0\n0 1 0\n1\n");
    std::istringstream input(stream.str());
    EXPECT_TRUE(readBridgeItem(input)->more());
    EXPECT_FALSE(readBridgeItem(input)->more());
}

TEST(BridgeItemFormat, FastQcPathsComeBackAsPaths)
{
    FastQcResultsViewerBridgeItem item(true, { "/tmp/a_fastqc", "/tmp/b ü" });
    ASSERT_EQ(item.resultsPaths().size(), 2u);
    EXPECT_EQ(item.resultsPaths()[1].string(), "/tmp/b ü");
    EXPECT_TRUE(item.verifyLargeSelection());
}

// Runs the plain Boost reader on a file and returns what it printed.
std::string plainRead(const std::string& file, int& status)
{
    const std::string command = std::string(RW_PLAIN_BOOST_READER) + " '" + file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    status = ::pclose(pipe);
    return output;
}

TEST(BridgeItemFormat, PlainBoostReadsEveryGoldenItem)
{
    for (const ItemCase& item : itemCases()) {
        if (item.plainReport.empty())
            continue;
        int status = -1;
        EXPECT_EQ(plainRead(goldenPath(std::string(item.name) + ".txt"), status), item.plainReport) << item.name;
        EXPECT_EQ(status, 0) << item.name;
    }
}

struct DamagedCase {
    const char* name;
    std::string text;
};

class DamagedBridgeItem : public testing::TestWithParam<DamagedCase> { };

TEST_P(DamagedBridgeItem, IsRefusedWithAnArchiveError)
{
    std::istringstream stream(GetParam().text);
    EXPECT_THROW(readBridgeItem(stream, 4096), std::exception);
}

INSTANTIATE_TEST_SUITE_P(Reader, DamagedBridgeItem,
    testing::Values(DamagedCase { "empty", "" },
        DamagedCase { "boost_own_version", "22 serialization::archive 18 7 1 0\n0 1 0\n1\n" },
        DamagedCase { "version_ten", "22 serialization::archive 10 7 1 0\n0 1 0\n1\n" },
        DamagedCase { "truncated", "22 serialization::archive 9 4 1 0\n0 1 0\n1 10 /tmp" },
        DamagedCase { "huge_string_length", "22 serialization::archive 9 4 1 0\n0 1 0\n1 4000000000 x\n" },
        DamagedCase { "huge_path_count", "22 serialization::archive 9 8 1 0\n0 1 0\n1 0 0 3000000000 0 1 a 1\n" },
        // Found by the fuzzer: the item is constructed, then its base record is malformed; the
        // item must still be freed (a leak under the sanitizer otherwise).
        DamagedCase { "base_record_malformed_after_construction", "22 serialization::archive 9 3 1 0\n0&1 0\n1\n" },
        // Found by the fuzzer: the contig pointer refers back to object 1, the item's own base
        // record; the library would hand the item out as a contig.
        DamagedCase { "contig_pointer_refers_to_the_item",
            "22 serialization::archive 9 1 1 0\n0 1 0\n1 5 1 0\n1 0 0 0 0 0 0 0 0 0 0 0 -1\n" },
        // Found by the fuzzer: a new class id beyond the next free one.
        DamagedCase { "class_id_past_the_next_free_one",
            "22 serialization::archive 9 28 40 ExternalDataBrowserAsCompanionBridgeItem 1 0\n0 1 0\n1 10 /tmp/Run 7 2000\n" },
        // Found by the fuzzer: a contig item whose contig is read whole, then a malformed second
        // object; the contig went with the failed read's model objects and again with its item.
        DamagedCase { "malformed_after_the_items_contig",
            std::string("22 serialization::archive 9 1 1 0\n0 1 0\n1 5 1 0\n2 0 0 0 0 8 Contig 1 0 0 0 0 0 3 0 6 1 0\n"
                        "3 0O9 1 1 0\n0 1 0\n1 5 1 5\n2 0 0 0 0256 8 0 255B 1 0 255")
                + std::string(16, '\0') + "\xff\xff\xff\xff" + "5 2 0 255 1 0 255 8 1 0 0 4 0 0 6 3\n" },
        DamagedCase { "negative_class_id", "22 serialization::archive 9 -5 1 0\n0 1 0\n1\n" },
        DamagedCase { "unknown_class_id", "22 serialization::archive 9 42 1 0\n0 1 0\n1\n" },
        DamagedCase { "unknown_export_key", "22 serialization::archive 9 10 5 Bogus 1 0\n0 1 0\n1\n" },
        DamagedCase { "longer_than_the_limit",
            "22 serialization::archive 9 4 1 0\n0 1 0\n1 5000 " + std::string(5000, 'x') + "\n" }),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// An archive whose top-level object is a contig with fragments, not an item, is refused; the
// refused contig must not delete its fragments after the reader has deleted them. Every
// cut of it and of a golden insert item is refused or read, each object freed once.
TEST(DamagedBridgeItem, TopLevelContigsAndEveryCutOfOneAreFreedOnce)
{
    const std::string contigArchive = HXModel::writeModelArchive(*contigWithReads());
    // Kept beside the golden items, where the item fuzzer starts from.
    EXPECT_EQ(golden("damaged_top_level_contig.txt", contigArchive), contigArchive);
    std::ifstream file(goldenPath("contig_insert_with_reads.txt"), std::ios::binary);
    const std::string insert((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(insert.empty());
    // The insert item's contig record as the top-level object: the pointer record names the
    // contig's class (5 among the item classes) where an item's would stand.
    const std::size_t contigRecord = insert.find("\n2 0 0 0 0 8 Contig");
    ASSERT_NE(contigRecord, std::string::npos);
    const std::string topLevelContig = "22 serialization::archive 9 5 1 0" + insert.substr(contigRecord);
    {
        std::istringstream stream(topLevelContig);
        EXPECT_THROW(readBridgeItem(stream, 1 << 16), std::exception) << "a contig is no item";
    }
    for (const std::string* whole : { &contigArchive, &insert, &topLevelContig }) {
        for (std::size_t cut = 0; cut < whole->size(); ++cut) {
            std::istringstream stream(whole->substr(0, cut));
            try {
                (void)readBridgeItem(stream, 1 << 16);
            } catch (const std::exception&) {
            }
        }
    }
}

} // namespace
