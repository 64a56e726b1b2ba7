/*
 * Translates an item's kept bases codon by codon into one string and delivers it to the clipboard
 * or to a file the user picks. The dialog step only settles the choice number. The export step
 * takes that number as given, makes the text first, and builds the suggested file name from the
 * label that came with it.
 */
#include "Main/ContigModel/ProteinExport.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Features/ClipboardText.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/SafeSaves.h"

#include <algorithm>
#include <sstream>

namespace {

bool IsInsertedSpace(std::uint8_t code)
{
    // The mark bits are cleared first, so a marked gap still counts as a gap.
    return std::uint8_t(code & ~BaseCode::kMarkBits) == BaseCode::kGap;
}

} // namespace

ProteinTranslation TranslateForExport(CPersistentAlignment& item, std::int32_t first, std::int32_t count, std::int32_t choice)
{
    static const char* const kLabels[] = {" selected bases protein translation", " 1st Frame protein translation",
                                          " 2nd Frame protein translation", " 3rd Frame protein translation"};
    // The remainder keeps the sign in C++, so -1 becomes 3 here and the label index stays within 0
    // to 3.
    choice = ((choice % 4) + 4) % 4;
    const std::vector<std::uint8_t> bases = item.GetData()->GetKeptBases();
    const auto length = std::int32_t(bases.size());
    std::int32_t start = choice - 1;
    std::int32_t end = length;
    if (choice == 0) {
        start = std::clamp(first, 0, length);
        // A negative first shortens the range instead of shifting it: first -2 with count 5 gives
        // 0 to 3, one codon.
        end = std::clamp(first + std::max(count, 0), start, length);
    }
    ProteinTranslation translation{kLabels[choice], {}};
    const AminoAcidTable& acids = TheAminoAcidTable();
    std::ostringstream text;
    // With 10 bases, frame 3 starts at 2 and reads codons at 2 and 5; 8 + 3 passes the end.
    for (std::int32_t i = start; i + 3 <= end; i += 3) {
        const std::uint8_t* codon = bases.data() + i;
        // Gaps hold positions in the reading frame, so skipping an all-gap codon leaves the later
        // codons where they were.
        if (IsInsertedSpace(codon[0]) && IsInsertedSpace(codon[1]) && IsInsertedSpace(codon[2]))
            continue;
        text << TranslateBaseCodes(acids, codon[0], codon[1], codon[2]);
    }
    translation.text = text.str();
    return translation;
}

bool ChooseProteinExport(std::int32_t* choice, bool selectionPresent, bool toFile)
{
    std::int32_t option = ((*choice % 4) + 4) % 4;
    // The dialog writes its choice back even when cancelled; a cancelled export keeps the caller's.
    if (!ChooseProteinOutputDialog(&option, selectionPresent, toFile))
        return false;
    *choice = option;
    return true;
}

std::string ProteinExportFileName(const std::string& itemName, const std::string& label)
{
    // The label brings its own leading space, so none is added between it and the name.
    return itemName + label + ".txt";
}

FileTypeFilterList MakeTextFileFilters()
{
    FileTypeFilterList filters;
    filters.emplace_back("Text Files", MakeFileExtensionSet({"txt"}), std::set<OSType>{FOUR_CHAR_CODE("TEXT")});
    filters.emplace_back("All Documents", MakeFileExtensionSet({"*"}), std::set<OSType>{FOUR_CHAR_CODE("****")});
    return filters;
}

bool ExportChosenProteinTranslation(CPersistentAlignment& item, std::int32_t first, std::int32_t count,
                                    std::int32_t choice, bool toFile)
{
    const ProteinTranslation translation = TranslateForExport(item, first, count, choice);
    if (!toFile) {
        CopyStringToClipboard(translation.text);
        return true;
    }
    const Path chosen = ChooseSaveFile(MakeTextFileFilters(), Path(), ProteinExportFileName(item.GetName(), translation.label));
    if (!chosen.empty())
        (void)SaveNoticeTextToFile(chosen, translation.text + "\n", kApplicationCreator);
    return true;
}
