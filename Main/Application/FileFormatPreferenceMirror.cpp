#include "Main/Application/FileFormatPreferenceMirror.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/UIExtensions/ModelBound/ExportChooser.h"

#include <cstddef>
#include <cstring>

namespace {

// The record's places of the nine switches, in the settings' order, and their widths.
struct SwitchPlace {
    std::size_t offset;
    bool wide; // 16-bit, else 8-bit
    std::uint8_t (FileFormatSettings::*get)() const;
    void (FileFormatSettings::*set)(bool);
};

constexpr SwitchPlace kSwitches[] = {
    {1372, true, &FileFormatSettings::GetNameItemsAfterFile, &FileFormatSettings::SetNameItemsAfterFile},
    {1280, true, &FileFormatSettings::GetLowerCaseLetters, &FileFormatSettings::SetLowerCaseLetters},
    {1234, true, &FileFormatSettings::GetRemoveGaps, &FileFormatSettings::SetRemoveGaps},
    {1282, true, &FileFormatSettings::GetExportStrand, &FileFormatSettings::SetExportStrand},
    {2204, true, &FileFormatSettings::GetAmbiguitiesAsN, &FileFormatSettings::SetAmbiguitiesAsN},
    {1284, true, &FileFormatSettings::GetSpareTextOption, &FileFormatSettings::SetSpareTextOption},
    {2258, true, &FileFormatSettings::GetKeepShownOrientation, &FileFormatSettings::SetKeepShownOrientation},
    {1964, false, &FileFormatSettings::GetCafFolderContents, &FileFormatSettings::SetCafFolderContents},
    {2154, false, &FileFormatSettings::GetCafAmbiguitiesAsN, &FileFormatSettings::SetCafAmbiguitiesAsN},
};
constexpr std::size_t kFileFormatChoice = 1236, kTextCreatorChoice = 1274, kExportFormatCode = 1278, kScfVersion = 1960;
constexpr std::size_t kCreatorNameBytes = 31;

} // namespace

void PublishFileFormatSettings(const LegacyPreferenceFileRecord& record)
{
    FileFormatSettings& settings = FileFormatSettings::Instance();
    for (const SwitchPlace& place : kSwitches)
        (settings.*place.set)((place.wide ? record.Int16(place.offset) : record.Byte(place.offset)) != 0);
    // The setters keep their own ranges: a value outside one leaves the setting as it was.
    settings.SetTextCreatorChoice(record.Int16(kTextCreatorChoice));
    unsigned char name[kCreatorNameBytes] = {};
    for (std::size_t k = 0; k < kCreatorNameBytes; ++k)
        name[k] = record.Byte(LegacyOffset::kCustomCreatorName + k);
    settings.SetCustomCreatorName(name);
    settings.SetCustomCreator(std::uint32_t(record.Int32(LegacyOffset::kCustomCreator)));
    settings.SetPaupCreatorChoice(record.Int16(kFileFormatChoice));
    settings.SetScfVersion(record.Int32(kScfVersion));
    settings.SetExportFormatCode(record.Int16(kExportFormatCode));
}

void CollectFileFormatSettings(LegacyPreferenceFileRecord& record)
{
    const FileFormatSettings& settings = FileFormatSettings::Instance();
    for (const SwitchPlace& place : kSwitches) {
        const bool on = (settings.*place.get)() != 0;
        if (place.wide)
            record.SetInt16(place.offset, on ? 1 : 0);
        else
            record.SetByte(place.offset, on ? 1 : 0);
    }
    record.SetInt16(kTextCreatorChoice, settings.GetTextCreatorChoice());
    const unsigned char* name = settings.GetCustomCreatorName();
    for (std::size_t k = 0; k < kCreatorNameBytes; ++k)
        record.SetByte(LegacyOffset::kCustomCreatorName + k, name[k]);
    record.SetInt32(LegacyOffset::kCustomCreator, std::int32_t(settings.GetCustomCreator()));
    record.SetInt16(kFileFormatChoice, settings.GetPaupCreatorChoice());
    record.SetInt32(kScfVersion, settings.GetScfVersion());
    record.SetInt16(kExportFormatCode, settings.GetExportFormatCode());
}

void InstallFileFormatPreferenceMirror()
{
    InstallFileFormatMirror({PublishFileFormatSettings, CollectFileFormatSettings, NormalizeExportFormatCode});
}
