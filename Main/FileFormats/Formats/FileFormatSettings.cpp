// The file-format settings record and the export format code table.
#include "Main/FileFormats/Formats/FileFormatSettings.h"

#include "Main/FileFormats/Formats/StdFile.h"

#include <cstring>

namespace {

// Holds the import and export choices of the process and translates export format codes to file
// types and back. Instance() hands out the single settings object, whose constructor runs Reset,
// so first use and a later reset give the same defaults. The setters for choices with a limited
// range check the value before storing it. The two translation functions search the table from the
// top and do not touch the settings.
struct ExportFormatRow {
    std::int16_t code;
    std::uint32_t type;
};

// Searched in this order; a code or a type that appears twice answers its first row.
constexpr ExportFormatRow kExportFormatTable[] = {
    {1, FourCC("_IG_")},  {2, FourCC("GNBK")},  {3, FourCC("NBRF")},  {4, FourCC("EMBL")},
    {5, FourCC("_GCG")},  {6, FourCC("xDNA")},  {7, FourCC("FTCH")},  {8, FourCC("PRSN")},
    {9, FourCC("ZKER")},  {10, FourCC("OLSN")}, {11, FourCC("PHL1")}, {12, FourCC("PHL3")},
    {11, FourCC("PHL4")}, {13, FourCC("ASCI")}, {14, FourCC("PRSQ")}, {17, FourCC("PSAQ")},
    {46, FourCC("GTCH")}, {42, FourCC("PAUP")}, {43, FourCC("!FMT")}, {44, FourCC("SCF2")},
    {47, FourCC("SCF3")}, {45, FourCC("_CAF")}, {49, FourCC("CAF2")}, {50, FourCC("CAF3")},
    {48, FourCC("AFDL")}, {15, FourCC("_PHD")}, {18, FourCC("NEXS")}, {0, 0},
};

} // namespace

FileFormatSettings& FileFormatSettings::Instance()
{
    static FileFormatSettings settings;
    return settings;
}

void FileFormatSettings::Reset()
{
    fNameItemsAfterFile = fLowerCaseLetters = fRemoveGaps = fExportStrand = false;
    fAmbiguitiesAsN = fSpareTextOption = fKeepShownOrientation = false;
    fCafFolderContents = fCafAmbiguitiesAsN = false;
    fTextCreatorChoice = 0;
    fPaupCreatorChoice = 0;
    fScfVersion = 3;
    fExportFormatCode = -1;
    fCustomCreator = FourCC("????");
    static constexpr char kName[] = "Unknown Creator";
    std::memset(fCustomCreatorName, 0, sizeof fCustomCreatorName);
    // The name is a Pascal string: byte 0 holds the length, here 15, and the text follows without
    // a terminator. The bytes behind it were zeroed above.
    fCustomCreatorName[0] = static_cast<unsigned char>(sizeof kName - 1);
    std::memcpy(fCustomCreatorName + 1, kName, sizeof kName - 1);
}

void FileFormatSettings::SetTextCreatorChoice(std::int16_t value)
{
    // The unsigned cast turns -1 into 65535, so one comparison refuses negative values as well.
    if (std::uint16_t(value) <= 2)
        fTextCreatorChoice = value;
}

void FileFormatSettings::SetPaupCreatorChoice(std::int16_t value)
{
    if (std::uint16_t(value) <= 1)
        fPaupCreatorChoice = value;
}

void FileFormatSettings::SetScfVersion(std::int32_t value)
{
    if (value == 2 || value == 3)
        fScfVersion = value;
}

void FileFormatSettings::SetExportFormatCode(std::int32_t value)
{
    // The value is cut to 16 bits before the range test, so 65578 counts as 42 and is stored.
    const std::int16_t code = static_cast<std::int16_t>(value);
    fExportFormatCode = ((code >= -1 && code <= 17) || (code >= 42 && code <= 50)) ? code : 0;
}

void FileFormatSettings::SetCustomCreatorName(const unsigned char* pascalName)
{
    // All 31 bytes are read whatever the length byte says, so the source must be a full buffer of
    // that size.
    std::memcpy(fCustomCreatorName, pascalName, sizeof fCustomCreatorName);
}

std::uint32_t FileFormatSettings::CreatorForFileType(std::uint32_t fileType) const
{
    if (fileType != FourCC("TEXT"))
        return kApplicationCreator;
    switch (fTextCreatorChoice) {
    case 1:
        return FourCC("ttxt");
    case 2:
        return fCustomCreator;
    default:
        return kApplicationCreator;
    }
}

std::uint32_t ExportFormatCodeToType(std::int32_t code)
{
    // Code 11 has two rows and answers 'PHL1'. Codes the setter accepts without a row, such as -1
    // and 16, answer 0.
    for (const ExportFormatRow& row : kExportFormatTable)
        if (row.type != 0 && row.code == code)
            return row.type;
    return 0;
}

std::int16_t FileTypeToExportFormatCode(std::uint32_t type)
{
    // 'PHL4' gives 11, which translates back to 'PHL1', so a round trip need not return the same
    // type.
    for (const ExportFormatRow& row : kExportFormatTable)
        if (row.type != 0 && row.type == type)
            return row.code;
    return 0;
}
