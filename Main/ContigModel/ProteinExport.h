// The protein translation of an item's bases, as the item's export and copy commands make it: the
// selected bases or one of the three forward reading frames, translated under the genetic code in
// force and written in the amino acid naming style of the preferences.
//
// Not supported yet: the dialog in which the user confirms or changes the choice (it belongs to
// the interface extensions and is not there yet), so callers pass the choice they settled on.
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
