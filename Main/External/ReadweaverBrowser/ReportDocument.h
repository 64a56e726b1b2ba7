// A report XML file as Glancer holds it: the title, the body's tables (rows of cells), page breaks
// and line breaks in order, and the footer; cells keep their attributes and the payloads they
// carry (the frequency histogram's counts, the chromatogram records), read into values.
//
// The reader takes the file's bytes (the prolog declares ISO-8859-1). Filler cells "<td/>" that
// follow a spanning cell are dropped: the spanning cell covers their columns. A file that is not
// well-formed, or whose root is not ReadweaverReportXML, raises ReportReadError with the parser's
// message and line; a payload that cannot be read is dropped with a note on the cell, never
// trusted for counts or sizes.
#pragma once

#include "Main/External/ReadweaverBrowser/ReportPayloads.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <stdexcept>

namespace Glancer {

class ReportReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportCell {
    QString text; // character references resolved; "&#0010;" is a line feed
    QString style;
    QString align;
    int colspan = 1;
    int forceWrapWidth = 0;
    QString width;
    bool hasHistogram = false;
    QVector<HistogramEntry> histogram;
    bool hasChromatograms = false;
    QVector<ChromatogramRecord> chromatograms;
    QString payloadProblem; // why a payload was dropped
};

struct ReportRow {
    QVector<ReportCell> cells;
};

struct ReportBlock {
    enum Kind { Table, PageBreak, LineBreak };
    Kind kind = Table;
    int border = 0;
    QString width;
    bool precedeWithHr = false;
    QString title;
    QVector<ReportRow> rows;
};

struct ReportDocument {
    QString title;
    bool noTableSplit = false;
    QVector<ReportBlock> blocks; // the disclaimer table first
    QString footer;
};

ReportDocument ReadReportXml(const QByteArray& bytes);

}  // namespace Glancer
