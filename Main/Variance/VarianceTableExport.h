// What the variance table's reports dialog decides besides its window: the size limits of each
// report kind, the cells and differences in scope of a report mode, the file names of the saved
// individual reports (made unique within one save), the clipboard forms of the text reports, and
// the one document of all individual reports with page breaks between them.
//
// Modes: 0 the whole table, 1 the selected rows (positions), 2 the selected columns (sequences).
#pragma once

#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/ReportXmlSink.h"

#include <cstdint>
#include <map>
#include <string>

extern const char* const kReportTooLargeMessage;
extern const char* const kPopulationTooLargeMessage;
extern const char* const kNoCompleteCoverageMessage;

std::int64_t CountCellsInScope(const CVarianceAdapter& adapter, std::int32_t mode);
std::int64_t CountDifferencesInScope(const CVarianceAdapter& adapter, std::int32_t mode);

// Each limit itself still passes.
bool VarianceTableReportFits(std::int64_t cells);             // 80,000 cells
bool IndividualReportsFit(std::int64_t cells);                // 20,000 cells
bool PopulationReportFits(std::uint32_t groups, std::uint32_t rows); // 500,000 group-row pairs (32-bit product)
// The difference count in scope plus 2.2 times the traces under them, fraction dropped.
std::int64_t DetailReportEstimate(std::int64_t differences, std::int64_t traces);
bool DetailReportFits(std::int64_t estimate);                 // 1,700

// Names of the files of one save of individual reports: a repeated name gets ".1", ".2" ...;
// names are cut to 1,024 characters, shorter still when a suffix must fit.
class UniqueFileNameRegister {
public:
    std::string MakeUniqueFileName(std::string name, std::uint16_t count = 0);

private:
    std::map<std::string, std::uint16_t> fCounts;
};

// The whole-table text report as the clipboard takes it: every line feed a carriage return.
std::string VarianceTableClipboardText(const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind, ReportContext context);
// The forensic single difference report of every column in scope, each followed by two line feeds.
std::string IndividualReportsText(const CVarianceAdapter& adapter, std::int32_t mode, ReportContext context);
// All individual reports as one report XML document, a page break after each but the table's last
// column.
void WriteIndividualReportsXml(std::ostream& out, const CVarianceAdapter& adapter, std::int32_t mode, std::uint32_t comparisonKind,
                               ReportXmlSink& xml, ReportContext context = {});
