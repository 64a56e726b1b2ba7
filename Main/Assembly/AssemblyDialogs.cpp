/*
 * Shows an assembly before, during and after its run: a preview of its groups, a progress window,
 * a summary of counts and a detail dialog with tables. Dialog items are found by number, so the
 * numbers used here must agree with the dialog templates. Report text from the run or the preview
 * source is split into rows and cells before it reaches a table. The progress window works
 * differently: Refresh reads the statistic it observes at a limited rate, and DrawBar extends a
 * bar whose filled edge is kept for the whole file. Saving a report asks for a place, remembers
 * its folder and marks the written file as text.
 */
#include "Main/Assembly/AssemblyDialogs.h"

#include "Main/Assembly/CAssemblyReport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The variance exports save their reports from the same preference.
constexpr long kMaxTableLines = 500;
constexpr std::uint32_t kRefreshTicks = 20; // at most three refreshes a second

// The tables receive the address of this list, so it is a static that lasts as long as the
// program.
const std::vector<std::string>& CompleteTitles()
{
    static const std::vector<std::string> titles{"Handle", "Details"};
    return titles;
}
const std::vector<std::string>& IncompleteTitles()
{
    static const std::vector<std::string> titles{"Handle", "Items", "Details"};
    return titles;
}

// The bar's filled edge survives from one drawing to the next, whichever dialog drew it.
std::int32_t gBarEdge = 0;

std::string CountText(const std::string& label, std::int64_t count) { return label + FormatGroupedNumber(count); }

void FillTable(CScrollingTable* table, const TableCells& cells)
{
    table->SetContents(cells.rows, cells.columns, &cells.cells, true);
}
} // namespace

// Splits text into rows at returns and into cells at tabs. With packing, a line without a tab is
// skipped and later lines move up, but the row count still covers it: "a\tb\rc\rd\te" in two
// columns gives a b, d e and one blank row.
TableCells SplitTableText(const std::string& text, long columns, bool packShortLines)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A return at the very end adds no empty row, and empty text gives no rows. Lines past the
    // 500th are left out.
    while (start < text.size() && long(lines.size()) < kMaxTableLines) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    TableCells out;
    out.rows = long(lines.size());
    out.columns = columns;
    // All cells start empty and lie row after row in one list, so a short line needs no filling
    // up.
    out.cells.assign(std::size_t(out.rows * columns), std::string());
    long row = 0;
    for (const std::string& line : lines) {
        std::vector<std::string> cells;
        std::size_t at = 0;
        // Cells beyond the last column are dropped: "a\tb\tc" in two columns keeps a and b. An
        // empty line still gives one empty cell.
        while (long(cells.size()) < columns) {
            std::size_t tab = line.find('\t', at);
            cells.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        if (packShortLines && cells.size() < 2)
            continue;
        // There are never more cells than columns here, so a line can't spill into the next row.
        std::copy(cells.begin(), cells.end(), out.cells.begin() + row * columns);
        ++row;
    }
    return out;
}

// Leaves a name standing in the first row of each run of equal names: A, A, A, B becomes A, blank,
// blank, B.
void BlankRepeatedFirstCells(TableCells& cells)
{
    // Without columns there are no cells, and the index below would point at nothing.
    if (cells.columns == 0)
        return;
    std::string previous;
    for (long row = 0; row < cells.rows; ++row) {
        std::string& first = cells.cells[std::size_t(row * cells.columns)];
        // The text is copied before it may be cleared; comparing with the blanked cell instead
        // would make the third of three equal names show again.
        const std::string shown = first;
        if (row > 0 && shown == previous)
            first.clear();
        previous = shown;
    }
}

// 3725 seconds give 01:02:05. Hours are not wrapped at a day and simply grow wider, so 360000
// seconds give 100:00:00.
std::string FormatElapsedTime(std::uint32_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

CCompleteTable::CCompleteTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CScrollingTable(enclosure, supervisor, rect, &CompleteTitles())
{}
// Three titles mean that the text for this table must be split into three columns; the other two
// tables take two.
CIncompleteTable::CIncompleteTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CScrollingTable(enclosure, supervisor, rect, &IncompleteTitles())
{}
CPreviewTable::CPreviewTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CScrollingTable(enclosure, supervisor, rect, &CompleteTitles())
{}

// An item that is missing or isn't a text pane is passed over silently. The text travels as a
// Str255, which has room for 255 characters.
void SetDialogItemText(CDialog* dialog, std::int32_t item, const std::string& text)
{
    if (auto* pane = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(item))) {
        Str255 pascal;
        StringToPString(text, pascal);
        pane->SetTextString(pascal);
    }
}

// An empty result can mean an empty item as well as a missing one.
std::string GetDialogItemText(CDialog* dialog, std::int32_t item)
{
    auto* pane = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(item));
    return pane ? pane->GetTextAsString() : std::string();
}

void HideDialogItem(CDialog* dialog, std::int32_t item)
{
    if (auto* pane = dynamic_cast<CPane*>(dialog->FindSubviewByID(item)))
        pane->Hide();
}

void SetDialogItemActive(CDialog* dialog, std::int32_t item, bool active)
{
    if (auto* pane = DialogItem<CPane>(dialog, item))
        active ? pane->Activate() : pane->Deactivate();
}

// Gives the place of a template item so that a table can be put there. A Rect takes top and left
// first: h 10, v 20, width 100 and height 50 give 20, 10, 70, 110. A missing item gives an empty
// rectangle.
Rect DialogItemRect(CDialog* dialog, std::int32_t item)
{
    auto* pane = dynamic_cast<CPane*>(dialog->FindSubviewByID(item));
    if (!pane)
        return Rect{0, 0, 0, 0};
    std::int32_t h = 0, v = 0;
    pane->GetPosition(&h, &v);
    SInt16 width = 0, height = 0;
    pane->GetSize(&width, &height);
    return Rect{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)};
}

CAbstractAssemblyDialog::CAbstractAssemblyDialog(SInt16 dlogID, CDirectorOwner* supervisor,
                                                 HXCounted<CAssembler> assembler)
    : CDLOGDirector(dlogID, supervisor), fAssembler(std::move(assembler))
{}

CAbstractAssemblyDialog::~CAbstractAssemblyDialog() { fAssembler = HXCounted<CAssembler>(); }

// Writes the run's figures into the template. Items 8 and 9 serve both kinds of run, with contigs
// and fragments in place of complete and incomplete groups when assembly by name is off. The run
// must be present, since it is used without a test.
void CAbstractAssemblyDialog::FillIn()
{
    CDialog* dialog = GetDialog();
    const CAssembler& run = *fAssembler;
    SetDialogItemText(dialog, 3, "Time Elapsed: " + FormatElapsedTime(run.GetElapsedSeconds()));
    SetDialogItemText(dialog, 4, CountText("Items Selected: ", run.GetItemCount()));
    SetDialogItemText(dialog, 5, CountText("Comparisons Performed: ", run.GetComparisonCount()));
    // Reference mode alone isn't enough: the name is read from the fragment, so without one the
    // line is hidden.
    if (run.IsReferenceMode() && run.GetReferenceFragment())
        SetDialogItemText(dialog, 6, "Assemble to Reference: " + run.GetReferenceFragment()->GetName());
    else
        HideDialogItem(dialog, 6);
    if (run.IsByName()) {
        SetDialogItemText(dialog, 7, "Assembled by " + run.GetHandleName());
        SetDialogItemText(dialog, 8, CountText("Assembled Completely: ", run.GetCompleteCount()));
        SetDialogItemText(dialog, 9, CountText("Assembled Incompletely: ", run.GetPartialCount()));
    } else {
        SetDialogItemText(dialog, 7, "Assemble by Name: Off");
        SetDialogItemText(dialog, 8, CountText("Number of Contigs: ", run.GetContigCount()));
        SetDialogItemText(dialog, 9, CountText("Number of Fragments: ", run.GetFragmentCount()));
        // Without groups by name item 2 has no use; it is hidden and item 1 is centred to balance
        // what is left.
        HideDialogItem(dialog, 2);
        if (auto* first = dynamic_cast<CPane*>(dialog->FindSubviewByID(1)))
            first->CenterInEnclosure(true, false);
    }
}

CAssemblyCompletedDialog::CAssemblyCompletedDialog(CDirectorOwner* supervisor, HXCounted<CAssembler> assembler)
    : CAbstractAssemblyDialog(kCompletedDialogID, supervisor, std::move(assembler))
{
    FillIn();
    SysBeep(10);
}

// Skipping the details ends the dialog here, before the base class sees the command; everything
// but the help button is passed on.
void CAssemblyCompletedDialog::HandleCommand(long command)
{
    if (command == kCommandSkipDetails) {
        SetDismissCommand(kCommandSkipDetails, false);
        return;
    }
    // Help topics are not shipped; the help button does nothing rather than end the dialog.
    if (command == kCommandAssemblyHelp)
        return;
    CAbstractAssemblyDialog::HandleCommand(command);
}

void CAssemblyCompletedDialog::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    constexpr std::uint8_t kEscapeKey = 53;
    // Escape and command-period both count as skipping the details. The event may be null, so it
    // is tested before it is asked about the period.
    if (keyCode == kEscapeKey || (event && IsCommandPeriod(event))) {
        SetDismissCommand(kCommandSkipDetails, false);
        return;
    }
    CAbstractAssemblyDialog::HandleKeyDown(character, keyCode, event);
}

CAssemblyDetailDialog::CAssemblyDetailDialog(CDirectorOwner* supervisor, HXCounted<CAssembler> assembler)
    : CAbstractAssemblyDialog(kDetailDialogID, supervisor, std::move(assembler))
{
    // Called from this constructor because, while the base class is being built, a call there
    // would reach the base version and no table would be made.
    FillIn();
}

// Stands in for the base version and doesn't call it: this dialog gets its two tables and no
// summary lines. The rectangles come from items 11 and 13.
void CAssemblyDetailDialog::FillIn()
{
    CDialog* dialog = GetDialog();
    // The tables go into the dialog's contents pane if it has one, otherwise straight into the
    // dialog.
    CView* enclosure = dialog->GetContents() ? static_cast<CView*>(dialog->GetContents()) : dialog;
    fComplete = new CCompleteTable(enclosure, this, DialogItemRect(dialog, 11));
    FillTable(fComplete, SplitTableText(fAssembler->GetCompleteText(), 2, false));
    fIncomplete = new CIncompleteTable(enclosure, this, DialogItemRect(dialog, 13));
    TableCells incomplete = SplitTableText(fAssembler->GetIncompleteText(), 3, false);
    // A handle with several incomplete items is named in the first of its rows only.
    BlankRepeatedFirstCells(incomplete);
    FillTable(fIncomplete, incomplete);
}

void CAssemblyDetailDialog::HandleCommand(long command)
{
    if (command == kCommandSaveAssemblyReport) {
        // The report gets its own hold on the run and the dialog is not dismissed, so the user can
        // go on reading or save again.
        SaveAssemblyReport(fAssembler);
        return;
    }
    if (command == kCommandAssemblyHelp)
        return;
    CAbstractAssemblyDialog::HandleCommand(command);
}

CAssemblyPreview::CAssemblyPreview(CDirectorOwner* supervisor, const AssemblyPreviewDataSource& source)
    : CDLOGDirector(kPreviewDialogID, supervisor), fSource(source)
{
    CDialog* dialog = GetDialog();
    SetDialogItemText(dialog, 3, "Assemble by " + source.GetHandleName());
    SetDialogItemText(dialog, 4, CountText("Items selected: ", source.GetItemCount()));
    SetDialogItemText(dialog, 5, CountText("Unique Handles Selected: ", source.GetGroupCount()));
    if (source.HasReference())
        SetDialogItemText(dialog, 6, "Assemble to Reference: " + source.GetReferenceName());
    else
        HideDialogItem(dialog, 6);
    if (auto* heading = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(7))) {
        heading->SetFontStyle(bold);
        heading->SetFontSize(11);
    }
    CView* enclosure = dialog->GetContents() ? static_cast<CView*>(dialog->GetContents()) : dialog;
    fTable = new CPreviewTable(enclosure, this, DialogItemRect(dialog, 10));
    // Packing is on here, so a line without a tab doesn't take up a row among the groups.
    FillTable(fTable, SplitTableText(source.GetPreviewText(), 2, true));
}

void CAssemblyPreview::HandleCommand(long command)
{
    if (command == kCommandAssemblyHelp)
        return;
    CDLOGDirector::HandleCommand(command);
}

// Fits one template to two kinds of run. By name, the window loses 50 in height, item 7 moves up
// 45 and a group line is shown without a bar; otherwise item 6 becomes the bar, item 5 its status
// text, and the group line is hidden.
CAssembleByNameProgress::CAssembleByNameProgress(bool byName) : fByName(byName)
{
    // Without its template there is nothing to show; the run goes on without it.
    if (CreateDefault(kProgressDialogID) != 0)
        return;
    DialogPtr dialog = GetDialog();
    // One phase spans the whole bar; each pass sets its own total.
    BeginPhase(100);
    if (byName) {
        WindowPtr window = GetDialogWindow(dialog);
        Rect bounds;
        GetWindowPortBounds(window, &bounds);
        SizeWindow(window, SInt16(bounds.right - bounds.left), SInt16(bounds.bottom - bounds.top - 50), true);
        DialogItemType type;
        Handle handle;
        Rect box;
        GetDialogItem(dialog, 7, &type, &handle, &box);
        OffsetRect(&box, 0, -45);
        // GetDialogItem handed out a copy of the box, so the moved one has to be written back.
        SetDialogItem(dialog, 7, type, handle, &box);
        HideDialogItem(dialog, 5);
    } else {
        SetBarItem(6);
        SetItemText(5, LoadDefaultStatusText());
        HideDialogItem(dialog, 8);
    }
    Show();
    // Erasing and the text settings act on the current port, so the dialog's port is made current
    // for them and the earlier one is put back afterwards.
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GrafPtr(GetDialogPort(dialog)));
    DialogItemType type;
    Handle handle;
    Rect phase;
    GetDialogItem(dialog, 4, &type, &handle, &phase);
    EraseRect(&phase);
    TextFont(0);
    TextSize(12);
    SetPort(saved);
    // The time is already reached when it is set, so the first Refresh is not held back.
    fNextRefreshTicks = TickCount();
}

// The statistic may outlive this window; detaching keeps it from notifying an object that is gone.
CAssembleByNameProgress::~CAssembleByNameProgress()
{
    if (CHXSubject* subject = GetSubject())
        subject->Detach(this);
}

void CAssembleByNameProgress::SetItemText(std::int16_t item, const std::string& text)
{
    DialogItemType type;
    Handle handle;
    Rect box;
    GetItem(item, &type, &handle, &box);
    if (!handle)
        return;
    Str255 pascal;
    StringToPString(text, pascal);
    ::SetDialogItemText(handle, pascal);
}

// Pulls the values from the observed statistic and does nothing if the subject is of another kind.
// After a refresh at tick 1000, calls before tick 1020 return at once, so it can be called as
// often as the run likes.
void CAssembleByNameProgress::Refresh()
{
    auto* statistic = dynamic_cast<CAssemblyStatistic*>(GetSubject());
    if (!statistic)
        return;
    const std::uint32_t now = TickCount();
    if (now < fNextRefreshTicks)
        return;
    fNextRefreshTicks = now + kRefreshTicks;

    if (fByName)
        SetItemText(8, "Group " + std::to_string(statistic->GetGroupIndex()) + " of " +
                           std::to_string(statistic->GetGroupCount()));
    SetItemText(7, "Time Elapsed: " + FormatElapsedTime(statistic->GetSecondsSinceStart()));
    SetItemText(3, "Pass # " + std::to_string(statistic->GetPassNumber()));
    // The statistic may have no handle at the moment; the line then ends after "for".
    if (fByName)
        SetItemText(2, "Automatically assembling for " +
                           (statistic->GetHandle() ? statistic->GetHandle()->GetValue() : std::string()));
    else
        SetItemText(2, "Automatically assembling...");
    SetItemText(4, statistic->IsComparing() ? "Comparing..." : "Adjusting Gap Positions...");
    // A run by name has no bar, and a pass without planned comparisons would give the bar a total
    // of zero.
    if (!fByName && statistic->GetPassComparisons() > 0) {
        // The maximum goes first, because SetValue limits the value to it.
        SetMaximum(statistic->GetPassComparisons());
        SetValue(statistic->GetProgressValue());
    }
    // The key is only looked at and stays in the queue for whoever checks for a cancel; the call
    // also gives the window system a turn to paint.
    EventRecord event;
    (void)EventAvail(keyDownMask, &event);
}

// The total is kept as a whole number too, for SetValue to compare with.
void CAssembleByNameProgress::SetMaximum(std::uint32_t maximum)
{
    fMaximum = maximum;
    SetPhaseTotal(float(maximum));
}

// Returns true once the phase reports itself complete. With a maximum of 200, a value of 250
// counts as 200.
bool CAssembleByNameProgress::SetValue(std::uint32_t value)
{
    // Comparisons past the plan fill the bar, no more.
    return SetPhaseCount(float(std::min(value, fMaximum))) == kPhaseComplete;
}

// The flags choose between drawing the empty frame, extending the filled part, or both; the frame
// comes first because it sets the edge back to the start.
void CAssembleByNameProgress::DrawBar(float percentage, std::int16_t item, std::uint16_t flags)
{
    DialogItemType type;
    Handle handle;
    Rect area;
    GetItem(item, &type, &handle, &area);
    // An item without an area has no bar to draw.
    if (EmptyRect(&area))
        return;
    const RGBColor black{0, 0, 0};
    if (flags & kDrawFrame) {
        const RGBColor background{0xCCCC, 0xCCCC, 0xFFFF};
        RGBForeColor(&background);
        PaintRect(&area);
        RGBForeColor(&black);
        FrameRect(&area);
        gBarEdge = area.left + 1;
    }
    if (flags & kDrawProgress) {
        Rect inside = area;
        InsetRect(&inside, 1, 1);
        const double share = std::clamp(double(percentage), 0.0, 100.0) / 100.0;
        // A bar from 10 to 210 at 50 percent has its edge at 110: the first fill covers 11 to 110,
        // and at 55 percent only 110 to 120 is added.
        const std::int32_t edge = area.left + std::int32_t(share * double(area.right - area.left));
        // The fill stops inside the frame: at 100 percent the edge would be 210 and is held at
        // 209.
        const std::int32_t to = std::min<std::int32_t>(edge, inside.right);
        // The bar only grows. A smaller percentage paints nothing until the frame is drawn again.
        if (to > gBarEdge) {
            // The remembered edge may come from a bar further left, so the fill never starts
            // before this one's inside.
            Rect fill{inside.top, SInt16(std::max<std::int32_t>(gBarEdge, inside.left)), inside.bottom, SInt16(to)};
            const RGBColor grey{0x4444, 0x4444, 0x4444};
            RGBForeColor(&grey);
            PaintRect(&fill);
            RGBForeColor(&black);
            gBarEdge = to;
        }
    }
}

void SaveAssemblyReport(HXCounted<CAssembler> assembler)
{
    const FileTypeFilterList filters{FileTypeFilter("Text Files", {"txt"}, {FOUR_CHAR_CODE("TEXT")}),
                                     FileTypeFilter("All Documents", {"*"}, {})};
    // The folder is the preference store's, shared with the variance exports and kept across
    // restarts, not only in the running program's assembly values.
    Path start = ThePreferenceTable().GetMRUforReports();
    // A folder that was never set or no longer exists gives way to the documents folder.
    if (!start.isDirectory())
        start = DocumentsFolderPath();
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    DateTimeRec date{};
    SecondsToDate(seconds, &date);
    std::tm local{};
    // A tm counts years from 1900 and months from zero, so the year 2000 becomes 100 and March
    // becomes 2. The time of day stays at zero.
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    const Path chosen = ChooseSaveFile(filters, start, MakeReportFileName(local) + ".txt");
    // An empty path means that the user cancelled; nothing is written and the remembered folder
    // stays as it was.
    if (chosen.empty())
        return;
    ThePreferenceTable().SetMRUforReports(chosen.parent());
    // The path that comes back is used from here on, since it names the file actually written.
    const std::string written = WriteAssemblyReport(std::move(assembler), chosen.asString());
    FSSpec spec;
    if (FSSpecFromPOSIXPath(written, &spec) == noErr) {
        FInfo info{};
        // The existing information is read first, so that only type and creator change. If any of
        // this fails the report stays as written, without the marks.
        if (FSpGetFInfo(&spec, &info) == noErr) {
            info.fdType = FOUR_CHAR_CODE("TEXT");
            info.fdCreator = FOUR_CHAR_CODE("ttxt");
            (void)FSpSetFInfo(&spec, &info);
        }
    }
}
