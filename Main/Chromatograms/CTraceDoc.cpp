#include "Main/Chromatograms/CTraceDoc.h"

#include "Main/Chromatograms/CABIPlotController.h"
#include "Main/Documents/CDiscreteScrollPane.h"
#include "Main/Documents/ItemPathMenu.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Chromatograms/HeterozygoteDialog.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Reports/FrequencyReports.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/UIExtensions/TextBoxesAndButtons.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/UI/Dialogs.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr std::int16_t kNoChromatogram = 10012;
constexpr const char* kLineModeKey = "TraceHScroll";
constexpr SInt16 kScrollBarWidth = 16;

// The window's content rectangle (its frame reaches a pixel past it on every side).
Rect ContentOf(CWindow& window) { return GetWindowPort(window.GetMacWindow())->portRect; }
} // namespace

bool TraceWindowLineMode(bool fallback)
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    return preferences ? preferences->UserStore().GetInteger(kLineModeKey) != 0 : fallback;
}

std::string CTraceDoc::TitleFor(const std::string& name)
{
    std::string title = kTitlePrefix + name;
    if (title.size() > 255)
        title.resize(255);
    return title;
}

CTraceDoc::~CTraceDoc()
{
    if (subscribed_)
        GetItemWindows().Unsubscribe(this);
}

Point CTraceDoc::WindowSizeFor(bool oneLine, SInt16 storedWidth, SInt16 storedHeight, SInt16 rowHeight, SInt16 screenWidth)
{
    const SInt16 lowest = SInt16(rowHeight + 21);
    SInt16 height = storedHeight > 0 ? storedHeight : oneLine ? lowest : SInt16(2 * rowHeight + 1);
    // One line is exactly one row high; wrapped rows need at least that much.
    height = oneLine ? lowest : std::max(height, lowest);
    const SInt16 width = storedWidth > 0 ? storedWidth : SInt16(std::max(screenWidth - 20, kMarginWidth + 100));
    return Point{height, width};
}

void CTraceDoc::StoredSize(bool oneLine, SInt16& width, SInt16& height)
{
    width = height = 0;
    if (oneLine)
        ThePreferenceTable().GetTraceHSize(width, height);
    else
        ThePreferenceTable().GetTraceVSize(width, height);
}

void CTraceDoc::ITraceDoc(bool horizontalScroll, bool stayHidden)
{
    CPersistentAlignmentData& data = *GetItem().GetData();
    COriginalData* original = data.HasChromatogram() ? data.GetOriginalData() : nullptr;
    if (!original || !original->HasTrace())
        throw CException(kNoChromatogram);
    hidden_ = stayHidden;
    oneLine_ = horizontalScroll;
    SInt16 width = 0, height = 0;
    StoredSize(oneLine_, width, height);
    const Rect screen = Platform::ScreenBounds();
    const Point size = WindowSizeFor(oneLine_, width, height, RowHeight(), SInt16(screen.right - screen.left));
    MakeItemWindow(size.h, size.v, Rect{}, TitleFor(GetItem().GetName()));
    SizeWindow();
    MakeModeButtons();
    MakePlot();
    GetItemWindows().Subscribe(this);
    subscribed_ = true;
    if (GetItem().GetSelectionStart() != GetItem().GetSelectionEnd())
        ShowRange(GetItem().GetSelectionStart(), GetItem().GetSelectionEnd());
    (void)window_->MoveOntoScreen();
}

void CTraceDoc::SizeWindow()
{
    SInt16 width = 0, height = 0;
    StoredSize(oneLine_, width, height);
    const Rect screen = Platform::ScreenBounds();
    const Point size = WindowSizeFor(oneLine_, width, height, RowHeight(), SInt16(screen.right - screen.left));
    const Rect limits = window_->GetSizeLimits();
    const SInt16 lowest = SInt16(RowHeight() + 21);
    window_->SetSizeLimits(Rect{lowest, limits.left, oneLine_ ? lowest : SInt16(std::max<int>(limits.bottom, size.v)),
                                SInt16(std::max<int>(limits.right, size.h))});
    window_->ChangeSize(size.h, size.v);
}

bool CTraceDoc::TitleClick(EventRecord* event, Point where)
{
    (void)event;
    std::vector<ItemPathEntry> entries{{"Chromatogram", 0, nullptr}};
    if (IsItemAttached())
        for (ItemPathEntry& entry : ItemPathChain(&GetItem()))
            entries.push_back(std::move(entry));
    (void)PopUpItemPath(entries, where);
    return true;
}

void CTraceDoc::MakeModeButtons()
{
    // Both sit in the left margin below the controller strip, side by side.
    oneLineButton_ = new CScrollPushButton(kOneLineButton, window_, this, nullptr);
    wrappedButton_ = new CScrollPushButton(kWrappedButton, window_, this, oneLineButton_);
    LongRect frame;
    oneLineButton_->GetFrame(&frame);
    oneLineButton_->PlaceInEnclosure(1, SInt16(RowHeight() + 5), false);
    wrappedButton_->PlaceInEnclosure(SInt16(1 + frame.right - frame.left), SInt16(RowHeight() + 5), false);
    PressModeButton();
}

void CTraceDoc::PressModeButton()
{
    if (CScrollPushButton* button = GetModeButton(oneLine_); button && !button->IsPressed())
        button->Press();
}

void CTraceDoc::RemovePanes()
{
    CWrappedABIPlot* old = GetPlot();
    // The target must not be left on a pane that goes.
    if (gTarget && (gTarget == old || gTarget == scroll_ || gTarget == controller_ || gTarget == lock_))
        gTarget = this;
    if (GetRememberedTarget() == old)
        SetRememberedTarget(this);
    SetMainPane(nullptr);
    delete controller_;
    controller_ = nullptr;
    delete lock_;
    lock_ = nullptr;
    // The scroll pane takes its bars and the plot with it.
    delete scroll_;
    scroll_ = nullptr;
}

void CTraceDoc::MakePlot()
{
    // Made again for the other line mode after the read was thrown away, the plot says so.
    const bool attached = IsItemAttached();
    CWrappedABIPlot::Trace trace = attached ? CWrappedABIPlot::ReadTraceOf(GetItem()) : CWrappedABIPlot::Trace{};
    const Rect content = ContentOf(*window_);
    const SInt16 width = SInt16(content.right - content.left - kMarginWidth);
    const SInt16 height = SInt16(content.bottom - content.top);
    // One line scrolls sideways, wrapped rows up and down, by 20 pixels or by whole rows: a page
    // down never leaves a row cut at the top.
    scroll_ = new CDiscreteScrollPane(window_, this, width, height, kMarginWidth, 0, kSizeElastic, kSizeElastic, oneLine_, !oneLine_, true);
    scroll_->SetSteps(oneLine_ ? 20 : 1, oneLine_ ? 0 : RowHeight());
    const SInt16 plotWidth = SInt16(width - (oneLine_ ? 0 : kScrollBarWidth));
    const SInt16 plotHeight = SInt16(height - (oneLine_ ? kScrollBarWidth : 0));
    auto* plot = new CWrappedABIPlot(scroll_, this, plotWidth, plotHeight, std::move(trace), oneLine_ ? 0 : plotWidth);
    scroll_->SetPanorama(plot);
    SetMainPane(plot);
    // The plot is what the window's keys and menu commands reach first whenever the window comes
    // to the front: left on the sequence window's pane they would edit or revert the whole item.
    SetRememberedTarget(plot);
    if (gTarget == this)
        (void)plot->BecomeTarget(true);
    // The window is the plot's document: a restore refreshes it, and its chain drops the
    // application's undoable task afterwards.
    if (attached)
        plot->ShowFragment(this, &GetItem());
    else
        plot->ForgetThrownAwayFragment();

    controller_ = new CABIPlotController;
    controller_->InitController(window_, this, plot, 0, 0, RowHeight(), kControllerWidth);
    lock_ = new CABIPlotLockIndicator;
    lock_->InitLockIndicator(window_, this, plot, kControllerWidth - kLockWidth, 0, kLockWidth, kLockHeight);
}

void CTraceDoc::ShowRange(std::int32_t first, std::int32_t last)
{
    (void)last;
    if (CWrappedABIPlot* plot = GetPlot())
        (void)plot->ShowFragmentBase(first);
}

SInt16 CTraceDoc::RowHeight() const
{
    // The open plot keeps the height it was made with; a window being built takes the preference.
    const CWrappedABIPlot* plot = GetPlot();
    return plot ? plot->GetRowHeight() : CWrappedABIPlot::RowHeightFromPreferences();
}

CWrappedABIPlot* CTraceDoc::GetPlot() const
{
    return dynamic_cast<CWrappedABIPlot*>(GetMainPane());
}

void CTraceDoc::SetLineMode(bool oneLine, bool remember)
{
    if (oneLine == oneLine_)
        return;
    CWrappedABIPlot* old = GetPlot();
    const bool selecting = old && old->IsSelectingCalledBases();
    const std::int32_t anchor = selecting ? old->GetSelectionAnchor() : 0;
    const std::int32_t end = selecting ? old->GetSelectionMovingEnd() : 0;
    // The window stays (its title and place with it); its panes are made again for the mode at
    // the mode's size. The mode buttons stay too: one of them may be what asked for the switch.
    RemovePanes();
    oneLine_ = oneLine;
    SizeWindow();
    MakePlot();
    PressModeButton();
    if (selecting)
        GetPlot()->SelectCalledBases(anchor, end);
    if (IsItemAttached() && GetItem().GetSelectionStart() != GetItem().GetSelectionEnd())
        (void)GetPlot()->ShowFragmentBase(GetItem().GetSelectionStart());
    if (controller_)
        controller_->InvalidateFrame();
    if (!remember)
        return;
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        preferences->UserStore().SetInteger(kLineModeKey, oneLine ? 1 : 0);
}

void CTraceDoc::WindowResized(bool optionKey)
{
    CAlignmentDocument::WindowResized(optionKey);
    if (!window_)
        return;
    const Rect content = ContentOf(*window_);
    const SInt16 width = SInt16(content.right - content.left), height = SInt16(content.bottom - content.top);
    if (oneLine_)
        ThePreferenceTable().SetTraceHSize(width, height);
    else
        ThePreferenceTable().SetTraceVSize(width, height);
}

void CTraceDoc::CallSecondaryPeaks()
{
    if (!IsItemAttached())
        return;
    CPersistentAlignment& item = GetItem();
    CWrappedABIPlot* plot = GetPlot();
    const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    // A selection of the item's bases is offered unless called bases are selected in the trace.
    const bool rangeOffered = !(plot && plot->IsSelectingCalledBases()) && end - start >= 1;
    CPersistentAlignmentData& data = *item.GetData();
    const bool referenceWithTrace = data.IsReferenceSequence() && data.HasChromatogram();
    short threshold = 0;
    bool rangeOnly = false;
    try {
        CHeterozygoteDialog dialog;
        dialog.InitHeterozygoteDialog(gApplication, window_ ? window_->GetMacWindow() : nullptr, rangeOffered,
                                      referenceWithTrace);
        if (dialog.RunModal(CHeterozygoteDialog::cmdOK) != CHeterozygoteDialog::cmdOK)
            return;
        threshold = dialog.GetThreshold();
        rangeOnly = rangeOffered && dialog.GetItem6();
    } catch (const std::exception& error) {
        // 'STR#' 4001 item 11: what was being done when it failed.
        (void)ReportException(&error, 4001, 11);
        return;
    }
    if (!IsItemAttached())
        return;
    const std::int32_t first = rangeOnly ? start : 0;
    const std::int32_t last = rangeOnly ? end - 1 : data.GetStoredLength(false) - 1;
    const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
    const std::int32_t count = item.CountRecallChanges(threshold, first, last, complements);
    const std::string message = std::to_string(count) + " bases will be changed.";
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    if (!AskQuestionUnlessSuppressed(kBasesWillChangeDialog, window_ ? window_->GetMacWindow() : nullptr,
                                     [&preferences] { return preferences.GetDontShowAgainCallSecondaryPeaks(); },
                                     [&preferences] { preferences.SetDontShowAgainCallSecondaryPeaks(); }, true, message))
        return;
    if (!IsItemAttached())
        return;
    (void)item.RecallFromTrace(threshold, first, last, false, complements);
    if (CWrappedABIPlot* shown = GetPlot())
        shown->InvalidateFrame();
}

void CTraceDoc::MakePrinter() { printer_ = new CSmarterPrinter(this); }

bool CTraceDoc::PrintItemWindow(std::int16_t flag)
{
    if (oneLine_) {
        // One row as long as the trace would print as a strip across many pages: the trace prints
        // wrapped, and the window goes back to its row however the printing ends.
        SetLineMode(false, false);
        bool printed = false;
        try {
            printed = PrintItemWindow(flag);
        } catch (...) {
            SetLineMode(true, false);
            throw;
        }
        SetLineMode(true, false);
        return printed;
    }
    CWrappedABIPlot* plot = GetPlot();
    // A thrown-away read leaves no trace to print.
    if (!plot || !IsItemAttached())
        return false;
    PrepareForPrinting(true);
    // The program's printer is the one this document made for itself.
    if (!printer_ || printer_->GetDocument() != this)
        return false;
    return plot->Print(printer_, flag != 0) != 0;
}

void CTraceDoc::HandleCommand(long command)
{
    CWrappedABIPlot* plot = GetPlot();
    // The plot answers the commands on its called-base selection first.
    if (plot && plot->TakesCommand(command)) {
        plot->HandleCommand(command);
        return;
    }
    if (std::find(std::begin(kScrollHomeCommands), std::end(kScrollHomeCommands), command) != std::end(kScrollHomeCommands)) {
        if (plot) {
            const LongPoint start{0, 0};
            plot->ScrollTo(&start, true);
        }
        CAlignmentDocument::HandleCommand(command);
        return;
    }
    switch (command) {
    case cmdPrintChromatogram: (void)PrintItemWindow(1); break;
    case cmdToggleLineMode: ToggleLineMode(); break;
    case cmdRedrawTrace:
    case cmdRedrawTraceToo:
        if (plot)
            plot->InvalidateFrame();
        break;
    case cmdHelp:
    case cmdHelpToo: OpenHelpTopic(kHelpTopic); break;
    case cmdFrequencyHistogram: ShowItemFrequencyReport(true); break;
    case cmdCallSecondaryPeaks: CallSecondaryPeaks(); break;
    case cmdBaseFrequencyReport: ShowItemFrequencyReport(false); break;
    case cmdShuffledCopy: AddShuffledCopyOfItem(); break;
    // The window commands every document answers for its own window: passed on to the sequence
    // editor they would bring the sequence window forward instead of this one.
    case cmdHideToolPane:
    case cmdShowToolPane:
    case cmdBringWindowForward: CAlignmentDocument::HandleCommand(command); break;
    default:
        // The commands of the item's sequence editor work from its trace window too.
        if (CView* editor = EditorPane())
            editor->HandleCommand(command);
        else
            CAlignmentDocument::HandleCommand(command);
        break;
    }
}

bool CTraceDoc::FindNext(OSType mode, OSType kind, ConstStr255Param pattern)
{
    const std::string letters = pattern ? std::string(reinterpret_cast<const char*>(pattern + 1), pattern[0]) : std::string();
    std::int32_t first = 0, end = 0;
    if (!FindInItem(long(mode), long(kind), letters, &first, &end))
        return false;
    SelectBases(GetItem(), first, end - 1);
    ScrollToSelection();
    return true;
}

void CTraceDoc::SelectBases(CPersistentAlignment& item, std::int32_t first, std::int32_t last)
{
    if (IsItemAttached() && &item == &GetItem())
        item.SetSelection(first, last + 1);
}

void CTraceDoc::ScrollToSelection()
{
    if (IsItemAttached())
        ShowRange(GetItem().GetSelectionStart(), std::max(GetItem().GetSelectionStart(), GetItem().GetSelectionEnd() - 1));
}

CView* CTraceDoc::EditorPane() const
{
    if (!IsItemAttached() || !GetItem().Windows().HasDocument())
        return nullptr;
    return GetItem().Windows().GetTextPane();
}

void CTraceDoc::EnableCommands()
{
    // With the item's sequence editor open, the trace window offers what the editor offers (its
    // chain reaches the application), less the editor's view and strip commands.
    CView* editor = EditorPane();
    if (editor)
        editor->EnableCommands();
    else
        CAlignmentDocument::EnableCommands();
    if (!gBartender)
        return;
    if (editor)
        for (const long command : kEditorOnlyCommands)
            gBartender->DisableCommand(command);
    // The plot's own commands only: its chain leads back here.
    if (CWrappedABIPlot* plot = GetPlot())
        plot->EnablePlotCommands();
    for (const long command : {cmdPrintChromatogram, cmdToggleLineMode, cmdRedrawTrace, cmdRedrawTraceToo, cmdHelp, cmdHelpToo,
                               cmdFrequencyHistogram, cmdBaseFrequencyReport, cmdShuffledCopy})
        gBartender->EnableCommand(command);
    // Reference Sequence shows whether the item is its contig's reference.
    const bool reference = IsItemAttached() && GetItem().GetData()->IsReferenceSequence();
    gBartender->CheckCommand(cmdReferenceSequence, reference);
    if (IsItemAttached())
        gBartender->EnableCommand(cmdCallSecondaryPeaks);
}

void CTraceDoc::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    // A held arrow repeats as if pressed again; other repeated keys go the usual way.
    if (character >= 28 && character <= 31) {
        HandleKeyDown(character, keyCode, event);
        return;
    }
    CAlignmentDocument::HandleAutoKey(character, keyCode, event);
}

void CTraceDoc::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    CWrappedABIPlot* plot = GetPlot();
    const EventModifiers modifiers = event ? event->modifiers : 0;
    if (plot && plot->HandleShiftKey(character, keyCode, modifiers))
        return;
    // Menu shortcuts.
    if (modifiers & cmdKey) {
        CAlignmentDocument::HandleKeyDown(character, keyCode, event);
        return;
    }
    if (plot && std::find(std::begin(kScrollKeys), std::end(kScrollKeys), keyCode) != std::end(kScrollKeys)) {
        plot->CPanorama::HandleKeyDown(character, keyCode, event);
        return;
    }
    // Enter brings the item's current base into view.
    if (character == kEnter) {
        if (IsItemAttached())
            ShowRange(GetItem().GetSelectionStart(), GetItem().GetSelectionEnd());
        return;
    }
    if (character == kEscape) {
        ToggleLineMode();
        return;
    }
    // The arrows up and down, and the scroll keys, change nothing here.
    if (character == 30 || character == 31)
        return;
    if (plot && plot->IsSelectingCalledBases()) {
        (void)CautionAlert(kLockedAlert, nullptr);
        return;
    }
    // Any other key would edit the item, which only its editor does.
    if (!IsItemAttached())
        return;
    CPersistentAlignment& item = GetItem();
    if (!item.Windows().HasDocument()) {
        if (CautionAlert(kOpenEditorAlert, nullptr) == 1)
            (void)item.Windows().OpenEditor(nullptr, true, nullptr, false);
        return;
    }
    CView* editor = item.Windows().GetTextPane();
    if (!editor) {
        CAlignmentDocument::HandleKeyDown(character, keyCode, event);
        return;
    }
    // The key edits in the item's editor. A base letter typed over the selection leaves the
    // selection where it was, so that typing while reading the trace overwrites base by base.
    const std::int32_t start = item.GetSelectionStart(), end = item.GetSelectionEnd();
    const auto upper = std::uint8_t(std::toupper(std::uint8_t(character)));
    const bool baseLetter = CAmbiguityMgr::Instance()->CodeForLetter(upper) != 0;
    if (std::uint8_t(character) == 8 || std::uint8_t(character) == 9 || std::uint8_t(character) == 127) {
        if (start == end)
            return; // Backspace, Tab and Delete change a selection only
    }
    editor->HandleKeyDown(character, keyCode, event);
    if (baseLetter && IsItemAttached() && start != end)
        item.SetSelection(start, end);
}

void CTraceDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (IsItemAttached() && source == &GetItemWindows() && reason == ChangeCode::kClosing) {
        // The read is thrown away. The window stays, saying so in place of the trace, and leaves
        // the read's window link first: the link closes the windows it still names as the read
        // goes, and this one holds the read no longer.
        if (CWrappedABIPlot* plot = GetPlot())
            plot->ForgetThrownAwayFragment();
        if (subscribed_)
            GetItemWindows().Unsubscribe(this);
        subscribed_ = false;
        ForgetItem();
        return;
    }
    if (IsItemAttached() && source == &GetItemWindows() && window_) {
        CWrappedABIPlot* plot = GetPlot();
        switch (reason) {
        case ChangeCode::kRenamed: window_->SetTitleFromCString(TitleFor(GetItem().GetName()).c_str()); return;
        // The fragment's letters and its selection show in every row.
        case ChangeCode::kSelection:
            if (plot) {
                plot->InvalidateFragmentSelection();
                // The trace follows a selection made elsewhere (its editor's searches and clicks).
                if (GetItem().GetSelectionStart() != GetItem().GetSelectionEnd())
                    (void)plot->ShowFragmentBase(GetItem().GetSelectionStart());
            }
            return;
        case ChangeCode::kContents:
            if (plot)
                plot->InvalidateFrame();
            return;
        default: break;
        }
    }
    CAlignmentDocument::OnSourceChanged(source, reason, info);
}
