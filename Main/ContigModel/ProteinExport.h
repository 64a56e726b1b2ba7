// The protein translation of an item's bases, as the item's export and copy commands make it: the
// selected bases or one of the three forward reading frames, translated under the genetic code in
// force and written in the amino acid naming style of the preferences. The item's window link
// (CDataToUIInterface::ExportProteinTranslation) asks the user first; the functions here take the
// choice as settled.
#pragma once

#include "Main/UIExtensions/FileDialogs.h"

#include <cstdint>
#include <string>

class CPersistentAlignment;

struct ProteinTranslation {
    // " selected bases protein translation", " 1st Frame protein translation", ...
    std::string label;
    // The amino acids of every codon in order, without separators. Codons of three inserted
    // spaces give nothing; a codon with some spaces gives what the translation makes of it.
    std::string text;
};

// The choice is taken modulo 4: 0 the kept bases first..first+count-1, 1-3 the whole item from
// offset 0, 1 or 2. Bases left over after the last whole codon are not translated.
ProteinTranslation TranslateForExport(CPersistentAlignment& item, std::int32_t first, std::int32_t count, std::int32_t choice);
// The protein output dialog titled "Export Protein" (toFile) or "Copy Protein". Without a
// selection the selected bases (choice 0) cannot be picked and the first frame is offered in their
// place. The choice (0-3) is written back only when the user confirms; false when cancelled.
bool ChooseProteinExport(std::int32_t* choice, bool selectionPresent, bool toFile);
// The item's name, the label and ".txt".
std::string ProteinExportFileName(const std::string& itemName, const std::string& label);
// "Text Files" (txt, 'TEXT'), then "All Documents".
FileTypeFilterList MakeTextFileFilters();
// Makes the translation and writes it with one line end to the file the user picks in the save
// panel, or puts it on the clipboard. True once the text was made, also when the panel was
// cancelled; a file that cannot be written is reported to the user and leaves any earlier file
// whole.
bool ExportChosenProteinTranslation(CPersistentAlignment& item, std::int32_t first, std::int32_t count,
                                    std::int32_t choice, bool toFile);
