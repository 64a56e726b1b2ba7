#include "Main/Variance/ReportXmlWriterSink.h"

#include "Main/UIExtensions/Alerts.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Reports/ReportXml.h"

#include <sstream>

std::string ReportXmlWriterSink::DocumentStart(const std::string& title, std::int32_t noTableSplit)
{
    return ReportXmlDocumentStart(title, noTableSplit);
}

std::string ReportXmlWriterSink::DocumentEnd()
{
    return ReportXmlDocumentEnd();
}

std::string ReportXmlWriterSink::LineBreaks(std::int32_t count)
{
    return ReportXmlLineBreaks(count);
}

std::string ReportXmlWriterSink::TableStart(std::int32_t border, const std::string& width, bool precedeWithHr, const std::string& title)
{
    return ReportXmlTableStart(border, width, precedeWithHr, title);
}

std::string ReportXmlWriterSink::TableEnd()
{
    return ReportXmlTableEnd();
}

std::string ReportXmlWriterSink::RowTag(bool closing)
{
    return ReportXmlRowTag(closing);
}

std::string ReportXmlWriterSink::Cell(const std::string& text, const std::string& style, bool centered, std::int32_t colspan,
                                      std::int32_t forceWrapWidth, const std::string& width)
{
    return ReportXmlCell(text, style, centered, colspan, forceWrapWidth, width);
}

std::string ReportXmlWriterSink::NumberCell(std::int32_t value, const std::string& style, bool centered, std::int32_t colspan,
                                            std::int32_t forceWrapWidth, const std::string& width)
{
    return ReportXmlNumberCell(value, style, centered, colspan, forceWrapWidth, width);
}

std::string ReportXmlWriterSink::EncodeText(const std::string& text)
{
    return EncodeXmlText(text);
}

OSErr WriteVarianceReportXml(const Path& path, const std::function<void(std::ostream&)>& write)
{
    // The whole document is built before the file is touched, so a report that fails half way
    // leaves the old file as it was.
    std::ostringstream document;
    write(document);
    return WriteReportXmlFile(path, document.str());
}

Path ShowVarianceReportXml(const std::string& prefix, const std::function<void(std::ostream&)>& write)
{
    const Path path = ReportXmlFilePath(prefix);
    const OSErr result = WriteVarianceReportXml(path, write);
    if (result != noErr)
        ReportErrorCode(result);
    else
        ShowReportInViewer(path);
    return path;
}
