// The project window's two frequency reports (commands 11177 and 11178): the selected items in the
// order they were selected, refrigerators left out, written as a report file and shown in the
// report viewer.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Reports/FrequencyReports.h"
#include "Main/Reports/ReportViewer.h"

namespace ProjectWindowCommands {

void ShowSelectionFrequencyReport(CProjectGelsDoc& document, bool histogram)
{
    CAlignmentList items = SelectionInOrder(document);
    std::vector<CPersistentAlignment*> refrigerators;
    for (const auto& item : items)
        if (item->GetData()->IsFreezer())
            refrigerators.push_back(item.Get());
    for (CPersistentAlignment* refrigerator : refrigerators)
        items.Remove(refrigerator);
    Path report;
    (void)(histogram ? WriteFrequencyHistogramReport(report, items) : WriteBaseFrequencyReport(report, items));
    ShowReportInViewer(report);
}

} // namespace ProjectWindowCommands
