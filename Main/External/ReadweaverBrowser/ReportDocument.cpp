// Reading report XML with Qt's stream reader into the document Glancer shows.
#include "Main/External/ReadweaverBrowser/ReportDocument.h"

#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

namespace Glancer {

namespace {

// Writers escape the Mac OS Roman bullet as "&bull;", which XML itself does not declare; older
// reports hold it, so it is read as the bullet it stands for.
class ReportEntities : public QXmlStreamEntityResolver {
public:
    // The null string returned for other names leaves them unresolved.
    QString resolveUndeclaredEntity(const QString& name) override
    {
        if (name == QLatin1String("bull"))
            return QString(QChar(0x2022));
        return {};
    }
};

// The whole value must be a number: "12px" gives the fallback, just as a missing attribute does.
int intAttribute(const QXmlStreamAttributes& attributes, const char* name, int fallback)
{
    bool ok = false;
    const int value = attributes.value(QLatin1String(name)).toInt(&ok);
    return ok ? value : fallback;
}

void readPayload(QXmlStreamReader& xml, ReportCell& cell)
{
    // Taken first, because readElementText moves the reader on to the element's end tag.
    const QString name = xml.name().toString();
    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    // The payload's characters are single bytes; anything beyond ISO-8859-1 cannot be ours.
    const QByteArray bytes = text.toLatin1();
    try {
        if (name == QLatin1String("FrequencyHistogram")) {
            cell.histogram = ReadFrequencyHistogram(bytes);
            // Set only after the read has returned, so a payload that throws leaves the flag
            // false.
            cell.hasHistogram = true;
        } else {
            // The caller passes just two element names, so this branch is ChromatogramData.
            cell.chromatograms = ReadChromatogramRecordList(bytes);
            cell.hasChromatograms = true;
        }
    } catch (const ReportPayloadError& error) {
        // The error stops here: the element has already been consumed, so the rest of the cell and
        // the report are read as usual.
        cell.payloadProblem = name + QStringLiteral(" could not be read: ") + QString::fromStdString(error.what());
    }
}

// Entered with the reader on the td start tag and left on its end tag, which is where readTable's
// loop over the row expects it.
ReportCell readCell(QXmlStreamReader& xml)
{
    ReportCell cell;
    const QXmlStreamAttributes attributes = xml.attributes();
    cell.style = attributes.value(QLatin1String("style")).toString();
    cell.align = attributes.value(QLatin1String("align")).toString();
    // Zero and negative spans count as 1, which keeps the filler count in readTable from going
    // below zero.
    cell.colspan = std::max(1, intAttribute(attributes, "colspan", 1));
    cell.forceWrapWidth = intAttribute(attributes, "forceWrapWidth", 0);
    cell.width = attributes.value(QLatin1String("width")).toString();
    // A parse error also ends this loop. The cell is returned as far as it was read, and
    // ReadReportXml raises the error afterwards.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
            cell.text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("FrequencyHistogram") || xml.name() == QLatin1String("ChromatogramData"))
                readPayload(xml, cell);
            else if (xml.name() == QLatin1String("br")) {
                cell.text += QLatin1Char('\n');
                // Consumes the end tag of br too; left in the stream, it would be taken below for
                // the end of the cell.
                xml.skipCurrentElement();
            } else {
                // Other markup is reduced to its text. Its end tag is consumed here as well, so
                // the end tag the loop does meet is the cell's own.
                cell.text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    return cell;
}

ReportBlock readTable(QXmlStreamReader& xml)
{
    ReportBlock block;
    const QXmlStreamAttributes attributes = xml.attributes();
    // The style must contain exactly this text, without a space after the colon. Such a table
    // stands only for the break, and its rows are skipped.
    if (attributes.value(QLatin1String("style")).contains(QLatin1String("page-break-before:always"))) {
        block.kind = ReportBlock::PageBreak;
        xml.skipCurrentElement();
        return block;
    }
    block.border = intAttribute(attributes, "border", 0);
    block.width = attributes.value(QLatin1String("width")).toString();
    block.precedeWithHr = attributes.value(QLatin1String("precedeWithHr")) == QLatin1String("true");
    block.title = attributes.value(QLatin1String("title")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("tr")) {
            xml.skipCurrentElement();
            continue;
        }
        ReportRow row;
        int fillersOwed = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("td")) {
                xml.skipCurrentElement();
                continue;
            }
            // Read before readCell, which moves the reader off the start tag and its attributes.
            const bool bare = xml.attributes().isEmpty();
            ReportCell cell = readCell(xml);
            // "<td/>" after a spanning cell stands for the columns that cell already covers.
            if (fillersOwed > 0 && bare && cell.text.isEmpty()) {
                --fillersOwed;
                continue;
            }
            // A span of 3 owes 2 fillers: the next two bare, empty cells are dropped and a third
            // is kept. Any kept cell sets the count anew, so fillers owed by an earlier cell
            // lapse, and each row starts from zero.
            fillersOwed = cell.colspan - 1;
            row.cells.push_back(std::move(cell));
        }
        block.rows.push_back(std::move(row));
    }
    return block;
}

} // namespace

ReportDocument ReadReportXml(const QByteArray& bytes)
{
    ReportDocument document;
    QXmlStreamReader xml(bytes);
    ReportEntities entities;
    // The reader does not own the resolver, so the object has to last as long as the reading does.
    xml.setEntityResolver(&entities);
    // No start element means either broken XML or no element at all; only the first has a parser
    // message to pass on.
    if (!xml.readNextStartElement())
        throw ReportReadError(xml.hasError() ? xml.errorString().toStdString() : std::string("the file holds no element"));
    if (xml.name() != QLatin1String("ReadweaverReportXML"))
        throw ReportReadError("not a report: the root element is " + xml.name().toString().toStdString());
    // The root's attributes are available only until the reader moves on to the first child.
    document.noTableSplit = xml.attributes().value(QLatin1String("noTableSplit")) == QLatin1String("true");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("title")) {
            document.title = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("footer")) {
            document.footer = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("table")) {
            document.blocks.push_back(readTable(xml));
        } else if (xml.name() == QLatin1String("br")) {
            ReportBlock lineBreak;
            lineBreak.kind = ReportBlock::LineBreak;
            document.blocks.push_back(lineBreak);
            xml.skipCurrentElement();
        } else {
            // Unknown elements are skipped with all they contain, so a table nested in one is not
            // taken for a block of the report.
            xml.skipCurrentElement();
        }
    }
    // The loop above ends in the same way at the root's end tag and at an error, including one met
    // inside a table or cell. Only this test tells them apart and keeps a half-read document from
    // being returned.
    if (xml.hasError())
        throw ReportReadError(QStringLiteral("line %1, column %2: %3")
                                  .arg(xml.lineNumber())
                                  .arg(xml.columnNumber())
                                  .arg(xml.errorString())
                                  .toStdString());
    return document;
}

}  // namespace Glancer
