// The sequence pane's answers to the person: clicks and drags, typing, the arrow keys, the
// display mode switch, the commands and their enabling, and the exports.
#include "Main/SequenceEditor/CEdna.h"

#include "Main/Restriction/CircularGenomeSizeDialog.h"

#include "Main/ContigModel/AlignmentCodonSource.h"
#include "Main/ContigModel/BaseRangeClipboard.h"
#include "Main/SequenceEditor/CEdRevertFrag.h"
#include "Platform/UI/Dialogs.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/ContigEditor/BaseRunAttributes.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CollectGapsTask.h"
#include "Main/UIExtensions/ModelBound/BaseRangeExport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Platform/UI/Scrap.h"
#include "Main/Framework/CTask.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Main/Documents/CDiscreteScrollPane.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/Framework/CWindow.h"
#include "Main/SequenceEditor/EditorSounds.h"
#include "Main/SequenceEditor/SequenceEditCommands.h"
#include "Main/Translation/Codons.h"
#include "Main/Translation/GeneticCode.h"
#include "Main/Translation/Translate.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/BaseRuns.h"
#include "Main/UIExtensions/ContextMenus.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/ConfidenceBars.h"
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Features/Highlighter.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/Features/MotifSearch.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Follows a drag: the boundary under the mouse becomes the selection's moving end.
class SelectionTracker : public CMouseTask {
public:
    SelectionTracker(CEdna& pane, std::int32_t anchor) : pane_(pane), anchor_(anchor) {}
    void KeepTracking(LongPoint* current, LongPoint*, LongPoint*) override { Follow(*current); }
    void EndTracking(LongPoint* current, LongPoint*, LongPoint*) override { Follow(*current); }

private:
    void Follow(const LongPoint& point)
    {
        Rect drawn;
        LongRect frame{point.v, point.h, point.v, point.h};
        pane_.FrameToDrawingRect(&frame, &drawn);
        const std::int32_t index = pane_.IndexAtPoint(Point{drawn.top, drawn.left});
        pane_.SelectRange(std::min(anchor_, index), std::max(anchor_, index));
    }
    CEdna& pane_;
    std::int32_t anchor_;
};

} // namespace

void CEdna::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    (void)when;
    TakeFocus();
    // A click ends the typing burst: the next key starts a new Undo step.
    EndTyping();
    const std::int32_t index = IndexAtPoint(drawingPoint);
    // Control-click: the context menu, at the caret the click puts, or for the selection it keeps.
    if ((modifiers & controlKey) && !(modifiers & shiftKey)) {
        const bool selected = GetSelectionStart() != GetSelectionEnd();
        if (!selected)
            SelectRange(index, index);
        LongPoint framePoint;
        DrawingToFramePoint(drawingPoint, &framePoint);
        try {
            (void)ShowContextMenu(selected ? kSelectionMenu : kCaretMenu, Point{SInt16(framePoint.v), SInt16(framePoint.h)}, this,
                                  this);
        } catch (const CException&) {
            SysBeep(1);
        }
        return;
    }
    std::int32_t anchor = index;
    if (modifiers & shiftKey) {
        // Shift extends from the end of the selection away from the click.
        const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
        anchor = index < start ? end : start;
    }
    SelectRange(std::min(anchor, index), std::max(anchor, index));
    SelectionTracker tracker(*this, anchor);
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    LongRect pin;
    GetFrame(&pin);
    TrackMouse(&tracker, &framePoint, &pin);
}

void CEdna::PostTask(CTask* task)
{
    lastTask_ = task;
    typing_ = dynamic_cast<CTypingTask*>(task);
    PostEditTask(task);
}

void CEdna::TypeKey(std::uint8_t key, std::uint8_t code)
{
    ShowCaretSteadily();
    // A key continues the burst while the burst is still the Undo step and nothing was selected
    // in between; any other state starts a new one.
    const bool continuing = OpenTyping() && GetSelectionStart() == GetSelectionEnd();
    CTypingTask* task = typing_;
    if (!continuing) {
        task = new CTypingTask(*this, GetSelectionStart(), true, key);
        if (task->SavingFailed()) {
            delete task;
            return;
        }
        PostTask(task);
    }
    // A new burst's task took the base next to the caret already; its first BackDelete or
    // ForwardDelete counts that removal rather than removing another.
    if (key == kBackspaceCharCode)
        task->BackDelete(1);
    else if (key == kDeleteCharCode)
        task->ForwardDelete(1);
    else
        task->InsertRun(&code, 1);
    UpdateEdnaDoc();
}

namespace {

std::int32_t ArrowStep(EventModifiers modifiers)
{
    const bool option = (modifiers & optionKey) != 0, control = (modifiers & controlKey) != 0;
    return option && control ? 9 : option || control ? 3 : 1;
}

} // namespace

void CEdna::MoveSelectionByKey(std::uint8_t arrow, EventModifiers modifiers)
{
    const std::int32_t n = std::max<std::int16_t>(basesPerLine_, 1), length = Length(), step = ArrowStep(modifiers);
    const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
    const bool empty = start == end;
    std::int32_t at = start;
    switch (arrow) {
    case kLeftArrowCharCode:
        if (!empty)
            break;
        if (start == 0)
            return SysBeep(1);
        at = std::max(start - step, 0);
        break;
    case kRightArrowCharCode:
        if (!empty) {
            at = end;
            break;
        }
        if (end >= length)
            return SysBeep(1);
        at = std::min(start + step, length);
        break;
    case kUpArrowCharCode:
        if (start >= n)
            at = start - n;
        else if (empty)
            return SysBeep(1);
        break;
    default: // down
        if (end > length - n) {
            if (empty)
                return SysBeep(1);
            at = end;
        } else {
            at = end + n;
        }
        break;
    }
    SelectRange(at, at);
}

void CEdna::ExtendSelectionByKey(std::uint8_t arrow, EventModifiers modifiers)
{
    const std::int32_t n = std::max<std::int16_t>(basesPerLine_, 1), length = Length(), step = ArrowStep(modifiers);
    std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
    switch (arrow) {
    case kLeftArrowCharCode:
        if (start == 0)
            return SysBeep(1);
        start = std::max(start - step, 0);
        break;
    case kRightArrowCharCode:
        if (end >= length)
            return SysBeep(1);
        end = std::min(end + step, length);
        break;
    case kUpArrowCharCode: start = start < n ? 0 : start - n; break;
    default: // down: to the end of the text when no whole line is left below
        if (end + n > length) {
            if (length % n >= end % n)
                return SysBeep(1);
            end = length;
        } else {
            end += n;
        }
        break;
    }
    SelectRange(start, end);
    // The end that moved stays in view.
    RevealRow((arrow == kLeftArrowCharCode || arrow == kUpArrowCharCode ? start : end) / n);
}

void CEdna::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Keys can come from the read's trace window, past the sequence window: the lock follows the
    // read into a contig before anything edits.
    if (document_)
        document_->FollowItemMembership();
    const EventModifiers modifiers = event ? event->modifiers : 0;
    const auto key = std::uint8_t(character);
    if (modifiers & cmdKey) {
        CPane::HandleKeyDown(character, keyCode, event);
        return;
    }
    if (key >= kLeftArrowCharCode && key <= kDownArrowCharCode) {
        EndTyping();
        if (modifiers & shiftKey)
            ExtendSelectionByKey(key, modifiers);
        else
            MoveSelectionByKey(key, modifiers);
        return;
    }
    if (keyCode == kHomeKeyCode || keyCode == kEndKeyCode || keyCode == kPageUpKeyCode || keyCode == kPageDownKeyCode) {
        const std::int32_t lastRow = Length() / std::max<std::int16_t>(basesPerLine_, 1);
        auto* stepped = dynamic_cast<CDiscreteScrollPane*>(GetScrollPane());
        if (stepped && (keyCode == kHomeKeyCode || keyCode == kEndKeyCode))
            // To the bar's ends: the last page full, as the bar shows it.
            stepped->ScrollBySteps(0, (keyCode == kHomeKeyCode ? 0 : stepped->GetVerticalMaximum()) - firstVisible_.v);
        else if (stepped)
            stepped->DoVerticalScroll(keyCode == kPageUpKeyCode ? CDiscreteScrollPane::kPageTowardsStart : CDiscreteScrollPane::kPageTowardsEnd);
        else
            RevealRow(keyCode == kHomeKeyCode || keyCode == kPageUpKeyCode ? 0 : lastRow);
        if (stepped)
            stepped->UpdateThumbs();
        return;
    }
    // Return and Enter only bring the selection into view; the space bar is the window's (it
    // repeats the last search).
    if (key == kReturnCharCode || key == kEnterCharCode || key == ' ' || keyCode == kHelpKeyCode) {
        CPane::HandleKeyDown(character, keyCode, event);
        return;
    }
    // Every other key would edit: a read-only pane explains why it does not; a reference
    // sequence asks first, also for a key that turns out to type no base.
    if (IsReadOnly()) {
        if (document_)
            document_->HandleCommand(cmdFlashLock);
        Str255 reason;
        GetIndString(reason, kReadOnlyList, kReadOnlyIndex);
        ParamText(reason, nullptr, nullptr, nullptr);
        (void)Alert(kReadOnlyAlert, nullptr);
        return;
    }
    if (!ConfirmReferenceEdit(character, modifiers))
        return;
    if (key == kTabCharCode) {
        HandleCommand((modifiers & optionKey) ? cmdInsertGapsAfter : cmdInsertGapsBefore);
        PlayFeedback("GAP");
        return;
    }
    if (key == kBackspaceCharCode || key == kDeleteCharCode) {
        // An empty sequence has nothing to delete, and nothing is heard.
        const bool something = Length() > 0;
        // Option-Backspace deletes forward, as Delete does.
        const bool forward = key == kDeleteCharCode || (modifiers & optionKey);
        TypeKey(forward ? std::uint8_t(kDeleteCharCode) : key, 0);
        // One sound a key: a selection goes as one removal, as the typing task counts it.
        if (something)
            PlayFeedback(forward ? "delete" : "backspace");
        return;
    }
    const std::uint8_t upper = std::uint8_t(std::toupper(key));
    const std::uint8_t code = CAmbiguityMgr::Instance()->CodeForLetter(upper == 'U' ? std::uint8_t('T') : upper);
    if (code == 0 || key < 32) {
        CPane::HandleKeyDown(character, keyCode, event);
        return;
    }
    TypeKey(key, code);
    PlayFeedback(SoundNameOfCode(code));
}

void CEdna::PlayFeedback(const std::string& name)
{
    if (IsReadingWhileTyping() && !name.empty())
        (void)PlayEditorSound(name);
}

void CEdna::ScrollToSelection()
{
    RevealRow(GetSelectionStart() / std::max<std::int16_t>(basesPerLine_, 1));
}

bool CEdna::ConfirmReferenceEdit(char character, EventModifiers modifiers)
{
    if (!item_->GetData()->IsReferenceSequence())
        return true;
    const auto key = std::uint8_t(character);
    if (key == kBackspaceCharCode || key == kDeleteCharCode) {
        // Gaps go without asking: the selected bases, or the one the key would remove.
        std::int32_t first = GetSelectionStart(), end = GetSelectionEnd();
        if (first == end) {
            const bool forward = key == kDeleteCharCode || (modifiers & optionKey);
            first = forward ? first : first - 1;
            end = first + 1;
        }
        first = std::max(first, 0);
        end = std::min(end, Length());
        if (end <= first)
            return true;
        std::vector<std::uint8_t> codes(std::size_t(end - first));
        if (item_->GetData()->ReadBases(codes.data(), first, end - first, false)
            && std::all_of(codes.begin(), codes.end(), [](std::uint8_t code) { return (code & 0x3F) == 16; }))
            return true;
    }
    return StandardAlertFromIndexedString(kAlertCautionAlert, true, true, kReferenceQuestionList, kReferenceQuestionIndex);
}

bool CEdna::MayRevert() const
{
    // A read inside a contig goes back to its experimental data in the contig's editor, which
    // keeps the contig's columns with it.
    // The window of another item's experimental data shows that data itself.
    const CPersistentAlignment* parent = item_->GetParent();
    return item_->GetData()->HasOriginalData() && !item_->GetData()->IsOriginalDataView() && !(parent && parent->IsContig());
}

long CEdna::DisplayModeCommand() const
{
    switch (displayMode_) {
    case kFrame1: return cmdTranslateFrame1;
    case kFrame2: return cmdTranslateFrame2;
    case kFrame3: return cmdTranslateFrame3;
    case kAllFrames: return cmdTranslateThreeFrames;
    case kDoubleStrand: return cmdComplementaryStrand;
    default: return cmdNoTranslation;
    }
}

void CEdna::SwitchDisplayMode(std::int16_t mode)
{
    const std::int32_t topRow = firstVisible_.v;
    SetDisplayMode(mode);
    Reformat();
    if (CCellsRulerPane* ruler = GetRulerPane())
        if (CCellsRulerArea* area = ruler->GetRulerArea())
            area->RefreshStrandButtons();
    // Rows of another height: the row that stood at the top is still shown.
    RevealRow(topRow);
}

void CEdna::HandleCommand(long command)
{
    if (document_)
        document_->FollowItemMembership();
    const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
    switch (command) {
    case cmdSelectAll:
        EndTyping();
        SelectRange(0, Length());
        return;
    case cmdCopy: {
        if (start == end)
            return;
        std::vector<std::uint8_t> codes(std::size_t(end - start));
        if (item_->GetData()->ReadBases(codes.data(), start, end - start, false))
            CopyBaseRangeToClipboard(codes.data(), 0, std::int32_t(codes.size()));
        return;
    }
    case cmdCut: {
        if (start == end || IsReadOnly() || !ConfirmReferenceEdit())
            return;
        auto task = std::make_unique<CEdCutCmd>(*this);
        if (!task->PrepareCut())
            return;
        CEdCutCmd* cut = task.release();
        PostTask(cut);
        cut->Do();
        return;
    }
    case cmdClear: {
        if (start == end || IsReadOnly() || !ConfirmReferenceEdit())
            return;
        auto task = std::make_unique<CEdClearCmd>(*this);
        if (!task->PrepareClear())
            return;
        CEdClearCmd* clear = task.release();
        PostTask(clear);
        clear->Do();
        return;
    }
    case cmdPaste: {
        if (IsReadOnly() || !ConfirmReferenceEdit())
            return;
        auto task = std::make_unique<CEdPasteCmd>(*this);
        if (!task->PreparePaste())
            return;
        CEdPasteCmd* paste = task.release();
        PostTask(paste);
        paste->Do();
        return;
    }
    case cmdInsertGapsBefore:
    case cmdInsertGapsAfter: {
        if (IsReadOnly())
            return;
        auto task = std::make_unique<CEdInsertCmd>(*this);
        if (!task->PrepareInsert())
            return;
        CEdInsertCmd* insert = task.release();
        PostTask(insert);
        insert->PerformInsert(command);
        UpdateEdnaDoc();
        return;
    }
    case cmdNoTranslation:
        if (displayMode_ != kSingleStrand)
            SwitchDisplayMode(kSingleStrand);
        return;
    case cmdTranslateFrame1:
    case cmdTranslateFrame2:
    case cmdTranslateFrame3:
    case cmdTranslateThreeFrames:
    case cmdComplementaryStrand: {
        const std::int16_t mode = command == cmdComplementaryStrand    ? std::int16_t(kDoubleStrand)
                                  : command == cmdTranslateThreeFrames ? std::int16_t(kAllFrames)
                                                                       : std::int16_t(kFrame1 + (command - cmdTranslateFrame1));
        SwitchDisplayMode(displayMode_ == mode ? std::int16_t(kSingleStrand) : mode);
        return;
    }
    case cmdToggleReference:
        try {
            item_->SetAsReference(!item_->GetData()->IsReferenceSequence(), true);
            // The contig's extent follows its reference.
            if (CPersistentAlignment* parent = item_->GetParent(); parent && parent->IsContig())
                (void)parent->GetChildExtent();
            item_->Touch(document_);
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, kReferenceFailureList, kReferenceFailureIndex);
        }
        InvalidateFrame();
        return;
    case cmdCircularGenomeSize: {
        if (!item_->GetData()->IsReferenceSequence())
            return;
        CWindow* window = GetWindow();
        auto dialog = std::make_unique<CircularGenomeSizeDirector>(gApplication, window ? window->GetMacWindow() : nullptr, item_);
        (void)dialog->RunModal(100);
        return;
    }
    case cmdCollectGapsLeft:
    case cmdCollectGapsRight: {
        if (end - start < 2)
            return;
        EndTyping();
        // The task gathers the gaps as it is made.
        auto* task = new CollectGapsTask(item_, start, end - 1, command == cmdCollectGapsRight);
        PostTask(task);
        UpdateEdnaDoc();
        return;
    }
    case cmdExportTranslation:
    case cmdCopyTranslation: ExportTranslation(command); return;
    case cmdExportSelection: ExportSelection(); return;
    case cmdHelp: OpenHelpTopic(kHelpTopic); return;
    case CEdRevertFrag::kCommand: {
        // The revert replaces every edit: the user confirms with the alert's second button (a
        // protected sequence asks first whether it may change at all).
        if (!MayRevert() || !ConfirmReferenceEdit() || CautionAlert(CEdRevertFrag::kConfirmAlert, nullptr) != 2)
            return;
        auto task = std::make_unique<CEdRevertFrag>(*this);
        if (task->Init())
            PostTask(task.release());
        return;
    }
    default: C1ChrEdLin::HandleCommand(command); return;
    }
}

void CEdna::EnableCommands()
{
    if (document_)
        document_->FollowItemMembership();
    C1ChrEdLin::EnableCommands();
    if (!gBartender)
        return;
    const bool selected = GetSelectionStart() != GetSelectionEnd();
    gBartender->EnableCommand(cmdSelectAll);
    if (selected)
        gBartender->EnableCommand(cmdCopy);
    // A read-only pane offers no edit (nor Undo, as the editing base says).
    if (!IsReadOnly()) {
        for (const long command : {cmdInsertGapsBefore, cmdInsertGapsAfter})
            gBartender->EnableCommand(command);
        // Paste takes bases from text; a protein on the clipboard is no sequence to paste here.
        if (gClipboard && gClipboard->GetDataSize(kScrapFlavorTypeText) > 0 && gClipboard->GetDataSize(kProteinFlavor) <= 0)
            gBartender->EnableCommand(cmdPaste);
        if (selected)
            for (const long command : {long(cmdCut), long(cmdClear)})
                gBartender->EnableCommand(command);
    }
    if (MayRevert())
        gBartender->EnableCommand(CEdRevertFrag::kCommand);
    gBartender->EnableCommand(cmdToggleReference);
    gBartender->CheckCommand(cmdToggleReference, item_->GetData()->IsReferenceSequence());
    if (item_->GetData()->IsReferenceSequence())
        gBartender->EnableCommand(cmdCircularGenomeSize);
    // The display commands, the shown mode's checked.
    for (const long command : {cmdNoTranslation, cmdTranslateFrame1, cmdTranslateFrame2, cmdTranslateFrame3, cmdTranslateThreeFrames,
                               cmdComplementaryStrand}) {
        gBartender->EnableCommand(command);
        gBartender->CheckCommand(command, command == DisplayModeCommand());
    }
    gBartender->EnableCommand(cmdExportTranslation);
    gBartender->EnableCommand(cmdCopyTranslation);
    gBartender->EnableCommand(cmdHelp);
    if (displayMode_ != kSingleStrand || GetSelectionEnd() - GetSelectionStart() > 2)
        for (const long command : {cmdCollectGapsLeft, cmdCollectGapsRight, cmdExportSelection})
            gBartender->EnableCommand(command);
}

void CEdna::ExportTranslation(long command)
{
    const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
    // The protein dialog starts at the frame the bases show (the selected bases' own translation
    // otherwise); a selection of two bases or fewer holds no codon, so the whole item is offered.
    const std::int32_t frame = displayMode_ >= kFrame1 && displayMode_ <= kFrame3 ? displayMode_ - kFrame1 + 1 : 0;
    const bool selection = end - start > 2;
    const SuspendedContigEditorTimers resting;
    (void)windows_->ExportProteinTranslation(selection ? start : 0, selection ? end - start : Length(), frame,
                                            command == cmdExportTranslation);
}

void CEdna::ExportSelection()
{
    const std::int32_t start = GetSelectionStart(), end = GetSelectionEnd();
    if (end <= start)
        return;
    const SuspendedContigEditorTimers resting;
    if (!ExportBaseRange(*item_, start, end - start))
        ShowMessageAlertString("The selected bases could not be exported.");
}
