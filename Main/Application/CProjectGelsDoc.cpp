/*
 * Ties the open project to its window: it builds the panes, turns item broadcasts into redraws,
 * routes menu commands and imports, and runs the close sequence. CNoGoAwayDoc supplies a window
 * that is hidden rather than closed and lets observers veto a close; CProjectGelsDoc adds the
 * panes and the project. Its constructor registers the document as the current one and subscribes
 * to the root item before the window is built, and its destructor undoes both. RequestClose
 * settles the save question, closes the other windows and ends in DisposeCurrent, which deletes
 * the document.
 */
#include "Main/Application/CProjectGelsDoc.h"

#include "Main/ContigEditor/ExternalRunCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/ProjectCommandTable.h"
#include "Main/Application/ProjectCommands/CompanionCommands.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectImports.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Application/ProjectViews/CIconPanorama.h"
#include "Main/Application/ProjectViews/CNamesPanorama.h"
#include "Main/Application/TemplateProjectFileManager.h"
#include "Main/Assembly/CParamStatus.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPanorama.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/Reports/ExternalReports.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/SequenceEditor/CGetInfoDoc.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/Trimming/CTrimDocument.h"
#include "Main/Trimming/CVectorEntryDoc.h"
#include "Main/SequenceEditor/CAmbiguityDoc.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/Application/ProjectCommands/ProjectWindowToolbar.h"

#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {


constexpr SInt16 kMinimumHeight = 140, kMinimumWidth = 100;
constexpr long kToolPaneCommand = 10031;
// Change reason 5 ('KdKO' information): an item's window closed.
constexpr long kWindowClosedReason = 5;

CProject* OpenProjectOrNull()
{
    // Null stands for no application as well as for no project, so callers need a single test.
    return HasTheGelApp() ? TheGelApp()->GetProject() : nullptr;
}

CPersistentAlignment* OpenRootOrNull()
{
    CProject* project = OpenProjectOrNull();
    return project ? project->GetRootFolder() : nullptr;
}

} // namespace

// ---- free operations ----

CProjectGelsDoc* TheProjectGelsDoc()
{
    // The current document is held under a more general type; one that is not a CProjectGelsDoc
    // gives null here.
    return dynamic_cast<CProjectGelsDoc*>(TheProjectDoc());
}

CProject& CurrentProject()
{
    // Unlike OpenProjectOrNull, this does not ask whether there is an application, so it may be
    // called only once one exists. A missing project throws, which lets callers use the reference
    // without a test.
    CProject* project = TheGelApp()->GetProject();
    if (!project)
        throw CException(-1);
    return *project;
}

CPersistentAlignment& CurrentProjectRoot()
{
    CPersistentAlignment* root = CurrentProject().GetRootFolder();
    if (!root)
        throw CException(-1);
    return *root;
}

std::string CurrentProjectName()
{
    CProject* project = OpenProjectOrNull();
    // An empty name covers both no project and a project without a database.
    return project && project->HasDatabase() ? project->GetProjectName() : std::string();
}

void MarkProjectModified(CPersistentAlignment* item, int modified)
{
    // The document's flag and the item's flag are set independently: a null item changes the
    // document alone, and an item is marked even when there is no document. RequestClose later
    // recomputes the document's flag from the item tree, so a change marked without an item does
    // not by itself lead to a save question.
    const bool set = modified != 0;
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        doc->SetChanged(set);
    if (item)
        item->GetData()->SetModified(set ? 1 : 0);
}

ListTextSize EnlargedListTextSize(ListTextSize current)
{
    // Sizes step from 9 to 12 to 17 and stay there. The row spacing is replaced together with the
    // font, so {9, 16} becomes {12, 17}; a size outside the three comes back unchanged.
    switch (current.fontSize) {
    case 9: return {12, 17};
    case 12:
    case 17: return {17, 22};
    default: return current;
    }
}

ListTextSize ShrunkListTextSize(ListTextSize current)
{
    // Walks the same steps down, from 17 to 12 to 9. Size 9 has a case of its own so that its
    // spacing is set back to 16 even when the font cannot shrink further.
    switch (current.fontSize) {
    case 9:
    case 12: return {9, 16};
    case 17: return {12, 17};
    default: return current;
    }
}

// ---- CNoGoAwayDoc ----

CNoGoAwayDoc::~CNoGoAwayDoc()
{
    // The window is deleted only while this document is still its handler. window_ and the main
    // pane are cleared first, so a call back from the window's destructor does not find a window
    // that is half gone.
    if (window_ && window_->GetNextHandler() == this) {
        CWindow* window = window_;
        window_ = nullptr;
        SetMainPane(nullptr);
        delete window;
    }
}

void CNoGoAwayDoc::InitNoGoAwayDoc(CApplication* application, bool printable)
{
    if (application && !GetNextHandler())
        InitDirector(application);
    InitDocumentExt();
    PrepareForPrinting(printable);
    BuildWindow();
}

void CNoGoAwayDoc::BuildWindow()
{
    window_ = nullptr;
    SetMainPane(nullptr);
}

bool CNoGoAwayDoc::NotifyClosing()
{
    // Observers receive the address of veto and refuse the close by setting it to true; when none
    // does so, the close goes on.
    bool veto = false;
    NotifyObservers(kProjectClosingNotice, &veto);
    return !veto;
}

void CNoGoAwayDoc::HandleCommand(long command)
{
    // The close command only hides the window: the document and its project stay open, and no
    // observer is asked.
    if (command == kCloseCommand) {
        if (window_)
            window_->Hide();
        return;
    }
    CDocumentExt::HandleCommand(command);
}

bool CNoGoAwayDoc::RequestClose(bool quitting)
{
    (void)quitting;
    if (!NotifyClosing())
        return false;
    if (window_)
        window_->Hide();
    return true;
}

void CNoGoAwayDoc::CloseWindow(CView* window)
{
    if (!NotifyClosing())
        return;
    if (window)
        window->Hide();
    // If this document was the target, the next handler takes over, so commands do not start at a
    // document whose window has just been hidden.
    if (gTarget == this && GetNextHandler())
        GetNextHandler()->BecomeTarget(true);
}

// ---- CProjectWindow ----

void CProjectWindow::Close()
{
    // The project closes only through its own path, which asks to save first: the close box
    // is a request to the application, never a close of the window.
    if (CBureaucrat* handler = GetNextHandler())
        handler->HandleCommand(CNoGoAwayDoc::kProjectClosingNotice);
}

// ---- CProjectGelsDoc ----

CProjectGelsDoc::CProjectGelsDoc(CGelApp* application)
{
    // A constructor that throws runs no destructor of its own class, so the catch block below must
    // itself end the subscription and put the previous document back.
    ProjectSaveDocument* previous = TheProjectDoc();
    SetTheProjectDoc(this);
    try {
        if (CPersistentAlignment* root = OpenRootOrNull()) {
            root->Windows().Subscribe(static_cast<CCollaborator*>(this));
            watchedRoot_ = root;
        }
        InitNoGoAwayDoc(application, true);
    } catch (...) {
        if (watchedRoot_)
            watchedRoot_->Windows().Unsubscribe(static_cast<CCollaborator*>(this));
        watchedRoot_ = nullptr;
        SetTheProjectDoc(previous);
        throw;
    }
    askOnClose_ = true;
    companionPort_ = kDefaultCompanionPort;
}

CProjectGelsDoc::~CProjectGelsDoc()
{
    StopDataExchangeMonitor();
    // The trim windows list the project's items: they are emptied and closed with it.
    CloseTrimDocuments();
    // The root keeps a pointer to this document as its subscriber, so the link must end before the
    // document is gone.
    if (watchedRoot_) {
        watchedRoot_->Windows().Unsubscribe(static_cast<CCollaborator*>(this));
        watchedRoot_ = nullptr;
    }
    assemblyList_.RemoveAll();
    // Another document may have been registered since; only this document's own registration is
    // cleared.
    if (TheProjectDoc() == this)
        SetTheProjectDoc(nullptr);
}

void CProjectGelsDoc::DisposeCurrent()
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    // The registration goes before the delete, so code reached from the destructor gets null from
    // TheProjectGelsDoc and not a dying document. The item tree is released last, because the
    // destructor still unsubscribes from its root.
    SetTheProjectDoc(nullptr);
    delete doc;
    if (CPersistentAlignment* root = OpenRootOrNull())
        root->ReleaseTree();
}

void CProjectGelsDoc::BuildWindow()
{
    CNoGoAwayDoc::BuildWindow();
    auto* window = new CProjectWindow(kWindowId, this);
    // window_ is set before any pane is made: if one of them throws during construction, the base
    // class destructor can still find the window and delete it.
    window_ = window;
    Rect limits = window->GetSizeLimits();
    limits.top = kMinimumHeight;
    limits.left = kMinimumWidth;
    // Three times the present limit, worked out in 32 bits and capped because a Rect holds 16-bit
    // values: 12000 would give 36000 and becomes 32767.
    limits.right = SInt16(std::min<std::int32_t>(3 * std::int32_t(limits.right), 32767));
    window->SetSizeLimits(limits);
    try {
        toolPane_ = new CToolPane;
        toolPane_->InitToolPane(window, this, this, kToolPaneCommand, kToolHeight, true, true, true);
        toolbar_ = new ProjectWindowToolbar(toolPane_->GetContentArea(), *this);
        CPane* area = toolPane_->GetCornerPane();

        parameterStatus_ = new CParamStatus(area, this, 0, kStatusHeight, 0, 0, kSizeElastic, kSizeFixedTop);
        parameterStatus_->FitToEnclosureFrame(true, false);

        CPersistentAlignment* root = OpenRootOrNull();
        itemPane_ = new CFinderPane;
        itemPane_->InitFinderPane(area, this, root, &GetLayoutPrinting());
        // The order is top, left, bottom, right: only the top edge moves, by kStatusHeight, which
        // leaves the strip above the list to parameterStatus_.
        const Rect belowStatus{kStatusHeight, 0, 0, 0};
        itemPane_->ResizeByDelta(&belowStatus, false);
        SetMainPane(itemPane_);
        SetRememberedTarget(itemPane_);

        sizeBox_ = new CSizeBox;
        sizeBox_->InitSizeBox(window, this);
        // A new window opens wide enough for the whole toolbar: a person should not have to widen
        // it to find Remove and the font buttons.
        Rect content{};
        window->GetContentBounds(&content);
        // This only widens and keeps the height: a toolbar of 900 in a content width of 700 asks
        // for 900, while one of 600 changes nothing.
        if (const std::int32_t wanted = toolbar_->FullWidth(); wanted > content.right - content.left)
            window->ChangeSize(SInt16(std::min<std::int32_t>(wanted, 32767)), SInt16(content.bottom - content.top));
    } catch (...) {
        // The panes go in the reverse of the order they were made. The main pane and the
        // remembered target are taken off itemPane_ before it is deleted, since both would
        // otherwise point at a dead pane.
        delete sizeBox_;
        sizeBox_ = nullptr;
        SetMainPane(nullptr);
        SetRememberedTarget(this);
        delete itemPane_;
        itemPane_ = nullptr;
        delete parameterStatus_;
        parameterStatus_ = nullptr;
        toolbar_ = nullptr; // the tool pane's area owns it
        delete toolPane_;
        toolPane_ = nullptr;
        throw;
    }
    (void)window->MoveOntoScreen();
}

void CProjectGelsDoc::ForceClose()
{
    // The changed mark is dropped without asking, so unsaved changes raise no question here.
    // CloseWindow still goes through NotifyClosing, so an observer can keep the window up.
    SetChanged(false);
    if (CPersistentAlignment* root = OpenRootOrNull())
        root->Windows().CloseInfoWindow();
    if (window_)
        CloseWindow(window_);
}

void CProjectGelsDoc::RefreshItemList()
{
    // A refresh asked for while drawing is suspended is dropped, not queued; ResumeListRefresh
    // makes up for any number of them with a single one.
    if (itemPane_ && !itemPane_->IsDrawingSuspended())
        itemPane_->RefreshItemView();
}

void CProjectGelsDoc::SuspendListRefresh()
{
    if (itemPane_)
        itemPane_->SuspendDrawing(true);
}

void CProjectGelsDoc::ResumeListRefresh()
{
    if (!itemPane_)
        return;
    // Drawing must be on again before RefreshItemList is called, which does nothing while it is
    // suspended.
    itemPane_->SuspendDrawing(false);
    RefreshItemList();
    itemPane_->InvalidateFrame();
}

void CProjectGelsDoc::SelectAllSequences()
{
    if (!itemPane_)
        return;
    // The list is filled with the items not yet selected, then freezers and contigs are taken out,
    // so that sequences are what gets added to the selection.
    CAlignmentList items;
    itemPane_->GetUnselectedItems(items);
    (void)items.RemoveFreezers();
    (void)items.RemoveContigs();
    itemPane_->SelectItems(items, false);
}

void CProjectGelsDoc::NoteItemFrames(CPersistentAlignment* item)
{
    if (itemPane_ && itemPane_->GetCurrentView())
        itemPane_->GetCurrentView()->RememberItemRects(item);
}

void CProjectGelsDoc::RedrawItem(CPersistentAlignment* item)
{
    if (itemPane_ && itemPane_->GetCurrentView())
        itemPane_->GetCurrentView()->RefreshMovedItem(item);
}

void CProjectGelsDoc::RefreshParameterStatus()
{
    if (parameterStatus_)
        parameterStatus_->InvalidateFrame();
}

void CProjectGelsDoc::PrintProjectWindow()
{
    GetLayoutPrinting().SetPrintTitle(WindowTitle());
    // The base class is called directly, past the DispatchProjectCommand step of this class's own
    // HandleCommand.
    CNoGoAwayDoc::HandleCommand(cmdPrint);
}

void CProjectGelsDoc::ShowProjectRoot()
{
    CPersistentAlignment* root = OpenRootOrNull();
    // Comparing with watchedRoot_ keeps a second call for the same root from subscribing twice. On
    // a change the old root is left before the new one is taken up.
    if (root && root != watchedRoot_) {
        if (watchedRoot_)
            watchedRoot_->Windows().Unsubscribe(static_cast<CCollaborator*>(this));
        root->Windows().Subscribe(static_cast<CCollaborator*>(this));
        watchedRoot_ = root;
    }
    if (itemPane_)
        itemPane_->SetRoot(root);
}

long CProjectGelsDoc::GetViewCommand() const
{
    // No pane or no current view is reported as the list view. Whatever is not the list view is
    // taken for an icon view, told apart by its icon size.
    if (!itemPane_ || !itemPane_->GetCurrentView() || itemPane_->GetCurrentView() == itemPane_->GetListView())
        return kListViewCommand;
    return itemPane_->GetIconView() && itemPane_->GetIconView()->HasSmallIcons() ? kSmallIconViewCommand
                                                                                 : kLargeIconViewCommand;
}

void CProjectGelsDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // The sender's type is tested before the reason, so a reason number from an item link is not
    // mistaken for kItemViewSelectionChanged.
    if (auto* windows = dynamic_cast<CDataToUIInterface*>(source)) {
        OnItemChanged(windows->GetAlignment(), reason, info);
        return;
    }
    if (reason == kItemViewSelectionChanged) {
        RefreshParameterStatus();
        return;
    }
    CNoGoAwayDoc::OnSourceChanged(source, reason, info);
}

void CProjectGelsDoc::OnItemChanged(CPersistentAlignment* item, long reason, void* info)
{
    if (reason == ChangeCode::kSelection || !itemPane_)
        return;
    if (!item) {
        RefreshItemList();
        return;
    }
    // Item links send a ChangeNotice with every broadcast; it names the item concerned.
    const auto* notice = static_cast<const ChangeNotice*>(info);
    CPersistentAlignment* concerned = notice ? notice->item : nullptr;
    if (reason == kWindowClosedReason) {
        // Only an item whose direct parent is a folder is redrawn; one without a parent, or under
        // something other than a folder, is passed over.
        if (concerned && OpenRootOrNull() && concerned->GetParent() && concerned->GetParent()->GetData()->IsFolder()) {
            itemPane_->RefreshMovedItem(concerned);
            itemPane_->RedrawItem(concerned);
        }
        return;
    }
    // The reasons are taken as a range, so this depends on the numeric order of the ChangeCode
    // values. A change to a folder, or one that names no item, refreshes the whole list; any other
    // item is redrawn alone.
    if (reason >= ChangeCode::kContents && reason <= ChangeCode::kChildren) {
        if (!concerned || concerned->GetData()->IsFolder())
            RefreshItemList();
        else
            itemPane_->RedrawItem(concerned);
    }
}

void CProjectGelsDoc::HandleCommand(long command)
{
    // The project's command table comes first, then the external reports; what neither takes goes
    // up to the base class.
    if (DispatchProjectCommand(*this, command))
        return;
    // The commands on a run an outside tool made, for the one selected item (none otherwise).
    if (IsExternalReportCommand(command)) {
        // The reports and viewers are the companion's: its link comes up first, as for the tools.
        try {
            BridgeStartIfNotStarted();
        } catch (const VXRException& failure) {
            ShowMessageAlertString(failure.exceptionMessage());
            return;
        }
        OpenExternalReport(ExternalReportInfo(ProjectWindowCommands::GetSingleSelectedItem(*this), GetProductSupportFolder()),
                           command);
        return;
    }
    CNoGoAwayDoc::HandleCommand(command);
}

bool CProjectGelsDoc::IsExternalReportCommand(long command)
{
    // The same commands as the item windows offer for their run.
    return IsExternalRunCommand(command);
}

void CProjectGelsDoc::EnableCommands()
{
    CNoGoAwayDoc::EnableCommands();
    if (!gBartender)
        return;
    const ProjectMenuState state = ProjectMenuEnabling(SelectionFactsOf(OpenRootOrNull(), assemblyMode_, IsActive()));
    // The order counts: this takes back what the base class may have enabled, and a command listed
    // in state.enabled can still be switched on afterwards, Close included.
    gBartender->DisableCommand(kCloseCommand);
    for (long command : state.enabled)
        gBartender->EnableCommand(command);
    for (const auto& [command, checked] : state.checks)
        gBartender->CheckCommand(command, checked);
    if (ProjectWindowCommands::CanFindItemAgain())
        gBartender->EnableCommand(ProjectWindowCommands::kFindItemAgain);
    if (CPersistentAlignment* single = ProjectWindowCommands::GetSingleSelectedItem(*this))
        UpdateExternalReportMenu(*gBartender, single->GetExternalDataKey());
    // The import-template menu follows the templates folder at every pass, so a template put
    // there shows at once.
    TemplateProjectFileManager templates(ProjectWindowCommands::kTemplateMenuId, kImportTemplateCommand);
    templates.UpdateMenu(*gBartender);
}

bool CProjectGelsDoc::ProjectHasChanges() const
{
    CProject* project = OpenProjectOrNull();
    CPersistentAlignment* root = project ? project->GetRootFolder() : nullptr;
    if (!root)
        return false;
    // The item tree decides: the store's own pending bookkeeping (a counter raised on opening,
    // the order the list sorted the items in) is written with the next save but asks nothing.
    const bool hasFile = project->GetDatabase() && !project->GetDatabase()->GetPath().empty();
    // A modified tree with neither children nor a file asks nothing, as for a new, empty project.
    // Once a file exists, a project whose last item was removed does count as changed.
    return root->GetData()->IsModifiedInTree() && (root->CountChildren() > 0 || hasFile);
}

bool CProjectGelsDoc::NeedsSaving()
{
    CProject* project = OpenProjectOrNull();
    CHXNeoDatabase* database = project ? project->GetDatabase() : nullptr;
    // This test sets the method apart from ProjectHasChanges: without a database nothing needs
    // saving, whereas ProjectHasChanges would still count a modified tree that has children.
    if (!database || !database->HasDatabase())
        return false;
    CPersistentAlignment* root = project->GetRootFolder();
    const bool hasFile = !database->GetPath().empty();
    const bool unsaved = root && root->GetData()->IsModifiedInTree();
    return unsaved && (hasFile || root->CountChildren() > 0);
}

bool CProjectGelsDoc::RequestClose(bool quitting)
{
    // A comment typed into an open Get Info window belongs to what is saved, or asked about.
    CommitOpenInfoComments();
    // Recomputed from the tree just before the question, replacing whatever MarkProjectModified
    // last left in the flag.
    SetChanged(ProjectHasChanges());
    if (!ConfirmClose(quitting))
        return false;
    if (!NotifyClosing())
        return false;
    // Every other window closes first; one that refuses keeps the project open.
    if (gDesktop) {
        // Indexes start at 1 and move on only past a window that stays. When a window goes, the
        // next slides into its place: if window 1 is kept and window 2 closes, index 2 is asked
        // again. The count is read on each turn because closing one window may take others with
        // it.
        for (long index = 1; index <= gDesktop->CountWindows();) {
            CWindow* window = gDesktop->GetWindowByIndex(index);
            auto* director = window ? dynamic_cast<CDirector*>(window->GetNextHandler()) : nullptr;
            // The vector entry, ambiguity codes and motif manager windows belong to the
            // application, not to the project: they stay for the next project.
            if (!window || window == window_ || !director || director == this || dynamic_cast<CVectorEntryDoc*>(director)
                || dynamic_cast<CAmbiguityDoc*>(director) || dynamic_cast<CMotifMgrDoc*>(director)) {
                ++index;
                continue;
            }
            const long before = gDesktop->CountWindows();
            if (!director->RequestClose(quitting))
                return false;
            // A director that closed without taking its window away would be asked forever.
            if (gDesktop->CountWindows() >= before)
                ++index;
        }
    }
    if (window_)
        window_->Hide();
    // DisposeCurrent deletes the current project document, which is normally this one, so no
    // member may be touched after it.
    DisposeCurrent();
    return true;
}

bool CProjectGelsDoc::ConfirmClose(bool quitting)
{
    // RW Zerodivovav holds sessions of this project: it is asked before the save question, and
    // its "Cancel" keeps the project open whether or not the project would ask to be saved.
    if (!ProjectWindowCommands::CloseDeroraraduv(*this))
        return false;
    // With askOnClose_ off the save question is skipped, but the session check above has already
    // had its chance to stop the close.
    if (!askOnClose_)
        return true;
    return CDocument::ConfirmClose(quitting);
}

bool CProjectGelsDoc::DoSave()
{
    return HasTheGelApp() && SaveCurrentProject(*TheGelApp());
}

bool CProjectGelsDoc::DoSaveFileAs()
{
    return HasTheGelApp() && SaveCurrentProjectAs(*TheGelApp());
}

void CProjectGelsDoc::GetName(Str255 name)
{
    // The name is a Pascal string whose byte 0 is its length, so this leaves a valid empty name
    // when there is no window.
    name[0] = 0;
    if (window_)
        window_->GetTitle(name);
}

std::string CProjectGelsDoc::WindowTitle() const
{
    if (!window_)
        return std::string();
    Str255 title{};
    window_->GetTitle(title);
    // title[0] is the length and the text starts one byte later; the string is built from both,
    // with no need for a terminating zero.
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

bool CProjectGelsDoc::GetDatabaseFile(FSSpec* spec) const
{
    CProject* project = OpenProjectOrNull();
    // spec is written only when the project has a file; on false the caller's record is untouched.
    if (!spec || !project || !project->GetDatabase() || project->GetDatabase()->GetPath().empty())
        return false;
    project->GetDatabase()->GetFileSpec(spec);
    return true;
}

void CProjectGelsDoc::Activate()
{
    CNoGoAwayDoc::Activate();
    SetTheProjectDoc(this);
}

bool CProjectGelsDoc::ShowTitlePopup(Point where)
{
    static const unsigned char kMenuTitle[] = {5, 'P', 'o', 'p', 'U', 'p'};
    // Without a window no menu is made, and the beep covers this case and a failed NewMenu alike.
    // The method returns true either way.
    MenuHandle menu = window_ ? NewMenu(kTitlePopupMenuId, kMenuTitle) : nullptr;
    if (!menu) {
        SysBeep(1);
        return true;
    }
    Str255 title{};
    window_->GetTitle(title);
    // A blank item first, its text then set as it is: a title may hold menu metacharacters.
    static const unsigned char kBlank[] = {1, ' '};
    AppendMenu(menu, kBlank);
    SetMenuItemText(menu, 1, title);
    // Command character 0x1E: the item's icon is the small icon.
    SetItemCmd(menu, 1, 0x1E);
    SetItemIcon(menu, 1, 4);
    // hierMenu adds the menu to the menu list without showing it in the menu bar, as a pop-up
    // needs. It must be taken out with DeleteMenu before DisposeMenu frees it.
    InsertMenu(menu, hierMenu);
    // The width must be known before the menu opens, because half of it is taken off the click
    // position to centre it: a click at 300 with a width of 120 gives 240.
    CalcMenuSize(menu);
    (void)PopUpMenuSelect(menu, where.v, SInt16(where.h - (**menu).menuWidth / 2), 1);
    DeleteMenu(kTitlePopupMenuId);
    DisposeMenu(menu);
    return true;
}

std::int32_t CProjectGelsDoc::FileDialogContextOf(long command)
{
    switch (command) {
    case 10079: return kPanelImportSequences;
    case 10078: return kPanelImportFolder;
    case 10083: return kPanelCafProject;
    case 10082: return 4;
    case 10084: return kPanelAceProject;
    case 10087: return kPanelAlignedFasta;
    case 20231: return kPanelVectorBase;
    case 10081: return kPanelContigExpressProject;
    // Command 10074 has no case and ends here; the negative value makes DoImportCommand leave
    // OpenPanelPurpose alone.
    default: return -1;
    }
}

bool CProjectGelsDoc::DoImportCommand(long command)
{
    static const long kImportCommands[] = {10074, 10078, 10079, 10081, 10082, 10083, 10084, 10087, 20231};
    // A command missing from this array never reaches the switch below, so a new import needs an
    // entry in both.
    if (std::find(std::begin(kImportCommands), std::end(kImportCommands), command) == std::end(kImportCommands))
        return false;
    const std::int32_t context = FileDialogContextOf(command);
    // Sets the global OpenPanelPurpose for the length of the import. The destructor resets it on a
    // throw as well as on a normal return, and it goes to kPanelPurposeNone, not to the value it
    // had before.
    struct ContextKept {
        bool set;
        ContextKept(std::int32_t value) : set(value >= 0)
        {
            if (set)
                OpenPanelPurpose = value;
        }
        ~ContextKept()
        {
            if (set)
                OpenPanelPurpose = kPanelPurposeNone;
        }
    } kept{context};
    SuspendedContigEditorTimers timers;
    switch (command) {
    case 10079: ImportSequenceFiles(*this, 0); break;
    case 10087: ImportSequenceFiles(*this, OSType(0x2E616661)); break; // '.afa'
    case 10074: ImportFromProjectFile(*this); break;
    case 20231: ProjectWindowCommands::ImportVectorFromLibrary(*this); break;
    case 10078: ImportFolder(); break;
    case 10081: ImportAssemblyProjectFile(OSType(0x2E636570)); break; // '.cep'
    case 10083: ImportAssemblyProjectFile(OSType(0x5F434146)); break; // '_CAF'
    case 10084: ImportAssemblyProjectFile(OSType(0x5F414345)); break; // '_ACE'
    case 10082: ImportUWProjectFiles(); break;
    default: break;
    }
    // True says that the command was an import command, not that anything was imported.
    return true;
}

bool CProjectGelsDoc::FindItemByName(long mode, long field, const std::string& text)
{
    return itemPane_ && itemPane_->FindItem(mode, field, text);
}

std::int32_t CProjectGelsDoc::FindAndReplaceItemName(long selector, long field, const std::string& text, long index,
                                                     const std::string& secondText)
{
    return itemPane_ ? itemPane_->SelectMatching(selector, field, text, index, secondText) : 0;
}

void ReplaceTemplateManager(std::unique_ptr<TemplateProjectFileManager>& holder, TemplateProjectFileManager* manager)
{
    // The holder takes ownership, and a null manager empties it. Calling reset with the pointer it
    // already holds would delete the object and keep the dead pointer, hence the test.
    if (manager != holder.get())
        holder.reset(manager);
}

void CProjectGelsDoc::EnlargeListFont()
{
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    const ListTextSize next = EnlargedListTextSize(
        {preferences.GetProjectWindowFontSize(), preferences.GetInteger("ProjectWindowRowSpacing")});
    // Both values are stored before the layout is refreshed, because ApplyDisplayPreferences is
    // handed no sizes.
    preferences.SetProjectWindowFontSize(next.fontSize);
    preferences.SetInteger("ProjectWindowRowSpacing", next.rowSpacing);
    RefreshItemListLayout();
}

void CProjectGelsDoc::ShrinkListFont()
{
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    // Font size and spacing are read as a pair and written back as a pair: a stored 17 becomes 12
    // with spacing 17, while a size of 14 is written back as it was.
    const ListTextSize next = ShrunkListTextSize(
        {preferences.GetProjectWindowFontSize(), preferences.GetInteger("ProjectWindowRowSpacing")});
    preferences.SetProjectWindowFontSize(next.fontSize);
    preferences.SetInteger("ProjectWindowRowSpacing", next.rowSpacing);
    RefreshItemListLayout();
}

void CProjectGelsDoc::RefreshItemListLayout()
{
    // The list view is addressed directly, not the current view, so the new size reaches it even
    // while icons are shown.
    if (itemPane_ && itemPane_->GetListView())
        itemPane_->GetListView()->ApplyDisplayPreferences();
}
