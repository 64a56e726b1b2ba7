// The multiplex status report writer (see the header).
#include "Main/Translation/Dialogs/MultiplexStatusReportWriter.h"

#include "Main/FileFormats/Export/DateTimeFields.h"
#include "Main/Reports/ReportXml.h"

namespace {

// Writes the report straight to the stream as each method is called, keeping no state but the
// stream, so the tags balance only when the calls come in the order the header gives. PlainCell
// and RightCell escape the text they are given; MakeBoldCell does not. WritePathRow is the shared
// route for the reads and barcode files.
std::string PlainCell(const std::string& text, std::int32_t forceWrapWidth = 0)
{
    return ReportXmlCell(EncodeXmlText(text), "", false, 1, forceWrapWidth, "");
}

std::string RightCell(const std::string& text)
{
    return ReportXmlAlignedCell(EncodeXmlText(text), "", "right", 1, 0, "");
}

// Passed for the project name and the file paths; the other cells pass 0.
constexpr std::int32_t kWrapWidth = 48;

} // namespace

MultiplexStatusReportWriter::MultiplexStatusReportWriter(std::ostream& stream) : stream_(stream)
{
    stream_ << ReportXmlDocumentStart("Multiplex Status Report", 0);
}

MultiplexStatusReportWriter::~MultiplexStatusReportWriter()
{
    // The table end is written unconditionally. It closes the bordered table WriteFinalStatus
    // opened, so WriteHeader at least must have run before the writer goes.
    stream_ << ReportXmlTableEnd() << ReportXmlDocumentEnd();
}

std::string MultiplexStatusReportWriter::MakeBoldCell(const std::string& text)
{
    // The text goes into the markup unescaped, so a caller must pass text that is already valid
    // there.
    return ReportXmlCell(text, "font-weight:bold", false, 1, 0, "");
}

void MultiplexStatusReportWriter::WriteHeader(const std::string& projectName)
{
    stream_ << ReportXmlTableStart(0, "", false, "");
    // An empty project name leaves out the whole row, label included; the date row is written
    // either way.
    if (!projectName.empty())
        stream_ << ReportXmlRowTag(false) << MakeBoldCell("Project Name:") << PlainCell(projectName, kWrapWidth)
                << ReportXmlRowTag(true);
    DateTimeFields now;
    now.SetToNow();
    stream_ << ReportXmlRowTag(false) << MakeBoldCell("Date:")
            << ReportXmlCell(now.FormatDate(), "", false, 1, 0, "") << ReportXmlRowTag(true);
}

void MultiplexStatusReportWriter::WritePathRow(const std::string& label, const Path& path)
{
    // An empty path writes no row, so a run with one reads file shows no "File2" label.
    if (!path)
        return;
    stream_ << ReportXmlRowTag(false) << MakeBoldCell(label) << PlainCell(path.asString(), kWrapWidth)
            << ReportXmlRowTag(true);
}

void MultiplexStatusReportWriter::WriteReadsFiles(const Path& firstReadsFile, const Path& secondReadsFile)
{
    WritePathRow("Multiplex Reads File1:", firstReadsFile);
    WritePathRow("Multiplex Reads File2:", secondReadsFile);
}

void MultiplexStatusReportWriter::WriteBarcodesFile(const Path& barcodesFile)
{
    WritePathRow("Barcodes File:", barcodesFile);
}

void MultiplexStatusReportWriter::WriteFinalStatus(const std::string& status)
{
    stream_ << ReportXmlRowTag(false) << MakeBoldCell("Final status:") << PlainCell(status) << ReportXmlRowTag(true)
            << ReportXmlTableEnd() << ReportXmlTableStart(1, "", false, "");
}

void MultiplexStatusReportWriter::WriteColumnHeadings(const std::array<std::string, 5>& headings)
{
    stream_ << ReportXmlRowTag(false);
    for (const std::string& heading : headings)
        stream_ << MakeBoldCell(heading);
    stream_ << ReportXmlRowTag(true);
}

void MultiplexStatusReportWriter::WriteBinRow(const std::array<std::string, 5>& texts)
{
    // Only the second and third columns are right-aligned. The five cells match the five headings
    // by position.
    stream_ << ReportXmlRowTag(false) << PlainCell(texts[0]) << RightCell(texts[1]) << RightCell(texts[2])
            << PlainCell(texts[3]) << PlainCell(texts[4]) << ReportXmlRowTag(true);
}
