/*
 * Builds and runs a modeless window that compares two mtDNA profiles, from its dialog items to its
 * two commands. The director makes the validation first and the dialog second; the dialog creates
 * its panes item by item, and the director then finds the text panes by item number and fills
 * them. Dialog, position table and warnings list all hold references to the one validation, so it
 * has to outlive them. Button commands end in the director's HandleCommand, which asks about
 * changed data before it reports or exports.
 */
#include "Main/Variance/Windows/MitoValidateDirector.h"

#include "Main/FileFormats/Export/CExportCMF41MetaData.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/Reports/PrintableTextDoc.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Variance/Windows/MitoValidationTable.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace VarianceDialogItems;
// Item numbers of the dialog resource. CreateUserItem compares them with the item being built, so
// they have to change together with the resource.
constexpr SInt16 kPositionTableItem = 2, kWarningsBoxItem = 22, kWarningsItem = 23, kButtonsItem = 24;
constexpr SInt16 kProfilesAgreeItem = 4, kRangesAgreeItem = 6, kReferenceNameItem = 8;
// Per profile: name, HV1-side range, HV2-side range, coverage message.
constexpr SInt16 kProfileItems[2][4] = {{13, 14, 15, 25}, {19, 20, 21, 26}};
constexpr SInt16 kToolPaneHeight = 30;
constexpr RGBColor kRed{0xDD6B, 0x08C2, 0x06A2};
constexpr SInt16 kBoldFont = 3;
constexpr long kProjectClosing = 10072;

// These nine are the texts FillTexts sets, except the coverage messages 25 and 26, which
// CreateStaticTextItem tests for itself because they are also red. The numbers repeat the
// constants above, so a renumbered item has to be changed in both places.
bool IsBoldItem(SInt16 item)
{
    for (const SInt16 bold : {4, 6, 8, 13, 14, 15, 19, 20, 21})
        if (item == bold)
            return true;
    return false;
}

} // namespace

std::string MitoValidateTitle(const DateTimeFields& created)
{
    DateTimeFields fields = created;
    // 255 is the most a Pascal string can hold. The fixed words take 26 of them, which leaves 229
    // for the time stamp.
    return ("Validate mtDNA Profiles @ " + fields.FormatWithPattern("M/DD/YY, H:mm TT")).substr(0, 255);
}

// ---- the warnings list

CWarningTable::CWarningTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                             const std::vector<std::string>& warnings)
    : CTable(enclosure, supervisor, width, height, 0, 0, kSizeElastic, kSizeElastic), warnings_(warnings)
{
    // TextWidth measures in the font of the current port, so this has to come before the first
    // width is taken.
    Prepare();
    // A warning is one sentence far wider than the list: one line per warning would run on under
    // the vertical scroll bar, to be read only by scrolling it sideways. Each warning is
    // wrapped at its blanks to the list's width, less the 10 pixels of margin, and the column is
    // the list's width, so every line stands whole left of the bar.
    const SInt16 textWidth = SInt16(std::max(width - 10, 1));
    const auto widthOf = [](const std::string& text) { return TextWidth(text.data(), 0, SInt16(text.size())); };
    for (std::size_t index = 0; index < warnings_.size(); ++index) {
        // The cut comes before the wrapping, so no row can be longer than the Str255 that
        // GetCellText fills, and the rows together hold the same text that WarningText returns.
        const std::string shown = warnings_[index].substr(0, 255);
        std::string line;
        std::size_t at = 0;
        // Each pass takes one word and steps over the blank behind it: "ab cd" gives "ab" with at
        // = 3, then "cd" with at = 5, which ends the loop. Two blanks in a row yield an empty
        // word, which keeps the second blank within a line; a blank at the very start is dropped.
        while (at < shown.size()) {
            const std::size_t blank = shown.find(' ', at);
            const std::string word = shown.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
            at = blank == std::string::npos ? shown.size() : blank + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            // An empty line takes its word even when that is too wide. Otherwise an empty row
            // would be stored ahead of it; the loop below does the cutting.
            if (line.empty() || widthOf(joined) <= textWidth) {
                line = joined;
            } else {
                lines_.push_back({line, index});
                line = word;
            }
            // A word wider than the list by itself is cut where it reaches the list's width.
            while (line.size() > 1 && widthOf(line) > textWidth) {
                // Starting at one character means every cut removes something, so the loop ends
                // even in a list narrower than a single letter. If 10 letters fit, a word of 25
                // gives two rows of 10, and the last 5 stay in the line, where the next word may
                // join them.
                std::size_t fits = 1;
                while (fits + 1 < line.size() && widthOf(line.substr(0, fits + 1)) <= textWidth)
                    ++fits;
                lines_.push_back({line.substr(0, fits), index});
                line.erase(0, fits);
            }
        }
        // Stores what is left after the last word. It also gives an empty warning a row of its
        // own, so every warning has at least one.
        lines_.push_back({line, index});
    }
    SetDefaultCellSize(width, 16);
    InsertColumns(1, -1);
    if (!lines_.empty())
        InsertRows(long(lines_.size()), -1);
}

// Goes from the row to its line and from there to the warning. If the first warning fills two rows
// and the second one, the stored indexes are 0, 0, 1, so rows 0 and 1 both return the first
// warning in full. The text is read from the caller's vector, which therefore has to outlive this
// list.
std::string CWarningTable::WarningText(long row) const
{
    if (row < 0 || std::size_t(row) >= lines_.size())
        return {};
    return warnings_[lines_[std::size_t(row)].warning].substr(0, 255);
}

std::string CWarningTable::LineText(long row) const
{
    if (row < 0 || std::size_t(row) >= lines_.size())
        return {};
    return lines_[std::size_t(row)].text;
}

void CWarningTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    // The width is not needed, because the lines were wrapped when the list was built. A row
    // outside the list becomes an empty Pascal string.
    StringToPascal(LineText(cell.v), text);
}

void CWarningTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPane::ResizeByDelta(delta, redraw);
}

// ---- the window

CMitoValidateDialog::CMitoValidateDialog(CMitoValidateDirector* director, const MitoValidation& validation)
    : director_(director), validation_(validation)
{
    // Called from the body, when director_ and validation_ are set, because the item overrides
    // below use them. The panes have to exist when this returns: the director looks them up
    // straight afterwards.
    InitDLOGDialog(kMitoValidateDialog, director);
}

CPane* CMitoValidateDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case kPositionTableItem: {
        table_ = new MitoValidationTable(enclosure, this, width, height, h, v, kSizeFixedLeft, kSizeFixedTop, validation_);
        auto* border = new CPaneBorder(kBorderFrame);
        border->SetPenSize(2, 2);
        table_->SetBorder(border);
        return table_;
    }
    case kWarningsBoxItem: {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        box->SetTitle("Warnings");
        return box;
    }
    case kWarningsItem: {
        auto* scroll = new CScrollPane(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, true, true, false);
        scroll->SetBorder(new CPaneBorder(kBorderFrame));
        // The list is 16 pixels smaller each way to leave room for the scroll bars, and its
        // constructor takes off a further 10 as margin. A pane 300 wide gives a list of 284 and
        // lines of up to 274 pixels.
        warnings_ = new CWarningTable(scroll, this, SInt16(width - 16), SInt16(height - 16), validation_.GetWarnings());
        scroll->SetPanorama(warnings_);
        return scroll;
    }
    case kButtonsItem: {
        auto* holder = new CPane(enclosure, this, width, height, h, v, kSizeElastic, kSizeFixedBottom);
        auto* tools = new CToolPane;
        tools->InitToolPane(holder, this, this, 0, kToolPaneHeight, false, false, true);
        buttons_ = new CButtonGroupPane;
        // The command numbers are narrowed to 16 bits here; 18991 and 18992 fit, as the limit is
        // 32767.
        buttons_->InitButtonGroup(tools->GetContentArea(), this, kButtonRowLayout, false, false, -1,
                                  {{0, 2078, std::int16_t(cmdMitoAnalystReport), 0, ""}, {0, 2071, std::int16_t(cmdMitoExport), 0, ""}});
        return holder;
    }
    default:
        return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

CPane* CMitoValidateDialog::CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    auto* pane = new SimpleStaticText(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v,
                                      kSizeFixedLeft, kSizeFixedTop);
    const SInt16 item = GetCurrentItem();
    if (IsBoldItem(item) || item == 25 || item == 26)
        pane->SetStyle(kBoldFont, 12, 1);
    else
        pane->SetStyle(0, 12, 0);
    // The coverage messages are red from the start, whereas the two agreement texts turn red only
    // when SetItemText is told so.
    if (item == 25 || item == 26)
        pane->SetColor(kRed);
    pane->SetText(PascalToString(text));
    return pane;
}

std::string CMitoValidateDialog::FindHelpText(Point windowPoint)
{
    if (!director_)
        return CDLOGDialog::FindHelpText(windowPoint);
    return director_->FindHelpTag(windowPoint);
}

void CMitoValidateDialog::EraseArea(const Rect* area)
{
    EraseRect(area);
}

// ---- the director

CMitoValidateDirector::CMitoValidateDirector(CApplication* application, CWindow* parent, const CAlignmentList& selection,
                                             const std::string& rcrsText)
    : CDialogDirector(application)
{
    // Comes first because the dialog keeps a reference to it. If it throws, no window has been
    // made yet.
    validation_ = std::make_unique<MitoValidation>(selection, rcrsText);
    // Moves the resource before the dialog is built from it; without a parent window a null is
    // passed.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kMitoValidateDialog, parent ? parent->GetMacWindow() : nullptr, kPlaceByParent);
    dialog_ = new CMitoValidateDialog(this, *validation_);
    window_ = dialog_;
    FillTexts();
    window_->SetTitleFromCString(MitoValidateTitle(validation_->GetCreated()).c_str());
}

CMitoValidateDirector::~CMitoValidateDirector()
{
    // Stops the project's notices before anything they could act on is taken down.
    if (project_)
        UnwatchSource(project_);
    // The tags hold bare pointers to panes of the window, so they go before the panes do.
    helpTags_.clear();
    // The window's table reads the validation's adapter and leaves it as it goes.
    if (window_ && window_->GetNextHandler() == this) {
        // Both pointers to the window are cleared before the delete, so neither the base class's
        // destructor nor anything called during the deletion finds a window that is going away.
        CWindow* window = window_;
        window_ = nullptr;
        dialog_ = nullptr;
        delete window;
    }
    validation_.reset();
}

void CMitoValidateDirector::WatchProject(CCollaborator* project)
{
    // Drops the earlier project first, so at most one is watched, and naming the same one twice
    // does not watch it twice. Passing null just ends the watching.
    if (project_)
        UnwatchSource(project_);
    project_ = project;
    if (project_)
        WatchSource(project_);
}

void CMitoValidateDirector::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // The test for a null source matters while no project is watched: project_ is null then and
    // would equal it. The method returns right after the close request and uses no member again.
    if (source && source == project_ && reason == kProjectClosing) {
        RequestClose(false);
        return;
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

void CMitoValidateDirector::BeginDialog()
{
    CDialogDirector::BeginDialog();
    if (window_) {
        // Built beside the project window, then shown in the middle of the main screen.
        PlaceWindowOnMainScreen(window_, 2);
        window_->Show();
        window_->Select();
    }
}

std::string CMitoValidateDirector::ItemText(SInt16 item) const
{
    auto* text = dialog_ ? dynamic_cast<SimpleStaticText*>(dialog_->FindSubviewByID(item)) : nullptr;
    return text ? text->Text() : std::string();
}

// Needs dialog_ to be set. With red false the colour is left as it is, not reset, which keeps the
// coverage messages red.
void CMitoValidateDirector::SetItemText(SInt16 item, const std::string& text, bool red)
{
    auto* pane = dynamic_cast<SimpleStaticText*>(dialog_->FindSubviewByID(item));
    if (!pane)
        return;
    if (red)
        pane->SetColor(kRed);
    pane->SetText(text);
}

void CMitoValidateDirector::FillTexts()
{
    const MitoValidation& validation = *validation_;
    const bool profilesAgree = validation.ProfilesAgree(), rangesAgree = validation.RangesAgree();
    SetItemText(kProfilesAgreeItem, profilesAgree ? "Agree" : "Disagree", !profilesAgree);
    SetItemText(kRangesAgreeItem, rangesAgree ? "Agree" : "Disagree", !rangesAgree);
    SetItemText(kReferenceNameItem, validation.GetReferenceName());
    for (std::int32_t profile = 0; profile < 2; ++profile) {
        const SInt16* items = kProfileItems[profile];
        const std::string texts[4] = {validation.GetProfileName(profile), MitoRangeText(validation.GetHV1SideRange(profile)),
                                      MitoRangeText(validation.GetHV2SideRange(profile)), validation.GetCoverageMessage(profile)};
        for (int i = 0; i < 4; ++i) {
            SetItemText(items[i], texts[i]);
            // The texts stand in the column order of kProfileItems, and only the fourth has a tag
            // that differs from its text. For the second profile, item 26 shows the coverage
            // message and its tag gives the coverage detail. An item without a pane gets no tag.
            if (auto* pane = dynamic_cast<CPane*>(dialog_->FindSubviewByID(items[i])))
                helpTags_.emplace_back(pane, i < 3 ? texts[i] : validation.GetCoverageDetail(profile));
        }
    }
}

// Frames are worked out on every call, so a pane that has moved is still found. The first match in
// filling order wins, and PtInRect leaves out the right and bottom edges: a pane from 10 to 110
// answers for 10 to 109.
std::string CMitoValidateDirector::FindHelpTag(Point windowPoint) const
{
    for (const auto& [pane, tag] : helpTags_) {
        LongRect frame{};
        pane->GetFrame(&frame);
        Rect inWindow{};
        pane->FrameToWindowRect(&frame, &inWindow);
        if (PtInRect(windowPoint, &inWindow))
            return tag;
    }
    return {};
}

bool CMitoValidateDirector::ConfirmStaleData()
{
    // Asked afresh at each button press for as long as the validation says its data have changed.
    if (!validation_->HasDataChanged())
        return true;
    return ConfirmAlert("The data on which this mtDNA Profile Validation is based has been changed.  Continue?");
}

void CMitoValidateDirector::ShowAnalystReport()
{
    if (!ConfirmStaleData())
        return;
    std::ostringstream report;
    validation_->WriteReport(report);
    const std::string text = report.str();
    // This only announces; the whole text is handed to the document either way. A report of
    // exactly 32000 characters passes without the message, one of 32001 brings it up.
    if (text.size() > kMitoReportShownLimit)
        ShowMessageAlertString("This report is too large to be completely displayed or printed by Readweaver.  Click Save to save the "
                               "entire text of the report to an external file.");
    (void)new PrintableTextDoc("Analyst Report", text);
}

void CMitoValidateDirector::ExportProfiles()
{
    if (!ConfirmStaleData())
        return;
    // Declared before the exporter so that it is destroyed after it. Both live on the stack, which
    // works because the dialog runs modally inside this call.
    const MitoExportSource source(*validation_);
    CExportCMF41MetaDataDirector exporter(gApplication, window_, source);
    (void)exporter.RunModal(100);
}

void CMitoValidateDirector::HandleCommand(long command)
{
    switch (command) {
    case cmdMitoRefresh:
        if (dialog_ && dialog_->GetTable())
            dialog_->GetTable()->Redraw();
        break;
    case cmdMitoAnalystReport:
        ShowAnalystReport();
        break;
    case cmdMitoExport:
        ExportProfiles();
        break;
    default:
        break;
    }
    // Commands handled above are passed on to the base class as well, not just the unknown ones.
    CDialogDirector::HandleCommand(command);
}
