/*
 * Writes a variance table as plain text, either as a tab-delimited report of many sequences or as
 * a single difference report of one sequence against the reference. Everything about the
 * comparison is read from the adapter during the work, while ReportContext brings the project
 * name, dates, option flags and filter text. The single report fixes its rows and the roles of the
 * two sides in its constructor; Write then runs title, headings and rows in that order, and the
 * two layouts supply these steps through the role proxy.
 */
#include "Main/Variance/DifferenceReport.h"

#include "Main/FileFormats/Export/DateTimeFields.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"

#include <iomanip>
#include <ostream>

namespace {

std::string RangesText(const RangeList& list)
{
    return FormatRangeListText(list, 1, false);
}

} // namespace

// The date text, the time and the filter fields keep their defaults. An empty date and a zero time
// are replaced by the current ones at writing; a filter must be set by the caller, or the report
// says "Unfiltered".
ReportContext ReportContext::FromPreferences(const std::string& projectName)
{
    const ComparisonOptions options = ComparisonOptions::FromPreferences();
    ReportContext context;
    context.projectName = projectName;
    context.hideLargeGaps = options.hideLargeGaps;
    context.includeAmbiguousMatches = options.includeAmbiguousMatches;
    context.highlighterSettings = ThePreferenceTable().GetHighlighterSettings();
    return context;
}

std::string ReportDateText()
{
    DateTimeFields today;
    return today.FormatDate();
}

std::string ComparisonKindLabel(std::uint32_t kind)
{
    // Kinds 3 and 4 share a label. An unknown kind gives empty text, and the header line then
    // holds just the tab and the reference's name.
    switch (kind) {
    case 0: return "Compare Bases to Consensus:";
    case 1: return "Compare Bases to Reference Sequence:";
    case 2: return "Compare Bases to Top Sequence:";
    case 3:
    case 4: return "Compare Consensus to Reference:";
    default: return {};
    }
}

// ---- the header ----

VarianceReportBase::VarianceReportBase(const CVarianceAdapter& adapter, bool selectedPositionsOnly, std::uint32_t comparisonKind,
                                       ReportContext context)
    : fAdapter(adapter), fSelectedPositionsOnly(selectedPositionsOnly), fComparisonKind(comparisonKind), fContext(std::move(context))
{
}

std::string VarianceReportBase::ContigNameText() const
{
    // Kind 0 is a contig. When the first of two or more compared sequences is one, no single
    // contig name fits the report and the header leaves the line out; otherwise the name comes
    // from the reference's container.
    if (fAdapter.GetSequenceCount() >= 2 && fAdapter.GetSequenceInfo(0).kind == 0)
        return {};
    return fAdapter.GetReferenceInfo().containerName;
}

std::string VarianceReportBase::OptionsText(const std::string& separator) const
{
    // The two flags work in opposite senses: hideLargeGaps set gives "excluded",
    // includeAmbiguousMatches set gives "included".
    return std::string("Large gap insertions (10 or more bases) ") + (fContext.hideLargeGaps ? "excluded" : "included") + "." + separator
           + "Matches to ambiguous reference positions " + (fContext.includeAmbiguousMatches ? "included" : "excluded") + ".";
}

void TabDelimitedReportBase::WriteHeader(std::ostream& out)
{
    out << "For research purposes only. Not intended for clinical use.\n";
    out << "Date:\t" << (fContext.dateText.empty() ? ReportDateText() : fContext.dateText) << "\n";
    if (!fContext.projectName.empty())
        out << "Project Name:\t" << fContext.projectName << "\n";
    if (const std::string contig = ContigNameText(); !contig.empty())
        out << "Contig Name:\t" << contig << "\n";
    out << ComparisonKindLabel(fComparisonKind) << "\t" << fAdapter.GetReferenceInfo().name << "\n";
    out << "Comparison Range:\t" << (fContext.filtered ? fContext.filterDescription : "Unfiltered") << "\n";
    // Selected rows need not form ranges, so that kind of report names the selection instead of
    // listing the collection's base ranges.
    out << "Base Positions:\t" << (fSelectedPositionsOnly ? "Selected Rows" : RangesText(fAdapter.GetCollection().GetBaseRanges())) << "\n";
    out << "Options:\t" << OptionsText(" ") << "\n";
}

// ---- the tab-delimited difference report ----

CDifferenceReport::CDifferenceReport(const CVarianceAdapter& adapter, std::int32_t kind, std::uint32_t comparisonKind, ReportContext context)
    : TabDelimitedReportBase(adapter, kind == kSelectedPositions, comparisonKind, std::move(context)), fKind(kind)
{
}

void CDifferenceReport::Write(std::ostream& out)
{
    const CVarianceAdapter& adapter = fAdapter;
    std::vector<std::int32_t> columns;
    // Columns are narrowed for the selected-sequences kind alone. The selected-positions kind
    // keeps every column and narrows the rows further down.
    for (std::int32_t column = 0; column < adapter.GetSequenceCount(); ++column)
        if (fKind != kSelectedSequences || adapter.IsSequenceSelected(column))
            columns.push_back(column);

    WriteHeader(out);
    out << "\n";
    if (fKind != kSelectedPositions) {
        out << "Sequence Name\tComparison Range Coverage\tDifferences";
        for (std::int32_t column : columns)
            out << "\n"
                << adapter.GetRowName(column) << "\t[ " << RangesText(adapter.GetSequenceComparedRanges(column)) << " ]\t"
                << adapter.GetSequenceDifferenceCount(column);
    }
    out << "\n\n";

    // Here a tab follows each name, while the data rows put one before each base. Both give the
    // same order of fields: position, reference, one per sequence, then the number of variants.
    out << "Position\t" << adapter.GetReferenceInfo().name << "\t";
    for (std::int32_t column : columns)
        out << adapter.GetRowName(column) << "\t";
    out << "Number of Variants\n";

    // The second tab leaves the reference's field empty, since coverage is given for the compared
    // sequences.
    out << "Coverage\t\t";
    for (std::int32_t column : columns)
        out << (adapter.SequenceSpansComparison(column) ? "Complete" : "Incomplete") << "\t";
    out << "\n";

    for (std::int32_t row = 0; row < adapter.GetPositionCount(); ++row) {
        if (fKind == kSelectedPositions && !adapter.IsPositionSelected(row))
            continue;
        out << adapter.GetPositionText(row) << "\t" << adapter.GetReferenceBaseText(row);
        // "X" marks a position the sequence does not cover, so that it is not mistaken for a match
        // with the reference.
        for (std::int32_t column : columns)
            out << "\t" << (adapter.IsPositionInSequenceRange(row, column) ? adapter.GetBaseText(row, column) : "X");
        // With chosen sequences the count must cover those alone, or it would include variants
        // from columns that are not printed.
        const std::int32_t variants = fKind == kSelectedSequences ? adapter.CountSelectedSequencesDifferingAt(row)
                                                                  : adapter.GetPositionDifferenceCount(row);
        out << "\t" << variants << "\n";
    }

    if (fKind == kSelectedPositions) {
        out << "Set Differences\t";
        // Looping over all sequences matches the printed columns, because this kind of report
        // never drops any.
        for (std::int32_t column = 0; column < adapter.GetSequenceCount(); ++column)
            out << "\t" << adapter.CountSelectedPositionsDifferingIn(column);
        out << "\n";
    }
    out << "Total Differences\t";
    // This is the sequence's count from the adapter, not a sum of the rows above; with selected
    // positions the line before it gives the count for the selection.
    for (std::int32_t column : columns)
        out << "\t" << adapter.GetSequenceDifferenceCount(column);
    out << "\n";
}

// ---- the single difference report ----

namespace SingleDiffReport {

std::string VarianceTableDataProxy::SequenceBase(std::int32_t position) const
{
    // No recorded difference means the reference's base is shown. The report's rows have either a
    // difference or an ambiguous reference base within the sequence's range, so the fallback
    // serves the latter.
    if (const CDifference* difference = fAdapter.GetDifference(position, fSequence))
        return BaseCodeText(difference->GetSequenceBase());
    return fAdapter.GetReferenceBaseText(position);
}

std::string VarianceTableDataProxy::Edit(std::int32_t position, bool editSequence) const
{
    const CDifference* difference = fAdapter.GetDifference(position, fSequence);
    // Rows listed for an ambiguous reference base alone have no difference object, so they get
    // this text instead of an edit.
    return difference ? difference->Describe(editSequence) : "No difference";
}

} // namespace SingleDiffReport

CSingleDifferenceReport::CSingleDifferenceReport(const CVarianceAdapter& adapter, std::int32_t column, ReportContext context)
    : fUsualRoles(adapter, column), fSwapRoles(adapter, column), fProxy(&fUsualRoles), fContext(std::move(context))
{
    // Must come before the column is used to look up a sequence. The rows stay empty, and Write
    // repeats the test and prints nothing.
    if (column < 0 || column >= adapter.GetSequenceCount())
        return; // a sequence outside the table has no entries
    // A plain reference against a contig: the contig becomes the side to match and the edits are
    // worded for the reference. The pointer refers to a member of this same object, which is why
    // the report cannot be copied.
    if (adapter.GetReferenceInfo().kind == 1 && adapter.GetSequenceInfo(column).kind == 0)
        fProxy = &fSwapRoles;
    for (std::int32_t row = 0; row < adapter.GetPositionCount(); ++row) {
        // A row is listed for a difference or, if the option is set, for an ambiguous reference
        // base that the sequence covers. The range test keeps uncovered positions from being
        // listed as matches.
        if (adapter.GetDifference(row, column)
            || (fContext.includeAmbiguousMatches && adapter.IsPositionInSequenceRange(row, column) && adapter.IsReferenceBaseAmbiguous(row)))
            fRows.push_back(row);
    }
}

void CSingleDifferenceReport::Write(std::ostream& out)
{
    if (fProxy->Sequence() < 0 || fProxy->Sequence() >= fProxy->Adapter().GetSequenceCount())
        return;
    WriteTitle(out);
    WriteColumnHeadings(out);
    WriteRows(out);
    // Pushes out buffered text, so that a failed write shows in the stream's state when the caller
    // checks it.
    out.flush();
}

std::string CSingleDifferenceReport::CountText() const
{
    // Counts listed rows, so ambiguous matches are included when the option is on. One row gives
    // "1 difference between", none gives "0 differences between"; the line break puts the names on
    // the next line.
    return std::to_string(fRows.size()) + " difference" + (fRows.size() == 1 ? "" : "s") + " between \n";
}

void CSingleDifferenceReport::WriteFilterLines(std::ostream& out) const
{
    // The description names the filter whole ("Filtered by ..."); a word of its own before it would
    // read "Filtered on Filtered by".
    out << "Comparison Range: " << fContext.filterDescription << "\n"
        << "Base Positions: " << RangesText(fProxy->Adapter().GetCollection().GetBaseRanges()) << "\n";
}

void CLegacyReadweaver4DifferenceReport::WriteTitle(std::ostream& out)
{
    const std::string subject = fProxy->ChangedSequenceInfo().name;
    // A contig on the matched side is called "the consensus" throughout the title and legend, and
    // the short labels change from "Seq 1" and "Seq 2" to "Seq" and "Con". WriteColumnHeadings
    // makes the same choice, so the legend explains the headings that are printed.
    const std::string target = TargetIsContig() ? "the consensus" : fProxy->MatchedSequenceInfo().name;
    const char* first = TargetIsContig() ? "Seq" : "Seq 1";
    const char* second = TargetIsContig() ? "Con" : "Seq 2";
    out << CountText() << subject << " and " << target << ".\n";
    if (fContext.filtered) {
        WriteFilterLines(out);
        out << "\n";
    } else {
        out << "\n";
    }
    out << "LEGEND:\n"
        << "Pos - Offset in " << subject << ".\n"
        << first << " - Base in " << subject << ".\n"
        << second << " - Base in " << target << ".\n"
        << "Required Edit - Change needed in " << subject << "\n"
        << "to match corresponding base in " << target << ".\n\n";
}

void CLegacyReadweaver4DifferenceReport::WriteColumnHeadings(std::ostream& out)
{
    // The short labels are padded to five characters, the length of "Seq 1", so the headings take
    // the same room in both cases.
    const char* first = TargetIsContig() ? " Seq " : "Seq 1";
    const char* second = TargetIsContig() ? " Con " : "Seq 2";
    out << std::setw(9) << std::right << "Pos" << " \t " << first << "  \t " << second << "  \tRequired Edit \n\n";
}

void CLegacyReadweaver4DifferenceReport::WriteRows(std::ostream& out)
{
    // A field width holds for one output item, so it is set again for every row.
    for (std::int32_t row : fRows)
        out << std::setw(9) << std::right << fProxy->Adapter().GetPositionText(row) << " \t   " << fProxy->ChangedBase(row) << "    \t   "
            << fProxy->MatchedBase(row) << "    \t" << fProxy->RequiredEdit(row) << "   \n";
}

void CReadweaverForensicsDifferenceReport::WriteTitle(std::ostream& out)
{
    // A time of 0 stands for the current time; a caller that needs repeatable output sets its own.
    const std::time_t now = fContext.now ? fContext.now : std::time(nullptr);
    out << CountText() << fProxy->ChangedSequenceInfo().name << " and " << fProxy->MatchedSequenceInfo().name << "\n"
        << FormatTimeWithPattern(now, "%m/%d/%Y %H:%M") << "\n";
    if (fContext.filtered)
        WriteFilterLines(out);
    out << "\n";
}

void CReadweaverForensicsDifferenceReport::WriteColumnHeadings(std::ostream& out)
{
    // The widths differ from those of the rows so that a one-letter base sits under the middle of
    // its heading: "Ref" fills characters 13 to 15 and the base is at 14. The edit still starts in
    // the same place, as 9 + 6 + 5 + 2 and 9 + 5 + 5 + 3 are both 22.
    out << std::setw(9) << std::right << "Pos" << std::setw(6) << "Ref" << std::setw(5) << "Con" << "  Required Edit\n\n";
}

void CReadweaverForensicsDifferenceReport::WriteRows(std::ostream& out)
{
    // "Ref" is the table's reference and "Con" the sample whichever of them the roles make the
    // subject, so that the columns read as their headings say.
    for (std::int32_t row : fRows) {
        // With swapped roles the reference is the changed side, so the two bases are exchanged
        // back here. The edit text is not, and goes on describing the change to the reference.
        const std::string reference = RolesSwapped() ? fProxy->ChangedBase(row) : fProxy->MatchedBase(row);
        const std::string sample = RolesSwapped() ? fProxy->MatchedBase(row) : fProxy->ChangedBase(row);
        out << std::setw(9) << std::right << fProxy->Adapter().GetPositionText(row) << std::setw(5) << reference << std::setw(5) << sample
            << "   " << fProxy->RequiredEdit(row) << "\n";
    }
}
