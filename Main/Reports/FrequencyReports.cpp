// Counting the bases of items and writing the frequency reports as report XML.
#include "Main/Reports/FrequencyReports.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Reports/ReportXml.h"
#include "Main/UIExtensions/Alerts.h"

#include <ctime>
#include <vector>

namespace {

// Counts the bases of alignment items and writes the counts as report XML. The detail report gives
// each item its own tables of single bases, pairs and triples; the histogram report packs
// single-base counts of all its items into one text payload. Both writers choose a path, count the
// items, assemble the document from the shared cell and row helpers, write it, and give the path
// back through the parameter and the return value. The project name in both comes from the
// callback stored here; without one it is empty and its row is left out.
std::function<std::string()>& ProjectNameSource()
{
    static std::function<std::string()> source;
    return source;
}

// The kept bases without gaps (code 0 in the low four bits).
std::vector<std::uint8_t> CountedBases(const CPersistentAlignment& item)
{
    std::vector<std::uint8_t> bases;
    // An item without data gives an empty list, and so zero counts instead of a failure.
    const CPersistentAlignmentData* data = item.GetData();
    if (!data)
        return bases;
    // Only the low four bits decide, but the whole code is kept for the counters. Dropping gaps
    // here makes the bases on either side neighbours: the codes 1, 0, 2 are later counted as the
    // pair 1, 2.
    for (const std::uint8_t code : data->GetKeptBases())
        if ((code & 0x0F) != 0)
            bases.push_back(code);
    return bases;
}

std::string TodayText()
{
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_mon counts from 0 and so indexes the month table directly, while tm_year counts from
    // 1900. Month 0, day 5, year 100 gives "January 5, 2000". The month names do not follow the
    // system language.
    return std::string(kMonths[local.tm_mon]) + " " + std::to_string(local.tm_mday) + ", " + std::to_string(local.tm_year + 1900);
}

std::string BoldLabel(const std::string& label) { return ReportXmlCell(label, "font-weight:bold", false, 1, 0, ""); }
std::string PlainCell(const std::string& text) { return ReportXmlCell(text, "", false, 1, 0, ""); }
// Names may contain characters that are special in XML, so they are encoded here. BoldLabel and
// PlainCell pass their text on unencoded, and the histogram report depends on that to put an
// element inside a cell.
std::string NameCell(const std::string& name) { return ReportXmlCell(EncodeXmlText(name), "", false, 1, 48, ""); }

std::string Row(const std::string& cells) { return ReportXmlRowTag(false) + cells + ReportXmlRowTag(true); }

// The date row and, for a named current project, the project row.
std::string DateAndProjectRows()
{
    std::string out = Row(BoldLabel("Date:") + PlainCell(TodayText()));
    const std::string project = ReportProjectName();
    if (!project.empty())
        out += Row(BoldLabel("Project Name:") + NameCell(project));
    return out;
}

std::string GreyCell(const std::string& text, bool centered)
{
    return ReportXmlCell(text, "background-color:#DDDDDD;whitespace:nowrap;", centered, 1, 0, "");
}
std::string SeparatorCell() { return ReportXmlCell("", "background-color:#000000;", false, 1, 0, ""); }
// Three cells, matching the three of EntryGroup. If one changes, the other must too, or the
// headings no longer stand above their columns.
std::string HeaderGroup() { return GreyCell("Base", false) + GreyCell("Total", false) + GreyCell("% ", true); }
std::string EntryGroup(const std::string& label, std::uint32_t count, double percent)
{
    return GreyCell(label, false) + ReportXmlAlignedNumberCell(std::int32_t(count), "", "right", 1, 0, "") +
           ReportXmlDecimalCell(percent, 2, "", "right", 1, 0, "");
}
std::string EntryGroup(const NamedFrequency& entry)
{
    return EntryGroup(entry.text, std::uint32_t(entry.count), entry.percentage);
}

// An item without bases has a total of 0; the test avoids dividing zero by zero. One of 8 gives
// 12.5.
double Percent(std::uint64_t count, std::uint64_t total) { return total == 0 ? 0.0 : double(count) * 100.0 / double(total); }

constexpr const char* kLetters = "ACGT";

std::string ItemSection(const ItemBaseFrequencies& item)
{
    const auto& c = item.counts.counts;
    // The sum of the first five counters is both the length shown and the base of the single-base
    // percentages. Ambiguous bases are included, gaps are not.
    std::uint64_t singles = 0;
    for (int i = 0; i < 5; ++i)
        singles += std::uint32_t(c[std::size_t(i)]);

    std::string out = ReportXmlTableStart(0, "", false, "");
    out += DateAndProjectRows();
    out += Row(BoldLabel("") + PlainCell(""));
    out += Row(BoldLabel("Sample Name:") + NameCell(item.name));
    out += Row(BoldLabel("Length:") + ReportXmlNumberCell(long(singles), "", false, 1, 0, ""));
    out += ReportXmlTableEnd();

    out += ReportXmlTableStart(1, "", false, "Nucleotide Frequencies");
    out += Row(HeaderGroup());
    // The order must match counters 0 to 4. With three A and one ambiguous base, A shows 75
    // percent and Ambiguity 25.
    static const char* const kSingles[] = {"A", "C", "G", "T", "Ambiguity"};
    for (int i = 0; i < 5; ++i)
        out += Row(EntryGroup(kSingles[i], std::uint32_t(c[std::size_t(i)]), Percent(std::uint32_t(c[std::size_t(i)]), singles)));
    out += ReportXmlTableEnd();

    // Shared by the pair and triple tables, whose rows likewise hold four groups with three
    // separators between them.
    const std::string headerRow = Row(HeaderGroup() + SeparatorCell() + HeaderGroup() + SeparatorCell() + HeaderGroup() +
                                      SeparatorCell() + HeaderGroup());
    out += ReportXmlTableStart(1, "", false, "Dinucleotide Frequencies");
    out += headerRow;
    // The first base changes across a row and the second from row to row: AA, CA, GA, TA, then AC,
    // CC, GC, TC.
    for (int second = 0; second < 4; ++second) {
        std::string cells;
        for (int first = 0; first < 4; ++first) {
            if (first > 0)
                cells += SeparatorCell();
            cells += EntryGroup(BaseComposition::PairFrequency(item.counts, {kLetters[first], kLetters[second]}));
        }
        out += Row(cells);
    }
    out += ReportXmlTableEnd();

    out += ReportXmlTableStart(1, "", false, "Trinucleotide Frequencies");
    out += headerRow;
    // Again the first base runs across. The third changes with each row and the second after every
    // four rows, so the table starts AAA, CAA, GAA, TAA, continues with AAC, CAC, GAC, TAC, and
    // has 16 rows.
    for (int second = 0; second < 4; ++second) {
        for (int third = 0; third < 4; ++third) {
            std::string cells;
            for (int first = 0; first < 4; ++first) {
                if (first > 0)
                    cells += SeparatorCell();
                cells += EntryGroup(BaseComposition::TripleFrequency(item.counts, {kLetters[first], kLetters[second], kLetters[third]}));
            }
            out += Row(cells);
        }
    }
    out += ReportXmlTableEnd();
    return out;
}

} // namespace

void SetReportProjectNameSource(std::function<std::string()> source) { ProjectNameSource() = std::move(source); }

// The stored function is tested first because calling an empty one throws. It is asked anew for
// each report, so a changed project name shows up.
std::string ReportProjectName() { return ProjectNameSource() ? ProjectNameSource()() : std::string(); }

ItemBaseFrequencies ComputeItemBaseFrequencies(const CPersistentAlignment& item)
{
    ItemBaseFrequencies result;
    result.name = item.GetName();
    const std::vector<std::uint8_t> bases = CountedBases(item);
    const std::size_t n = bases.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Each position makes exactly one call, for the longest run starting there. Four bases
        // give two triples, then a pair, then a single base. This relies on the longer calls also
        // counting the shorter runs that start at the same base. Writing k + 2 < n instead of k <
        // n - 2 matters, as the unsigned subtraction would wrap for fewer than two bases.
        if (k + 2 < n)
            result.counts.CountTriple(bases[k], bases[k + 1], bases[k + 2]);
        else if (k + 1 < n)
            result.counts.CountPair(bases[k], bases[k + 1]);
        else
            result.counts.CountBase(bases[k]);
    }
    return result;
}

ItemBaseCounts ComputeItemBaseCounts(const CPersistentAlignment& item)
{
    ItemBaseCounts result;
    result.name = item.GetName();
    BaseComposition counts;
    // The histogram needs single bases only, so every base is counted alone, without pairs or
    // triples.
    for (const std::uint8_t code : CountedBases(item))
        counts.CountBase(code);
    for (int i = 0; i < 5; ++i)
        result.counts[std::size_t(i)] = std::uint32_t(counts.counts[std::size_t(i)]);
    return result;
}

std::string FrequencyHistogramPayload(const std::vector<ItemBaseCounts>& entries)
{
    std::string out = " " + std::to_string(entries.size());
    for (const ItemBaseCounts& entry : entries) {
        // The length in bytes precedes the name, so a name with spaces can still be split off. One
        // entry "ab" with counts 1 to 5 gives " 1 2 ab 1 2 3 4 5", including the leading space.
        out += " " + std::to_string(entry.name.size()) + " " + entry.name;
        for (const std::uint32_t count : entry.counts)
            out += " " + std::to_string(count);
    }
    return out;
}

Path WriteBaseFrequencyReport(Path& out, const CAlignmentList& items)
{
    out = ReportXmlFilePath("FrequencyDetailReport_");
    std::int32_t count = items.GetCount();
    if (count > kBaseFrequencyReportLimit) {
        // The number is written out in the message, so it must be changed together with
        // kBaseFrequencyReportLimit.
        ShowMessageAlert("Only 500 sequences will be included in the Frequency Report.");
        count = kBaseFrequencyReportLimit;
    }
    std::vector<ItemBaseFrequencies> frequencies;
    frequencies.reserve(std::size_t(count));
    // The list counts from 1, so the last item is at count itself.
    for (std::int32_t i = 1; i <= count; ++i)
        frequencies.push_back(ComputeItemBaseFrequencies(*items.GetAt(i)));

    std::string document = ReportXmlDocumentStart("Base Frequency Report", 0);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        // Breaks go between items only. An empty list produces a document with just its start and
        // end.
        if (i > 0)
            document += ReportXmlPageBreak();
        document += ItemSection(frequencies[i]);
    }
    document += ReportXmlDocumentEnd();
    // A failed write is not reported here: showing the missing file fails visibly instead.
    (void)WriteReportXmlFile(out, document);
    return out;
}

Path WriteFrequencyHistogramReport(Path& out, const CAlignmentList& items)
{
    out = ReportXmlFilePath("FrequencyHistogramReport_");
    // Items beyond the limit are left out without a message, unlike in the detail report.
    const std::int32_t count = std::min(items.GetCount(), kFrequencyHistogramLimit);
    std::vector<ItemBaseCounts> entries;
    for (std::int32_t i = 1; i <= count; ++i)
        entries.push_back(ComputeItemBaseCounts(*items.GetAt(i)));
    // The payload is encoded as a whole and the tags are added afterwards, so they remain markup.
    // Name lengths were taken before encoding and therefore fit the text as it reads once decoded.
    const std::string element = "<FrequencyHistogram>" + EncodeXmlText(FrequencyHistogramPayload(entries)) + "</FrequencyHistogram>";

    std::string document = ReportXmlDocumentStart("Frequency Histogram Report", 0);
    document += ReportXmlTableStart(0, "", false, "") + DateAndProjectRows() + ReportXmlTableEnd();
    document += ReportXmlTableStart(0, "", false, "") + Row(PlainCell(element)) + ReportXmlTableEnd();
    document += ReportXmlDocumentEnd();
    (void)WriteReportXmlFile(out, document);
    return out;
}
