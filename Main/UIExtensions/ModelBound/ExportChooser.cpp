/*
 * Lets the user pick a file and format for an export, and tells whether a file is of a recognised
 * type. A format is known in three ways, as a place in the panel's list, as a four-character type
 * and as the number kept in FileFormatSettings; the helpers translate between them.
 * ChooseExportFile fills the popup and notes the current entry before the dialog opens,
 * ExportPanelEventHandler writes the user's pick into the variable it was handed, and
 * SetExportFormatType then accepts or refuses that pick. An empty path means that there is nothing
 * to export.
 */
#include "Main/UIExtensions/ModelBound/ExportChooser.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/ModelBound/ExportOptionsDialogs.h"
#include "Main/UIExtensions/ModelBound/detail/FormatAccess.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The order matters: an entry's index serves as the initial choice and as the menu type of picks
// that come under kNavExtensionCreator.
constexpr ExportPanelEntry kEntries[kExportPanelEntryCount] = {
    {FOUR_CHAR_CODE("TEXT"), "ASCII Plain"},
    {FOUR_CHAR_CODE("!FMT"), "Unformatted (Bases only)"},
    {FOUR_CHAR_CODE("AFDL"), "AFDIL"},
    {FOUR_CHAR_CODE("EMBL"), "EMBL"},
    {FOUR_CHAR_CODE("FTCH"), "Fitch"},
    {FOUR_CHAR_CODE("_GCG"), "GCG"},
    {FOUR_CHAR_CODE("GNBK"), "GenBank"},
    {FOUR_CHAR_CODE("GTCH"), "Genentech"},
    {FOUR_CHAR_CODE("_IG_"), "IG"},
    {FOUR_CHAR_CODE("NBRF"), "NBRF"},
    {FOUR_CHAR_CODE("PAUP"), "NEXUS / PAUP"},
    {FOUR_CHAR_CODE("OLSN"), "Olsen"},
    {FOUR_CHAR_CODE("PRSN"), "Pearson / FASTA"},
    {FOUR_CHAR_CODE("PHL1"), "Phylip"},
    {FOUR_CHAR_CODE("PHL3"), "Phylip 3"},
    {FOUR_CHAR_CODE("PHL4"), "Phylip 4"},
    {FOUR_CHAR_CODE("SCF2"), "SCF 2.0"},
    {FOUR_CHAR_CODE("SCF3"), "SCF 3.0"},
    {FOUR_CHAR_CODE("STRD"), "Strider"},
    {FOUR_CHAR_CODE("ZKER"), "Zuker"},
};

// Searched as a set only, so neither the order nor the repeated 11 has a meaning here.
constexpr std::int16_t kExportFormatCodes[] = {13, 4, 7, 5, 2, 1, 3, 10, 8, 11, 12, 11, 6, 9, 42, 43, 44, 47, 46, 48};
constexpr std::int16_t kPlainTextCode = 13;
constexpr std::int16_t kStriderCode = 6;

constexpr std::int16_t kExportPanelItems = 1226;

int gInitialEntry = 0;
// The custom area's edges as accepted last time.
CustomAreaEdges gExportPanelEdges;

bool InCodeTable(std::int32_t code)
{
    return std::find(std::begin(kExportFormatCodes), std::end(kExportFormatCodes), code) != std::end(kExportFormatCodes);
}

std::string EntryName(OSType code)
{
    for (const ExportPanelEntry& entry : kEntries)
        if (entry.code == code)
            return entry.name;
    return "the chosen format";
}

} // namespace

const ExportPanelEntry* ExportPanelEntries() { return kEntries; }

OSType GetExportFormatType() { return ExportFormatCodeToType(FileFormatSettings::Instance().GetExportFormatCode()); }

std::int16_t ExportCodeForEntry(OSType code)
{
    // Zero stands for no code, here and in the result, so it can never be a format's own number.
    if (const std::int16_t registered = FileTypeToExportFormatCode(code))
        return registered;
    // The panel's own codes for two formats that the registry files under other types.
    if (code == FOUR_CHAR_CODE("TEXT"))
        return kPlainTextCode;
    if (code == FOUR_CHAR_CODE("STRD"))
        return kStriderCode;
    return 0;
}

bool CanWriteExportCode(std::int32_t exportCode)
{
    // Asks by the registry's type, which can differ from the panel's: 'STRD' has code 6, which the
    // registry files as 'xDNA'.
    return ModelBoundDetail::FormatCanWrite(ExportFormatCodeToType(exportCode));
}

bool SetExportFormatType(OSType code)
{
    // An unknown code, or Strider (which the registry files as 'xDNA'), stored as 0 would later
    // turn into plain text, silently dropping the user's choice: such a choice is refused here.
    const std::int16_t exportCode = ExportCodeForEntry(code);
    if (exportCode == 0 || !CanWriteExportCode(exportCode))
        return false;
    FileFormatSettings::Instance().SetExportFormatCode(exportCode);
    NormalizeExportFormatCode();
    return true;
}

void NormalizeExportFormatCode()
{
    FileFormatSettings& settings = FileFormatSettings::Instance();
    if (!InCodeTable(settings.GetExportFormatCode()))
        settings.SetExportFormatCode(kPlainTextCode);
}

int InitialExportPanelEntry()
{
    const std::int16_t current = FileFormatSettings::Instance().GetExportFormatCode();
    // The first entry with the current number wins; without a match the popup starts on entry 0,
    // plain text.
    for (int i = 0; i < kExportPanelEntryCount; ++i)
        if (ExportCodeForEntry(kEntries[i].code) == current)
            return i;
    return 0;
}

namespace {

// True when a press lands on a control of the panel's custom area (the first control inside the
// window's root) and is released inside it.
bool TrackCustomAreaClick(const NavCBRec* record)
{
    const EventRecord* event = record->eventData.eventDataParms.event;
    ControlHandle root = nullptr, area = nullptr;
    if (!event || event->what != mouseDown || !record->window || GetRootControl(record->window, &root) != noErr ||
        GetIndexedSubControl(root, 1, &area) != noErr)
        return false;
    GrafPtr saved;
    GetPort(&saved);
    // GlobalToLocal works in the current port, so the dialog's port is set for the conversion and
    // the caller's is restored before returning.
    SetPort(GetWindowPort(record->window));
    Point where = event->where;
    GlobalToLocal(&where);
    ControlHandle hit = nullptr, container = nullptr;
    // The order of the tests matters: TrackControl comes last, so presses on controls outside the
    // custom area are not swallowed and stay with the dialog. It gives kControlNoPart when the
    // mouse is released outside the control.
    const bool completed = FindControl(where, record->window, &hit) != kControlNoPart &&
                           GetSuperControl(hit, &container) == noErr && container == area &&
                           TrackControl(hit, where, nullptr) != kControlNoPart;
    SetPort(saved);
    return completed;
}

} // namespace

void ExportPanelEventHandler(SInt32 message, NavCBRec* record, void* pickedCode)
{
    if (!record)
        return;
    auto* picked = static_cast<OSType*>(pickedCode);
    if (message == kNavCBCustomize) {
        NegotiateCustomArea(&record->customRect, &gExportPanelEdges);
    } else if (message == kNavCBStart) {
        if (Handle items = GetResource(FOUR_CHAR_CODE("DITL"), kExportPanelItems))
            NavCustomControl(record->context, kNavCtlAddControlList, items);
        // Selecting the remembered entry is reported like a pick, so that a save without touching
        // the popup keeps the current format.
        if (picked)
            *picked = kEntries[gInitialEntry].code;
    } else if (message == kNavCBEvent) {
        if (TrackCustomAreaClick(record))
            RunExportOptionsDialog();
    } else if (message == kNavCBPopupMenuSelect && picked) {
        const auto* entry = static_cast<const NavMenuItemSpec*>(record->eventData.eventDataParms.param);
        if (!entry)
            return;
        // The creator tells how to read the type: under kNavExtensionCreator it is an index, so 4
        // picks 'FTCH'; under kApplicationCreator it is the code itself. Picks with another
        // creator change nothing.
        const OSType creator = entry->menuCreator;
        const OSType type = entry->menuType;
        if (creator == kNavExtensionCreator && type < OSType(kExportPanelEntryCount))
            *picked = kEntries[type].code;
        else if (creator == kApplicationCreator)
            *picked = type;
    }
}

Path ChooseExportFile(ConstStr255Param message, ConstStr255Param defaultName)
{
    std::string name = defaultName ? PascalToString(defaultName) : std::string();
    // Classic Mac file names hold at most 31 characters and use the colon as path separator. The
    // cut also keeps the length within a Pascal string's length byte.
    name = ReplaceColons(name).substr(0, 31);
    if (NavLoad() != noErr)
        return Path();
    NavDialogOptions options{};
    if (NavGetDefaultDialogOptions(&options) != noErr)
        options = NavDialogOptions{};
    if (message)
        std::memcpy(options.message, message, std::size_t(message[0]) + 1);
    options.savedFileName[0] = static_cast<unsigned char>(name.size());
    std::memcpy(options.savedFileName + 1, name.data(), name.size());
    Handle entries = NewHandleClear(Size(sizeof(NavMenuItemSpec) * kExportPanelEntryCount));
    if (!entries)
        return Path();
    for (int i = 0; i < kExportPanelEntryCount; ++i) {
        NavMenuItemSpec spec{};
        spec.version = 0;
        spec.menuCreator = kApplicationCreator;
        spec.menuType = kEntries[i].code;
        const std::size_t length = std::strlen(kEntries[i].name);
        spec.menuItemName[0] = static_cast<unsigned char>(length);
        std::memcpy(spec.menuItemName + 1, kEntries[i].name, length);
        // The handle is dereferenced anew for each entry, because its block can move in memory.
        std::memcpy(*entries + sizeof spec * std::size_t(i), &spec, sizeof spec);
    }
    options.popupExtension = entries;
    // Must precede NavPutFile: the handler reads it when the dialog starts.
    gInitialEntry = InitialExportPanelEntry();

    OSType picked = 0;
    NavReplyRecord reply{};
    const OSErr error = NavPutFile(nullptr, &reply, &options, ExportPanelEventHandler, 0, FOUR_CHAR_CODE("****"), &picked);
    Path chosen;
    if (error == noErr) {
        // Zero means that the handler reported no pick, so the entry shown at the start counts.
        if (picked == 0)
            picked = kEntries[gInitialEntry].code;
        // The format is stored before the reply's paths are examined. When it is refused the path
        // stays empty, which the caller sees just as it sees a cancelled dialog.
        if (!SetExportFormatType(picked)) {
            ShowMessageAlertString("The format \"" + EntryName(picked) +
                                   "\" cannot be written by this version of Readweaver.  Please choose another format.");
        } else if (reply.validRecord) {
            const std::vector<Path> paths = PathsFromOpenReply(reply);
            if (!paths.empty())
                chosen = paths.front();
        }
    }
    NavDisposeReply(&reply);
    DisposeHandle(entries);
    return chosen;
}

bool RecognizeDocumentType(const FSSpec& file, OSType* type, bool report)
{
    // The type works both ways: a caller that already knows the file as one of the program's own
    // types gets true without the file being looked at.
    if (type && IsOwnDocumentType(*type))
        return true;
    std::string path;
    // The error is kept for later, since a project is recognised by name alone and needs no path.
    const OSErr located = FSSpecToPOSIXPath(&file, &path);
    const std::string name(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
    const std::string lower = LowerCaseCopy(name);
    // The length test comes first because size() - 4 would wrap on shorter names. "Plan.RWP"
    // matches too, after lower-casing.
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".rwp") == 0) {
        if (type)
            *type = kProjectType;
        return true;
    }
    try {
        if (located != noErr)
            throw CException(located);
        if (const std::uint32_t detected = ModelBoundDetail::DetectFileFormatType(path)) {
            if (type)
                *type = detected;
            return true;
        }
    } catch (const std::exception& failure) {
        if (report)
            ReportErrorCode(ErrorCodeFromException(&failure));
    }
    // A file of no known format ends here without a report; only failures are reported.
    return false;
}
