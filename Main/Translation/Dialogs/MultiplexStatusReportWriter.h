// The status report of a multiplex run (reads binned by barcode, each bin then aligned or
// assembled on its own) in the application's report XML: the project, the date, the reads and
// barcode files and how the run ended in a borderless table, then one row per bin in a bordered one.
//
// Call order: the constructor, WriteHeader, WriteReadsFiles, WriteBarcodesFile, WriteFinalStatus
// (which closes the first table and opens the second), WriteColumnHeadings, WriteBinRow per bin;
// the destructor closes the document, so a report is complete only once the writer is gone.
// Stream errors are not reported: a failed stream drops the rest. User texts (names, paths,
// statuses, bin cells) are escaped; labels and headings are written as they are.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <array>
#include <ostream>
#include <string>

class MultiplexStatusReportWriter {
public:
    // The stream must outlive the writer.
    explicit MultiplexStatusReportWriter(std::ostream& stream);
    ~MultiplexStatusReportWriter();
    MultiplexStatusReportWriter(const MultiplexStatusReportWriter&) = delete;
    MultiplexStatusReportWriter& operator=(const MultiplexStatusReportWriter&) = delete;

    void WriteHeader(const std::string& projectName);
    void WriteReadsFiles(const Path& firstReadsFile, const Path& secondReadsFile);
    void WriteBarcodesFile(const Path& barcodesFile);
    void WriteFinalStatus(const std::string& status);
    void WriteColumnHeadings(const std::array<std::string, 5>& headings);
    void WriteBinRow(const std::array<std::string, 5>& texts);

    static std::string MakeBoldCell(const std::string& text);

private:
    void WritePathRow(const std::string& label, const Path& path);
    std::ostream& stream_;
};
