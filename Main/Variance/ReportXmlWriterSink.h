// The HTML variance reports bound to the application's report XML writer (the reports folder): its
// markup builders, its escaping, and its file writer, which turns the Mac OS Roman document into
// the bytes its ISO-8859-1 prolog declares and replaces the file only once it is whole.
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Main/Variance/ReportXmlSink.h"

#include <functional>
#include <iosfwd>

class ReportXmlWriterSink final : public ReportXmlSink {
public:
    std::string DocumentStart(const std::string& title, std::int32_t noTableSplit) override;
    std::string DocumentEnd() override;
    std::string LineBreaks(std::int32_t count) override;
    std::string TableStart(std::int32_t border, const std::string& width, bool precedeWithHr, const std::string& title) override;
    std::string TableEnd() override;
    std::string RowTag(bool closing) override;
    std::string Cell(const std::string& text, const std::string& style, bool centered, std::int32_t colspan, std::int32_t forceWrapWidth,
                     const std::string& width) override;
    std::string NumberCell(std::int32_t value, const std::string& style, bool centered, std::int32_t colspan, std::int32_t forceWrapWidth,
                           const std::string& width) override;
    std::string EncodeText(const std::string& text) override;
};

// Writes the document `write` produces (built with a ReportXmlWriterSink) as a report file under
// path. Answers noErr or the file system's result; an exception of `write` leaves the file as it
// was and is passed on.
[[nodiscard]] OSErr WriteVarianceReportXml(const Path& path, const std::function<void(std::ostream&)>& write);

// How the reports dialog shows a report: written as a report file into the temporary folder under
// the report kind's prefix and a time stamp (ReportXmlFilePath), then shown in the report viewer.
// Answers the file's path; when the write fails the file system's result is shown as an error
// and nothing is sent to the viewer (a half report never reaches it).
Path ShowVarianceReportXml(const std::string& prefix, const std::function<void(std::ostream&)>& write);
