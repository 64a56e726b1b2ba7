/*
 * Copies the file-format settings between the live FileFormatSettings object and the legacy
 * preference record, in both directions. The on/off switches run through one table, kSwitches,
 * which publishing and collecting share; the other values are copied one by one at their
 * LegacyOffset places. The two functions must therefore stay mirror images: a value read from one
 * place or width and written to another would not survive a round trip. Installing hands both to
 * the preference code, together with the function that normalizes export format codes.
 */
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
    // The width has to match the record's field: a 16-bit access to an 8-bit switch would also
    // touch the byte beside it.
    bool wide; // 16-bit, else 8-bit
    // Pointers to member functions let one loop serve every switch.
    std::uint8_t (FileFormatSettings::*get)() const;
    void (FileFormatSettings::*set)(bool);
};

// A switch added as a row here is both published and collected without further code.
constexpr SwitchPlace kSwitches[] = {
    {LegacyOffset::fileFormatFlag1, true, &FileFormatSettings::GetNameItemsAfterFile, &FileFormatSettings::SetNameItemsAfterFile},
    {LegacyOffset::fileFormatFlag2, true, &FileFormatSettings::GetLowerCaseLetters, &FileFormatSettings::SetLowerCaseLetters},
    {LegacyOffset::fileFormatFlag3, true, &FileFormatSettings::GetRemoveGaps, &FileFormatSettings::SetRemoveGaps},
    {LegacyOffset::fileFormatFlag4, true, &FileFormatSettings::GetExportStrand, &FileFormatSettings::SetExportStrand},
    {LegacyOffset::fileFormatFlag5, true, &FileFormatSettings::GetAmbiguitiesAsN, &FileFormatSettings::SetAmbiguitiesAsN},
    {LegacyOffset::fileFormatFlag6, true, &FileFormatSettings::GetSpareTextOption, &FileFormatSettings::SetSpareTextOption},
    {LegacyOffset::fileFormatFlag7, true, &FileFormatSettings::GetKeepShownOrientation, &FileFormatSettings::SetKeepShownOrientation},
    {LegacyOffset::fileFormatFlag8, false, &FileFormatSettings::GetCafFolderContents, &FileFormatSettings::SetCafFolderContents},
    {LegacyOffset::fileFormatFlag9, false, &FileFormatSettings::GetCafAmbiguitiesAsN, &FileFormatSettings::SetCafAmbiguitiesAsN},
};
// The name is moved as exactly this many bytes each way, so the settings' name must have at least
// 31 readable bytes.
constexpr std::size_t kCreatorNameBytes = 31;

} // namespace

void PublishFileFormatSettings(const LegacyPreferenceFileRecord& record)
{
    FileFormatSettings& settings = FileFormatSettings::Instance();
    // Any nonzero value counts as on, and the test is made on the full width: a 16-bit 256 is on,
    // although its low byte is 0.
    for (const SwitchPlace& place : kSwitches)
        (settings.*place.set)((place.wide ? record.Int16(place.offset) : record.Byte(place.offset)) != 0);
    // The setters keep their own ranges: a value outside one leaves the setting as it was.
    settings.SetTextCreatorChoice(record.Int16(LegacyOffset::textCreatorChoice));
    unsigned char name[kCreatorNameBytes] = {};
    for (std::size_t k = 0; k < kCreatorNameBytes; ++k)
        name[k] = record.Byte(LegacyOffset::customCreatorName + k);
    settings.SetCustomCreatorName(name);
    // The cast keeps the bits: a stored -1 becomes 4294967295 here and turns back into -1 when
    // collected.
    settings.SetCustomCreator(std::uint32_t(record.Int32(LegacyOffset::customCreator)));
    // The PAUP choice lives at the place called fileFormatChoice; the collecting side uses the
    // same one.
    settings.SetPaupCreatorChoice(record.Int16(LegacyOffset::fileFormatChoice));
    settings.SetScfVersion(record.Int32(LegacyOffset::scfVersion));
    settings.SetExportFormatCode(record.Int16(LegacyOffset::exportFormatCode));
}

void CollectFileFormatSettings(LegacyPreferenceFileRecord& record)
{
    const FileFormatSettings& settings = FileFormatSettings::Instance();
    for (const SwitchPlace& place : kSwitches) {
        // Switches are written back as exactly 1 or 0, so a record that held 2 comes back holding
        // 1.
        const bool on = (settings.*place.get)() != 0;
        if (place.wide)
            record.SetInt16(place.offset, on ? 1 : 0);
        else
            record.SetByte(place.offset, on ? 1 : 0);
    }
    record.SetInt16(LegacyOffset::textCreatorChoice, settings.GetTextCreatorChoice());
    const unsigned char* name = settings.GetCustomCreatorName();
    for (std::size_t k = 0; k < kCreatorNameBytes; ++k)
        record.SetByte(LegacyOffset::customCreatorName + k, name[k]);
    record.SetInt32(LegacyOffset::customCreator, std::int32_t(settings.GetCustomCreator()));
    record.SetInt16(LegacyOffset::fileFormatChoice, settings.GetPaupCreatorChoice());
    record.SetInt32(LegacyOffset::scfVersion, settings.GetScfVersion());
    record.SetInt16(LegacyOffset::exportFormatCode, settings.GetExportFormatCode());
}

void InstallFileFormatPreferenceMirror()
{
    // The order matters: record to settings, settings to record, then the code normalizer.
    InstallFileFormatMirror({PublishFileFormatSettings, CollectFileFormatSettings, NormalizeExportFormatCode});
}
