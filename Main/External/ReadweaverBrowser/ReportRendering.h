// A report laid out as a rich-text document that Glancer shows, prints and exports: the title as a
// heading, the tables with their borders, widths, titles and rules, cell styles the text engine
// knows (background colour, bold, italic, size), alignment and spans, names broken every
// forceWrapWidth characters where they have no blank, page breaks as breaks before the next
// block, the charts as pictures, and the footer. A payload that could not be read shows its note
// in the cell instead.
#pragma once

#include "Main/External/ReadweaverBrowser/ReportDocument.h"

class QTextDocument;

namespace Glancer {

// The picture width the charts are drawn at (points of a printed page's text width).
inline constexpr int kChartWidth = 640;
// Cell widths below this percentage are taken as a browser takes them: as narrow as the cell's
// lines allow.
inline constexpr double kNarrowestWidthPercent = 5.0;

QString ReportHtml(const ReportDocument& report);
// Replaces the document's content with the report and its pictures.
void RenderReport(const ReportDocument& report, QTextDocument* document);

}  // namespace Glancer
