// CProjectGelsDoc: the one document that shows the open project, in the project window ('WIND'
// 2011): a tool pane, the assembly parameter status band and the item pane (CFinderPane) on the
// project's root item. It takes the project window's commands (its command table is
// ProjectCommandTable.h), enables the menus while the window is in front and decides whether and
// how the project may close: it works out afresh whether the project is modified, asks the save
// question, lets observers of the project veto (notice 10072), and asks every other window to
// close first.
//
// The project itself belongs to the application object (CGelApp); the document only shows and
// edits it. At most one document exists at a time, reachable through TheProjectGelsDoc; the
// constructor and every activation make it the current one, DisposeCurrent ends it. It is also
// the project document the save panel asks about (ProjectSaveDocument of the file panels, whose
// TheProjectDoc answers the same document).
//
// CNoGoAwayDoc is the document whose window is hidden, not destroyed, by the Close command and
// the close request, so that the document outlives its window while the project stays open.
//
// The window's close box does not close it: CProjectWindow sends command 10072 (close the
// project) along the chain of command, which the application answers with the project's close
// path and its save question.
//
// Printing prints the item pane's current view (the list or the icons) below the pane's header
// strip, through the print layout set the pane keeps for that view, titled with the window's
// title.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/Framework/CWindow.h"
#include "Main/Documents/CDocumentExt.h"
#include "Main/UIExtensions/FilePanels.h"

#include <cstdint>
#include <memory>
#include <string>

class CApplication;
class CFinderPane;
class FileSystemMonitor;
class Path;
class CGelApp;
class CParamStatus;
class CPersistentAlignment;
class CProject;
class CSizeBox;
class CToolPane;
class ProjectWindowToolbar;

// A document whose window hides instead of closing.
class CNoGoAwayDoc : public CDocumentExt {
public:
    static constexpr long kCloseCommand = 4;
    // Sent to observers before the window goes; an observer sets the bool it points to to veto.
    static constexpr long kProjectClosingNotice = 10072;

    // The window goes first: its panes may still speak to the printable part (their print
    // layouts) as they go.
    ~CNoGoAwayDoc() override;

    // The document's director part under the application, its printer when printable, then its
    // window (BuildWindow).
    void InitNoGoAwayDoc(CApplication* application, bool printable);

    // Command 4 hides the window; everything else goes to the document.
    void HandleCommand(long command) override;
    // Asks the observers (10072); unvetoed, hides the window and answers true. The document stays.
    bool RequestClose(bool quitting) override;
    // Asks the observers (10072); unvetoed, hides the window and hands the target on.
    void CloseWindow(CView* window) override;
    // Builds the document's window; the base has none.
    virtual void BuildWindow();

protected:
    // True when no observer vetoed the close notice.
    bool NotifyClosing();
};

// The project window: its close box asks the application to close the project.
class CProjectWindow : public CWindow {
public:
    CProjectWindow(SInt16 windID, CDirector* director) : CWindow(windID, false, director) {}
    void Close() override;
};

class CProjectGelsDoc : public CNoGoAwayDoc, public ProjectSaveDocument {
public:
    // The command of the import-template menu (168) item in the project menu.
    static constexpr long kImportTemplateCommand = 10086;
    static constexpr SInt16 kWindowId = 2011;
    static constexpr std::int32_t kDefaultCompanionPort = 56840;
    static constexpr SInt16 kToolHeight = 30;
    static constexpr SInt16 kStatusHeight = 16;
    static constexpr long kListViewCommand = 10109;
    static constexpr long kSmallIconViewCommand = 10111;
    static constexpr long kLargeIconViewCommand = 10112;

    // Becomes the current project document, watches the current project's root and builds the
    // window. A failure leaves nothing of the document behind and is passed on.
    explicit CProjectGelsDoc(CGelApp* application);
    ~CProjectGelsDoc() override;

    // Deletes the current document (the window goes with it) and lets the project's loaded
    // tree go; afterwards TheProjectDoc answers null.
    static void DisposeCurrent();

    // Closes the window without any question; a veto of the close notice leaves it shown.
    void ForceClose();
    void RefreshItemList();
    void SuspendListRefresh();
    void ResumeListRefresh();
    // Adds every unselected fragment of the shown folder to the selection (refrigerators and
    // contigs stay as they are).
    void SelectAllSequences();
    void NoteItemFrames(CPersistentAlignment* item);
    void RedrawItem(CPersistentAlignment* item);
    void RefreshParameterStatus();
    // Print (9): the window's title becomes the print title, then the item pane's current view
    // prints through the print layout set the pane keeps for it.
    void PrintProjectWindow();

    // The commands on an outside tool's run (open its folder, its viewers and reports, variant
    // calling): taken for the single selected item when no handler of the table took them.
    static bool IsExternalReportCommand(long command);
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    bool RequestClose(bool quitting) override;
    void Activate() override;
    bool ConfirmClose(bool quitting) override;
    // Saves the project into its file (Save As when it has none); true when it saved.
    bool DoSave() override;
    bool DoSaveFileAs() override;
    void GetName(Str255 name) override;
    void BuildWindow() override;
    // True when the project's database has unsaved changes and either a file or items; an empty
    // project that was never saved never needs saving.
    virtual bool NeedsSaving();

    // What the save panel asks of the open project.
    bool HasWindow() const override { return window_ != nullptr; }
    std::string WindowTitle() const override;
    bool GetDatabaseFile(FSSpec* spec) const override;
    // The long name the save panel recorded; the window shows it after the save.
    void SetSaveName(const std::string& name) override { saveName_ = name; }
    const std::string& GetSaveName() const { return saveName_; }

    // Shows the item pane's root (the current project's root) again.
    void ShowProjectRoot();
    // The view command (10109, 10111, 10112) the item pane shows.
    long GetViewCommand() const;
    void SetAskOnClose(bool ask) { askOnClose_ = ask; }
    bool GetAskOnClose() const { return askOnClose_; }

    CFinderPane* GetItemPane() const { return itemPane_; }
    CParamStatus* GetParameterStatus() const { return parameterStatus_; }
    CToolPane* GetToolPane() const { return toolPane_; }
    // The toolbar in the tool pane's content area (owned by it); none before the window is built.
    ProjectWindowToolbar* GetToolbar() const { return toolbar_; }
    CAlignmentList& GetAssemblyList() { return assemblyList_; }
    std::int32_t GetAssemblyMode() const { return assemblyMode_; }
    void SetAssemblyMode(std::int32_t mode) { assemblyMode_ = mode; }
    std::int32_t GetCompanionPort() const { return companionPort_; }
    void SetCompanionPort(std::int32_t port) { companionPort_ = port; }
    // The data-exchange monitor of the companion's port, through which RW Zerodivovav hands
    // primers back: polled every 3 seconds at idle time until stopped or replaced, and stopped
    // with the document. Starting it stops the one before.
    void StartDataExchangeMonitor();
    void StopDataExchangeMonitor();
    bool HasDataExchangeMonitor() const { return exchangeMonitor_ != nullptr; }
    // The monitor's import: the FASTA file's sequences as new top-level items, each with a
    // "primer" feature over its whole length, selected beside what was selected. A name ending in
    // "F" or "R" gives the feature the forward or reverse direction code (its style's colour).
    // Nothing is added when the file cannot be read or the project has no room (the room check
    // tells the user); nothing else is shown.
    void ImportPrimersFromDeroraraduv(const Path& dataFile);
    static constexpr std::uint8_t kForwardPrimerDirection = 3, kReversePrimerDirection = 2;

    // The list text size, one step up or down through (9, 16), (12, 17), (17, 22) as the
    // preferences "ProjectWindowFontSize" and "ProjectWindowRowSpacing"; a size outside the
    // steps is left as it is. Both let the list re-read its display preferences.
    void EnlargeListFont();
    void ShrinkListFont();
    void RefreshItemListLayout();

    // The import commands, through one door: 10079 (sequence files), 10087 (aligned FASTA), 10074
    // (another project's items), 20231 (a vector of the library), 10078 (a folder), 10081, 10083
    // and 10084 (a ContigExpress, CAF or ACE assembly) and 10082 (UW project files). The contig
    // editors' idle timers stop for the command's whole run, and the shared file dialogs are told
    // which command opened them (OpenPanelPurpose: 1, 6, 7, 2, 10, 3, 5 and 4; 10074 leaves it as
    // it is), 0 again afterwards on every path. False for a command that is not an import.
    bool DoImportCommand(long command);
    // The file dialog context of an import command; -1 when the command leaves it as it is.
    static std::int32_t FileDialogContextOf(long command);
    // Command 10078: every importable file of a chosen folder (text files only when the dialog's
    // check box says so), after the count was confirmed; files that cannot be read are listed in
    // the notice window and the others come in. Defined with the other imports (ProjectImports).
    void ImportFolder();
    // Commands 10081, 10083, 10084: one assembly file of the format ('.cep', '_CAF', '_ACE') with
    // its contigs and reads, refused whole when it does not fit the project.
    void ImportAssemblyProjectFile(OSType type);
    // Command 10082: the chosen UW project files (".fil"), each one's failure shown and the next
    // one read.
    void ImportUWProjectFiles();

    // A Command-click on the window's title: a pop-up menu holding the title with the project's
    // small icon, centred under the point; the choice is not used. A menu that cannot be made
    // beeps. The click counts as handled either way.
    bool TitleClick(EventRecord* event, Point where) override { (void)event; return ShowTitlePopup(where); }
    static constexpr short kTitlePopupMenuId = 30000;
    bool ShowTitlePopup(Point where);
    // The find dialog's and the scripts' requests, answered by the item pane (CFinderPane::FindItem
    // and CFinderPane::SelectMatching); false and 0 before the window is built.
    bool FindItemByName(long mode, long field, const std::string& text);
    std::int32_t FindAndReplaceItemName(long selector, long field, const std::string& text, long index,
                                        const std::string& secondText);

private:
    void OnItemChanged(CPersistentAlignment* item, long reason, void* info);
    // The modified flag as the close question sees it, worked out from the project.
    bool ProjectHasChanges() const;

    bool askOnClose_ = true;
    CToolPane* toolPane_ = nullptr;
    ProjectWindowToolbar* toolbar_ = nullptr;
    CParamStatus* parameterStatus_ = nullptr;
    CAlignmentList assemblyList_;
    std::int32_t assemblyMode_ = 0;
    CFinderPane* itemPane_ = nullptr;
    CSizeBox* sizeBox_ = nullptr;
    std::int32_t companionPort_ = kDefaultCompanionPort;
    FileSystemMonitor* exchangeMonitor_ = nullptr; // owned; deleted by StopDataExchangeMonitor
    // The root item this document watches; null when it watches none.
    CPersistentAlignment* watchedRoot_ = nullptr;
    std::string saveName_;
};

// The current project document, or null.
CProjectGelsDoc* TheProjectGelsDoc();
// The application's open project and its root; CException -108 without an application object,
// -1 without a project (or a root).
CProject& CurrentProject();
CPersistentAlignment& CurrentProjectRoot();
// The current project's name; empty without an application object or a project.
std::string CurrentProjectName();
// Sets or clears the project window's modified mark and the item's (setting also marks every
// parent up to the root). Any non-zero value counts as set.
void MarkProjectModified(CPersistentAlignment* item, int modified);

// Holds the new template manager in place of the held one, which is deleted; the same manager
// again changes nothing.
class TemplateProjectFileManager;
void ReplaceTemplateManager(std::unique_ptr<TemplateProjectFileManager>& holder, TemplateProjectFileManager* manager);

// One step of the list text size: the (font size, row spacing) after enlarging or shrinking from
// the given font size; a size outside 9, 12 and 17 is left with its spacing.
struct ListTextSize {
    std::int32_t fontSize;
    std::int32_t rowSpacing;
    bool operator==(const ListTextSize&) const = default;
};
ListTextSize EnlargedListTextSize(ListTextSize current);
ListTextSize ShrunkListTextSize(ListTextSize current);
