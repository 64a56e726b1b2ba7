// Turning a report into rich text: HTML that Qt's text engine lays out, with the charts as image
// resources of the document.
#include "Main/External/ReadweaverBrowser/ReportRendering.h"

#include "Main/External/ReadweaverBrowser/ReportCharts.h"

#include <QTextDocument>
#include <QUrl>

namespace Glancer {

namespace {

// Cell text: escaped, line feeds as breaks, long names given break opportunities.
QString CellHtml(const ReportCell& cell)
{
    QString text = cell.text;
    if (cell.forceWrapWidth > 0) {
        QString wrapped;
        int run = 0;
        for (const QChar c : text) {
            wrapped += c;
            run = c.isSpace() ? 0 : run + 1;
            if (run >= cell.forceWrapWidth) {
                wrapped += QChar(0x200B);
                run = 0;
            }
        }
        text = wrapped;
    }
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br/>"));
}

// The declarations of a cell style that the text engine draws; a misspelt or unknown one is left out.
QString CellStyle(const QString& style)
{
    QStringList kept;
    for (const QString& declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = declaration.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        if (name == QLatin1String("background-color") || name == QLatin1String("font-weight") ||
            name == QLatin1String("font-style") || name == QLatin1String("font-size") || name == QLatin1String("color") ||
            name == QLatin1String("white-space") || name == QLatin1String("text-decoration"))
            kept << declaration.trimmed();
    }
    return kept.join(QLatin1Char(';'));
}

QString Attribute(const char* name, const QString& value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value.toHtmlEscaped());
}

// A width of a few per cent asks a browser for the narrowest column the cell's lines allow, the
// rest going to the columns that name no width. Qt's text engine takes the percentage literally
// and breaks the words letter by letter to fit it, handing the rest of the table to the one
// column without a width (the detail report's "Sequence" column took almost the whole page). Such
// a cell is laid out as the browser would: its lines kept whole and its column no wider than they
// are, the rest of the table's width going to the columns that name none.
bool AsksForNarrowestWidth(const QString& width)
{
    if (!width.endsWith(QLatin1Char('%')))
        return false;
    bool number = false;
    const double percent = width.chopped(1).trimmed().toDouble(&number);
    return number && percent < kNarrowestWidthPercent;
}

// A row whose one cell spans the table and holds only pictures: the pictures are laid out below
// the table instead of inside it. A picture is never split, so one that no longer fits on the page
// moved to the next page and left the table's frame drawn around empty space down to the foot of
// the page ("an empty framed box" after a detail report's reads).
bool IsPictureRow(const ReportRow& row)
{
    if (row.cells.size() != 1)
        return false;
    const ReportCell& cell = row.cells.front();
    return (cell.hasHistogram || cell.hasChromatograms) && cell.text.trimmed().isEmpty() && cell.payloadProblem.isEmpty();
}

} // namespace

QString ReportHtml(const ReportDocument& report)
{
    QString html = QStringLiteral("<html><head><title>%1</title></head><body>").arg(report.title.toHtmlEscaped());
    html += QStringLiteral("<h2>%1</h2>").arg(report.title.toHtmlEscaped());
    int histograms = 0, chromatograms = 0;
    bool breakBefore = false;
    for (const ReportBlock& block : report.blocks) {
        if (block.kind == ReportBlock::PageBreak) {
            breakBefore = true;
            continue;
        }
        if (block.kind == ReportBlock::LineBreak) {
            html += QStringLiteral("<p%1>&nbsp;</p>").arg(breakBefore ? QStringLiteral(" style=\"page-break-before:always\"") : QString());
            breakBefore = false;
            continue;
        }
        const QString pageBreak = breakBefore ? QStringLiteral("page-break-before:always;") : QString();
        breakBefore = false;
        if (block.precedeWithHr)
            html += QStringLiteral("<hr/>");
        if (!block.title.isEmpty()) {
            html += QStringLiteral("<p style=\"%1margin-top:12px\"><b>%2</b></p>").arg(pageBreak, block.title.toHtmlEscaped());
        }
        QString tableStart = QStringLiteral("<table border=\"%1\" cellspacing=\"0\" cellpadding=\"3\"").arg(block.border);
        if (!block.width.isEmpty())
            tableStart += Attribute("width", block.width);
        QString firstTableStart = tableStart;
        if (!pageBreak.isEmpty() && block.title.isEmpty())
            firstTableStart += QStringLiteral(" style=\"%1\"").arg(pageBreak);
        tableStart += QLatin1Char('>');
        firstTableStart += QLatin1Char('>');
        bool tableOpen = false;
        bool firstTable = true;
        auto openTable = [&] {
            if (!tableOpen)
                html += firstTable ? firstTableStart : tableStart;
            tableOpen = true;
            firstTable = false;
        };
        for (const ReportRow& row : block.rows) {
            if (IsPictureRow(row)) {
                if (tableOpen)
                    html += QStringLiteral("</table>");
                tableOpen = false;
                const ReportCell& cell = row.cells.front();
                // The page break of a block that starts with pictures goes with its first picture.
                const QString paragraph = firstTable && !pageBreak.isEmpty() && block.title.isEmpty()
                                              ? QStringLiteral("<p style=\"%1\">").arg(pageBreak)
                                              : QStringLiteral("<p>");
                firstTable = false;
                if (cell.hasHistogram)
                    html += paragraph + QStringLiteral("<img src=\"glancer:histogram/%1\"/></p>").arg(histograms++);
                if (cell.hasChromatograms)
                    for (int i = 0; i < cell.chromatograms.size(); ++i)
                        html += (i == 0 && !cell.hasHistogram ? paragraph : QStringLiteral("<p>")) +
                                QStringLiteral("<img src=\"glancer:chromatogram/%1\"/></p>").arg(chromatograms++);
                continue;
            }
            openTable();
            html += QStringLiteral("<tr>");
            for (const ReportCell& cell : row.cells) {
                html += QStringLiteral("<td");
                const bool narrowest = AsksForNarrowestWidth(cell.width);
                QString style = CellStyle(cell.style);
                if (narrowest)
                    style += QLatin1String(style.isEmpty() ? "white-space:nowrap" : ";white-space:nowrap");
                if (!style.isEmpty())
                    html += Attribute("style", style);
                if (!cell.align.isEmpty())
                    html += Attribute("align", cell.align);
                if (cell.colspan > 1)
                    html += Attribute("colspan", QString::number(cell.colspan));
                // One pixel: the text engine widens a fixed column to its cell's unbroken lines.
                if (narrowest)
                    html += Attribute("width", QStringLiteral("1"));
                else if (!cell.width.isEmpty())
                    html += Attribute("width", cell.width);
                html += QLatin1Char('>');
                html += CellHtml(cell);
                if (cell.hasHistogram)
                    html += QStringLiteral("<img src=\"glancer:histogram/%1\"/>").arg(histograms++);
                if (cell.hasChromatograms)
                    for (int i = 0; i < cell.chromatograms.size(); ++i)
                        html += QStringLiteral("<br/><img src=\"glancer:chromatogram/%1\"/>").arg(chromatograms++);
                if (!cell.payloadProblem.isEmpty())
                    html += QStringLiteral("<i>%1</i>").arg(cell.payloadProblem.toHtmlEscaped());
                html += QStringLiteral("</td>");
            }
            html += QStringLiteral("</tr>");
        }
        // A block without rows keeps its (empty) table, as it always had.
        if (firstTable)
            openTable();
        if (tableOpen)
            html += QStringLiteral("</table>");
    }
    if (!report.footer.isEmpty())
        html += QStringLiteral("<p style=\"font-size:small;margin-top:16px\">%1</p>").arg(report.footer.toHtmlEscaped());
    html += QStringLiteral("</body></html>");
    return html;
}

void RenderReport(const ReportDocument& report, QTextDocument* document)
{
    document->clear();
    int histograms = 0, chromatograms = 0;
    for (const ReportBlock& block : report.blocks)
        for (const ReportRow& row : block.rows)
            for (const ReportCell& cell : row.cells) {
                if (cell.hasHistogram)
                    document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("glancer:histogram/%1").arg(histograms++)),
                                          DrawFrequencyHistogram(cell.histogram, kChartWidth));
                if (cell.hasChromatograms)
                    for (const ChromatogramRecord& record : cell.chromatograms)
                        document->addResource(QTextDocument::ImageResource,
                                              QUrl(QStringLiteral("glancer:chromatogram/%1").arg(chromatograms++)),
                                              DrawChromatogram(record, kChartWidth));
            }
    document->setHtml(ReportHtml(report));
    document->setMetaInformation(QTextDocument::DocumentTitle, report.title);
}

}  // namespace Glancer
