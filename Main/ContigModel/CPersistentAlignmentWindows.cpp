// The item's own window operations: opening its editor and printing its chromatogram, both
// through the item's window link.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/Framework/CDirector.h"
#include "Platform/PascalStrings.h"

bool CPersistentAlignment::OpenEditor(const Rect* frame, bool bringForward, CDirector** editor)
{
    // Cleared first, so a caller that gets false from the check below does not keep an old
    // pointer.
    if (editor)
        *editor = nullptr;
    if (IsContig() && CountChildren() == 0)
        return false;
    const CPersistentAlignment* parent = GetParent();
    // Only the direct parent counts, not a contig further up.
    const bool fragmentOfContig = parent && parent->IsContig();
    return fWindows->OpenEditor(frame, bringForward, editor, fragmentOfContig);
}

// Uses the trace window if one is open and leaves it open under its own title. Otherwise a
// temporary window is opened, titled, printed and closed again, also when printing throws. An item
// that has children or cannot revert is refused.
bool CPersistentAlignment::PrintTrace(std::int16_t flag)
{
    if (CountChildren() != 0 || !fData->CanRevert())
        return false;
    CDataToUIInterface& windows = *fWindows;
    const bool temporary = windows.GetTraceWindow() == nullptr;
    if (temporary)
        windows.ShowTraceWindow(true);
    CDirector* trace = windows.GetTraceWindow();
    if (!trace)
        return false;
    bool printed = false;
    try {
        if (temporary) {
            Str255 title;
            StringToPascal("{Experimental Data} " + GetName(), title);
            trace->SetWindowTitle(title);
        }
        // A trace window of another type is not printed and the answer stays false, but the
        // temporary window is still closed below.
        if (auto* window = dynamic_cast<CItemWindow*>(trace))
            printed = window->PrintItemWindow(flag);
    } catch (...) {
        if (temporary)
            windows.CloseTraceWindow();
        throw;
    }
    if (temporary)
        windows.CloseTraceWindow();
    return printed;
}
