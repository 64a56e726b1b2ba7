// Reading BLAST XML and Primer-BLAST result XML into hit ranges.
#include "DeroraraduvGUI/Searches/SchematicXmlHandlers.h"

#include <QXmlStreamReader>

namespace {

// Builds a text handler that passes the number on only if the whole text converts. Otherwise the
// target is not called and the field keeps the value it had.
template <class Target>
std::function<void(const QString&)> intConverter(Target target)
{
    return [target](const QString& text) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        if (ok)
            target(value);
    };
}

template <class Target>
std::function<void(const QString&)> doubleConverter(Target target)
{
    return [target](const QString& text) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok)
            target(value);
    };
}

template <class Target>
std::function<void(const QString&)> stringConverter(Target target)
{
    return [target](const QString& text) { target(text.toUtf8().toStdString()); };
}

} // namespace

BlastXmlHandler::BlastXmlHandler() : hit(new BlastHit)
{
    // The state stack tells which element the parser is in: 2 at the bottom, 0 inside a Hit, 1
    // inside an Hsp. With 2 in place topState() has an answer before the first Hit, and no field
    // matches it.
    pushState(2);
}

bool BlastXmlHandler::startElement(const QString& name, const QXmlStreamAttributes&)
{
    setDocumentComplete(false);
    if (name == QLatin1String("Iteration")) {
        // Queries are numbered by counting the Iteration elements, not by reading a number from
        // the file.
        ++queryNumber;
        return true;
    }
    if (name == QLatin1String("Hit")) {
        pushState(0);
        hit.reset(new BlastHit);
        // A Hit outside any Iteration would have number 0; it is counted as query 1.
        hit->setQueryNumber(std::max(queryNumber, 1));
        stats = HitStats();
        return true;
    }
    if (name == QLatin1String("Hsp")) {
        pushState(1);
        // Each Hsp becomes an item of its own, so it gets a new object with the fields of its Hit
        // copied in. Reusing the object would make all Hsps of a Hit share the values of the last
        // one. From the second Hsp on the copy is taken from the previous Hsp's object, which has
        // the same Hit fields.
        auto next = boost::shared_ptr<BlastHit>(new BlastHit(hit->number(), hit->id(), hit->accession(), hit->definition()));
        next->setQueryNumber(hit->queryNumber());
        hit = next;
        stats = HitStats();
        return true;
    }
    // The handlers below hold this shared pointer by value, so they write to the hit that was
    // current when the element opened.
    auto current = hit;
    switch (topState()) {
    case 0:
        if (name == QLatin1String("Hit_num"))
            setTextHandler(intConverter([current](int v) { current->setNumber(v); }));
        else if (name == QLatin1String("Hit_id"))
            setTextHandler(stringConverter([current](const std::string& v) { current->setId(v); }));
        else if (name == QLatin1String("Hit_accession"))
            setTextHandler(stringConverter([current](const std::string& v) { current->setAccession(v); }));
        else if (name == QLatin1String("Hit_def"))
            setTextHandler(stringConverter([current](const std::string& v) { current->setDefinition(v); }));
        break;
    case 1:
        // These values go into the members first and reach the hit when the Hsp closes.
        if (name == QLatin1String("Hsp_bit-score"))
            setTextHandler(doubleConverter([this](double v) { stats.setBitScore(v); }));
        else if (name == QLatin1String("Hsp_evalue"))
            setTextHandler(doubleConverter([this](double v) { stats.setEValue(v); }));
        else if (name == QLatin1String("Hsp_align-len"))
            setTextHandler(intConverter([this](int v) { stats.setAlignmentLength(v); }));
        else if (name == QLatin1String("Hsp_query-from"))
            setTextHandler(intConverter([this](int v) { queryFrom = v; }));
        else if (name == QLatin1String("Hsp_query-to"))
            setTextHandler(intConverter([this](int v) { queryTo = v; }));
        else if (name == QLatin1String("Hsp_num"))
            setTextHandler(intConverter([this](int v) { stats.setHspNumber(v); }));
        break;
    default:
        break;
    }
    return true;
}

bool BlastXmlHandler::endElement(const QString& name)
{
    // Dropped at each end tag, so the line breaks between elements do not reach the handler of the
    // last field.
    resetTextHandler();
    if (name == QLatin1String("Hsp")) {
        if (!popState(1))
            return false;
        // The two ends of the range come from separate elements, so the range can be set only now:
        // from 5 and to 120 become one call with 5 and 120. The hit must be complete before it is
        // added as an item.
        stats.setQueryRange(queryFrom, queryTo);
        hit->setStats(stats);
        addCurrentItem();
    } else if (name == QLatin1String("Hit")) {
        if (!popState(0))
            return false;
    }
    // Each start tag clears the mark and only the closing root element sets it, so a text that
    // breaks off earlier stays incomplete.
    setDocumentComplete(name == QLatin1String("BlastOutput"));
    return true;
}

PrimerBlastXmlHandler::PrimerBlastXmlHandler() : pair(new PrimerPairRange)
{
    // States here: 2 at the bottom, 3 in a primer_pair, 4 in a forward_primer, 5 in a
    // reverse_primer.
    pushState(2);
}

namespace {

// Gives 0 for text that is not a number, so callers cannot tell it from a real 0. Trimming is
// needed for the second part of an interval, which starts with a blank.
int decimalOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

bool PrimerBlastXmlHandler::startElement(const QString& name, const QXmlStreamAttributes& attributes)
{
    setDocumentComplete(false);
    if (name == QLatin1String("primer_pair")) {
        pushState(3);
        pair.reset(new PrimerPairRange);
        primer = PrimerStats();
    } else if (name == QLatin1String("forward_primer") || name == QLatin1String("reverse_primer")) {
        pushState(name == QLatin1String("forward_primer") ? 4 : 5);
        primer = PrimerStats();
        setTextHandler([this](const QString& text) { primer.sequence = text.toUtf8().toStdString(); });
    }
    // Read after the push above, so the attributes are judged by the element that has just opened
    // and not by its parent.
    const int state = topState();
    for (const QXmlStreamAttribute& each : attributes) {
        const QString attribute = each.name().toString();
        const QString value = each.value().toString();
        if (state == 3 && attribute == QLatin1String("number")) {
            pair->setNumber(decimalOrZero(value));
        } else if (state == 4 || state == 5) {
            if (attribute == QLatin1String("gc_percent")) {
                primer.gcPercent = value.toUtf8().toStdString();
            } else if (attribute == QLatin1String("temperature")) {
                primer.meltingTemperature = value.toUtf8().toStdString();
            } else if (attribute == QLatin1String("interval")) {
                // Cuts off the brackets and splits at the comma: "[11, 30]" gives "11" and " 30",
                // so start 11 and end 30. A part that is missing, 0 or not a number leaves the
                // field as PrimerStats() set it.
                const QStringList parts = value.mid(1, value.size() - 2).split(',', Qt::SkipEmptyParts);
                if (parts.size() >= 1 && decimalOrZero(parts[0]) != 0)
                    primer.start = decimalOrZero(parts[0]);
                if (parts.size() >= 2 && decimalOrZero(parts[1]) != 0)
                    primer.end = decimalOrZero(parts[1]);
            } else if (attribute == QLatin1String("self_complimentary")) {
                primer.selfComplementarity = value.toDouble();
            } else if (attribute == QLatin1String("self_complimentary3")) {
                primer.selfComplementarity3 = value.toDouble();
            }
        }
    }
    return true;
}

bool PrimerBlastXmlHandler::endElement(const QString& name)
{
    resetTextHandler();
    if (name == QLatin1String("forward_primer")) {
        // The primer is handed to the pair at its own end tag, when its sequence text has been
        // read; the next primer element starts with fresh stats. The pair is added only at its own
        // end tag, after both.
        pair->setForwardPrimer(primer);
        if (!popState(4))
            return false;
    } else if (name == QLatin1String("reverse_primer")) {
        pair->setReversePrimer(primer);
        if (!popState(5))
            return false;
    } else if (name == QLatin1String("primer_pair")) {
        if (!popState(3))
            return false;
        addCurrentItem();
    }
    setDocumentComplete(name == QLatin1String("primer_blast_result"));
    return true;
}

// Drives a handler with the events of the reader. There are two ways to get false: the handler
// stops the parse itself, and no fault is set here, or the XML is malformed, and the fault tells
// line, column and reason.
bool parseResultXml(const std::string& xmlText, XmlEventHandler& handler)
{
    QXmlStreamReader reader(QByteArray::fromStdString(xmlText));
    while (!reader.atEnd()) {
        bool goOn = true;
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            goOn = handler.startElement(reader.name().toString(), reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            goOn = handler.endElement(reader.name().toString());
            break;
        case QXmlStreamReader::Characters:
            goOn = handler.characters(reader.text().toString());
            break;
        default:
            break;
        }
        if (!goOn)
            return false;
    }
    if (reader.hasError()) {
        handler.setFault(QStringLiteral("line %1, column %2: %3").arg(reader.lineNumber()).arg(reader.columnNumber()).arg(reader.errorString()));
        return false;
    }
    return true;
}

std::vector<boost::shared_ptr<BlastHit>> blastHitsOfXml(const std::string& xmlText)
{
    BlastXmlHandler handler;
    // The outcome is ignored on purpose of the return value: items completed before a stop or a
    // fault are still returned, so a damaged file can give a shorter list instead of none.
    parseResultXml(xmlText, handler);
    return handler.items();
}

std::vector<boost::shared_ptr<PrimerPairRange>> primerPairsOfXml(const std::string& xmlText)
{
    PrimerBlastXmlHandler handler;
    parseResultXml(xmlText, handler);
    return handler.items();
}

std::vector<boost::shared_ptr<PrimerPairRange>> primerPairsOfResult(const SharedServiceResult& result)
{
    // A null result gives an empty list, the same as a result without pairs.
    return result ? primerPairsOfXml(result->xmlText()) : std::vector<boost::shared_ptr<PrimerPairRange>>();
}
