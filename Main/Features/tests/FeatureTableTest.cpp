// The feature table reader against Biopython on real GenBank and EMBL files (Biopython's and
// EMBOSS's test entries): the same entries and lengths, and per feature the same key, location
// parts and qualifiers. Then the locations Biopython leaves out or places anyway, where ours
// refuses them with a message, as named cases.
#include "Main/Features/FeatureTable.h"
#include "Main/Features/tests/FeaturesTestSupport.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A tab separates the fields of a fact line, so a tab inside a value is written as \t to keep one
// value in one field. The backslash is doubled as well, otherwise a value holding the two
// characters \t would come out the same as one holding a real tab.
std::string Escaped(const std::string& value)
{
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Our reading in the oracle's lines: qualifier values grouped by name in the order names first
// appear, as Biopython keeps them.
std::vector<std::string> OurLines(const std::vector<FeatureTableRecord>& records)
{
    // The result is one flat list: a RECORD line opens each entry, an F line each feature, and the
    // Q lines after it belong to that feature. Position carries the meaning, so a single missing
    // line shifts everything behind it.
    std::vector<std::string> lines;
    for (const FeatureTableRecord& record : records) {
        lines.push_back("RECORD\t" + std::to_string(record.length));
        for (const FeatureTableEntry& feature : record.features) {
            // A refused feature has "!" in the operator field and an empty parts field. The
            // comparison below rebuilds exactly this text, so the two must change together. Its
            // qualifiers are still listed after it.
            if (!feature.problem.empty()) {
                lines.push_back("F\t" + feature.key + "\t!\t");
            } else {
                // Parts are joined by single spaces, for example "0..5:+ 4..10:+:X00001.1", where
                // the last field names another entry and is left off for parts on this one.
                std::string parts;
                for (const FeatureLocationPart& part : feature.location.parts) {
                    if (!parts.empty())
                        parts += " ";
                    parts += std::to_string(part.start) + ".." + std::to_string(part.end) + ":" +
                             (part.reverse ? "-" : "+") + (part.remote.empty() ? "" : ":" + part.remote);
                }
                // With a single part there is nothing to group, so the operator field stays empty
                // even if the location carries one.
                const std::string groupOperator =
                    feature.location.parts.size() > 1 ? feature.location.groupOperator : std::string();
                lines.push_back("F\t" + feature.key + "\t" + groupOperator + "\t" + parts);
            }
            // The map sorts by name, so the order of first appearance is kept separately.
            // Qualifiers db_xref=A, note=x, db_xref=B come out as db_xref A, db_xref B, note x.
            std::vector<std::string> order;
            std::map<std::string, std::vector<std::string>> values;
            for (const auto& [name, value] : feature.qualifiers) {
                if (!values.count(name))
                    order.push_back(name);
                values[name].push_back(value);
            }
            for (const std::string& name : order)
                for (const std::string& value : values[name])
                    lines.push_back("Q\t" + name + "\t" + Escaped(value));
        }
    }
    return lines;
}

// A final newline adds no empty line at the end, while blank lines in between are kept as empty
// strings.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// Both readings are flattened to the same fact lines and walked in step. Nothing expected is
// stored here apart from the refusals, since Biopython's side is computed on each run.
TEST(FeatureTable, AgreesWithBiopythonOnRealEntries)
{
    // Absolute paths: the test reads the copies installed on the machine.
    const std::string biopython = "/usr/share/doc/python-biopython-doc/Tests/";
    const std::string emboss = "/usr/share/EMBOSS/test/";
    struct File {
        std::string path;
        FeatureTableFormat format;
    };
    const FeatureTableFormat gb = FeatureTableFormat::kGenBank;
    const FeatureTableFormat embl = FeatureTableFormat::kEmbl;
    const std::vector<File> files = {
        {biopython + "GenBank/NC_005816.gb.gz", gb},
        {biopython + "GenBank/NC_000932.gb.gz", gb},
        {biopython + "GenBank/cor6_6.gb.gz", gb},
        {biopython + "GenBank/arab1.gb.gz", gb},
        {biopython + "GenBank/iro.gb.gz", gb},
        {biopython + "GenBank/one_of.gb.gz", gb},
        {biopython + "GenBank/pBAD30.gb.gz", gb},
        {biopython + "GenBank/pri1.gb", gb},
        {biopython + "GenBank/NT_019265.gb", gb},
        {biopython + "GenBank/GU949562.1.gb", gb},
        {biopython + "GenBank/protein_refseq.gb", gb},
        {biopython + "GenBank/dbsource_wrap.gb", gb},
        {biopython + "GenBank/qualifier_escaping_read.gb", gb},
        {biopython + "GenBank/blank_seq.gb", gb},
        {biopython + "GenBank/origin_line.gb", gb},
        {biopython + "GenBank/tsa_acropora.gb", gb},
        {biopython + "GenBank/addgene-plasmid-11664-sequence-180430.gbk.gz", gb},
        {biopython + "EMBL/DD231055_edited.embl", embl},
        {biopython + "EMBL/DS830848.embl", embl},
        {biopython + "EMBL/location_wrap.embl", embl},
        {emboss + "genbank/gbbct1.seq", gb},
        {emboss + "genbank/gbinv1.seq", gb},
        {emboss + "genbank/gbpln2.seq", gb},
        {emboss + "genbank/gbrod1.seq", gb},
        {emboss + "genbank/gbvrl1.seq", gb},
        {emboss + "genbank/gbvrt.seq", gb},
        {emboss + "embl/inv.dat", embl},
        {emboss + "embl/pln.dat", embl},
        {emboss + "embl/pro.dat", embl},
        {emboss + "embl/rod.dat", embl},
        {emboss + "embl/vrt.dat", embl},
        {emboss + "embl/syn.dat", embl},
        {emboss + "embl/vrl.dat", embl},
    };
    // One Biopython run for every file: its start-up is most of its time.
    std::vector<std::string> arguments = {"/usr/bin/python3",
                                          std::string(RW_SOURCE_DIR) + "/Main/Features/tests/feature_table_oracle.py"};
    // The script takes its arguments in pairs, a path and then the format name. The path doubles
    // as the key by which the results are found again, so the script has to echo it unchanged.
    for (const File& file : files) {
        arguments.push_back(file.path);
        arguments.push_back(file.format == gb ? "genbank" : "embl");
    }
    std::map<std::string, std::vector<std::string>> theirsByFile;
    std::string current;
    for (const std::string& fact : Lines(RunProgram(arguments))) {
        // Comparing rfind from position 0 with 0 tests for a prefix. A FILE line switches the
        // current file, and the facts up to the next one are collected under it.
        if (fact.rfind("FILE\t", 0) == 0)
            current = fact.substr(5);
        else
            theirsByFile[current].push_back(fact);
    }
    // Where Biopython places a feature whose location lies outside its entry, ours refuses it.
    const std::set<std::string> refusedOutside = {
        biopython + "GenBank/qualifier_escaping_read.gb: misc_feature 215901..365470:+ on 182",
    };
    // Being a set, it holds one item for identical refusals in the same file.
    std::set<std::string> refused;
    std::size_t featureCount = 0;
    for (const File& file : files) {
        const std::vector<std::string> ours = OurLines(ReadFeatureTables(ReadText(file.path), file.format));
        // Looking up a path without output yields an empty list, which the assertion below turns
        // into a failure that names the file.
        const std::vector<std::string>& theirs = theirsByFile[file.path];
        ASSERT_FALSE(theirs.empty()) << file.path;
        // Both the index into the two lists and the number of lines accepted so far; after a break
        // it stands at the first difference.
        std::size_t line = 0;
        std::string length;
        while (line < ours.size() && line < theirs.size()) {
            // Remembers the length of the entry being walked, which the refusal text needs for its
            // "on 182" ending.
            if (theirs[line].rfind("RECORD\t", 0) == 0)
                length = theirs[line].substr(7);
            if (ours[line] != theirs[line]) {
                // The search starts behind "F\t", so it finds the tab that ends the key.
                const std::size_t keyEnd = theirs[line].find('\t', 2);
                // The one difference let through is a feature line that ours refuses under the
                // same key. Anything else ends the walk, because later lines could no longer be
                // paired reliably.
                if (theirs[line].rfind("F\t", 0) != 0 || ours[line] != theirs[line].substr(0, keyEnd) + "\t!\t")
                    break;
                // The second search skips the operator field, leaving the parts:
                // "F\tmisc_feature\t\t215901..365470:+" gives "misc_feature 215901..365470:+".
                refused.insert(file.path + ": " + theirs[line].substr(2, keyEnd - 2) + " " +
                               theirs[line].substr(theirs[line].find('\t', keyEnd + 1) + 1) + " on " + length);
            }
            ++line;
        }
        // Fails when the walk stopped early or our list ran out first.
        EXPECT_EQ(line, theirs.size()) << file.path << ": first difference at line " << line + 1 << "\n  ours:      "
                                       << (line < ours.size() ? ours[line] : "(end)") << "\n  Biopython: "
                                       << (line < theirs.size() ? theirs[line] : "(end)");
        // Catches surplus lines of ours after a full match, which the check above cannot see.
        EXPECT_EQ(ours.size(), theirs.size()) << file.path;
        for (const std::string& fact : theirs)
            featureCount += fact.rfind("F\t", 0) == 0;
    }
    // Equality works both ways: a new refusal fails, and so does an expected one that no longer
    // occurs.
    EXPECT_EQ(refused, refusedOutside);
    // Guards against a run that agrees merely because hardly any features were read.
    EXPECT_GT(featureCount, 700u);
}

namespace {

// A more compact form than in OurLines: no colon before the strand sign, a space after every part
// including the last, and the operator shown whatever the number of parts.
std::string PartsText(const FeatureLocation& location)
{
    std::string text = location.groupOperator + (location.groupOperator.empty() ? "" : " ");
    for (const FeatureLocationPart& part : location.parts)
        text += std::to_string(part.start) + ".." + std::to_string(part.end) + (part.reverse ? "-" : "+") +
                (part.remote.empty() ? "" : ":" + part.remote) + " ";
    return text;
}

} // namespace

// Positions in the text count from 1 and include the end; parts count from 0 and exclude it, so
// "5" becomes 4..5 and the site "5^6" the empty 5..5. A complement around a group flips the
// strands and also reverses the order of the parts. Uncertain starts such as one-of(3,5) take the
// lowest position, here 2.
TEST(FeatureTable, LocationForms)
{
    // The parts as Biopython lists them for the same texts on a linear entry of 100 bases.
    struct Row {
        const char* text;
        const char* parts;
    } const rows[] = {
        {"5", "4..5+ "},
        {"<1..10", "0..10+ "},
        {"3..>20", "2..20+ "},
        {"5^6", "5..5+ "},
        {"complement(join(2..4,7..9))", "join 6..9- 1..4- "},
        {"join(complement(7..9),complement(2..4))", "join 6..9- 1..4- "},
        {"order(1..3,5..7)", "order 0..3+ 4..7+ "},
        {"one-of(3,5)..9", "2..9+ "},
        {"(3.5)..9", "2..9+ "},
        {"complement(<4..>8)", "3..8- "},
        {"join(1..5,X00001.1:5..10)", "join 0..5+ 4..10+:X00001.1 "},
        {"bond(3,8)", "bond 2..3+ 7..8+ "},
        {"complement(order(1..2,3..4))", "order 2..4- 0..2- "},
        {"join(1..2,complement(join(5..6,8..9)))", "join 0..2+ 7..9- 4..6- "},
        {"join( 1..2 ,\n 4..5 )", "join 0..2+ 3..5+ "},
        {"1..100", "0..100+ "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PartsText(ParseFeatureLocation(row.text, 100, false)), row.parts) << row.text;
    // The range is split at the origin: bases 90 to 100, then 1 to 10. No operator was written in
    // the text, and none is reported.
    EXPECT_EQ(PartsText(ParseFeatureLocation("90..10", 100, true)), "89..100+ 0..10+ ")
        << "across the origin of a circular entry";
}

TEST(FeatureTable, OutsideAndHostileLocationsAreRefusedWithAMessage)
{
    // Seventy levels, beyond the permitted 64, around a location that is valid by itself, so depth
    // is the sole reason to refuse it.
    std::string deep;
    for (int i = 0; i < 70; ++i)
        deep += "join(";
    deep += "1..2";
    for (int i = 0; i < 70; ++i)
        deep += ")";
    // Comes to 200009 characters, while each position in it is valid on 100 bases.
    std::string many = "join(";
    for (int i = 0; i < 100001; ++i)
        many += "1,";
    many += "1)";
    struct Row {
        const char* name;
        std::string text;
        // A fragment searched for within the message, not its full text. Character numbers count
        // from 1: "join(1..2,3..4" has 14 characters, so the missing bracket is expected at 15.
        const char* why;
    } const rows[] = {
        {"past the end", "95..120", "position 120 lies beyond the last base (100)"},
        {"a single base past the end", "101", "position 101 lies beyond the last base (100)"},
        {"position 0", "0..5", "position 0 lies before the first base"},
        {"backwards on a linear entry", "10..5", "it runs backwards on a linear sequence"},
        {"a site between distant bases", "5^9", "a site between bases must name two neighbours"},
        {"the old single-base form", "5.7", "the single-base form \"n.m\" is not supported"},
        {"a gap", "gap(5)", "gap() locations are not features of bases"},
        {"a number past 32 bits", "1..99999999999", "a position beyond 2147483647"},
        {"nested too deep", deep, "nested more than 64 deep"},
        {"too long", many, "the location is longer than 100000 characters"},
        {"unclosed", "join(1..2,3..4", "\")\" expected at character 15"},
        {"text after", "1..2x", "unexpected text at character 5"},
        {"empty", "", "a number expected at character 1"},
    };
    for (const Row& row : rows) {
        try {
            // Returning normally is the failure here.
            ParseFeatureLocation(row.text, 100, false);
            ADD_FAILURE() << row.name << ": accepted";
        } catch (const FeatureLocationError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(row.why), std::string::npos) << row.name << ": " << message;
            // Matters for the two generated rows, whose full text would swamp the message.
            EXPECT_LT(message.size(), 250u) << row.name << ": the location is shortened in the message";
        }
    }

    // A whole entry: the refused feature stays listed with its message, the others are placed.
    const std::string entry = "LOCUS       SMALL                     12 bp    DNA     linear   UNA 01-JAN-2000\n"
                              "FEATURES             Location/Qualifiers\n"
                              "     gene            2..5\n"
                              "                     /gene=\"abc\"\n"
                              "     CDS             3..40\n"
                              "                     /note=\"runs off the end\"\n"
                              "ORIGIN\n"
                              "        1 acgtacgtac gt\n"
                              "//\n";
    const std::vector<FeatureTableRecord> records = ReadFeatureTables(entry, FeatureTableFormat::kGenBank);
    // Asserted, not merely expected, because the lines below index into the list.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].length, 12);
    ASSERT_EQ(records[0].features.size(), 2u);
    EXPECT_EQ(records[0].features[0].problem, "");
    // The reader wraps the parser's reason in a full sentence that quotes the location.
    EXPECT_EQ(records[0].features[1].problem,
              "The location \"3..40\" cannot be used: position 40 lies beyond the last base (12).");
    // A refused location leaves no partial placement behind, yet its qualifier is still read.
    EXPECT_TRUE(records[0].features[1].location.parts.empty());
    EXPECT_EQ(records[0].features[1].qualifiers.size(), 1u);
}
