// The pictures a report embeds: the frequency histogram as a column chart (per item one group of
// five columns, A, C, G, T and ambiguity codes, on one scale with a legend) and one chromatogram
// per record (the four trace channels of the 321-sample window, the edited bases above with the
// variant's base marked, the original calls below, the title as caption).
#pragma once

#include "Main/External/ReadweaverBrowser/ReportPayloads.h"

#include <QImage>

namespace Glancer {

QImage DrawFrequencyHistogram(const QVector<HistogramEntry>& entries, int width);
QImage DrawChromatogram(const ChromatogramRecord& record, int width);

}  // namespace Glancer
