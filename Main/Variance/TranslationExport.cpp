/*
 * Turns a translated comparison into a tab-delimited report and supplies the strings for the
 * cells, headers and title of its table. A TranslationTableView fixes the row and column order and
 * the selection, while codons, counts and ranges are read from the collection it points to. The
 * mode narrows the columns before writing starts and the rows as they are written. The exporter
 * refers to the view without copying it, so view and collection must both stay alive until
 * WriteReport has returned.
 */
#include "Main/Variance/TranslationExport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/Preferences/LegacyPreferences.h"

#include <ostream>

namespace {

std::string ExportRangesText(const RangeList& list)
{
    return FormatRangeListText(list, 0, false);
}


// The compared stretch of an item: the comparison ranges within its own range.
RangeList ComparedRangesOf(const TranslationComparisonCollection& collection, CPersistentAlignment* item)
{
    if (!item)
        return {};
    RangeList own = item->GetRangeCopy();
    // The item's range takes the direction of the comparison ranges before the two are
    // intersected, because WriteReport tests the result for equality with those ranges. With a
    // comparison over 1 to 300 and an item over 50 to 400, the result is 50 to 300 and the item
    // counts as incomplete.
    own.reversed = collection.GetComparisonRanges().reversed;
    return RangeList::Intersect(collection.GetComparisonRanges(), own);
}

} // namespace

std::string TranslationKindLabel(std::int32_t kind)
{
    switch (kind) {
    case 0:
        return "Compare Translation to Consensus:";
    case 1:
        return "Compare Translation to Reference Sequence:";
    case 2:
        return "Compare Translation to Top Sequence:";
    case 3:
    case 4:
        return "Compare Translation to Reference:";
    default:
        return {};
    }
}

std::string TranslationComparisonTitle(std::int32_t kind)
{
    std::string label = TranslationKindLabel(kind);
    // An unknown kind has an empty label, and removing the last character of an empty string is
    // undefined.
    if (!label.empty())
        label.pop_back(); // the title is the label without its colon
    return label;
}

std::string CodonLettersText(const CCodon& codon)
{
    return codon.GetText();
}

std::string CodonAminoAcidText(const CCodon& codon, std::int16_t nameStyle)
{
    // A gap codon is answered before an amino acid is built from it, so its text stays empty
    // instead of showing a letter.
    if (codon.IsAllGaps())
        return {};
    const CAminoAcid acid(codon);
    return nameStyle == 3 ? acid.GetAbbreviation() : std::string(1, acid.GetLetter());
}

std::string CodonCellText(const CCodon& codon, std::int16_t nameStyle)
{
    // The carriage return is written even when the amino-acid text is empty, so a gap codon's cell
    // still has two lines.
    return CodonLettersText(codon) + "\r" + CodonAminoAcidText(codon, nameStyle);
}

std::string TranslationPositionLabel(const CPosition& basePosition, const CPosition& aminoAcidPosition)
{
    return "<html><div align=\"left\"><font size=\"10\">" + FormatBasePosition(basePosition, true) + "</font></div><div>"
           + FormatBasePosition(aminoAcidPosition, true) + "</div></html>";
}

std::string TranslationRowFooterText(std::int32_t count)
{
    return "\r" + std::to_string(count);
}

TranslationTableView TranslationTableView::Of(const TranslationComparisonCollection& collection)
{
    TranslationTableView table;
    table.collection = &collection;
    table.rows.assign(collection.GetDifferencePositions().begin(), collection.GetDifferencePositions().end());
    const CAlignmentList& items = collection.GetSequences();
    // The alignment list counts from 1 and the columns from 0, so item 1 becomes column 0.
    for (std::int32_t i = 1; i <= items.GetCount(); ++i)
        table.columns.push_back({items.GetAt(i), CSequenceInfo(items.GetAt(i))});
    if (collection.GetReference())
        table.reference = CSequenceInfo(collection.GetReference());
    return table;
}

bool TranslationTableView::IsRowSelected(std::int32_t row) const
{
    // Full selection is recognised by comparing sizes, which requires the set to hold valid column
    // numbers. The test for empty columns is needed because 0 selected of 0 would otherwise select
    // every row.
    return selectedRows.count(row) != 0 || (!columns.empty() && selectedColumns.size() == columns.size());
}

bool TranslationTableView::IsColumnSelected(std::int32_t column) const
{
    return selectedColumns.count(column) != 0 || (!rows.empty() && selectedRows.size() == rows.size());
}

// The naming style is settled here, once, so a later change of the preference does not alter this
// report. The table must not be a temporary, since a reference to it is kept.
TranslationExport::TranslationExport(const TranslationTableView& table, std::int32_t mode, std::int32_t kind, ReportContext context,
                                     std::optional<std::int16_t> aminoAcidNameStyle)
    : fTable(table), fMode(mode), fKind(kind), fContext(std::move(context)),
      fNameStyle(aminoAcidNameStyle ? *aminoAcidNameStyle : GetAminoAcidNameStyle())
{
}

std::string TranslationExport::AminoAcidTextOf(const CCodon& codon) const
{
    return CodonAminoAcidText(codon, fNameStyle);
}

void TranslationExport::WriteReport(std::ostream& out)
{
    // The view must have a collection, as the pointer is followed without a test.
    const TranslationComparisonCollection& collection = *fTable.collection;
    std::vector<std::int32_t> columns;
    // The list keeps the table's own column numbers, so they still index the view after unselected
    // columns are left out.
    for (std::int32_t column = 0; column < std::int32_t(fTable.columns.size()); ++column)
        if (fMode != kSelectedColumns || fTable.IsColumnSelected(column))
            columns.push_back(column);
    const bool rowsOnly = fMode == kSelectedRows;

    out << "For research purposes only. Not intended for clinical use.\n";
    out << "Date:\t" << (fContext.dateText.empty() ? ReportDateText() : fContext.dateText) << "\n";
    if (!fContext.projectName.empty())
        out << "Project Name:\t" << fContext.projectName << "\n";
    // With two or more columns and a contig in the first, no single contig name fits the report,
    // so that line is left out. One contig compared alone still gets it.
    const bool severalContigs = fTable.columns.size() >= 2 && fTable.columns.front().information.kind == 0;
    if (!severalContigs && !fTable.reference.containerName.empty())
        out << "Contig Name:\t" << fTable.reference.containerName << "\n";
    out << TranslationKindLabel(fKind) << "\t" << fTable.reference.name << "\n";
    out << "Comparison Range:\t" << collection.GetOptions().FilterDescription() << "\n";
    out << "Base Positions:\t" << (rowsOnly ? "Selected Rows" : ExportRangesText(collection.GetComparisonRanges())) << "\n";
    out << "Amino Acid Positions:\t" << (rowsOnly ? "Selected Rows" : ExportRangesText(collection.GetBaseRanges())) << "\n";
    out << "\n";

    // Coverage and counts per sequence describe the whole comparison, so a report of selected rows
    // goes without this section.
    if (!rowsOnly) {
        // The heading ends its line and every record begins with its own line feed, which leaves
        // an empty line before the first record.
        out << "Sequence Name\tComparison Range Coverage\tDifferences\n";
        for (std::int32_t column : columns) {
            CPersistentAlignment* item = fTable.columns[std::size_t(column)].item;
            out << "\n"
                << fTable.columns[std::size_t(column)].information.name << "\t[ " << ExportRangesText(ComparedRangesOf(collection, item))
                << " ]\t" << collection.GetSequenceDifferenceCount(item);
        }
        out << "\n\n";
    }

    // Four leading fields are followed by two for each sequence, codon and amino acid, which is
    // why each name appears twice. The lines below must keep the same number of tabs to stay
    // aligned.
    out << "First base in Codon\t" << fTable.reference.name << "\tAmino Acid\t" << fTable.reference.name << "\t";
    for (std::int32_t column : columns)
        out << fTable.columns[std::size_t(column)].information.name << "\t" << fTable.columns[std::size_t(column)].information.name << "\t";
    out << "Number of Variants\n";

    out << "Coverage\t\t\t\t";
    for (std::int32_t column : columns) {
        const bool complete = ComparedRangesOf(collection, fTable.columns[std::size_t(column)].item) == collection.GetComparisonRanges();
        out << (complete ? "Complete" : "Incomplete") << "\t\t";
    }
    out << "\n";

    for (std::int32_t row = 0; row < std::int32_t(fTable.rows.size()); ++row) {
        if (rowsOnly && !fTable.IsRowSelected(row))
            continue;
        const CPosition& position = fTable.rows[std::size_t(row)];
        const CCodon* referenceCodon = collection.GetReferenceCodon(position);
        // A row without a reference codon writes empty fields but keeps its tabs, so the sequence
        // columns do not shift.
        out << FormatBasePosition(collection.GetDisplayPosition(position), true) << "\t"
            << (referenceCodon ? CodonLettersText(*referenceCodon) : std::string()) << "\t" << FormatBasePosition(position, true) << "\t"
            << (referenceCodon ? AminoAcidTextOf(*referenceCodon) : std::string()) << "\t";
        std::int32_t selectedCount = 0;
        for (std::int32_t column : columns) {
            CPersistentAlignment* item = fTable.columns[std::size_t(column)].item;
            const CodonDifference* cell = collection.FindCodonDifference(position, item);
            // A codon is written when the comparison has one and the row lies in the item's
            // covered ranges. Otherwise both fields get an X, which keeps the two fields per
            // sequence.
            if (cell && RangeListContains(collection.GetSequenceRanges(item), position))
                out << CodonLettersText(cell->GetSequenceCodon()) << "\t" << AminoAcidTextOf(cell->GetSequenceCodon()) << "\t";
            else
                out << "X\tX\t";
        }
        if (fMode == kSelectedColumns)
            for (std::int32_t column : fTable.selectedColumns)
                selectedCount += collection.HasDifference(position, fTable.columns[std::size_t(column)].item) ? 1 : 0;
        out << (fMode == kSelectedColumns ? selectedCount : collection.GetDifferingSequenceCount(position)) << "\n";
    }

    if (rowsOnly) {
        // Four tabs here and one before each count put the count under the sequence's amino-acid
        // field. With one sequence the count is the sixth field and the sum the seventh, under the
        // number of variants.
        out << "Set Differences\t\t\t\t";
        std::int32_t sum = 0;
        for (std::int32_t column = 0; column < std::int32_t(fTable.columns.size()); ++column) {
            std::int32_t count = 0;
            for (std::int32_t row : fTable.selectedRows)
                count += collection.HasDifference(fTable.rows[std::size_t(row)], fTable.columns[std::size_t(column)].item) ? 1 : 0;
            out << "\t" << count << "\t";
            sum += count;
        }
        out << sum << "\n";
    }
    out << "Total Differences\t\t\t\t";
    std::int32_t sum = 0;
    for (std::int32_t column : columns) {
        // These totals come from the collection for each item, so they span all its rows even when
        // the report shows selected rows.
        const std::int32_t count = collection.GetSequenceDifferenceCount(fTable.columns[std::size_t(column)].item);
        out << "\t" << count << "\t";
        sum += count;
    }
    out << sum << "\n";
}
