// The older file panels, filled with the program's own four-character file types: the import panel
// with its popup of document groups, an open panel for one list of types, a choose-folder panel,
// the open panel for foreign projects and contigs, the project Save As panel with its choice of
// older project formats, and a plain get-file call. They answer in the platform's reply or an
// FSSpec rather than a Path.
//
// The panel's purpose, set by the calling command in OpenPanelPurpose, picks the start folder: the
// first time a kind of foreign file is opened the panel starts in "Sample Data"; report and
// forensic-export panels start in the folder used last. The first-use flags and recent folders
// are kept in the application's preferences.
//
// The folder import (purpose 2) puts a check box into the panel's custom area ('DITL' 1227); its
// value lives in a process-wide flag between panels, goes in and comes out of
// ChooseFolderWithOption.
//
// Not supported: the Launch Services test that hides files no application claims (every file
// counts as claimed).
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/StandardFile.h"
#include "Platform/UI/Navigation.h"

#include <cstdint>
#include <string>
#include <vector>

// What the command that opens a panel is doing; 0 when no command is running.
enum : std::int32_t {
    kPanelPurposeNone = 0,
    kPanelImportSequences = 1,
    kPanelImportFolder = 2,
    kPanelCafProject = 3,
    kPanelGcgContig = 4,
    kPanelAceProject = 5,
    kPanelAlignedFasta = 6,
    kPanelVectorBase = 7,
    kPanelReport = 8,
    kPanelForensicExport = 9,
    kPanelContigExpressProject = 10,
};
extern std::int32_t OpenPanelPurpose;

// The preference key of a purpose's first-use flag, null for purposes without one.
const char* FirstUseFlagKey(std::int32_t purpose);
// True until the user has opened a file for that purpose once.
bool GetFirstUseFlag(std::int32_t purpose);
void SetFirstUseFlag(std::int32_t purpose, bool value);
// "MRUforReports" for reports, "MRUforForensicExport" for forensic exports, else null.
const char* RecentFolderListKey(std::int32_t purpose);
// The first folder of the list, empty when the list is empty.
Path MostRecentFolder(const char* listKey);
// Puts the folder first in the list (once), keeping at most ten.
void RememberRecentFolder(const char* listKey, const Path& folder);

// What the project Save As panel needs of the open project document, which lives above this
// library: the application registers its project document here while it is open.
class ProjectSaveDocument {
public:
    virtual ~ProjectSaveDocument() = default;
    virtual bool HasWindow() const = 0;
    virtual std::string WindowTitle() const = 0;   // Mac OS Roman
    virtual bool GetDatabaseFile(FSSpec* spec) const = 0;
    virtual void SetSaveName(const std::string& name) = 0; // UTF-8, replaces the one it held
};
ProjectSaveDocument* TheProjectDoc();
void SetTheProjectDoc(ProjectSaveDocument* document);

// The process-wide value of the folder panel's check box between panels.
bool GetPanelCheckBoxFlag();

// The popup groups of the import panel; the third is a separator.
inline constexpr const char* kImportPanelEntries[] = {"All Importable Documents", "All Documents", "-",
                                                      "With Chromatogram Sequences", "Without Chromatogram Sequences"};
inline constexpr const char* kForeignProjectEntries[] = {"All Readweaver Documents", "All Documents"};
inline constexpr const char* kProjectFormatEntries[] = {"Readweaver 4.1/4.2 Project", "Readweaver 4.0 Project"};

// The callbacks' shared record: the current type list (a movable block in the 'open' format) and
// extension array, the tables of both for the popup entries, and the start folder when one is
// given. The record owns every list and array it holds.
struct PanelClientRecord {
    Handle currentTypeList = nullptr;
    CFArrayRef currentExtensions = nullptr;
    std::vector<Handle> typeLists;
    std::vector<CFArrayRef> extensionArrays;
    bool hasStartFolder = false;
    Path startFolder;

    PanelClientRecord() = default;
    PanelClientRecord(const PanelClientRecord&) = delete;
    PanelClientRecord& operator=(const PanelClientRecord&) = delete;
    ~PanelClientRecord();
};

// The project Save As panel's record: the picked popup entry, when the user picked one.
struct ProjectSaveClientRecord {
    NavDialogRef dialog = nullptr;
    bool picked = false;
    std::int32_t pickedIndex = 0;
    Path startFolder;
};

// True when the user chose; the reply (disposed of by the caller with NavDisposeReply) holds the
// chosen files.
bool ChooseImportFiles(NavReplyRecord* reply, const OSType* types, std::int16_t count, CFArrayRef extensions);
bool ChooseFileOfTypes(NavReplyRecord* reply, const OSType* types, std::int16_t count, CFArrayRef extensions);
// The chosen folder's own FSSpec; the check box value goes in and comes out.
bool ChooseFolderWithOption(FSSpec* spec, const Path& startFolder, const OSType* types, std::int16_t count,
                            bool* checkBox);
// The chosen file, aliases resolved, with its Finder type when type is given.
bool ChooseForeignProject(FSSpec* spec, OSType* type, const OSType* types, std::int16_t count, CFArrayRef extensions);
// True when a project file exists at the chosen place, ready to be saved to. An existing file is
// never deleted here: the save itself replaces it whole. *pickedFormat is 0, or the popup entry
// + 1 when the user picked an older format. Raises CException only when the chosen folder cannot
// be read from the reply.
bool ChooseProjectSaveFile(FSSpec* spec, std::int32_t* pickedFormat, const Path& startFolder);
// The plain get-file call, answered in the classic reply (cleared first).
bool GetFileOfTypesClassic(std::int16_t count, const OSType* types, StandardFileReply* reply);

// The plain get-file call for the types of a list that ends with 0 (all types when it is empty
// or null); true when a file was chosen.
bool ChooseFileOfTypeCodes(FSSpec* spec, const OSType* typeCodes);

// The family's callbacks as the panels hand them to the platform; installed once at start-up (the
// panels install them themselves when nobody has).
extern NavEventUPP gLegacyPanelEventUPP;
extern NavEventUPP gForeignProjectEventUPP;
extern NavObjectFilterUPP gLegacyTypeFilterUPP;
void InstallNavigationCallbacks();

void LegacyPanelEventHandler(SInt32 message, NavCBRec* record, void* clientRecord);
void ForeignProjectEventHandler(SInt32 message, NavCBRec* record, void* clientRecord);
void ProjectSavePanelEventHandler(SInt32 message, NavCBRec* record, void* clientRecord);
Boolean LegacyTypeFilterCallback(AEDesc* item, void* info, void* clientRecord, SInt16 filterMode);
void SetLocationToDesktop(NavCBRec* record);
