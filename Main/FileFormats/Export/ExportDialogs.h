// The modal dialogs of the export commands: the export options (format, folder, default naming),
// the duplicate name dialog shown when a target exists, and the manual name dialog that proposes
// a name per item or asks for one file or project name. All run with RunModal, which answers the
// dismissing command (100 OK, 101 Cancel); layouts and button texts are the 'DLOG' and 'DITL'
// resources named below.
// None of them reports errors of its own; a folder chooser that fails counts as Cancel.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <string>
#include <vector>

class CExport;
class CPopUpMenuExt;

constexpr SInt16 kExportCommandOptionsDialogID = 3998;
constexpr SInt16 kDuplicateNameDialogID = 4120;
constexpr SInt16 kManualNameDialogID = 4125;

constexpr long kCommandExportSettings = 19020;
constexpr long kCommandChangeLocation = 19022;
constexpr long kCommandRenameTarget = 19023;
constexpr long kCommandDefaultNames = 19024;
constexpr long kCommandNameTheRest = 19025;
constexpr long kCommandFirstFormat = 19030;
constexpr long kCommandLastFormat = 19059;

// What a format command sets: the file type (0 for commands that name no format), the project
// version (0 unless a project format) and what happens to the options button (item 5).
struct ExportFormatChoice {
    std::uint32_t fileType = 0;
    std::int32_t projectVersion = 0;
    enum class OptionsButton { Unchanged, Activate, Dim } optionsButton = OptionsButton::Unchanged;
};
// 19047 (CAF) answers 'CAF2' or 'CAF3' by the SCF version setting.
ExportFormatChoice FormatChoiceForCommand(long command);
bool IsExportFormatCommand(long command);

// The types the export folder chooser shows in its browser.
std::vector<std::uint32_t> ExportFolderBrowserTypes();
// The folder chooser: on OK the chosen folder, on Cancel or any failure the empty path.
Path ChooseExportFolder(const Path& startFolder, const std::vector<std::uint32_t>& fileTypes);

// The option dialogs of the text and the trace (CAF) exports, 'DLOG' 4110 and 4112, belong to the
// user interface extensions (RunExportOptionsDialog and RunTraceExportOptionsDialog, which edit
// FileFormatSettings in place) and are what the options button runs. Tests may hand over others;
// null runners show nothing.
using ExportSettingsRunner = void (*)();
void SetExportSettingsRunners(ExportSettingsRunner text, ExportSettingsRunner trace);
void ShowTextExportSettings();
void ShowCafExportSettings();

class CDLOGExport : public CDLOGDialog {
public:
    CDLOGExport(CDirector* supervisor, std::int16_t formatMenuId);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

private:
    std::int16_t fFormatMenuId;
};

class CExportOptionsDialog : public CDialogDirector {
public:
    CExportOptionsDialog() = default;
    void InitExportOptions(CDirectorOwner* application, CExport& exporter);
    void HandleCommand(long command) override;

    CPopUpMenuExt* GetFormatPopup() const;
    // The text item 8 shows: the folder's path cut in the middle to 400 pixels.
    std::string GetLocationText() const;

private:
    void ShowLocation();
    void ChooseFolder();

    CExport* fExport = nullptr;
    FSSpec fChosenFolder{};
};

class CDuplicateNameDialog : public CDialogDirector {
public:
    CDuplicateNameDialog() = default;
    void InitDuplicateName(CDirectorOwner* application, const std::string& name);
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    bool rename = false;
    // The typed text, at most 255 characters.
    std::string GetName() const;

private:
    std::string fName;
    bool fEdited = false;
};

class CManualNameDialog : public CDialogDirector {
public:
    CManualNameDialog() = default;
    void InitManualName(CDirectorOwner* application, const std::string& proposedName, bool projectMode,
                        bool checkExtension);
    void HandleCommand(long command) override;

    bool useDefaultForRest = false;
    std::string GetName() const;
    // Copies the changed extension out; answers whether it is to apply to every remaining item.
    bool TakeChangedExtension(std::string& changed) const;

private:
    void Accept();

    std::string fProposedName;
    std::string fOriginalExtension;
    std::string fChangedExtension;
    bool fChangeAllExtensions = false;
    bool fCheckExtension = false;
};
