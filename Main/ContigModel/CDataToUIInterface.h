// CDataToUIInterface: the link from one project item to the windows open on it. Every change of
// the item reaches them as a change code and a notice record; the sender of a change does not
// receive its own notice. It remembers which of the item's windows are open, so that asking for
// a window a second time brings the open one forward and closing the item closes its windows.
//
// The windows live in libraries above the model (the sequence editor's, the chromatograms', the
// contig editor's), which the model must not link. They reach it through one small mechanism:
// each upper library installs, at start-up, a maker for the kinds of window it provides
// (InstallWindowMaker); its documents also derive from CItemWindow, through which the model asks
// them to reload, refresh, take a mark or print without knowing their classes. A window the
// program has no maker for cannot be opened: asking for one is reported as error -4
// (unimplemented), like any other failure to make a window. The feature list window sits below
// the model (Main/Features) and is made directly.
//
// A maker puts the document into the slot it is given as soon as it exists and then initialises
// it; when the initialisation throws, the interface deletes the half-made document, clears the
// slot and reports the error. Every document forgets itself (Forget...) when it closes.
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class CPersistentAlignment;
class CDirector;
class CView;
class CFeatureListDocument;

struct ChangeNotice {
    std::uint32_t kind = 0; // 'Feat' for a feature of the item changed, else 0
    std::uint32_t tag = 0;  // '+Kid', '-Kid', '+Kds', '-Kds', '\xC6Kid', '\xC6Kds', 'KdKO', 'Modi' or 0
    std::uint32_t unused2 = 0;
    std::uint32_t unused3 = 0;
    std::uint32_t ticks = 0;
    CPersistentAlignment* item = nullptr;
    CPersistentAlignment* secondItem = nullptr;
    // With 'Feat' 'Modi': the changed feature's first and last base (the item's own numbering),
    // owned by the sender for the length of the notice.
    const std::int32_t* featureRange = nullptr;
};

namespace NoticeTag {
constexpr std::uint32_t kAddedChild = 0x2B4B6964;   // '+Kid'
constexpr std::uint32_t kRemovedChild = 0x2D4B6964; // '-Kid'
constexpr std::uint32_t kAddedChildren = 0x2B4B6473; // '+Kds'
constexpr std::uint32_t kRemovedChildren = 0x2D4B6473; // '-Kds'
constexpr std::uint32_t kMovedChild = 0xC64B6964;   // delta sign, 'Kid'
constexpr std::uint32_t kSortedChildren = 0xC64B6473; // delta sign, 'Kds'
constexpr std::uint32_t kFeatureKind = 0x46656174;     // 'Feat'
constexpr std::uint32_t kModified = 0x4D6F6469;        // 'Modi'
} // namespace NoticeTag

// What the model asks of an item's document whatever its class. Every operation defaults to
// doing nothing (printing: false).
class CItemWindow {
public:
    virtual ~CItemWindow() = default;
    // The Get Info window re-reads the item; an editor redraws its pane.
    virtual void ReloadItem() {}
    // A sequence editor: true. Only a sequence editor takes a mark or stays open.
    virtual bool IsSequenceEditor() const { return false; }
    // The document's mark and bit 2 of its pane's flags.
    virtual void SetEditorMark(bool mark, bool paneFlag)
    {
        (void)mark;
        (void)paneFlag;
    }
    // A sequence editor marked to stay open when its item closes windows.
    virtual bool StaysOpenWithItem() const { return false; }
    // A contig editor reads the contig's columns again after the contig was refitted.
    virtual void RefreshAfterRefit() {}
    // Prints the document's first pane when it can; the printing's result.
    virtual bool PrintItemWindow(std::int16_t flag)
    {
        (void)flag;
        return false;
    }
};

enum class ItemWindowKind : int {
    TraceInfo,      // trace information window
    Info,           // Get Info
    Notes,          // notes window
    SequenceEditor, // editor of an item without members
    ContigEditor,   // editor of an item with members
    FreezerEditor,  // editor of a freezer
    Trace,          // chromatogram trace window
    Count
};

struct ItemWindowRequest {
    Point position{};      // notes: where the window goes (0, 0: the system's choice)
    Rect frame{};          // editors: the frame for the new window (empty: the system's choice)
    bool stayHidden = false; // trace: a document for printing, never shown
};

// Makes the document for the item, puts it into `slot` at once, initialises it.
using ItemWindowMaker = std::function<void(CPersistentAlignment& item, CDirector*& slot, const ItemWindowRequest& request)>;

// Two kinds of observer hear the item's changes: functions (Subscribe with a sender key) and the
// framework's collaborators (Subscribe with the observer, heard in OnSourceChanged with this
// interface as the source, the change code as the reason and the ChangeNotice as the data). The
// observer whose address is the broadcast's sender hears nothing of it.
class CDataToUIInterface : public CCollaborator {
public:
    // The item owns the interface and outlives it: it is not counted here.
    explicit CDataToUIInterface(CPersistentAlignment* item = nullptr) : fItem(item) {}
    ~CDataToUIInterface() override;
    CDataToUIInterface(const CDataToUIInterface&) = delete;
    CDataToUIInterface& operator=(const CDataToUIInterface&) = delete;

    static void InstallWindowMaker(ItemWindowKind kind, ItemWindowMaker maker);
    static bool HasWindowMaker(ItemWindowKind kind);

    CPersistentAlignment* GetAlignment() const { return fItem; }
    // The item is going: its windows close without writing into it.
    void DetachItem() { fItem = nullptr; }

    using Observer = std::function<void(std::int32_t code, const ChangeNotice& notice)>;

    // Returns a handle for Unsubscribe. `window` identifies the observer as a sender.
    std::int32_t Subscribe(const void* window, Observer observer);
    void Unsubscribe(std::int32_t handle);
    void Subscribe(CCollaborator* observer);
    void Unsubscribe(CCollaborator* observer);
    // The collaborators but the broadcast's sender; a null info arrives as a pointer to a zero word.
    void NotifyObservers(long reason, void* info) override;
    // Delivers to every observer but the sender.
    void Broadcast(std::int32_t code, const void* sender, const ChangeNotice& notice);
    std::int32_t CountWindows() const { return std::int32_t(fObservers.size()); }

    // ---- the windows ----
    // Each makes its window when none is open, then brings it forward. A window that cannot be
    // made is deleted again and the error reported under the context given beside it.
    void ShowTraceInfo();                // errors propagate; the busy cursor spins meanwhile
    void ShowInfoWindow();               // 4003, 22
    void ShowNotes(Point position);      // 4003, 23
    void ShowFeatureList();              // 4001, 15
    void ShowFeatureListAt(Point where); // 4001, 15; only a new window moves to the point
    void ShowTraceWindow(bool stayHidden = false);
    // Opens (or brings forward) the item's editor; the editor through `editor`. A folder opens
    // nothing: the program has no project window to bring forward. Failures are reported (4001,
    // 14) and still answer true.
    bool OpenEditor(const Rect* frame, bool bringForward, CDirector** editor, bool mark);

    void CloseInfoWindow();
    void CloseTraceWindow();
    // A sequence editor marked to stay open stays; any other editor is deleted.
    void CloseEditor();
    // Get Info, notes, trace information, the editor (as CloseEditor) and the trace window; the
    // feature list window stays until the interface itself goes.
    void CloseAllWindows();
    void RefreshInfoWindow();
    void UpdateInfoWindow() { RefreshInfoWindow(); }
    void RefreshEditor();
    // The open editor follows a refit of the item (CPersistentAlignment::RefitContig's refresh).
    void RefreshEditorAfterRefit();
    void SetEditorMark(bool mark, bool paneFlag);
    void RefreshTextPane();
    void RefreshFeatureList();

    // Clears every slot that holds the window (each window calls it as it closes).
    void ForgetWindow(const CDirector* window);
    CDirector* GetDocument() const { return fEditor; }
    bool HasDocument() const { return fEditor != nullptr; }
    void SetDocument(CDirector* editor) { fEditor = editor; }
    void ForgetDocument() { fEditor = nullptr; }
    CDirector* GetTraceInfoWindow() const { return fTraceInfo; }
    void SetTraceInfoWindow(CDirector* window) { fTraceInfo = window; }
    void ForgetTraceInfoWindow() { fTraceInfo = nullptr; }
    CDirector* GetInfoWindow() const { return fInfo; }
    void SetInfoWindow(CDirector* window) { fInfo = window; }
    void ForgetInfoWindow() { fInfo = nullptr; }
    CDirector* GetNotesWindow() const { return fNotes; }
    void SetNotesWindow(CDirector* window) { fNotes = window; }
    void ForgetNotesWindow() { fNotes = nullptr; }
    CDirector* GetTraceWindow() const { return fTrace; }
    void SetTraceWindow(CDirector* window) { fTrace = window; }
    void ForgetTraceWindow() { fTrace = nullptr; }
    CView* GetTextPane() const { return fTextPane; }
    void SetTextPane(CView* pane) { fTextPane = pane; }
    void ForgetTextPane() { fTextPane = nullptr; }
    CFeatureListDocument* GetFeatureList() const { return fFeatureList; }
    void SetFeatureList(CFeatureListDocument* window) { fFeatureList = window; }
    // Only when the slot holds that window: a newer one stays remembered.
    void ForgetFeatureList(CFeatureListDocument* window)
    {
        if (fFeatureList == window)
            fFeatureList = nullptr;
    }

    // Asks the user to confirm or change the choice (0 the selected bases, 1-3 a reading frame;
    // taken modulo 4) in the "Export Protein" or "Copy Protein" dialog, then writes the item's
    // translation to a file the user picks or copies it. Without a selection (count 0) the
    // selected bases cannot be chosen and the first frame is offered instead. False when the
    // dialog was cancelled or there is no item; true once the text was made, also when the save
    // panel was cancelled.
    bool ExportProteinTranslation(std::int32_t first, std::int32_t count, std::int32_t choice, bool toFile);

private:
    struct Entry {
        std::int32_t handle;
        const void* window;
        Observer observer;
    };
    // Makes the window of the kind into `slot` unless one is there. False (slot empty) when it
    // could not be made: reported under the context when listId is not 0, else rethrown.
    bool MakeWindow(ItemWindowKind kind, CDirector*& slot, const ItemWindowRequest& request, std::int16_t listId,
                    std::int16_t index);
    void ShowFeatureListAt(const Point* where);
    static void BringForward(CDirector* window);
    static void DeleteWindow(CDirector*& slot);

    CPersistentAlignment* fItem = nullptr;
    CDirector* fTraceInfo = nullptr;
    CDirector* fInfo = nullptr;
    CDirector* fEditor = nullptr;
    CDirector* fNotes = nullptr;
    CDirector* fTrace = nullptr;
    CView* fTextPane = nullptr;
    CFeatureListDocument* fFeatureList = nullptr;
    std::vector<Entry> fObservers;
    std::int32_t fNextHandle = 1;
};
