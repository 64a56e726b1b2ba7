/*
 * Builds and runs the Navigation panels for choosing import files, folders, foreign projects and
 * the place to save a project, and handles their callbacks. A chooser fills a client record with
 * type lists and extensions in popup order, hands it to the panel, and the event handler switches
 * the current pair while the filter callback reads it. OpenPanelPurpose tells the handlers which
 * start folder and first-use flag apply, so it must be set before a panel opens. First-use flags
 * and recent folders persist in the application's preferences, while the check box state lives in
 * a global that outlasts the panel.
 */
#include "Main/UIExtensions/FilePanels.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/UI/SaveDialog.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/SafeSaves.h"
#include "Platform/Aliases.h"
#include "Platform/CFPreferences.h"
#include "Platform/CFString.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <locale>

// None of the choosers below sets this; the handlers read it when a panel starts and when the user
// confirms.
std::int32_t OpenPanelPurpose = kPanelPurposeNone;
NavEventUPP gLegacyPanelEventUPP = nullptr;
NavEventUPP gForeignProjectEventUPP = nullptr;
NavObjectFilterUPP gLegacyTypeFilterUPP = nullptr;

// Sets all three at once, so a chooser that finds just its own event handler null also gets the
// shared type filter.
void InstallNavigationCallbacks()
{
    gLegacyPanelEventUPP = LegacyPanelEventHandler;
    gForeignProjectEventUPP = ForeignProjectEventHandler;
    gLegacyTypeFilterUPP = LegacyTypeFilterCallback;
}

namespace {

constexpr OSType kPanelAnyType = FOUR_CHAR_CODE("****");
constexpr std::int16_t kPanelClientNameList = 156;
constexpr std::int16_t kChromatogramTypesResource = 133;
constexpr std::int16_t kPlainSequenceTypesResource = 134;
constexpr std::size_t kRecentFolderLimit = 10;

// Keeps its value after a panel closes. ChooseFolderWithOption sets it first when the caller
// passes a check box value; otherwise the next panel starts from the last state.
bool gCheckBoxFlag = false;
// The folder panel's check box while a panel is open (null otherwise); the panel's window owns it.
ControlHandle gCheckBoxControl = nullptr;
constexpr std::int16_t kFolderOptionItems = 1227;
// Shared by the panels of LegacyPanelEventHandler and not reset between them, so a later panel
// negotiates against the edges accepted earlier.
CustomAreaEdges gLegacyPanelEdges;
// Not owned: whoever sets the document must set null or another one before it goes away.
ProjectSaveDocument* gProjectDoc = nullptr;

// Owns one reference and releases it at scope end; null is allowed. Copying is ruled out because
// two holders would release the same reference twice.
struct PanelCFHolder {
    CFTypeRef value = nullptr;
    explicit PanelCFHolder(CFTypeRef v) : value(v) {}
    ~PanelCFHolder()
    {
        if (value)
            CFRelease(value);
    }
    PanelCFHolder(const PanelCFHolder&) = delete;
    PanelCFHolder& operator=(const PanelCFHolder&) = delete;
};

CFStringRef PanelCFString(const std::string& text, CFStringEncoding encoding = kCFStringEncodingUTF8)
{
    return CFStringCreateWithCString(nullptr, text.c_str(), encoding);
}

CFArrayRef PanelTextArray(std::initializer_list<const char*> texts)
{
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, CFIndex(texts.size()), &kCFTypeArrayCallBacks);
    for (const char* text : texts) {
        // The array retains what is appended, so the holder can give up its own reference at the
        // end of each turn. The caller releases the array.
        PanelCFHolder value(PanelCFString(text));
        CFArrayAppendValue(array, value.value);
    }
    return array;
}

// The copy gives the client record a reference of its own to release, leaving the caller's array
// untouched. Null stays null and means that no extension is listed.
CFArrayRef PanelCopyArray(CFArrayRef array)
{
    if (!array)
        return nullptr;
    CFMutableArrayRef copy = CFArrayCreateMutable(nullptr, CFArrayGetCount(array), &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        CFArrayAppendValue(copy, CFArrayGetValueAtIndex(array, i));
    return copy;
}

std::string PanelLowered(std::string text)
{
    const std::locale locale;
    for (char& c : text)
        c = std::tolower(c, locale);
    return text;
}

// Shows a folder through its file URL, the desktop when it cannot be described.
void ShowFolderByPath(NavDialogRef dialog, const Path& folder)
{
    AEDesc location{};
    try {
        location = AEDesc(folder);
    } catch (const std::runtime_error&) {
        // Describing the desktop can fail as well; the panel then stays at the location it already
        // shows.
        try {
            location = AEDesc(DefaultDialogFolderPath());
        } catch (const std::runtime_error&) {
            return;
        }
    }
    NavCustomControl(dialog, kNavCtlSetLocation, &location);
    AEDisposeDesc(&location);
}

// Shows a folder through its FSSpec in an 'fss ' descriptor, the desktop when it does not exist.
void ShowFolderBySpecification(NavCBRec* record, const Path& folder)
{
    FSSpec spec{};
    // The directory test also sends a path to a plain file to the desktop, which a successful
    // conversion alone would let through.
    if (folder.empty() || !folder.isDirectory() || FSSpecFromPOSIXPath(folder.utf8(), &spec) != noErr) {
        SetLocationToDesktop(record);
        return;
    }
    AEDesc location{};
    if (AECreateDesc(typeFSS, &spec, sizeof spec, &location) != noErr)
        return;
    NavCustomControl(record->context, kNavCtlSetLocation, &location);
    AEDisposeDesc(&location);
}

// A purpose without a recent list has a null key, which gives an empty path and so the desktop. A
// remembered folder that has since been removed ends there too.
Path RecentOrDesktop(std::int32_t purpose)
{
    const Path recent = MostRecentFolder(RecentFolderListKey(purpose));
    return !recent.empty() && recent.isDirectory() ? recent : DefaultDialogFolderPath();
}

// These are the same purposes that FirstUseFlagKey has a key for. One added here alone would have
// no flag to clear, and one added there alone would keep counting as first use.
bool ClearsFirstUseFlag(std::int32_t purpose)
{
    switch (purpose) {
    case kPanelImportSequences:
    case kPanelCafProject:
    case kPanelGcgContig:
    case kPanelAceProject:
    case kPanelVectorBase:
    case kPanelContigExpressProject: return true;
    default: return false;
    }
}

// A cancel leaves the flag set, so the sample folder is offered again next time. The folder panel
// confirms with Choose instead of Open, hence chooseCounts.
void NoteUserAction(const NavCBRec* record, bool chooseCounts)
{
    const bool opened = record->userAction == kNavUserActionOpen || (chooseCounts && record->userAction == kNavUserActionChoose);
    if (opened && ClearsFirstUseFlag(OpenPanelPurpose))
        SetFirstUseFlag(OpenPanelPurpose, false);
}

// The popup entry the platform reports, when it is one of ours.
bool PopupIndex(const NavCBRec* record, std::int32_t* index)
{
    // For the application's own entries menuType carries the position in the popup array. The
    // range is not checked here, so each handler compares the index with the entries it has.
    const auto* entry = static_cast<const NavMenuItemSpec*>(record->eventData.eventDataParms.param);
    if (!entry || entry->menuCreator != kNavExtensionCreator)
        return false;
    *index = static_cast<std::int32_t>(entry->menuType);
    return true;
}

// The current pair only borrows from the two vectors, which must have an entry each at the same
// index. The filter callback sees the change when the browser next asks about its items.
void SelectPanelEntry(PanelClientRecord* client, std::int32_t index)
{
    client->currentTypeList = client->typeLists[std::size_t(index)];
    client->currentExtensions = client->extensionArrays[std::size_t(index)];
}

// A count of 0 passes null types and resource id 0, which MakeNavTypeList answers with null
// instead of reading a resource.
Handle TypeListWithCreator(OSType creator, const OSType* types, std::int16_t count)
{
    return MakeNavTypeList(creator, count, count > 0 ? types : nullptr, 0);
}

std::vector<OSType> TypesOf(Handle typeList)
{
    std::vector<OSType> types;
    if (!typeList || GetHandleSize(typeList) < 8)
        return types;
    std::int16_t count = 0;
    std::memcpy(&count, *typeList + 6, sizeof count);
    // The stored count is limited by the block's size: 20 bytes hold (20 - 8) / 4 = 3 types
    // whatever the count says. The offsets are those MakeNavTypeList writes.
    const Size room = (GetHandleSize(typeList) - 8) / 4;
    for (std::int16_t i = 0; i < count && i < room; ++i) {
        OSType type = 0;
        std::memcpy(&type, *typeList + 8 + 4 * i, sizeof type);
        types.push_back(type);
    }
    return types;
}

// Common options of the family: platform defaults, application-modal, the client name and the
// flags toggled against the defaults.
NavDialogCreationOptions FamilyOptions(CFStringRef clientName, NavDialogOptionFlags toggled)
{
    NavDialogCreationOptions options{};
    NavGetDefaultDialogCreationOptions(&options);
    options.clientName = clientName;
    options.modality = 1;
    // Exclusive or flips each given bit: 0x40 turns defaults of 0x60 into 0x20, but 0x20 into
    // 0x60. What the flags end up as therefore depends on the platform's defaults.
    options.optionFlags ^= toggled;
    return options;
}

CFStringRef PanelClientName()
{
    Str255 name{};
    GetIndString(name, kPanelClientNameList, 1);
    return PanelCFString(PascalToString(name), kCFStringEncodingMacRoman);
}

// Runs a get-file or choose-folder panel and hands over its reply when the user opened (or chose).
bool RunPanel(NavDialogRef dialog, NavUserAction wanted, NavReplyRecord* reply)
{
    // On true the caller owns the reply and must dispose of it; on false there is nothing left to
    // dispose of.
    bool chosen = false;
    if (NavDialogRun(dialog) == noErr && NavDialogGetUserAction(dialog) == wanted) {
        if (NavDialogGetReply(dialog, reply) == noErr && reply->validRecord)
            chosen = true;
        else
            NavDisposeReply(reply);
    }
    // The dialog is gone on every path from here, so callers must not use it again. Reply and user
    // action are read before this.
    NavDialogDispose(dialog);
    return chosen;
}

bool ChooseFromTypes(NavReplyRecord* reply, const OSType* types, std::int16_t count, CFArrayRef extensions,
                     bool withGroups)
{
    *reply = NavReplyRecord{};
    // The holder must outlive the creation of the dialog, since the options only borrow the
    // string.
    PanelCFHolder clientName(PanelClientName());
    NavDialogCreationOptions options = FamilyOptions(static_cast<CFStringRef>(clientName.value),
                                                     kNavAllowPreviews | kNavSelectDefaultLocation);
    // The callbacks get a pointer to this local record. It stays valid because the panel runs to
    // its end inside this function, and its destructor then frees the lists.
    PanelClientRecord client;
    client.typeLists.push_back(TypeListWithCreator(kPanelAnyType, types, count));
    client.extensionArrays.push_back(PanelCopyArray(extensions));
    PanelCFHolder popup(nullptr);
    if (withGroups) {
        // Type lists and extensions are pushed in pairs, in the order of the popup entries. Entry
        // 1 lists every existing file through the wildcard type.
        client.typeLists.push_back(TypeListWithCreator(kApplicationCreator, &kPanelAnyType, 1));
        client.extensionArrays.push_back(nullptr);
        // Entry 2 holds neither types nor extensions; it keeps the later indexes in step with the
        // popup, and the event handler ignores a choice of it.
        client.typeLists.push_back(nullptr);
        client.extensionArrays.push_back(nullptr);
        // These types come from the application's 'open' resource. When it cannot be read the list
        // is null and the entry goes by extension alone.
        client.typeLists.push_back(MakeNavTypeList(kApplicationCreator, 0, nullptr, kChromatogramTypesResource));
        client.extensionArrays.push_back(PanelTextArray({"ab1", "abi", "abd", "alf", "scf", "esd", "cep"}));
        client.typeLists.push_back(MakeNavTypeList(kApplicationCreator, 0, nullptr, kPlainSequenceTypesResource));
        client.extensionArrays.push_back(
            PanelTextArray({"seq", "fasta", "phd", "txt", "gb", "ma4", "fastq", "fq", "afa", "mcv"}));
        popup.value = PanelTextArray({kImportPanelEntries[0], kImportPanelEntries[1], kImportPanelEntries[2],
                                     kImportPanelEntries[3], kImportPanelEntries[4]});
        options.popupExtension = static_cast<CFArrayRef>(popup.value);
    }
    // The first entry must be current before the dialog is made, because its type list is passed
    // along and the filter reads the record.
    SelectPanelEntry(&client, 0);
    NavDialogRef dialog = nullptr;
    if (!gLegacyPanelEventUPP)
        InstallNavigationCallbacks();
    if (NavCreateGetFileDialog(&options, client.currentTypeList, gLegacyPanelEventUPP, nullptr, gLegacyTypeFilterUPP,
                               &client, &dialog) != noErr || !dialog)
        return false;
    return RunPanel(dialog, kNavUserActionOpen, reply);
}

} // namespace

// Either kind of entry may be null. The current list and extensions are not released, as they
// point at members of these vectors.
PanelClientRecord::~PanelClientRecord()
{
    for (Handle list : typeLists)
        if (list)
            DisposeHandle(list);
    for (CFArrayRef array : extensionArrays)
        if (array)
            CFRelease(array);
}

// The keys are the names under which the flags are stored, so changing one makes its panel count
// as never used. Null means the purpose has no flag: reading gives false and setting does nothing.
const char* FirstUseFlagKey(std::int32_t purpose)
{
    switch (purpose) {
    case kPanelImportSequences: return "FirstTimeOpenSequences";
    case kPanelCafProject: return "FirstTimeOpenCAFProject";
    case kPanelGcgContig: return "FirstTimeOpenGCGContig";
    case kPanelAceProject: return "FirstTimeOpenACEProject";
    case kPanelVectorBase: return "FirstTimeOpenVozevuv";
    case kPanelContigExpressProject: return "FirstTimeOpenCEPProject";
    default: return nullptr;
    }
}

bool GetFirstUseFlag(std::int32_t purpose)
{
    const char* key = FirstUseFlagKey(purpose);
    if (!key)
        return false;
    PanelCFHolder name(PanelCFString(key));
    Boolean valid = false;
    const Boolean value = CFPreferencesGetAppBooleanValue(static_cast<CFStringRef>(name.value),
                                                          kCFPreferencesCurrentApplication, &valid);
    // A flag that was never stored, or is not readable as a Boolean, counts as first use.
    return valid ? bool(value) : true;
}

void SetFirstUseFlag(std::int32_t purpose, bool value)
{
    const char* key = FirstUseFlagKey(purpose);
    if (!key)
        return;
    PanelCFHolder name(PanelCFString(key));
    CFPreferencesSetAppValue(static_cast<CFStringRef>(name.value), value ? kCFBooleanTrue : kCFBooleanFalse,
                             kCFPreferencesCurrentApplication);
    // Writes the change out at once, so that it does not depend on a later synchronization.
    CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
}

// Null for the other purposes is a valid key for the functions below: reading then gives no
// folders and remembering does nothing.
const char* RecentFolderListKey(std::int32_t purpose)
{
    if (purpose == kPanelReport)
        return "MRUforReports";
    if (purpose == kPanelForensicExport)
        return "MRUforForensicExport";
    return nullptr;
}

namespace {

std::vector<Path> RecentFolders(const char* listKey)
{
    std::vector<Path> folders;
    if (!listKey)
        return folders;
    PanelCFHolder name(PanelCFString(listKey));
    PanelCFHolder value(CFPreferencesCopyAppValue(static_cast<CFStringRef>(name.value), kCFPreferencesCurrentApplication));
    // A preference can hold any property list type, so the type is tested before the cast. Entries
    // that are not strings are skipped below for the same reason.
    if (!value.value || CFGetTypeID(value.value) != CFArrayGetTypeID())
        return folders;
    const auto array = static_cast<CFArrayRef>(value.value);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        const void* item = CFArrayGetValueAtIndex(array, i);
        if (item && CFGetTypeID(static_cast<CFTypeRef>(item)) == CFStringGetTypeID())
            folders.emplace_back(Platform::StringFromCF(static_cast<CFStringRef>(item)));
    }
    return folders;
}

} // namespace

Path MostRecentFolder(const char* listKey)
{
    const std::vector<Path> folders = RecentFolders(listKey);
    return folders.empty() ? Path() : folders.front();
}

void RememberRecentFolder(const char* listKey, const Path& folder)
{
    if (!listKey || folder.empty())
        return;
    std::vector<Path> folders = RecentFolders(listKey);
    // Removing the folder before putting it in front keeps it in the list once: remembering C in
    // A, B, C gives C, A, B. With ten other folders stored, the oldest drops out.
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
    folders.insert(folders.begin(), folder);
    if (folders.size() > kRecentFolderLimit)
        folders.resize(kRecentFolderLimit);
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, CFIndex(folders.size()), &kCFTypeArrayCallBacks);
    for (const Path& item : folders) {
        PanelCFHolder text(PanelCFString(item.utf8()));
        CFArrayAppendValue(array, text.value);
    }
    // The holder takes over the array created above, so it is released with the key when the
    // function ends.
    PanelCFHolder name(PanelCFString(listKey)), value(array);
    CFPreferencesSetAppValue(static_cast<CFStringRef>(name.value), value.value, kCFPreferencesCurrentApplication);
    CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
}

ProjectSaveDocument* TheProjectDoc() { return gProjectDoc; }
void SetTheProjectDoc(ProjectSaveDocument* document) { gProjectDoc = document; }
bool GetPanelCheckBoxFlag() { return gCheckBoxFlag; }

void SetLocationToDesktop(NavCBRec* record)
{
    FSSpec desktop{};
    if (!record)
        return;
    // Never a folder that is not there (a home without a desktop): the panel would show it by name
    // in its name field and open nothing.
    if (FSSpecFromPOSIXPath(DefaultDialogFolderPath().utf8(), &desktop) != noErr)
        return;
    AEDesc location{};
    if (AECreateDesc(typeFSS, &desktop, sizeof desktop, &location) != noErr)
        return;
    NavCustomControl(record->context, kNavCtlSetLocation, &location);
    AEDisposeDesc(&location);
}

namespace {

// The check box is the first control inside the first control of the panel window's root: the
// custom area's first item. None when nothing was added to the area.
ControlHandle FindPanelCheckBox(WindowPtr window)
{
    ControlHandle root = nullptr, area = nullptr, box = nullptr;
    // Each call needs the control the one before it found, and the first failure ends the chain,
    // so a null control is not passed on.
    if (!window || GetRootControl(window, &root) != noErr || GetIndexedSubControl(root, 1, &area) != noErr ||
        GetIndexedSubControl(area, 1, &box) != noErr)
        return nullptr;
    return box;
}

void StartPanelCheckBox(NavCBRec* record)
{
    if (OpenPanelPurpose == kPanelImportFolder) {
        if (Handle items = GetResource(FOUR_CHAR_CODE("DITL"), kFolderOptionItems))
            NavCustomControl(record->context, kNavCtlAddControlList, items);
    }
    // The look-up has to follow the adding of the items. When it finds nothing the pointer is
    // null, and tracking and closing then leave the flag as it is.
    gCheckBoxControl = FindPanelCheckBox(record->window);
    if (gCheckBoxControl)
        SetControlValue(gCheckBoxControl, gCheckBoxFlag ? 1 : 0);
}

// A press on the check box that is released inside it flips the flag; the box shows the flag.
void TrackPanelCheckBox(const NavCBRec* record)
{
    const EventRecord* event = record->eventData.eventDataParms.event;
    if (!event || event->what != mouseDown || !record->window || !gCheckBoxControl)
        return;
    // GlobalToLocal converts for the current port, so the panel's port is made current first and
    // the former one is restored before anything else happens.
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(record->window));
    Point where = event->where;
    GlobalToLocal(&where);
    ControlHandle hit = nullptr;
    // TrackControl follows the mouse until the button is released and gives kControlNoPart when
    // that happens outside the box. A press that slides off therefore changes nothing.
    const bool completed = FindControl(where, record->window, &hit) != kControlNoPart && hit == gCheckBoxControl &&
                           TrackControl(hit, where, nullptr) != kControlNoPart;
    SetPort(saved);
    if (completed) {
        gCheckBoxFlag = !gCheckBoxFlag;
        SetControlValue(gCheckBoxControl, gCheckBoxFlag ? 1 : 0);
    }
}

void EndPanelCheckBox()
{
    if (!gCheckBoxControl)
        return;
    // The value is read before the control is disposed of, and the pointer is cleared so that a
    // later event or a second call finds no control.
    gCheckBoxFlag = GetControlValue(gCheckBoxControl) != 0;
    DisposeControl(gCheckBoxControl);
    gCheckBoxControl = nullptr;
}

} // namespace

void LegacyPanelEventHandler(SInt32 message, NavCBRec* record, void* clientRecord)
{
    if (!record)
        return;
    auto* client = static_cast<PanelClientRecord*>(clientRecord);
    switch (message) {
    case kNavCBStart:
        // The check box is set up first, whatever folder is shown afterwards.
        StartPanelCheckBox(record);
        // A start folder given by the caller wins, then the sample data on first use, then the
        // recent folder of the report and export panels. In the remaining cases the platform's own
        // choice of location stands.
        if (client && client->hasStartFolder) {
            ShowFolderByPath(record->context, client->startFolder.empty() ? DefaultDialogFolderPath() : client->startFolder);
        } else if ((OpenPanelPurpose == kPanelImportSequences || OpenPanelPurpose == kPanelGcgContig) &&
                   GetFirstUseFlag(OpenPanelPurpose)) {
            ShowFolderBySpecification(record, SampleDataFolderPath());
        } else if (OpenPanelPurpose == kPanelReport || OpenPanelPurpose == kPanelForensicExport) {
            ShowFolderByPath(record->context, RecentOrDesktop(OpenPanelPurpose));
        }
        break;
    case kNavCBCustomize: NegotiateCustomArea(&record->customRect, &gLegacyPanelEdges); break;
    // True because this handler also serves the folder panel.
    case kNavCBUserAction: NoteUserAction(record, true); break;
    case kNavCBTerminate: EndPanelCheckBox(); break;
    case kNavCBEvent: {
        TrackPanelCheckBox(record);
        // Update events of our own windows behind the panel are handled by the shared handler.
        StartFolderEventHandler(kNavCBEvent, record, nullptr);
        break;
    }
    case kNavCBPopupMenuSelect: {
        std::int32_t index = 0;
        if (!client || !PopupIndex(record, &index))
            break;
        // The size test matters for panels made with one entry: index 3 is refused there, as it
        // would read past the vectors.
        if (index >= 0 && index <= 4 && index != 2 && std::size_t(index) < client->typeLists.size()) {
            SelectPanelEntry(client, index);
            // The redraw makes the browser run the filter again; without it the old entry's items
            // would stay listed.
            NavCustomControl(record->context, kNavCtlBrowserRedraw, nullptr);
        }
        break;
    }
    default: break;
    }
}

void ForeignProjectEventHandler(SInt32 message, NavCBRec* record, void* clientRecord)
{
    if (!record)
        return;
    auto* client = static_cast<PanelClientRecord*>(clientRecord);
    switch (message) {
    case kNavCBStart:
        switch (OpenPanelPurpose) {
        case kPanelCafProject:
        case kPanelAceProject:
        case kPanelVectorBase:
        case kPanelContigExpressProject:
            // After the first confirmed opening the flag is cleared and the location is left to
            // the platform.
            if (GetFirstUseFlag(OpenPanelPurpose))
                ShowFolderBySpecification(record, SampleDataFolderPath());
            break;
        case kPanelReport:
        case kPanelForensicExport: ShowFolderBySpecification(record, RecentOrDesktop(OpenPanelPurpose)); break;
        default: break;
        }
        break;
    // Choose does not count here, since this handler serves only a get-file panel.
    case kNavCBUserAction: NoteUserAction(record, false); break;
    case kNavCBEvent: StartFolderEventHandler(kNavCBEvent, record, nullptr); break;
    case kNavCBPopupMenuSelect: {
        std::int32_t index = 0;
        if (client && PopupIndex(record, &index) && (index == 0 || index == 1) &&
            std::size_t(index) < client->typeLists.size()) {
            SelectPanelEntry(client, index);
            NavCustomControl(record->context, kNavCtlBrowserRedraw, nullptr);
        }
        break;
    }
    default: break;
    }
}

void ProjectSavePanelEventHandler(SInt32 message, NavCBRec* record, void* clientRecord)
{
    auto* client = static_cast<ProjectSaveClientRecord*>(clientRecord);
    if (!record || !client)
        return;
    // The start folder is taken from the client record alone; neither the purpose nor the
    // first-use flags play a part in the save panel.
    if (message == kNavCBStart) {
        ShowFolderByPath(record->context, client->startFolder.empty() ? DefaultDialogFolderPath() : client->startFolder);
    } else if (message == kNavCBPopupMenuSelect) {
        std::int32_t index = 0;
        if (PopupIndex(record, &index) && (index == 0 || index == 1)) {
            // Kept apart from the index because 0 is itself a valid choice: it tells an untouched
            // popup from a picked first entry.
            client->picked = true;
            client->pickedIndex = index;
            NavCustomControl(record->context, kNavCtlBrowserRedraw, nullptr);
        }
    } else if (message == kNavCBEvent) {
        StartFolderEventHandler(kNavCBEvent, record, nullptr);
    }
}

Boolean LegacyTypeFilterCallback(AEDesc* item, void*, void* clientRecord, SInt16 filterMode)
{
    // The other filter modes, and calls without an item or a record, let the item through; the
    // type test applies to the browser list alone.
    if (filterMode != kNavFilteringBrowserList)
        return true;
    const auto* client = static_cast<const PanelClientRecord*>(clientRecord);
    if (!item || !client)
        return true;
    Path path;
    if (!PathOfBrowserItem(item, path))
        return false;
    try {
        // Folders, and links that lead to one, are always listed; a broken link never.
        if (path.isDirectory())
            return true;
        // The test follows links, so a link whose target is gone fails here, before canonical
        // would throw for it.
        if (!path.exists())
            return false;
        // A link is judged by the file it leads to (its name and type).
        if (std::filesystem::is_symlink(path.toFilesystemPath()))
            path = Path(std::filesystem::canonical(path.toFilesystemPath()).string());
    } catch (const std::exception&) {
        // A file system error in this block hides the item instead of passing an exception into
        // the platform's callback.
        return false;
    }
    OSType type = 0;
    // An unreadable type becomes 0, which can match only the wildcard, so the extension decides
    // for such a file.
    try {
        type = path.fileType();
    } catch (const std::exception&) {
        type = 0;
    }
    // Type or extension is enough: a file of a listed type is shown whatever its name.
    for (OSType listed : TypesOf(client->currentTypeList))
        if (listed == kPanelAnyType || (type != 0 && listed == type))
            return true;
    const std::string name = path.fileName();
    const std::size_t dot = name.rfind('.');
    // "reads.AB1" gives "ab1" and matches a listed "AB1" or "ab1", as both sides are lowered. A
    // name without a period gives an empty extension.
    const std::string extension = PanelLowered(dot == std::string::npos ? std::string() : name.substr(dot + 1));
    if (client->currentExtensions) {
        for (CFIndex i = 0; i < CFArrayGetCount(client->currentExtensions); ++i) {
            const void* value = CFArrayGetValueAtIndex(client->currentExtensions, i);
            if (value && CFGetTypeID(static_cast<CFTypeRef>(value)) == CFStringGetTypeID() &&
                PanelLowered(Platform::StringFromCF(static_cast<CFStringRef>(value))) == extension)
                return true;
        }
    }
    return false;
}

// A true result leaves the reply with the caller, who disposes of it.
bool ChooseImportFiles(NavReplyRecord* reply, const OSType* types, std::int16_t count, CFArrayRef extensions)
{
    return reply && ChooseFromTypes(reply, types, count, extensions, true);
}

// The panel gets the caller's types and extensions as its single entry and no popup extension.
bool ChooseFileOfTypes(NavReplyRecord* reply, const OSType* types, std::int16_t count, CFArrayRef extensions)
{
    return reply && ChooseFromTypes(reply, types, count, extensions, false);
}

bool ChooseFolderWithOption(FSSpec* spec, const Path& startFolder, const OSType* types, std::int16_t count,
                            bool* checkBox)
{
    if (!spec)
        return false;
    PanelCFHolder clientName(PanelCFString("Readweaver"));
    NavDialogCreationOptions options = FamilyOptions(static_cast<CFStringRef>(clientName.value), 0x4C0);
    PanelClientRecord client;
    // With a count of 0 the list is null, and since there are no extensions either, the filter
    // then shows folders alone.
    client.typeLists.push_back(TypeListWithCreator(kPanelAnyType, types, count));
    client.extensionArrays.push_back(nullptr);
    SelectPanelEntry(&client, 0);
    // Set even when the start folder is empty, so that the handler goes to the desktop and skips
    // the first-use and recent folders.
    client.hasStartFolder = true;
    client.startFolder = startFolder;
    // Must come before the panel runs, because its start event sets the box from this flag.
    if (checkBox)
        gCheckBoxFlag = *checkBox;
    NavDialogRef dialog = nullptr;
    if (!gLegacyPanelEventUPP)
        InstallNavigationCallbacks();
    if (NavCreateChooseFolderDialog(&options, gLegacyPanelEventUPP, gLegacyTypeFilterUPP, &client, &dialog) != noErr ||
        !dialog)
        return false;
    NavReplyRecord reply{};
    bool chosen = RunPanel(dialog, kNavUserActionChoose, &reply);
    if (chosen) {
        // A reply that does not yield exactly one readable item turns the choice into a failure.
        // The reply is disposed of in both cases.
        chosen = FSSpecFromNavReply(reply, spec) == noErr;
        NavDisposeReply(&reply);
    }
    // The state is handed back after a cancel as well, so the caller must not take a changed value
    // for a confirmed choice.
    if (checkBox)
        *checkBox = gCheckBoxFlag;
    return chosen;
}

bool ChooseForeignProject(FSSpec* spec, OSType* type, const OSType* types, std::int16_t count, CFArrayRef extensions)
{
    if (!spec)
        return false;
    PanelCFHolder clientName(PanelClientName());
    NavDialogCreationOptions options{};
    NavGetDefaultDialogCreationOptions(&options);
    options.clientName = static_cast<CFStringRef>(clientName.value);
    options.modality = 1;
    // This flag is forced on whatever the defaults are, while the two in the next step are flipped
    // against them.
    options.optionFlags |= kNavSelectDefaultLocation;
    options.optionFlags ^= kNavAllowPreviews | kNavAllowMultipleFiles;
    PanelClientRecord client;
    client.typeLists.push_back(TypeListWithCreator(kApplicationCreator, types, count));
    client.extensionArrays.push_back(PanelCopyArray(extensions));
    // The second popup entry accepts every type; the handler allows just these two indexes.
    client.typeLists.push_back(TypeListWithCreator(kApplicationCreator, &kPanelAnyType, 1));
    client.extensionArrays.push_back(nullptr);
    SelectPanelEntry(&client, 0);
    PanelCFHolder popup(PanelTextArray({kForeignProjectEntries[0], kForeignProjectEntries[1]}));
    options.popupExtension = static_cast<CFArrayRef>(popup.value);
    NavDialogRef dialog = nullptr;
    if (!gForeignProjectEventUPP)
        InstallNavigationCallbacks();
    if (NavCreateGetFileDialog(&options, client.currentTypeList, gForeignProjectEventUPP, nullptr, gLegacyTypeFilterUPP,
                               &client, &dialog) != noErr || !dialog)
        return false;
    NavReplyRecord reply{};
    if (!RunPanel(dialog, kNavUserActionOpen, &reply))
        return false;
    // The spec may be filled although a later step fails, so its content counts only when the
    // function returns true.
    OSErr error = FSSpecFromNavReply(reply, spec);
    NavDisposeReply(&reply);
    if (error != noErr)
        return false;
    Boolean isFolder = false, wasAliased = false;
    // An alias file is replaced by its target in the spec, so the type read below is that of the
    // real project and not of the alias.
    if (ResolveAliasFile(spec, true, &isFolder, &wasAliased) != noErr)
        return false;
    FInfo finder{};
    if (FSpGetFInfo(spec, &finder) != noErr)
        return false;
    if (type)
        *type = finder.fdType;
    return true;
}

bool ChooseProjectSaveFile(FSSpec* spec, std::int32_t* pickedFormat, const Path& startFolder)
{
    if (!spec || !pickedFormat)
        return false;
    *pickedFormat = 0;
    ProjectSaveDocument* document = TheProjectDoc();
    NavDialogCreationOptions options{};
    // The order matters: the document is tested before it is used, and the defaults are fetched
    // into the options only once Navigation has loaded.
    const bool withPanel = document && document->HasWindow() && NavLoad() == noErr &&
                           NavGetDefaultDialogCreationOptions(&options) == noErr;
    // The simple prompt has no format popup, so the picked format stays 0 here.
    if (!withPanel)
        return LegacySaveFilePrompt(spec, document ? document->WindowTitle() : std::string());

    PanelCFHolder clientName(PanelCFString("Readweaver"));
    PanelCFHolder saveName(PanelCFString(DefaultProjectSaveName(document->WindowTitle()), kCFStringEncodingMacRoman));
    PanelCFHolder popup(PanelTextArray({kProjectFormatEntries[0], kProjectFormatEntries[1]}));
    options.clientName = static_cast<CFStringRef>(clientName.value);
    options.saveFileName = static_cast<CFStringRef>(saveName.value);
    options.popupExtension = static_cast<CFArrayRef>(popup.value);
    options.modality = 1;
    ProjectSaveClientRecord client;
    client.startFolder = startFolder;
    NavDialogRef dialog = nullptr;
    if (NavCreatePutFileDialog(&options, kProjectType, kApplicationCreator, ProjectSavePanelEventHandler, &client,
                               &dialog) != noErr || !dialog)
        return false;
    client.dialog = dialog;
    const bool ran = NavDialogRun(dialog) == noErr;
    // The action has to be read while the dialog exists; both exits below dispose of it.
    const NavUserAction action = NavDialogGetUserAction(dialog);
    if (!ran || action == kNavUserActionNone || action == kNavUserActionCancel) {
        NavDialogDispose(dialog);
        return false;
    }
    NavReplyRecord reply{};
    // The reply is a separate record that outlives the dialog, so the dialog can go first and the
    // reply is released on each path after this.
    const OSStatus replyStatus = NavDialogGetReply(dialog, &reply);
    NavDialogDispose(dialog);
    StandardFileReply classic{};
    FillSaveReply(&reply, &classic);
    if (replyStatus != noErr || !classic.sfGood) {
        NavDisposeReply(&reply);
        return false;
    }
    // Name and path are copied out of the reply before it is disposed of.
    const std::string name = SaveFileNameFromReply(reply);
    const Path chosen = PathFromSaveReply(reply);
    NavDisposeReply(&reply);
    // By now the user has confirmed, so a missing name or place is raised as an error and is not
    // mistaken for a cancel. Dialog and reply are already released.
    if (chosen.empty() || name.empty())
        throw CException(paramErr);
    const Path folder = chosen.parent();
    // 0 means the popup was not touched; the first entry gives 1 and the second 2.
    if (client.picked)
        *pickedFormat = client.pickedIndex + 1;
    // Unlike the panel this replaces, an existing file at the chosen place is never deleted here,
    // whether or not it is the open project's own database: the save writes the new project
    // beside it and only then replaces it, so a failed save leaves the old file whole. A file
    // that appears between the check and the creation (-48) is a failure, not a success.
    if (PrepareProjectSaveTarget(folder, name, spec) != noErr)
        return false;
    // The document takes the new name only after the target was prepared, so a failure above
    // leaves its save name unchanged.
    document->SetSaveName(name);
    return true;
}

bool GetFileOfTypesClassic(std::int16_t count, const OSType* types, StandardFileReply* reply)
{
    if (!reply)
        return false;
    // Clears the reply up front, so that a cancel does not leave an older choice in it.
    ClearSaveReply(reply);
    NavDialogCreationOptions options{};
    NavGetDefaultDialogCreationOptions(&options);
    options.optionFlags |= kNavNoTypePopup;
    // With no types the dialog is made without a type list. It also gets no callbacks, so the
    // purpose, the client record and the filter above have no effect on it.
    Handle typeList = count >= 1 ? TypeListWithCreator(kApplicationCreator, types, count) : nullptr;
    NavDialogRef dialog = nullptr;
    const OSStatus status = NavCreateGetFileDialog(&options, typeList, nullptr, nullptr, nullptr, nullptr, &dialog);
    bool chosen = false;
    if (status == noErr && dialog) {
        NavReplyRecord navReply{};
        chosen = RunPanel(dialog, kNavUserActionOpen, &navReply);
        if (chosen) {
            FillSaveReply(&navReply, reply);
            NavDisposeReply(&navReply);
        }
    }
    // The list was made here and is freed once the panel has closed, also when the dialog could
    // not be created.
    if (typeList)
        DisposeHandle(typeList);
    // Confirming is not enough: the conversion of the reply must have marked it good too.
    return chosen && reply->sfGood;
}

bool ChooseFileOfTypeCodes(FSSpec* spec, const OSType* typeCodes)
{
    if (!spec)
        return false;
    std::int16_t count = 0;
    // The codes end with a 0, so a list of two codes and a 0 gives 2 and a null pointer gives 0.
    // The limit is the largest value the 16-bit count can hold.
    while (typeCodes && typeCodes[count] != 0 && count < 0x7FFF)
        ++count;
    StandardFileReply reply{};
    if (!GetFileOfTypesClassic(count, typeCodes, &reply))
        return false;
    *spec = reply.sfFile;
    return true;
}
