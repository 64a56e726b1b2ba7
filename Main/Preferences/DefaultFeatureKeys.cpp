/*
 * Keeps a fixed table of feature keys and hands it out in two forms: as the rows themselves, or as
 * one flat text built anew at each call. Both forms walk the same constant array in the same
 * order, so an edit to a row shows in both. On the text path each name first goes through
 * RecordWord, because blanks separate the fields there. Nothing here changes at run time, so the
 * two functions can be called in any order.
 */
#include "Main/Preferences/DefaultFeatureKeys.h"

#include <iterator>

namespace {

// Names and templates are exact.
constexpr DefaultFeatureKeyRow kRows[] = {
    {"misc_feature", 0, "misc feature [note]"},
    {"misc_difference", 1, "misc difference [note]", 2, 0, false, false, true},
    {"conflict", 2, "conflict [compare]", 2, 0, false, false, true},
    {"unsure", 2, "unsure difference", 2, 0, false, false, true},
    {"old_sequence", 2, "old sequence [compare]", 2, 0, false, false, true},
    {"variation", 2, "variation [note]", 2, 0, true, false, true},
    {"modified_base", 2, "[gene] modified base [mod_base]", 2, 0, false, false, true},
    {"mutation", 2, "mutation", 2, 0, false, false, true},
    {"allele", 2, "allele", 2, 0, false, false, true},
    {"gene", 1, "[gene] gene"},
    {"misc_signal", 1, "[gene] misc signal"},
    {"promoter", 2, "[gene] promoter"},
    {"CAAT_signal", 3, "[gene] CAAT signal"},
    {"TATA_signal", 3, "[gene] TATA signal"},
    {"-35_signal", 3, "[gene] -35 signal"},
    {"-10_signal", 3, "[gene] -10 signal"},
    {"GC_signal", 3, "[gene] GC signal"},
    {"RBS", 2, "[gene] RBS"},
    {"polyA_signal", 2, "[gene] polyA signal"},
    {"enhancer", 2, "[gene] enhancer"},
    {"attenuator", 2, "[gene] attenuator"},
    {"terminator", 2, "[gene] terminator"},
    {"rep_origin", 2, "[gene] replication origin"},
    {"oriT", 2, "[gene] oriT"},
    {"misc_RNA", 1, "[gene] misc RNA"},
    {"prim_transcript", 2, "[gene] primary transcript"},
    {"precursor_RNA", 3, "[gene] precursor RNA"},
    {"mRNA", 4, "[gene] mRNA"},
    {"5'clip", 4, "[gene] 5'clip"},
    {"3'clip", 4, "[gene] 3'clip"},
    {"5'UTR", 4, "[gene] 5'UTR"},
    {"3'UTR", 4, "[gene] 3'UTR"},
    {"exon", 4, "[gene] exon", 4, 0, false, false, true},
    {"CDS", 4, "[gene] CDS", 4, 2, false, false, true},
    {"sig_peptide", 5, "[gene] signal peptide"},
    {"transit_peptide", 5, "[gene] transit peptide"},
    {"mat_peptide", 5, "[gene] mature peptide"},
    {"intron", 4, "[gene] intron", 5, 0, false, true, true},
    {"polyA_site", 4, "[gene] polyA site"},
    {"rRNA", 4, "[gene] rRNA"},
    {"tRNA", 4, "[gene] tRNA"},
    {"scRNA", 4, "[gene] scRNA"},
    {"snRNA", 4, "[gene] snRNA"},
    {"snoRNA", 4, "[gene] snoRNA"},
    {"Immunogobulin related", 1, "Immunogobulin related"},
    {"C_region", 2, "[gene] C region"},
    {"D_segment", 2, "[gene] D segment"},
    {"J_segment", 2, "[gene] J segment"},
    {"N_region", 2, "[gene] N region"},
    {"S_region", 2, "[gene] S region"},
    {"V_region", 2, "[gene] V region"},
    {"V_segment", 2, "[gene] V segment"},
    {"repeat_region", 1, "[gene] [rpt_type] repeat region [rpt_family]"},
    {"repeat_unit", 2, "[gene] [rpt_type] repeat unit"},
    {"LTR", 2, "[gene] LTR"},
    {"satellite", 2, "[gene] [rpt_type] satellite"},
    {"transposon", 2, "transposon"},
    {"misc_binding", 1, "misc binding of [bound_moiety]"},
    {"primer_bind", 2, "[gene] primer binding site"},
    {"protein_bind", 2, "[bound_moiety] protein binding site"},
    {"STS", 2, "STS [locus_tag]"},
    {"primer", 2, "primer"},
    {"misc_recomb", 1, "misc recombination [gene] [map]"},
    {"iDNA", 2, "[gene] iDNA"},
    {"misc_structure", 1, "misc structure [note]"},
    {"stem_loop", 2, "[gene] stem loop"},
    {"D-loop", 2, "[gene] D-loop"},
    {"gap", 1, "gap of [estimated_length]"},
    {"operon", 1, "[operon] operon"},
    {"source", 1, "[organism]"},
    {"-", 1, "-"},
};
// Adding or removing a row stops the build until this count is changed too. Rows that end after
// the display name take the struct's defaults: colour 0, alsoShow 0 and all three switches off.
static_assert(std::size(kRows) == 71);

// A name as one word of a text record: blanks, tabs and line ends become 0x07.
std::string RecordWord(const char* name)
{
    // Works on a copy, as the table's names are constant. "Immunogobulin related" is the one name
    // with a blank; left alone, it would look like two fields.
    std::string word = name;
    for (char& c : word)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = '\x07';
    return word;
}

} // namespace

// The span points into the static table, so it stays valid for the whole run and callers need not
// copy the rows.
std::span<const DefaultFeatureKeyRow> DefaultFeatureKeyRows()
{
    return kRows;
}

// Eight fields per key, with no line ends between keys: the "CDS" row gives "CDS 4 4 2 0 0 1 CDS "
// and the next name follows directly. The text therefore ends with a blank as well.
std::string DefaultCurrentFeatureKeysText()
{
    std::string text;
    for (const DefaultFeatureKeyRow& row : kRows) {
        const std::string word = RecordWord(row.name);
        // The switches are written as digits, and the last field is the key name again, so the
        // row's displayName never reaches this text.
        text += word + ' ' + std::to_string(row.level) + ' ' + std::to_string(row.color) + ' ' + std::to_string(row.alsoShow) + ' ' +
                (row.underline ? "1 " : "0 ") + (row.invertCase ? "1 " : "0 ") + (row.display ? "1 " : "0 ") + word + ' ';
    }
    return text;
}
