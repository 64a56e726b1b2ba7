// How the contig editor reaches the multi-trace window, which lives in the chromatogram displays
// above this library: the window installs its hook when its library is set up. Without one the
// editor offers no multi-trace window (command 11400 stays off).
#pragma once

class CConcensusDoc;

class MultiTraceWindowHook {
public:
    static constexpr long cmdShowSelectionTraces = 11400;
    virtual ~MultiTraceWindowHook() = default;
    // Fills the window with the traces of the editor's selection, making and showing it first.
    virtual void ShowSelectionTraces(CConcensusDoc& editor) = 0;
    // The editor is going: the window forgets it as its owner.
    virtual void EditorClosing(CConcensusDoc& editor) = 0;
};

// Null removes it; answers the one installed before.
MultiTraceWindowHook* InstallMultiTraceWindowHook(MultiTraceWindowHook* hook);
MultiTraceWindowHook* TheMultiTraceWindowHook();
