// The reads input texts of the front ends and the multiplex status report, read back with an XML
// parser: the rows present for what was given, the escaping of user text and not of labels, the
// bin rows' alignments, and a complete document without bins.
#include "Main/Translation/Dialogs/MultiplexStatusReportWriter.h"
#include "Main/Translation/Dialogs/ReadsInput.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(ReadsInput, PhrasesDescriptionsAndBinInputs)
{
    const ReadsInput one{"/data/P.fastq", "", false};
    const ReadsInput two{"/data/P_1.fastq", "/data/P_2.fastq", true};
    // The phrase carries its own leading space, so it can be appended directly to a sentence.
    EXPECT_EQ(one.SourcesPhrase(), " from /data/P.fastq");
    EXPECT_EQ(one.FilesDescription(), "Reads file 1: /data/P.fastq");
    EXPECT_EQ(two.SourcesPhrase(), " from /data/P_1.fastq and /data/P_2.fastq");
    EXPECT_EQ(two.FilesDescription(), "Reads file 1: /data/P_1.fastq\nReads file 2: /data/P_2.fastq");

    // Each case pairs a run with the files expected for its bin; the bin's own two paths are the
    // same in all of them.
    struct Case {
        const char* name;
        ReadsInput run;
        const char* first;
        const char* second;
    } const cases[] = {
        {"one file keeps one, whatever the bin holds", one, "/bins/A_1.fq", ""},
        {"two files keep two", two, "/bins/A_1.fq", "/bins/A_2.fq"},
        {"an empty first file stays empty", ReadsInput{"", "/data/Q.fastq", false}, "", "/bins/A_2.fq"},
    };
    for (const Case& c : cases) {
        // A bin path is taken over only where the run has a file in the same position. The third
        // run has just a second file, so the bin gets "" and "/bins/A_2.fq", and isPaired stays
        // false because it follows the run's flag and not the number of files.
        const ReadsInput bin = MakeBinReadsInput(c.run, "/bins/A_1.fq", "/bins/A_2.fq");
        EXPECT_EQ(bin.firstReadsFile.asString(), c.first) << c.name;
        EXPECT_EQ(bin.secondReadsFile.asString(), c.second) << c.name;
        EXPECT_EQ(bin.isPaired, c.run.isPaired) << c.name;
    }
}

// The defaulted comparison covers text, style and alignment together, so one EXPECT_EQ on a row
// also catches an unexpected attribute.
struct CellSeen {
    std::string text, style, align;
    bool operator==(const CellSeen&) const = default;
};
using Table = std::vector<std::vector<CellSeen>>;

// The tables after the prolog's own notice table, as rows of cells.
std::vector<Table> Tables(const std::string& document)
{
    TiXmlDocument xml;
    // The legacy encoding makes the parser take the bytes as they are instead of reading them as
    // UTF-8.
    xml.Parse(document.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // A fatal assertion can't be used in a function that returns a value, so a parse error is
    // reported here and the code goes on; the root check below covers a document that yielded
    // nothing.
    EXPECT_FALSE(xml.Error()) << xml.ErrorDesc() << "\n" << document;
    std::vector<Table> tables;
    const TiXmlElement* root = xml.RootElement();
    if (!root)
        return tables;
    EXPECT_STREQ(root->Value(), "ReadweaverReportXML");
    EXPECT_NE(root->FirstChildElement("footer"), nullptr) << "the document is complete";
    for (const TiXmlElement* table = root->FirstChildElement("table"); table; table = table->NextSiblingElement("table")) {
        Table rows;
        for (const TiXmlElement* row = table->FirstChildElement("tr"); row; row = row->NextSiblingElement("tr")) {
            std::vector<CellSeen> cells;
            for (const TiXmlElement* cell = row->FirstChildElement("td"); cell; cell = cell->NextSiblingElement("td")) {
                // A missing attribute comes back as null and is turned into "", so absent and
                // empty look the same to the tests.
                auto attribute = [&](const char* name) {
                    const char* value = cell->Attribute(name);
                    return std::string(value ? value : "");
                };
                // GetText gives null for an empty cell, and otherwise the text with its entities
                // decoded, so expected values are written unescaped.
                cells.push_back({cell->GetText() ? cell->GetText() : "", attribute("style"), attribute("align")});
            }
            rows.push_back(cells);
        }
        tables.push_back(rows);
    }
    // Drops the prolog's notice table, so index 0 is the project table and index 1 the bins; the
    // check keeps erase off an empty vector.
    if (!tables.empty())
        tables.erase(tables.begin());
    return tables;
}

TEST(MultiplexStatusReport, RowsEscapingAlignmentAndCompleteness)
{
    const std::string bold = "font-weight:bold";
    std::ostringstream out;
    {
        // The writer has its own block because the text is read only after its destructor has run:
        // no call here finishes the document, yet Tables expects a footer.
        MultiplexStatusReportWriter writer(out);
        writer.WriteHeader("Mice & <Men>");
        writer.WriteReadsFiles("/runs/pool_1.fastq", "");
        writer.WriteBarcodesFile("/runs/barcodes.txt");
        writer.WriteFinalStatus("2 completed, 1 failed");
        writer.WriteColumnHeadings({"Bin", "Reads", "Mapped", "Status", "Folder"});
        writer.WriteBinRow({"AAGG", "1200", "1100", "Completed", "/runs/bins/AAGG & co"});
    }
    const std::vector<Table> tables = Tables(out.str());
    ASSERT_EQ(tables.size(), 2u) << out.str();
    // The five rows are name, date, first reads file, barcodes and final status.
    ASSERT_EQ(tables[0].size(), 5u) << "no row for the missing second reads file";
    // The name survives the round trip only if it was escaped on writing; a bare "<Men>" would
    // have been read as a tag.
    EXPECT_EQ(tables[0][0], (std::vector<CellSeen>{{"Project Name:", bold, ""}, {"Mice & <Men>", "", ""}}));
    EXPECT_EQ(tables[0][1][0].text, "Date:");
    // The date depends on when the test runs, so it only has to be present.
    EXPECT_FALSE(tables[0][1][1].text.empty());
    EXPECT_EQ(tables[0][2][0].text, "Multiplex Reads File1:");
    EXPECT_EQ(tables[0][3], (std::vector<CellSeen>{{"Barcodes File:", bold, ""}, {"/runs/barcodes.txt", "", ""}}));
    EXPECT_EQ(tables[0][4][1].text, "2 completed, 1 failed");
    ASSERT_EQ(tables[1].size(), 2u);
    // The two counts, Reads and Mapped, are right-aligned; the other cells carry no align
    // attribute.
    EXPECT_EQ(tables[1][1], (std::vector<CellSeen>{{"AAGG", "", ""},
                                                   {"1200", "", "right"},
                                                   {"1100", "", "right"},
                                                   {"Completed", "", ""},
                                                   {"/runs/bins/AAGG & co", "", ""}}));
    // Headings and labels are the program's own texts and go in as they are.
    std::ostringstream raw;
    {
        MultiplexStatusReportWriter writer(raw);
        writer.WriteHeader("");
        writer.WriteFinalStatus("done");
        writer.WriteColumnHeadings({"Reads&amp;Pairs", "", "", "", ""});
    }
    // The raw output is searched because parsing would decode the entity. Had the heading been
    // escaped again, it would read "Reads&amp;amp;Pairs" and not match.
    EXPECT_NE(raw.str().find(">Reads&amp;Pairs</td>"), std::string::npos) << raw.str();
}

TEST(MultiplexStatusReport, WithoutNameSecondFileOrBinsTheDocumentIsStillComplete)
{
    std::ostringstream out;
    {
        MultiplexStatusReportWriter writer(out);
        writer.WriteHeader("");
        writer.WriteReadsFiles("/runs/pool_1.fastq", "/runs/pool_2.fastq");
        writer.WriteBarcodesFile("");
        writer.WriteFinalStatus("0 completed");
        writer.WriteColumnHeadings({"Bin", "Reads", "Mapped", "Status", "Folder"});
    }
    const std::vector<Table> tables = Tables(out.str());
    ASSERT_EQ(tables.size(), 2u) << out.str();
    std::vector<std::string> labels;
    // at() throws on a row without cells, so a malformed row fails the test instead of reading
    // past the end.
    for (const auto& row : tables[0])
        labels.push_back(row.at(0).text);
    // The empty project name and barcodes path each drop their whole row, label included, while
    // the second reads file now gets one.
    EXPECT_EQ(labels, (std::vector<std::string>{"Date:", "Multiplex Reads File1:", "Multiplex Reads File2:",
                                                "Final status:"}));
    // WriteBinRow was never called, yet the bins table must still be closed properly around its
    // single heading row.
    ASSERT_EQ(tables[1].size(), 1u) << "the heading row only";
    EXPECT_EQ(tables[1][0].size(), 5u);
}

} // namespace
