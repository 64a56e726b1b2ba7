// The open contig editors visited together, and an editor's view kept across its rebuild.
#include "Main/ContigEditor/ContigEditorViewState.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/CHSplitPane.h"
#include "Platform/UI/Windows.h"

// Walks the open windows for contig editors and carries an editor's view over its own replacement.
// ReopenAllContigEditors drives the rest: for each collected editor it captures the view state,
// closes the editor, opens a new one on the same contig and restores the state there. The order
// matters, because the state must be read while the old editor exists and nothing may touch that
// editor after the close. Capture and restore mirror each other part by part, so a field added to
// one needs its counterpart in the other.
void ForEachOpenContigEditor(const std::function<void(CConcensusDoc&)>& operation)
{
    std::vector<CConcensusDoc*> editors;
    for (WindowPtr window = FrontWindow(); window; window = GetNextWindow(window)) {
        CWindow* object = FindWindowObject(window);
        if (auto* editor = object ? dynamic_cast<CConcensusDoc*>(object->GetNextHandler()) : nullptr)
            editors.push_back(editor);
    }
    for (CConcensusDoc* editor : editors)
        operation(*editor);
}

void ReopenAllContigEditors()
{
    ForEachOpenContigEditor([](CConcensusDoc& editor) {
        ContigEditorViewState state;
        editor.CaptureViewState(state);
        // This counted reference keeps the contig alive across the close, since it is needed again
        // to open the new editor. From the close on, `editor` must not be used.
        HXCounted<CPersistentAlignment> contig = HXCounted<CPersistentAlignment>::Share(editor.GetContig());
        contig->Windows().CloseEditor();
        CDirector* director = nullptr;
        // When no editor opens, or the director is not a contig editor, the captured state is
        // simply dropped and the loop goes on to the next editor.
        if (contig->OpenEditor(nullptr, true, &director))
            if (auto* reopened = dynamic_cast<CConcensusDoc*>(director))
                reopened->RestoreViewState(state);
    });
}

void CConcensusDoc::CaptureViewState(ContigEditorViewState& state)
{
    // Starts from the defaults, so that a state used before carries nothing over and every part
    // skipped below reads as not captured.
    state = ContigEditorViewState();
    static constexpr std::pair<View, long> kViewCommands[] = {{View::kBases, kCommandShowBases},
        {View::kOverview, kCommandShowOverview}, {View::kMap, kCommandShowMap},
        {View::kSummary, kCommandShowSummary}, {View::kCoverage, kCommandShowCoverage}};
    // With none of these views current the command stays 0, which RestoreViewState answers by
    // showing the bases.
    for (const auto& [view, command] : kViewCommands)
        if (IsViewCurrent(view))
            state.viewCommand = std::int16_t(command);
    state.rulerHidden = currentView_ && currentView_->IsCollapsed();
    if (splitPane_)
        state.divider = splitPane_->GetSplit();
    if (selection_) {
        state.selectionKind = selection_->GetKind();
        if (state.selectionKind == CContigSelection::kRows) {
            CPersistentAlignment& contig = GetItem();
            // Children are numbered from 1. The rows are kept as counted items rather than row
            // numbers, so they can still be found if the order changes.
            for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
                if (CPersistentAlignment* child = contig.GetChild(row); child && selection_->IsRowSelected(child))
                    state.selectedRows.push_back(HXCounted<CPersistentAlignment>::Share(child));
        } else if (state.selectionKind >= CContigSelection::kOutsideFragment) {
            CPersistentAlignment* item = nullptr;
            if (selection_->GetBaseSelection(&item, &state.start, &state.end) && item)
                state.item = HXCounted<CPersistentAlignment>::Share(item);
        }
    }
    if (WindowPtr window = window_ ? window_->GetMacWindow() : nullptr) {
        Rect frame{};
        GetWindowBounds(window, kWindowContentRgn, &frame);
        state.frameTop = frame.top;
        state.frameLeft = frame.left;
        state.frameBottom = frame.bottom;
        state.frameRight = frame.right;
    }
    if (baseList_)
        baseList_->GetPosition(&state.leftColumn, &state.topRow);
}

void CConcensusDoc::RestoreViewState(const ContigEditorViewState& state)
{
    // Accepts 11241 and 11250 to 11253: 11251 (bases) passes, while 0 and 11254 (coverage) fall
    // through to the bases.
    const long view = state.viewCommand;
    if (view >= 11241 && view <= 11253 && !(view >= 11242 && view <= 11249))
        HandleCommand(view);
    // A view that cannot be restored (the coverage graph, made anew for each editor) gives way to
    // the bases, where the rebuilt editor's selection and scrolling are seen.
    else
        HandleCommand(kCommandShowBases);
    if (state.rulerHidden)
        HandleCommand(10030);
    // A divider of 0 stands for none captured, and the new editor's own split is then left as it
    // is.
    if (splitPane_ && state.divider != 0)
        splitPane_->SetSplit(state.divider);
    if (selection_) {
        selection_->DeselectAll();
        // A selection at the first column (0) is a selection too: only a missing range is left out.
        const bool range = state.start >= 0 && state.end >= 0;
        switch (state.selectionKind) {
        case CContigSelection::kRows:
            for (const HXCounted<CPersistentAlignment>& row : state.selectedRows)
                if (row->GetParent() == &GetItem())
                    selection_->SelectRow(row.Get());
            // Announced once after all the rows are in, not for each row.
            if (!state.selectedRows.empty())
                selection_->RowSelectionChanged();
            break;
        case CContigSelection::kOutsideFragment:
        case CContigSelection::kFragmentBases:
            if (range && state.item)
                selection_->SelectRange(state.item.Get(), state.start, state.end);
            break;
        case CContigSelection::kConsensus:
            if (range)
                selection_->SelectConsensusRange(state.start, state.end);
            break;
        default: break;
        }
    }
    if (baseList_) {
        // LongPoint takes the row first and the column second, the reverse of the argument order
        // GetPosition has in the capture.
        const LongPoint position{state.topRow, state.leftColumn};
        baseList_->ScrollTo(&position, true);
    }
    if (WindowPtr window = window_ ? window_->GetMacWindow() : nullptr) {
        // An empty frame, such as the all-zero one captured without a window, leaves the new
        // window where it opened. Otherwise left 40, right 840, top 60, bottom 660 gives a content
        // area of 800 by 600 placed at 40, 60.
        if (state.frameRight > state.frameLeft && state.frameBottom > state.frameTop) {
            SizeWindow(window, SInt16(state.frameRight - state.frameLeft), SInt16(state.frameBottom - state.frameTop), true);
            MoveWindow(window, state.frameLeft, state.frameTop, false);
        }
        Rect bounds{};
        GetWindowPortBounds(window, &bounds);
        (void)InvalWindowRect(window, &bounds);
    }
}
