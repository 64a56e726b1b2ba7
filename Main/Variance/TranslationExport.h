// The translated variance report: a translated comparison as tab-delimited text, with the header
// every text variance report begins with, the compared sequences with their coverage and counts,
// and the codons and amino acids of every row. Written to a text file or, with carriage returns,
// to the clipboard.
#pragma once

#include "Main/Variance/DifferenceReport.h"
#include "Main/Variance/TranslationComparison.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// What a translated table shows of its comparison: its rows and columns in table order, its
// reference's names and its selection.
struct TranslationTableView {
    struct Column {
        CPersistentAlignment* item = nullptr;
        CSequenceInfo information;
    };
    const TranslationComparisonCollection* collection = nullptr;
    std::vector<CPosition> rows;
    std::vector<Column> columns;
    CSequenceInfo reference;
    std::set<std::int32_t> selectedRows;
    std::set<std::int32_t> selectedColumns;

    // Rows ascending, columns in the comparison's order, nothing selected.
    static TranslationTableView Of(const TranslationComparisonCollection& collection);
    // A selected row, or every row when every column is selected; the same for columns.
    bool IsRowSelected(std::int32_t row) const;
    bool IsColumnSelected(std::int32_t column) const;
};

class TranslationExport final : public CReportBase {
public:
    static constexpr std::int32_t kWholeTable = 0, kSelectedRows = 1, kSelectedColumns = 2;

    // The amino-acid naming style is the preference's unless one is given (3: three letters,
    // else one letter).
    TranslationExport(const TranslationTableView& table, std::int32_t mode, std::int32_t kind, ReportContext context = {},
                      std::optional<std::int16_t> aminoAcidNameStyle = std::nullopt);
    void WriteReport(std::ostream& out) override;

private:
    std::string AminoAcidTextOf(const CCodon& codon) const;

    const TranslationTableView& fTable;
    std::int32_t fMode;
    std::int32_t fKind;
    ReportContext fContext;
    std::int16_t fNameStyle;
};

// The label of a translated comparison kind; empty above 4.
std::string TranslationKindLabel(std::int32_t kind);
// The window title of a translated table by kind; empty above 4.
std::string TranslationComparisonTitle(std::int32_t kind);

// The texts of a translated table's cells. A codon's three letters (a gap codon its gap letters);
// its amino acid empty for a gap codon, three letters for naming style 3, else one letter.
std::string CodonLettersText(const CCodon& codon);
std::string CodonAminoAcidText(const CCodon& codon, std::int16_t nameStyle);
// The letters, a carriage return and the amino acid: the two lines of a data cell.
std::string CodonCellText(const CCodon& codon, std::int16_t nameStyle);
// The row header's first column: the base position in a small font above the amino-acid position.
std::string TranslationPositionLabel(const CPosition& basePosition, const CPosition& aminoAcidPosition);
// The row footer: a carriage return, then the row's count, so that it sits on the cell's second line.
std::string TranslationRowFooterText(std::int32_t count);
