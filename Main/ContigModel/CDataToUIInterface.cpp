/*
 * Opens, refreshes and closes the windows on one project item, and passes the item's changes on to
 * whoever watches it. A request for a window goes through MakeWindow, which calls the maker
 * installed for that kind, and then BringForward; the feature list is built directly instead.
 * Changes sent through Broadcast reach the subscribed functions first, then the collaborators
 * walked in NotifyObservers. The makers and the current sender are shared by the whole process,
 * while slots and subscriptions belong to one interface. A maker must be installed before its kind
 * of window is asked for.
 */
#include "Main/ContigModel/CDataToUIInterface.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/ProteinExport.h"
#include "Main/Features/CFeatureListDocument.h"
#include "Main/Features/FeatureListing.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Error contexts: 'STR#' 4001 (dialogs and windows) and 4003 (item windows).
constexpr std::int16_t kDialogContexts = 4001, kItemContexts = 4003;
constexpr std::int16_t kOpeningEditor = 14, kOpeningFeatureList = 15;
constexpr std::int16_t kOpeningInfo = 22, kOpeningNotes = 23;
// A window kind no installed library provides.
constexpr std::int16_t kNoWindowOfThatKind = -4;
// How far a new editor is moved from the frame it is staggered from.
constexpr SInt16 kStagger = 20;

// Built on the first call, so a library can install its makers during static initialisation
// whatever order the libraries start in. A kind without a maker holds an empty function, which
// tests false.
std::array<ItemWindowMaker, std::size_t(ItemWindowKind::Count)>& Makers()
{
    static std::array<ItemWindowMaker, std::size_t(ItemWindowKind::Count)> makers;
    return makers;
}

// The sender of the broadcast under way, for the collaborators' walk; process-wide, as broadcasts
// nest only on the main thread.
const void* gBroadcastOrigin = nullptr;

// The arrow comes back however the opening ends.
struct ArrowAtEnd {
    ~ArrowAtEnd() { CursorAnimator::ShowArrow(); }
};

} // namespace

void CDataToUIInterface::InstallWindowMaker(ItemWindowKind kind, ItemWindowMaker maker)
{
    if (kind >= ItemWindowKind::Count)
        return;
    Makers()[std::size_t(kind)] = std::move(maker);
}

bool CDataToUIInterface::HasWindowMaker(ItemWindowKind kind)
{
    return kind < ItemWindowKind::Count && bool(Makers()[std::size_t(kind)]);
}

CDataToUIInterface::~CDataToUIInterface()
{
    // From here GetAlignment answers null, which tells a document closing below that it must not
    // write into the item.
    fItem = nullptr;
    DeleteWindow(fTraceInfo);
    DeleteWindow(fInfo);
    // Unlike CloseEditor, no editor stays: it would outlive the item it shows.
    DeleteWindow(fEditor);
    DeleteWindow(fNotes);
    DeleteWindow(fTrace);
    if (CFeatureListDocument* list = fFeatureList) {
        fFeatureList = nullptr;
        delete list;
    }
    fTextPane = nullptr;
}

std::int32_t CDataToUIInterface::Subscribe(const void* window, Observer observer)
{
    fObservers.push_back({fNextHandle, window, std::move(observer)});
    return fNextHandle++;
}

void CDataToUIInterface::Unsubscribe(std::int32_t handle)
{
    std::erase_if(fObservers, [handle](const Entry& entry) { return entry.handle == handle; });
}

void CDataToUIInterface::Broadcast(std::int32_t code, const void* sender, const ChangeNotice& notice)
{
    const auto observers = fObservers; // an observer may close itself
    for (const Entry& entry : observers)
        if (!sender || entry.window != sender)
            entry.observer(code, notice);
    if (!GetObservers())
        return;
    // Observers may broadcast again while they are being told. The struct keeps the outer sender
    // and puts it back on leaving, also after an exception; otherwise the outer walk would go on
    // with the inner sender and skip the wrong observer.
    struct Origin {
        const void* saved = gBroadcastOrigin;
        ~Origin() { gBroadcastOrigin = saved; }
    } origin;
    gBroadcastOrigin = sender;
    ChangeNotice record = notice;
    NotifyObservers(code, &record);
}

void CDataToUIInterface::Subscribe(CCollaborator* observer)
{
    if (observer)
        observer->WatchSource(this);
}

void CDataToUIInterface::Unsubscribe(CCollaborator* observer)
{
    if (observer)
        observer->UnwatchSource(this);
}

void CDataToUIInterface::NotifyObservers(long reason, void* info)
{
    // Watchers read the record as a notice: a change sent without one reaches them as an empty
    // notice (its first word the zero older readers take), never as a shorter record.
    ChangeNotice none{};
    if (!info)
        info = &none;
    if (!GetObservers())
        return;
    CPtrArrayIterator<CCollaborator> it(GetObservers());
    CCollaborator* observer = nullptr;
    // The comparison is by address as a CCollaborator. A sender with several bases must pass that
    // base's address, or it may not match and will hear its own change. With no broadcast under
    // way the origin is null and nobody is skipped.
    while (it.Next(observer))
        if (observer && (!gBroadcastOrigin || static_cast<const void*>(observer) != gBroadcastOrigin))
            observer->OnSourceChanged(this, reason, info);
}

void CDataToUIInterface::DeleteWindow(CDirector*& slot)
{
    // The slot is cleared first: the window forgets itself as it goes, and must find it empty.
    CDirector* window = slot;
    slot = nullptr;
    delete window;
}

// Compares addresses without touching the window, so a document can call it from its destructor. A
// window found in no slot, as when DeleteWindow has already emptied it, changes nothing.
void CDataToUIInterface::ForgetWindow(const CDirector* window)
{
    if (!window)
        return;
    for (CDirector** slot : {&fTraceInfo, &fInfo, &fEditor, &fNotes, &fTrace})
        if (*slot == window)
            *slot = nullptr;
}

void CDataToUIInterface::BringForward(CDirector* window)
{
    if (CWindow* w = window ? window->GetWindow() : nullptr) {
        w->Show();
        w->Select();
    }
}

bool CDataToUIInterface::MakeWindow(ItemWindowKind kind, CDirector*& slot, const ItemWindowRequest& request,
                                    std::int16_t listId, std::int16_t index)
{
    if (slot)
        return true;
    try {
        const ItemWindowMaker& maker = Makers()[std::size_t(kind)];
        // Tested here so that both cases become a CException with code -4; calling an empty
        // std::function would throw std::bad_function_call instead.
        if (!maker || !fItem)
            throw CException(kNoWindowOfThatKind);
        maker(*fItem, slot, request);
        return slot != nullptr;
    } catch (const std::exception& error) {
        // The maker fills the slot before it initialises the document, so a failure can leave a
        // half-made one here. It goes before the error is rethrown or reported, and the next
        // request starts from an empty slot.
        DeleteWindow(slot);
        if (listId == 0)
            throw;
        ReportException(&error, listId, index);
        return false;
    }
}

void CDataToUIInterface::ShowTraceInfo()
{
    ArrowAtEnd arrow;
    CursorAnimator::Spin();
    if (MakeWindow(ItemWindowKind::TraceInfo, fTraceInfo, {}, 0, 0))
        BringForward(fTraceInfo);
}

void CDataToUIInterface::ShowInfoWindow()
{
    if (MakeWindow(ItemWindowKind::Info, fInfo, {}, kItemContexts, kOpeningInfo))
        BringForward(fInfo);
}

void CDataToUIInterface::ShowNotes(Point position)
{
    ItemWindowRequest request;
    request.position = position;
    if (MakeWindow(ItemWindowKind::Notes, fNotes, request, kItemContexts, kOpeningNotes))
        BringForward(fNotes);
}

void CDataToUIInterface::ShowTraceWindow(bool stayHidden)
{
    ItemWindowRequest request;
    request.stayHidden = stayHidden;
    // Noted before MakeWindow fills the slot. stayHidden holds back a trace window made by this
    // call; one that was already there comes forward even when stayHidden is true.
    const bool existed = fTrace != nullptr;
    if (MakeWindow(ItemWindowKind::Trace, fTrace, request, 0, 0) && (existed || !stayHidden))
        BringForward(fTrace);
}

void CDataToUIInterface::ShowFeatureList()
{
    ShowFeatureListAt(nullptr);
}

void CDataToUIInterface::ShowFeatureListAt(Point where)
{
    ShowFeatureListAt(&where);
}

void CDataToUIInterface::ShowFeatureListAt(const Point* where)
{
    if (!fFeatureList) {
        CFeatureListDocument* window = nullptr;
        try {
            if (!fItem)
                throw CException(kNoWindowOfThatKind);
            window = new CFeatureListDocument;
            fFeatureList = window;
            // The title names the item, so a new name of the item retitles the window; the
            // window stops listening as it closes.
            auto renames = std::make_shared<std::int32_t>(-1);
            window->IFeatureListDocument(gApplication, fItem->GetFeatureList(), fItem, FeatureListingTitle(fItem->GetName()),
                                         [this, renames](CFeatureListDocument* closing) {
                                             // The handle is -1 until Subscribe below returns, so
                                             // a window that closes earlier has nothing to
                                             // unsubscribe. It is shared because this callback is
                                             // made before the handle exists and is needed after
                                             // this method returns.
                                             if (*renames >= 0)
                                                 Unsubscribe(*renames);
                                             ForgetFeatureList(closing);
                                         });
            *renames = Subscribe(window, [this](std::int32_t code, const ChangeNotice&) {
                if (code == ChangeCode::kRenamed && fFeatureList && fItem)
                    fFeatureList->SetListingTitle(FeatureListingTitle(fItem->GetName()));
            });
            // The title's pop-up: the item and every item above it, each opening its own editor.
            window->SetPathProvider([item = fItem] {
                std::vector<ListingPathEntry> path;
                // Runs from the item upwards: for A inside B inside C the entries come as A, B, C.
                for (CPersistentAlignment* at = item; at; at = at->GetParent()) {
                    // The counted reference keeps the item alive for as long as its entry exists,
                    // so it can still be opened when the entry is chosen later.
                    auto held = HXCounted<CPersistentAlignment>::Share(at);
                    const std::int16_t icon = at->GetIconID() != 0 ? at->GetIconID() : at->ComputeIconID();
                    path.push_back({at->GetName(), icon, [held] { (void)held->OpenEditor(nullptr, true, nullptr); }});
                }
                return path;
            });
            if (where)
                window->MoveWindowTo(*where);
        } catch (const std::exception& error) {
            fFeatureList = nullptr;
            delete window;
            ReportException(&error, kDialogContexts, kOpeningFeatureList);
            return;
        }
    }
    fFeatureList->BringForward();
}

bool CDataToUIInterface::OpenEditor(const Rect* frame, bool bringForward, CDirector** editor, bool mark)
{
    ArrowAtEnd arrow;
    if (editor)
        *editor = nullptr;
    if (!fItem)
        return false;
    // A folder's window is the project window, which this program does not have yet.
    if (fItem->GetKind() == 1)
        return true;
    try {
        ItemWindowRequest request;
        const Rect remembered = fItem->GetWindowFrame();
        const Rect screen = Platform::ScreenBounds();
        Rect common;
        // A remembered frame is used when some part of it is on the screen. Otherwise the caller's
        // frame is taken, moved by 20 both ways: top 60, left 60 becomes 80, 80. When neither
        // serves, the frame stays empty and the choice is left to the maker.
        if (!EmptyRect(&remembered) && SectRect(&remembered, &screen, &common)) {
            request.frame = remembered;
        } else if (frame && !EmptyRect(frame)) {
            request.frame = *frame;
            OffsetRect(&request.frame, kStagger, kStagger);
        }
        fItem->SetWindowOpened(true);
        if (!fEditor) {
            // Kind 4 is tested before the children, because a freezer without any would otherwise
            // get a sequence editor. The three calls pass list 0, so a failure skips the rest of
            // the block and is reported once, by the catch below.
            if (fItem->GetKind() == 4) {
                MakeWindow(ItemWindowKind::FreezerEditor, fEditor, request, 0, 0);
            } else if (fItem->CountChildren() == 0) {
                CursorAnimator::Spin();
                // The mark goes to an editor made just now; one that was already open keeps the
                // mark it has.
                if (MakeWindow(ItemWindowKind::SequenceEditor, fEditor, request, 0, 0) && mark)
                    SetEditorMark(true, true);
            } else {
                MakeWindow(ItemWindowKind::ContigEditor, fEditor, request, 0, 0);
            }
        }
        if (bringForward)
            BringForward(fEditor);
        // When the editor cannot be made this is skipped and the caller's pointer keeps the null
        // set at the top, so callers must test the pointer and not the answer.
        if (editor)
            *editor = fEditor;
        fItem->BroadcastChange(ChangeCode::kIcon, nullptr);
    } catch (const std::exception& error) {
        ReportException(&error, kDialogContexts, kOpeningEditor);
    }
    return true;
}

void CDataToUIInterface::CloseInfoWindow()
{
    DeleteWindow(fInfo);
}

void CDataToUIInterface::CloseTraceWindow()
{
    DeleteWindow(fTrace);
}

void CDataToUIInterface::CloseEditor()
{
    // The cast gives null for a document that is not a CItemWindow, which is then deleted like any
    // other editor.
    if (auto* window = dynamic_cast<CItemWindow*>(fEditor); window && window->IsSequenceEditor() && window->StaysOpenWithItem())
        return;
    DeleteWindow(fEditor);
}

void CDataToUIInterface::CloseAllWindows()
{
    DeleteWindow(fInfo);
    DeleteWindow(fNotes);
    DeleteWindow(fTraceInfo);
    CloseEditor();
    DeleteWindow(fTrace);
    // Whatever else watches the item hears nothing more from it.
    fObservers.clear();
}

void CDataToUIInterface::RefreshInfoWindow()
{
    if (auto* window = dynamic_cast<CItemWindow*>(fInfo))
        window->ReloadItem();
}

void CDataToUIInterface::RefreshEditor()
{
    if (auto* window = dynamic_cast<CItemWindow*>(fEditor))
        window->ReloadItem();
}

void CDataToUIInterface::RefreshEditorAfterRefit()
{
    if (auto* window = dynamic_cast<CItemWindow*>(fEditor))
        window->RefreshAfterRefit();
}

void CDataToUIInterface::SetEditorMark(bool mark, bool paneFlag)
{
    if (auto* window = dynamic_cast<CItemWindow*>(fEditor); window && window->IsSequenceEditor())
        window->SetEditorMark(mark, paneFlag);
}

void CDataToUIInterface::RefreshTextPane()
{
    if (auto* pane = dynamic_cast<CPane*>(fTextPane))
        pane->InvalidateFrame();
}

void CDataToUIInterface::RefreshFeatureList()
{
    if (fFeatureList)
        fFeatureList->Refresh();
}

bool CDataToUIInterface::ExportProteinTranslation(std::int32_t first, std::int32_t count, std::int32_t choice, bool toFile)
{
    if (!fItem)
        return false;
    // C++ gives a negative remainder for a negative number, so 4 is added and the remainder taken
    // again: -1 becomes 3, 5 becomes 1.
    choice = ((choice % 4) + 4) % 4;
    if (!ChooseProteinExport(&choice, count > 0, toFile))
        return false;
    return ExportChosenProteinTranslation(*fItem, first, count, choice, toFile);
}
