/*
 * Builds the tab-separated report of a run from the assembler's counts, the project's settings and
 * the groups, and writes it to a file. All the writers append to one string stream, which GetText
 * fills on its first call and returns again later. The assembler should therefore have finished
 * before the text is first asked for. Complete groups give one row each, partial groups a block of
 * rows under the same columns.
 */
#include "Main/Assembly/CAssemblyReport.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

std::string FormatGroupedNumber(std::int64_t value)
{
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Walks from the right in steps of three, so an insertion never shifts the places still to
    // come. For 1234567 the commas go in at 4 and then at 1, giving 1,234,567; three digits or
    // fewer get none.
    for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return negative ? "-" + digits : digits;
}

std::string MakeReportFileName(const std::tm& localDate)
{
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900, so the values 0 and 100 are written as 01 and
    // 2000.
    std::snprintf(text, sizeof text, "Assembly_Report_%02d%02d%04d", localDate.tm_mon + 1, localDate.tm_mday,
                  localDate.tm_year + 1900);
    return text;
}

void CAssemblyReport::WriteLine(const std::string& label, const std::string& value)
{
    fBuffer << label << "\t" << value << "\n";
}

std::string CAssemblyReport::GetText()
{
    // An empty stream means that nothing was built yet. Later calls return the same text, even if
    // the assembler or the settings have changed since.
    if (fBuffer.tellp() == 0) {
        WriteSummary();
        fBuffer << "\n";
        WriteDetails();
    }
    return fBuffer.str();
}

void CAssemblyReport::WriteSummary()
{
    CAssembler& assembler = *fAssembler;
    WriteLine("Project:", HasAssemblyProjectRoot() ? GetAssemblyProjectRoot().GetName() : std::string());
    WriteLine("Number of items selected:", FormatGroupedNumber(assembler.GetItemCount()));
    WriteLine("Unique handle values:", FormatGroupedNumber(assembler.GetGroupCount()));
    WriteLine("Assembled to Completion:", FormatGroupedNumber(assembler.GetCompleteCount()));
    WriteLine("Partial assemblies:", FormatGroupedNumber(assembler.GetPartialCount()));
    WriteLine("Not assembled:", FormatGroupedNumber(assembler.GetNotAssembledCount()));
    WriteParameters();
    if (assembler.IsReferenceMode())
        if (CPersistentAlignment* reference = assembler.GetReferenceFragment())
            WriteLine("Assembled to:", reference->GetName());
}

void CAssemblyReport::WriteParameters()
{
    fBuffer << "Assembly parameters:" << "\n";
    // These values come from the project's settings at the time of writing, not from a record kept
    // by the run.
    WriteLine("Algorithm:", AlgorithmName(GetProjectAssemblyAlgorithm()));
    WriteLine("Assembled By:", fAssembler->GetHandleName());
    std::string realigner = "Off";
    if (GetProjectUseRealigner()) {
        realigner = "On";
        if (GetProjectPrefer3PrimeGap())
            realigner += " 3 Prime Gap Perferred";
    }
    WriteLine("Realigner:", realigner);
    WriteLine("Minimum Overlap:", FormatGroupedNumber(std::int16_t(GetProjectMinOverlap())));
    WriteLine("Minimum Match Percentage:", FormatGroupedNumber(GetProjectMinMatchPercentage()));
}

void CAssemblyReport::WriteDetails()
{
    WriteColumnTitles();
    WriteCompleteGroups();
    fBuffer << "\n\n";
    WritePartialGroups();
}

void CAssemblyReport::WriteColumnTitles()
{
    // The two empty leading columns match the two tabs that open each group row; change them
    // together.
    fBuffer << "\t" << "\t" << "Handle" << "\t" << "Items" << "\t" << "Details" << "\n" << "\n";
}

void CAssemblyReport::WriteCompleteGroups()
{
    fBuffer << "Assembled To Completion" << "\n";
    for (const auto& [key, group] : fAssembler->GetChunker()->Groups()) {
        if (!group->IsComplete())
            continue;
        // IsComplete has already checked that the list is not empty and that its first item is a
        // contig.
        CPersistentAlignment& contig = group->GetItem(0);
        fBuffer << "\t\t";
        // When not assembling by name the handle cell stays empty, but its tab is still written so
        // the name stays in its column.
        if (fAssembler->IsByName())
            fBuffer << GetAssemblyHandle(contig, 0).GetValue();
        fBuffer << "\t" << contig.GetName() << "\t" << "Contig of " << contig.CountChildren() << "\n";
    }
}

void CAssemblyReport::WritePartialGroups()
{
    fBuffer << "Partial Assemblies" << "\n";
    std::map<std::string, HXCounted<CChunk>> partial;
    fAssembler->GetChunker()->CollectPartial(partial);
    for (auto& [key, group] : partial) {
        // The handle text goes on the first row of the block and the other rows leave the cell
        // empty. With one contig and two fragments only the contig row shows it.
        const std::string handleText = group->GetItemsHandleText();
        const ItemList& items = group->GetItems();
        bool first = true;
        for (const auto& item : items)
            if (item->IsContig()) {
                fBuffer << "\t\t" << (first ? handleText : std::string()) << "\t" << item->GetName() << "\t"
                        << "Contig of " << item->CountChildren() << "\n";
                first = false;
            }
        // Remembers whether a contig row already carried the handle. Without contigs, the first
        // fragment row shows it instead.
        const bool anyContig = !first;
        first = true;
        for (const auto& item : items)
            if (item->GetKind() == 3) {
                fBuffer << "\t\t" << (first && !anyContig ? handleText : std::string()) << "\t" << item->GetName() << "\t"
                        << DescribeKind(*item) << "\n";
                first = false;
            }
        fBuffer << "\n";
    }
}

std::string WriteAssemblyReport(HXCounted<CAssembler> assembler, std::string path)
{
    // The lower-case copy serves the comparison only, so "Run.TXT" is kept as it is and "Run"
    // becomes "Run.txt". The length test comes first because size() - 4 would wrap for shorter
    // names.
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".txt") != 0)
        path += ".txt";
    CAssemblyReport report(std::move(assembler));
    // Binary mode keeps each "\n" as one byte on every platform, and trunc replaces an existing
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.GetText() << "\n";
    out.flush();
    return path;
}
