// The preference manager: owns the preferences on disk. "Readweaver Prefs" in the user's
// Preferences folder holds the 2266-byte legacy record (16- and 32-bit fields big-endian) and then
// xmlLength bytes of the user store's XML text, passed through EscapePreferenceStrings; readers
// take exactly xmlLength bytes. "Readweaver Prefs.plist" beside it holds a property list with
// "PrefVersionExtended" = "1.0".
//
// Load: a missing file gives the factory settings silently. A file that is too short (under 2156
// bytes), of an older record version, with short or unparsable XML text is damaged: the factory
// settings are used, LoadMessage() says so, and the damaged file is copied aside as
// "Readweaver Prefs (damaged)" before anything can overwrite it, so nothing of it is lost. A file
// of a newer record version (6 or more) is read as defaults and never overwritten.
//
// Saves are atomic (a temporary file in the same folder, synced, then renamed over the old one),
// so a crash during a save leaves the old file or the new one. Write failures are not reported.
//
// The application's printer is made with the manager, from the page format that the property list
// keeps under "printPrefs" (base64 data of the flattened page format) when it reads back, else with
// the default page format; while it lives, every printer made later starts from its page format.
// Every save writes its page format back to the property list.
//
// The file's resource part holds the vector library's alias ('alis' 500, named "VozEvuv Alias"),
// read and written through ReadPreferenceResource and WritePreferenceResource; it follows the file
// when another preference file is adopted.
//
// The manager is no document of the framework's: the document base the program's documents share
// lies above this library. The application releases it last (ReleasePreferenceManager), which asks
// it to close as a document would be asked.
// Main thread only.
#pragma once

#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Platform/QuickdrawTypes.h"
#include "Platform/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPrinter;
class CSmarterPrinter;
class ExtendedAttributeStore;
class TiXmlDocument;

class CPreferenceMgr {
public:
    static constexpr const char* kFileName = "Readweaver Prefs";
    static constexpr const char* kPlistFileName = "Readweaver Prefs.plist";
    static constexpr const char* kDamagedFileName = "Readweaver Prefs (damaged)";

    // The folder holding the files; empty: the user's Preferences folder, made when missing
    // (CException with the system's error code when it cannot be found or made).
    explicit CPreferenceMgr(std::string folder = {});
    // Saves.
    ~CPreferenceMgr();
    CPreferenceMgr(const CPreferenceMgr&) = delete;
    CPreferenceMgr& operator=(const CPreferenceMgr&) = delete;

    void Load();
    void ResetToDefaults();
    void RepairValues();
    void EnsureKey(std::string_view key);
    void PublishValues();
    void CollectValues();
    void MigrateCommandKeys();
    // The menus follow the preferences: the Open key (the letter O) on Open Project (10071) or on
    // command 10005 as the record says, the start-stop item's minimum length, and (with
    // applyCommandKeys) the user's command keys 6, 7, 8, 9 and 0 on the menu items whose texts are
    // stored for them. Needs the menu bar manager; nothing happens without one.
    void ApplyMenuShortcuts(bool applyCommandKeys);
    // The label menu (120) follows the record: items 4 to 10 take the names of labels 1 to 7 (an
    // empty name, or one starting with "-", leaves its item's text) and the colours of the labels
    // as their mark, text and key colours on the white of the colour table. A name the record
    // holds cut to its 19 characters leaves an item that shows it whole. Nothing without the menu.
    // Run when the preferences are read (the one manager's making, an adopted file) and when the
    // label page stores its fields: the page shows the menu's texts, so a menu that kept its
    // resource texts would hand those back to the record.
    void ApplyLabelMenu();
    void Save();
    void WriteFiles();
    // Makes another preference file the current one: closes the open Preferences dialog (its
    // page stores into the current file), saves to the current file, loads the other, gives the
    // menus its keys and label names, tells the change listeners, shows the file's message when
    // it was damaged, and opens the Preferences dialog on the adopted values.
    bool AdoptPreferenceFile(const std::string& path);
    // Asked as the application quits, once every other window has closed: the open Preferences
    // dialog is asked to close with the same flag (so that its page stores what it shows), and the
    // manager agrees; the caller then deletes it, which saves.
    bool RequestClose(bool quitting);

    void AddResetListener(std::function<void()> listener) { resetListeners.push_back(std::move(listener)); }
    // Run, in the order first added, each time the Preferences dialog has closed: its pages store
    // their fields as they are left, so the windows that show preference values follow them then.
    // A listener added again under its name replaces the one before.
    void AddChangeListener(const std::string& name, std::function<void()> listener);
    void NotifyChangeListeners();

    // A copy of the resource from the preference file's resource part alone (the caller disposes
    // it): noErr, resNotFound (-192) when the file or its resource part lacks it, or the resource
    // manager's error. The current resource file is the same afterwards.
    static constexpr ResType kVectorLibraryAliasType = FOUR_CHAR_CODE("alis");
    static constexpr ResID kVectorLibraryAliasId = 500;
    OSErr ReadPreferenceResource(ResType type, ResID id, Handle* data) const;
    // Replaces the resource's data, or adds a copy of the data as a new purgeable resource named
    // "VozEvuv Alias", and writes the resource part. A preference file not written yet is written
    // first, so that it is never left empty beside its resources; a newer version's file is left
    // alone (wrPermErr).
    OSErr WritePreferenceResource(ResType type, ResID id, Handle data);

    LegacyPreferenceFileRecord& Record() { return fRecord; }
    ExtendedAttributeStore& UserStore() { return *userStore; }
    ExtendedAttributeStore& DefaultStore() { return *defaultStore; }
    const std::string& FilePath() const { return legacyFile; }
    const std::string& PlistPath() const { return plistFile; }
    CPrinter* ApplicationPrinter() const;
    // The colour of a base of that confidence (0 to 255): the high colour from the record's high
    // threshold on, the medium colour above its low threshold, else the low colour.
    RGBColor ConfidenceColor(std::int32_t confidence) const;
    // Empty after a clean load; else what was wrong with the file and what was done about it.
    const std::string& LoadMessage() const { return fLoadMessage; }

    // The built-in default preference document (root HXPrefDoc, 118 keys).
    static std::string_view DefaultPreferenceDocument();
    // The keys RepairValues makes sure the user store has, in order.
    static const std::vector<std::string_view>& RepairedKeys();

private:
    void Damaged(const std::string& what);
    void ConvertStoredBinaryValues(bool toFileOrder);
    void MakeApplicationPrinter();
    std::string BuildPrintPreferences() const;

    std::string fFolder;
    std::string legacyFile;
    std::string plistFile;
    LegacyPreferenceFileRecord fRecord;
    std::unique_ptr<ExtendedAttributeStore> userStore;
    std::unique_ptr<ExtendedAttributeStore> defaultStore;
    std::vector<std::function<void()>> resetListeners;
    std::vector<std::pair<std::string, std::function<void()>>> fChangeListeners;
    bool notifyResetListeners = true;
    bool fNewerFileOnDisk = false;
    std::string fLoadMessage;
    std::unique_ptr<CSmarterPrinter> applicationPrinter;
    // "Readweaver Prefs.plist" as it was last read, or none; the application's printer is made
    // from its "printPrefs".
    std::unique_ptr<TiXmlDocument> printPreferences;
};

CPreferenceMgr* ThePreferenceManager();

// The run-time file-format settings live above this library; the record keeps their mirror. The
// application installs the two copies: publish takes the record's values into the settings after
// every load and reset, collect takes them back before every save. Installing publishes at once
// when the preferences are loaded already.
struct FileFormatMirror {
    void (*publish)(const LegacyPreferenceFileRecord& record) = nullptr;
    void (*collect)(LegacyPreferenceFileRecord& record) = nullptr;
    // Run after a preference file's values are published (not after a reset): an export format
    // code that names no format the export offers becomes plain text.
    void (*checkExportFormat)() = nullptr;
};
void InstallFileFormatMirror(FileFormatMirror mirror);

// The one manager's record fields as other subsystems read them; 0 while no manager exists.
std::uint8_t GetFeatureTagComplement();
std::uint8_t GetFeatureTagRna();
std::uint8_t GetFeatureTagTranslation();
std::uint8_t GetConfidenceRedrawFlag();
std::uint8_t GetHeterozygoteOptionA();
std::uint8_t GetHeterozygoteOptionB();
std::uint8_t GetHeterozygoteOptionD();
std::uint8_t GetContigFragmentOrder();
std::int16_t GetAminoAcidNameStyleSetting();
// Makes the one manager and applies its label names to the label menu; when its file was damaged
// or newer, shows LoadMessage() in an alert.
void CreatePreferenceManager(std::string folder = {});
void ReleasePreferenceManager();
