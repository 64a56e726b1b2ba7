/*
 * Decides how large a variance report may be and builds its copied and saved forms. The counting
 * functions turn a report mode into a number of cells or differences, and separate limit tests
 * judge such numbers, so a caller has to pair the right count with the right test. The text and
 * XML builders walk the columns in table order, skip those out of scope and gather the whole
 * result in a string. Only the file name register keeps state between calls, so one register has
 * to serve a whole save.
 */
#include "Main/Variance/VarianceTableExport.h"

#include "Main/Variance/VarianceTableReport.h"

#include <algorithm>
#include <ostream>
#include <sstream>

const char* const kReportTooLargeMessage =
    "Your report would be too large to view or print with the currently selected options.  Please reduce the size of the report by doing "
    "any of the following:\r * Use a comparison range\r * Use the selected columns option\r * Use the selected rows option";
const char* const kPopulationTooLargeMessage =
    "Your report would be too large to view or print with the currently selected options.  Please reduce the size of the report by doing "
    "any of the following:\r * Use a comparison range\r * Use the selected columns option\r";
const char* const kNoCompleteCoverageMessage =
    "None of the selected samples have complete comparison range coverage.  Samples with incomplete coverage have pink column headers, "
    "rather than gray.\n\nThe Population Report requires full coverage.";

namespace {

constexpr std::size_t kLongestFileName = 1024;

// Mode 1 narrows the rows and not the columns, so every column passes unless the mode is 2.
bool InScope(const CVarianceAdapter& adapter, std::int32_t mode, std::int32_t column)
{
    return mode != 2 || adapter.IsSequenceSelected(column);
}

} // namespace

std::int64_t CountCellsInScope(const CVarianceAdapter& adapter, std::int32_t mode)
{
    // Modes 1 and 2 make the same call here: any nonzero mode asks for the selected cells.
    return adapter.GetCellCount(mode != 0);
}

std::int64_t CountDifferencesInScope(const CVarianceAdapter& adapter, std::int32_t mode)
{
    return adapter.GetSelectedDifferenceCount(mode != 0);
}

bool VarianceTableReportFits(std::int64_t cells)
{
    return cells <= 80000;
}

bool IndividualReportsFit(std::int64_t cells)
{
    return cells <= 20000;
}

bool PopulationReportFits(std::uint32_t groups, std::uint32_t rows)
{
    return std::uint32_t(groups * rows) <= 500000;
}

std::int64_t DetailReportEstimate(std::int64_t differences, std::int64_t traces)
{
    // With 1000 differences, 318 traces give 1699.6, cut to 1699, which still fits the limit of
    // 1700; 319 traces give 1701.8, cut to 1701, which does not.
    return std::int64_t(double(differences) + 2.2 * double(traces));
}

bool DetailReportFits(std::int64_t estimate)
{
    return estimate <= 1700;
}

// The map holds the last number given out for each name. Three calls with "A" return "A", "A.1"
// and "A.2". The count argument matters only for a name not yet in the map; for a known name the
// stored number goes on instead.
std::string UniqueFileNameRegister::MakeUniqueFileName(std::string name, std::uint16_t count)
{
    if (name.size() > kLongestFileName)
        name.resize(kLongestFileName);
    const auto found = fCounts.find(name);
    if (found == fCounts.end()) {
        fCounts.emplace(name, count);
        return count == 0 ? name : name + "." + std::to_string(count);
    }
    const auto next = std::uint16_t(found->second + 1);
    const std::string suffix = "." + std::to_string(next);
    // Stored before the length test, so the full name's count advances even when a shortened name
    // is returned. A repeated name of 1024 characters is cut to 1022 and registered with 1, giving
    // 1024 again with ".1".
    found->second = next;
    if (name.size() + suffix.size() > kLongestFileName)
        return MakeUniqueFileName(name.substr(0, kLongestFileName - suffix.size()), next);
    return name + suffix;
}

std::string VarianceTableClipboardText(const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind, ReportContext context)
{
    std::ostringstream out;
    CDifferenceReport(adapter, mode, comparisonKind, std::move(context)).Write(out);
    std::string text = out.str();
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

std::string IndividualReportsText(const CVarianceAdapter& adapter, std::int32_t mode, ReportContext context)
{
    std::string text;
    for (std::int32_t column = 0; column < adapter.GetSequenceCount(); ++column) {
        if (!InScope(adapter, mode, column))
            continue;
        std::ostringstream piece;
        // The context is passed without a move because the next column's report needs it too.
        CReadweaverForensicsDifferenceReport(adapter, column, context).Write(piece);
        text += piece.str() + "\n\n";
    }
    return text;
}

void WriteIndividualReportsXml(std::ostream& out, const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind,
                               ReportXmlSink& xml, ReportContext context)
{
    std::string document = xml.DocumentStart("Individual Variance Reports", 0);
    for (std::int32_t column = 0; column < adapter.GetSequenceCount(); ++column) {
        if (!InScope(adapter, mode, column))
            continue;
        std::ostringstream piece;
        // The single form writes no document start or end; the pair around this loop encloses all
        // the reports.
        HtmlVarianceTableReport::Single(adapter, column, comparisonKind, xml, context).WriteReport(piece);
        document += piece.str() + "\n\n";
        if (column + 1 < adapter.GetSequenceCount())
            document += "<table style=\"page-break-before:always\"><tr><td/></tr></table>";
    }
    document += xml.DocumentEnd();
    // Nothing reaches the stream before this point, so an exception from one of the reports leaves
    // it untouched.
    out << document;
    out.flush();
}
