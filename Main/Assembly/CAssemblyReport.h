// The assembly report: a tab-separated text of a finished run (summary, parameters, then the
// complete and partial groups), written once per report object, and its file name
// "Assembly_Report_" + month, day and year.
//
// Counts in the summary are grouped with commas (1,234); a count of 0 is written "0", never as an
// empty value.
#pragma once

#include "Main/Assembly/CAssembler.h"

#include <ctime>
#include <sstream>
#include <string>

class CAssemblyReport {
public:
    explicit CAssemblyReport(HXCounted<CAssembler> assembler) : fAssembler(std::move(assembler)) {}
    virtual ~CAssemblyReport() = default;

    // The summary, one "\n" and the details, built on the first call.
    std::string GetText();

private:
    void WriteLine(const std::string& label, const std::string& value);
    void WriteSummary();
    void WriteParameters();
    void WriteDetails();
    void WriteColumnTitles();
    void WriteCompleteGroups();
    void WritePartialGroups();

    HXCounted<CAssembler> fAssembler;
    std::ostringstream fBuffer;
};

// 1234 -> "1,234"; 0 -> "0".
std::string FormatGroupedNumber(std::int64_t value);
std::string MakeReportFileName(const std::tm& localDate);
// Writes the report and one "\n" to the path, adding ".txt" unless the name ends so (any case).
// Answers the path written; stream errors are ignored as the save command always has.
std::string WriteAssemblyReport(HXCounted<CAssembler> assembler, std::string path);
