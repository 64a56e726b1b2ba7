// How the contig editor reaches the multi-trace window, which lives in the chromatogram displays
// above this library: the window installs its hook when its library is set up. Without one the
// editor offers no multi-trace window (command 11400 stays off).
#pragma once

#include <cstdint>

class CConcensusDoc;
class CDocument;

class MultiTraceWindowHook {
public:
    static constexpr long cmdShowSelectionTraces = 11400;
    // The commands on which an open window follows the editor's selection: 121212 after a
    // consensus range is selected, 121214 after any selection.
    static constexpr long cmdFollowConsensusRange = 121212, cmdFollowSelection = 121214;
    virtual ~MultiTraceWindowHook() = default;
    // Fills the window with the traces of the editor's selection, making it first. A window shown
    // for the first time is placed (where it was last, else beside the editor) when asked, and
    // shown; one shown already comes to the front only when asked.
    virtual void FillSelectionTraces(CConcensusDoc& editor, bool bringToFront, bool placeOnFirstShow) = 0;
    // The variance tables' way in: the editor shows its selection's traces without placing the
    // window (the tables arrange their windows themselves).
    void ShowSelectionTraces(CConcensusDoc& editor);
    // While suspended the window does not fill again at every step of a long edit: a request is
    // only remembered, and resuming fills it once for the editor that owns it.
    virtual void SuspendUpdates() {}
    virtual void ResumeUpdates() {}
    // True (and the request remembered) while the window exists and is suspended.
    virtual bool DeferWhileSuspended() { return false; }
    // The editor's selection changed: a window that is shown with this editor's traces shows the
    // new selection's, without coming to the front; any other window stays as it is.
    virtual void FollowSelection(CConcensusDoc& editor) = 0;
    // The editor is going: the window forgets it as its owner.
    virtual void EditorClosing(CConcensusDoc& editor) = 0;
    // The window's document, null while there is none; whether it is shown; and whether the frame
    // it was last left in is kept and lies wholly on the desktop (it then opens there).
    virtual CDocument* GetTraceDocument() const { return nullptr; }
    virtual bool IsTraceWindowShown() const { return false; }
    virtual bool HasUsableSavedFrame() const { return false; }
    // The window closed and its document deleted (the next request makes a new one).
    virtual void DestroyTraceWindow() {}
    // Where the next fill places each pane's samples about its base: 1 on the left (the editor's
    // cursor went down the columns), 3 on the right (up them), 2 centred; the answer is the code
    // that was stored before. The window keeps the code until it is given another.
    virtual std::int16_t SetDirectionCode(std::int16_t code)
    {
        (void)code;
        return 2;
    }
    // The contig columns the shown window's traces show; false while it shows none.
    virtual bool GetShownRange(std::int32_t* first, std::int32_t* last) const
    {
        (void)first;
        (void)last;
        return false;
    }
};

// Null removes it; answers the one installed before.
MultiTraceWindowHook* InstallMultiTraceWindowHook(MultiTraceWindowHook* hook);
MultiTraceWindowHook* TheMultiTraceWindowHook();
