// The trim windows (see the header).
#include "Main/Trimming/CTrimDocument.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Trimming/CTrimBasesDialog.h"
#include "Main/Trimming/CTrimListPane.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/MultiPhaseTrim.h"
#include "Main/Trimming/TrimEndsLog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Resources.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstring>

namespace {

// The tool bar and header heights are used again in FitWindowToRows to work out the window height,
// so the layout and the fitted size follow these two values together.
constexpr SInt16 kToolBarHeight = 30;
constexpr SInt16 kHeaderHeight = 36;
constexpr short kDocumentButtonRowLayout = 8;
constexpr std::int16_t kPendingMarkStyle = 10;
constexpr std::int16_t kTrimMessagesID = 1700;
constexpr SInt16 kApplyButton = 3500, kSortButton = 3501, kParametersButton = 3502, kViewButton = 3503;

// Returns a reference to the slot, so callers both read and register through it. The ends and
// vector kinds have a slot each; the remaining kinds share the third, which holds one document at
// a time whichever of them it is.
CTrimDocument*& DocumentOfKind(std::int16_t kind)
{
    static CTrimDocument* ends = nullptr;
    static CTrimDocument* vector = nullptr;
    static CTrimDocument* other = nullptr;
    switch (kind) {
    case kEndsTrimmingDocument: return ends;
    case kVectorTrimDocument: return vector;
    default: return other;
    }
}

// A Str255 keeps its length in byte 0 and its text from byte 1, hence the offset. String list
// indexes start at 1, and a missing list or index gives an empty string.
std::string IndexedString(std::int16_t listID, std::int16_t index)
{
    Str255 text{};
    GetIndString(text, listID, index);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// An item with no parent, or whose parent is not a contig, counts as loose. Rows for which this is
// true are listed but not trimmed by ApplyTrims.
bool InsideContig(CPersistentAlignment& item)
{
    CPersistentAlignment* parent = item.GetParent();
    return parent && parent->GetData()->IsContig();
}

// The clamps, mark positions and trim ranges are measured with this length and must stay on the
// same measure. The sort keys use CacheDisplayLength instead.
std::int32_t LengthOf(CPersistentAlignment& item)
{
    return item.GetData()->GetLength(false);
}

// The sort choice of dialog 3102 (radio items 3 to 7), kept for the run.
std::int16_t& LastSortChoice()
{
    static std::int16_t choice = 3;
    return choice;
}

} // namespace

// A hook may be left empty, so the callers here test it before calling it.
TrimDocumentHooks& TheTrimDocumentHooks()
{
    static TrimDocumentHooks hooks;
    return hooks;
}

std::string TrimDocumentTitle(std::int16_t kind)
{
    switch (kind) {
    case kEndsTrimmingDocument: return "Ends Trimming";
    case kVectorTrimDocument: return "Vector Contamination";
    case kPrimerTrimDocument: return "Primer Trimming";
    case kAFDILTrimDocument: return "AFDIL Trimming";
    default: return "Trimming";
    }
}

CTrimDocument* GetTrimDocument(TrimDocumentKind kind)
{
    return DocumentOfKind(kind);
}

CTrimDocument* GetOrCreateTrimDocument(CDirectorOwner* application, TrimDocumentKind kind)
{
    // An existing document is returned as it is, without another InitTrimDocument.
    if (CTrimDocument* existing = DocumentOfKind(kind))
        return existing;
    auto* document = new CTrimDocument;
    try {
        // InitTrimDocument fills the slot as its last but one step, so when it throws while
        // building the window no slot points at the document deleted below.
        document->InitTrimDocument(application, kind);
    } catch (...) {
        delete document;
        throw;
    }
    return document;
}

void CloseTrimDocuments()
{
    for (std::int16_t kind : {std::int16_t(kEndsTrimmingDocument), std::int16_t(kVectorTrimDocument)}) {
        // RequestClose may delete the document, so the pointer is not followed afterwards. The
        // destructor empties the slot, and comparing the slot with the old pointer tells whether
        // the document is still there.
        if (CTrimDocument* document = DocumentOfKind(kind)) {
            // ConfirmClose removes the marks too, but the path that deletes the document directly
            // does not depend on it, so they are taken off here first.
            document->RemoveAllPendingMarks();
            (void)document->RequestClose(true);
            // A document that refused (it never does) is taken down all the same: its items go with
            // the project.
            if (DocumentOfKind(kind) == document)
                delete document;
        }
    }
}

// ---- rows ----

bool TrimRow::IsComplemented() const
{
    // A row without an item counts as not complemented, which makes its start the 5' end.
    return item && item->GetData()->IsComplemented();
}

// Start and end are the ends as displayed, while reject5 and reject3 belong to the read's own
// ends. For a complemented read the start is therefore the 3' end and reject3 decides. Zero means
// checked, so an end with nothing to trim can also report true; callers test the amount as well.
bool TrimRow::StartChecked() const
{
    return (IsComplemented() ? reject3 : reject5) == 0;
}

bool TrimRow::EndChecked() const
{
    return (IsComplemented() ? reject5 : reject3) == 0;
}

// Writes the same flag that StartChecked reads. The two must choose by orientation in the same
// way, or a click on one end of a turned read would change the other.
void TrimRow::SetStartChecked(bool checked)
{
    (IsComplemented() ? reject3 : reject5) = checked ? 0 : 1;
}

void TrimRow::SetEndChecked(bool checked)
{
    (IsComplemented() ? reject5 : reject3) = checked ? 0 : 1;
}

// ---- the header ----

class CTrimDocumentHeader : public CPane {
public:
    CTrimDocumentHeader(CView* enclosure, CTrimDocument* owner, SInt16 width)
        : CPane(enclosure, owner, width, kHeaderHeight, 0, 0, kSizeElastic, kSizeFixed), fOwner(owner)
    {
    }
    // Draws the two counts afresh from the owner's rows each time, so a change to the rows only
    // has to invalidate the header.
    void Draw(const Rect*) override
    {
        LongRect frame{};
        GetFrame(&frame);
        Rect area{SInt16(frame.top), SInt16(frame.left), SInt16(frame.bottom), SInt16(frame.right)};
        // The old text has to be cleared first, since a shorter count would otherwise leave the
        // tail of the longer one visible.
        EraseRect(&area);
        TextFont(applFont);
        TextSize(12);
        TextFace(0);
        Str255 text{};
        auto draw = [&text](const std::string& line, SInt16 h, SInt16 v) {
            // A Str255 holds at most 255 characters after its length byte; cutting here keeps both
            // the length byte and the copy within it.
            const std::string cut = line.substr(0, 255);
            text[0] = static_cast<unsigned char>(cut.size());
            std::memcpy(text + 1, cut.data(), cut.size());
            MoveTo(h, v);
            DrawString(text);
        };
        draw(fOwner->RowCountText(), 8, 14);
        draw(fOwner->CheckedCountText(), 8, 30);
        MoveTo(area.left, SInt16(area.bottom - 1));
        LineTo(area.right, SInt16(area.bottom - 1));
    }

private:
    CTrimDocument* fOwner;
};

// ---- the document ----

CTrimDocument::CTrimDocument() = default;

CTrimDocument::~CTrimDocument()
{
    // The subscriptions call back into this document, so they are ended while the rows still hold
    // their items.
    for (TrimRow& row : fRows)
        Unwatch(row);
    fRows.clear();
    // Cleared only when the slot holds this document, because one whose initialisation failed was
    // not registered. It happens before the hook runs, so the refresh no longer finds this
    // document through GetTrimDocument.
    if (DocumentOfKind(fKind) == this)
        DocumentOfKind(fKind) = nullptr;
    if (TheTrimDocumentHooks().refreshProjectItems)
        TheTrimDocumentHooks().refreshProjectItems();
}

void CTrimDocument::InitTrimDocument(CDirectorOwner* application, std::int16_t kind)
{
    // Set before anything else because the title, the buttons and the destructor's slot lookup
    // depend on it.
    fKind = kind;
    // The document joined the application's directors when it was made; another owner takes it
    // over from there.
    if (application && application != GetNextHandler()) {
        // Leaves the present owner before joining the new one, so that two directors do not both
        // list this document.
        if (auto* current = dynamic_cast<CDirectorOwner*>(GetNextHandler()))
            current->RemoveDirector(this);
        InitDirector(application);
    }
    BuildWindow();
    // Registered only once the window is complete; a failure in BuildWindow leaves the slot as it
    // was.
    DocumentOfKind(kind) = this;
    window_->MoveOntoScreen();
}

// Builds from the outside in, because each pane needs its enclosure: window, tool pane, buttons in
// the tool pane's content area, then header and scroll pane in its corner pane, and the list
// inside the scroll pane. The list also becomes the main pane and the remembered target.
void CTrimDocument::BuildWindow()
{
    PositionDialogResource(FOUR_CHAR_CODE("WIND"), kTrimWindowID, nullptr, 2);
    window_ = new CWindow(kTrimWindowID, false, this);
    window_->SetTitleFromCString(TrimDocumentTitle(fKind).c_str());
    window_->ChangeSize(583, 420);

    fToolPane = new CToolPane;
    fToolPane->InitToolPane(window_, this, this, 0, kToolBarHeight, false, true, true);
    std::vector<ButtonDescriptor> buttons{{0, kApplyButton, std::int16_t(cmdApplyTrims), 0, "Trim"}};
    // Only ends trimming works from the trim phases, so the other kinds get no Parameters button.
    // EnableCommands makes the same distinction for the command.
    if (fKind == kEndsTrimmingDocument)
        buttons.push_back({0, kParametersButton, std::int16_t(cmdNewTrimParameters), 0, "Parameters"});
    buttons.push_back({0, kSortButton, std::int16_t(cmdSortTrimList), 0, "Sort"});
    buttons.push_back({0, kViewButton, std::int16_t(cmdToggleTrimView), 0, "Show Bases"});
    fButtons = new CButtonGroupPane;
    fButtons->InitButtonGroup(fToolPane->GetContentArea(), this, kDocumentButtonRowLayout, false, false, -1, buttons);

    CPane* content = fToolPane->GetCornerPane();
    LongRect frame{};
    content->GetFrame(&frame);
    const SInt16 width = SInt16(frame.right - frame.left);
    const SInt16 height = SInt16(frame.bottom - frame.top);
    fHeader = new CTrimDocumentHeader(content, this, width);
    // The scroll pane starts below the header and gives up the header's height, so the rows scroll
    // while the counts stay in place.
    fScrollPane = new CScrollPane(content, this, width, SInt16(height - kHeaderHeight), 0, kHeaderHeight, kSizeElastic,
                                  kSizeElastic, false, true, true);
    fListPane = new CTrimListPane(fScrollPane, this, SInt16(width - 16), SInt16(height - kHeaderHeight));
    // One scroll step is one row in height, which keeps rows aligned with the top of the pane.
    fScrollPane->SetSteps(kTrimCellHeight, kTrimCellHeight);
    fScrollPane->SetPanorama(fListPane);
    SetMainPane(fListPane);
    SetRememberedTarget(fListPane);
    TitleViewButton();
}

void CTrimDocument::ShowTrimWindow()
{
    if (!window_)
        return;
    window_->Select();
    window_->Show();
}

void CTrimDocument::TitleViewButton()
{
    if (!fButtons)
        return;
    Str255 title{};
    // The title names the view the button switches to, not the one being shown: while the overview
    // is up it reads "Show Bases".
    const char* text = fOverview ? "Show Bases" : "Show Overview";
    title[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(title + 1, text, title[0]);
    fButtons->SetButtonTitle(kViewButton, title);
}

// The pointer leads into fRows and is good only until a row is added, erased or sorted. Null when
// the item has no row.
TrimRow* CTrimDocument::FindRow(const CPersistentAlignment* item)
{
    for (TrimRow& row : fRows)
        if (row.item.Get() == item)
            return &row;
    return nullptr;
}

void CTrimDocument::Watch(TrimRow& row)
{
    CPersistentAlignment* item = row.item.Get();
    // The callback captures the item and not the row, because rows change address when the vector
    // grows, loses a row or is sorted. ItemChanged looks the row up again each time. The row must
    // have an item here, as it is not tested.
    row.subscription = item->Windows().Subscribe(this, [this, item](std::int32_t code, const ChangeNotice&) {
        ItemChanged(item, code);
    });
}

void CTrimDocument::Unwatch(TrimRow& row)
{
    // Subscription 0 means none, and it is set back to 0 afterwards, so a second call does
    // nothing.
    if (row.item && row.subscription != 0)
        row.item->Windows().Unsubscribe(row.subscription);
    row.subscription = 0;
}

// Turns the row's amounts into marks on the item, one for each end that has something to trim.
// ItemChanged does the reverse when a mark is edited, so the positions used in the two must agree.
void CTrimDocument::MakePendingMarks(TrimRow& row)
{
    CPersistentAlignment& item = *row.item;
    CFeatureList* features = item.GetFeatureList();
    if (!features)
        return;
    const std::int32_t length = LengthOf(item);
    // The kind serves as the index into the list of mark names, so the order of that list has to
    // follow the kind numbers.
    const std::string markName = IndexedString(kTrimMarkNamesID, fKind);
    auto mark = [&](std::int32_t first, std::int32_t last, bool atEnd, std::int32_t vectorNumber) {
        HXCounted<CFeature> feature = features->NewFeature();
        feature->SetKeyByName(fKind == kVectorTrimDocument ? kTrimVectorAnnotationKey : kTrimEndsAnnotationKey);
        feature->SetName(markName);
        SetPendingTrim(*feature, true);
        SetThreePrimeEnd(*feature, atEnd);
        feature->GetRecord().SetStyle(std::uint8_t(kPendingMarkStyle));
        feature->SetStart(first, false);
        feature->SetEnd(last, false);
        // The other kinds need only the mark; a vector trim goes on to add an annotation naming
        // the vector, with positions counted from 1 instead of 0.
        if (fKind != kVectorTrimDocument)
            return;
        std::string vectorName = ShownVectorName(vectorNumber);
        if (vectorName.empty())
            vectorName = std::string(atEnd ? "3'" : "5'") + " vector trim";
        // The record of which vector was found, kept after the trim is applied.
        AddTrimAnnotation(item, TrimAnnotationSpec{first + 1, last + 1, vectorName, first != 0}, kTrimVectorAnnotationKey);
    };
    // Keeps ItemChanged from reading the marks back while only one of the two may exist. The flag
    // is a plain bool that this method and RemovePendingMarks clear on return, so a caller cannot
    // hold it set across either call.
    fChangingItems = true;
    // Positions count from 0 and include both ends. In a read of 500 bases, a start trim of 12 is
    // marked 0 to 11 and an end trim of 20 is marked 480 to 499.
    if (row.trimStart > 0)
        mark(0, std::min(row.trimStart, length) - 1, false, row.vectorStart);
    if (row.trimEnd > 0)
        mark(std::max(0, length - row.trimEnd), length - 1, true, row.vectorEnd);
    fChangingItems = false;
}

// Looks in both feature lists, since pending trims may stand in either. The result says whether
// something was removed; telling the item's other watchers is left to the caller, as
// RemoveAllPendingMarks does.
bool CTrimDocument::RemovePendingMarks(CPersistentAlignment& item)
{
    bool removed = false;
    fChangingItems = true;
    for (CFeatureList* list : {item.GetFeatureList(), item.GetSecondaryFeatureList()}) {
        if (!list)
            continue;
        for (const HXCounted<CFeature>& feature : list->GetAllFeatures())
            if (feature && IsPendingTrim(*feature)) {
                list->RemoveFeature(feature.Get());
                removed = true;
            }
    }
    fChangingItems = false;
    return removed;
}

// Adds a row for the item, or refreshes the one it already has, and replaces its pending marks. A
// null item is ignored. In a batch, last is passed for the final item so that the header is
// refreshed and the list scrolled once.
void CTrimDocument::AddItem(CPersistentAlignment* item, std::int32_t fivePrime, std::int32_t vector5,
                            std::int32_t threePrime, std::int32_t vector3, bool last)
{
    if (!item)
        return;
    fChangingItems = true;
    // A complemented read is turned back first, so that its start is its 5' end and the 5' and 3'
    // amounts can go straight into trimStart and trimEnd. If ReverseComplement leaves it
    // complemented, the data alone is turned.
    if (item->GetData()->IsComplemented()) {
        item->ReverseComplement(*CAmbiguityMgr::Instance());
        if (item->GetData()->IsComplemented())
            item->ReverseComplementData(*CAmbiguityMgr::Instance());
    }
    fChangingItems = false;
    if (fKind == kEndsTrimmingDocument) {
        // An ends document ignores the amounts passed in and works them out from the stored
        // phases; vector numbers have no meaning there.
        const TrimTotals totals = PreviewTrimPhases(LoadTrimPhaseSet(), *item);
        fivePrime = totals.fivePrime;
        threePrime = totals.threePrime;
        vector5 = vector3 = 0;
    }
    const std::int32_t length = LengthOf(*item);
    // Never more than the read has: the two trims together leave it at least empty, never less.
    fivePrime = std::clamp(fivePrime, 0, length);
    // For a read of 100 bases, amounts of 70 and 50 become 70 and 30: the 5' trim is settled first
    // and the 3' trim gets what remains.
    threePrime = std::clamp(threePrime, 0, length - fivePrime);
    bool wholePane = false;
    // A new longest read causes the whole list to be redrawn below, not just the row that was
    // added.
    if (length > fGreatestLength) {
        fGreatestLength = length;
        wholePane = true;
    }
    TrimRow* row = FindRow(item);
    std::size_t index = 0;
    if (row) {
        // The marks from the earlier visit go first, otherwise the item would carry both the old
        // and the new set.
        RemovePendingMarks(*item);
        index = std::size_t(row - fRows.data());
    } else {
        TrimRow added;
        added.item = HXCounted<CPersistentAlignment>::Share(item);
        fRows.push_back(added);
        index = fRows.size() - 1;
        // The row is taken from the vector after push_back, as growing may move all the rows.
        // Watch must get this stored row and not the local copy, so that the subscription number
        // is kept where Unwatch will look for it.
        row = &fRows.back();
        Watch(*row);
    }
    row->trimStart = fivePrime;
    row->trimEnd = threePrime;
    row->vectorStart = vector5;
    row->vectorEnd = vector3;
    // Both ends start out checked, also when an item already in the list is added again and had
    // been unchecked.
    row->reject5 = row->reject3 = 0;
    row->inContig = InsideContig(*item) ? 1 : 0;
    MakePendingMarks(*row);
    if (fListPane)
        fListPane->SetRowCount(std::int32_t(fRows.size()));
    if (last) {
        RefreshHeader();
        if (fListPane)
            fListPane->ScrollRowIntoView(std::int32_t(index) + 1);
    } else {
        RedrawRow(index);
    }
    if (wholePane)
        RedrawList();
    FitWindowToRows();
}

// Passes zero amounts, which AddItem replaces with computed ones in an ends document. Cancelling
// is tested after each item, so the rows added up to then stay in the list and false is returned.
bool CTrimDocument::AddItems(const std::vector<CPersistentAlignment*>& items, bool allowCancel)
{
    ResetCancelPolling();
    for (std::size_t index = 0; index < items.size(); ++index) {
        CursorAnimator::Spin();
        AddItem(items[index], 0, 0, 0, 0, index + 1 == items.size());
        if (allowCancel && UserRequestedCancel()) {
            CursorAnimator::ShowArrow();
            return false;
        }
    }
    CursorAnimator::ShowArrow();
    FitWindowToRows();
    return true;
}

void CTrimDocument::FitWindowToRows()
{
    if (!window_)
        return;
    Rect bounds{};
    if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &bounds) != noErr)
        return;
    // Tool bar, header and 16 pixels of margin take 82 pixels, and the rows are counted with one
    // to spare. The result is held between 170 and 700, beyond which the list scrolls.
    const std::int32_t wanted = kToolBarHeight + kHeaderHeight + (std::int32_t(fRows.size()) + 1) * kTrimCellHeight + 16;
    const std::int32_t height = std::clamp<std::int32_t>(wanted, 170, 700);
    window_->ChangeSize(std::max<short>(short(bounds.right - bounds.left), 235), short(height));
    window_->MoveOntoScreen();
}

std::int32_t CTrimDocument::CountCheckedRows() const
{
    std::int32_t checked = 0;
    // A row counts once even with both ends checked. The amounts are tested because an end with
    // nothing to trim may still read as checked, and rows in a contig are left out because
    // ApplyTrims does not trim them.
    for (const TrimRow& row : fRows)
        if (row.inContig == 0 && ((row.trimStart > 0 && row.StartChecked()) || (row.trimEnd > 0 && row.EndChecked())))
            ++checked;
    return checked;
}

std::string CTrimDocument::RowCountText() const
{
    const std::size_t rows = fRows.size();
    return std::to_string(rows) + (rows == 1 ? " item in list" : " items in list");
}

std::string CTrimDocument::CheckedCountText() const
{
    const std::int32_t checked = CountCheckedRows();
    return std::to_string(checked) + (checked == 1 ? " item has at least 1 check" : " items have at least 1 check");
}

void CTrimDocument::RefreshHeader()
{
    if (fHeader)
        fHeader->InvalidateFrame();
}

void CTrimDocument::RedrawList()
{
    if (fListPane)
        fListPane->InvalidateFrame();
}

// Takes an index into fRows, which counts from 0; the list pane counts its rows from 1.
void CTrimDocument::RedrawRow(std::size_t index)
{
    if (fListPane)
        fListPane->RedrawRow(std::int32_t(index) + 1);
}

void CTrimDocument::ApplyTrims(bool ask)
{
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    if (ask && !preferences.GetFlag("DontShowAgainTrimEnds")) {
        bool dontAsk = false;
        const WindowPtr parent = window_ ? window_->GetMacWindow() : nullptr;
        // Declining leaves before anything is changed, and the "don't ask again" choice is then
        // not stored either.
        if (!AskQuestionWithCheckbox(kTrimApplyQuestionID, parent, &dontAsk, true, IndexedString(kTrimMessagesID, 1)))
            return;
        if (dontAsk)
            preferences.SetFlag("DontShowAgainTrimEnds", true);
    }
    // One log serves the whole pass. Each row is added to it before trimming, because trimming
    // sets the amounts to zero.
    TrimEndsLog log = TrimEndsLog::FromPreferences();
    for (TrimRow& row : fRows) {
        CursorAnimator::Spin();
        if (!row.item)
            throw CException(-108);
        CPersistentAlignment& item = *row.item;
        const bool startChecked = row.StartChecked();
        const bool endChecked = row.EndChecked();
        // The log names the read's own ends: its 5' end is at the start unless it was turned.
        const bool turned = row.IsComplemented();
        // A turned read with 12 at its start and 20 at its end is logged as 20 at 5' and 12 at 3'.
        // Amounts and check states must be swapped together.
        const std::int32_t fivePrimeTrim = turned ? row.trimEnd : row.trimStart;
        const std::int32_t threePrimeTrim = turned ? row.trimStart : row.trimEnd;
        const bool fivePrimeChecked = turned ? endChecked : startChecked;
        const bool threePrimeChecked = turned ? startChecked : endChecked;
        log.Add(item.GetName(), fivePrimeChecked ? fivePrimeTrim : 0, threePrimeChecked ? threePrimeTrim : 0);
        if (row.inContig == 0) {
            // Without this flag, a change notice arriving after the marks are removed would make
            // ItemChanged find none and zero the row's amounts before they are used for trimming
            // below.
            fChangingItems = true;
            // Pending annotations at a checked end become the record of the trim; the marks there go.
            if (CFeatureList* annotations = item.GetSecondaryFeatureList())
                for (const HXCounted<CFeature>& feature : annotations->GetAllFeatures())
                    if (feature && IsPendingTrim(*feature) && (IsThreePrimeEnd(*feature) ? endChecked : startChecked))
                        SetPendingTrim(*feature, false);
            if (CFeatureList* marks = item.GetFeatureList())
                for (const HXCounted<CFeature>& feature : marks->GetAllFeatures())
                    if (feature && IsPendingTrim(*feature) && (IsThreePrimeEnd(*feature) ? endChecked : startChecked))
                        marks->RemoveFeature(feature.Get());
            bool trimmed = false;
            const std::int32_t length = LengthOf(item);
            // The end goes first so that the start's positions are not shifted. With 500 bases, 12
            // at the start and 20 at the end, the range 480 to 500 is cut, then 0 to 12, leaving
            // 468.
            if (endChecked) {
                if (row.trimEnd > 0 && row.trimEnd <= length) {
                    (void)item.GetData()->TrimRange(length - row.trimEnd, length);
                    trimmed = true;
                }
                row.vectorEnd = row.trimEnd = 0;
            }
            if (startChecked) {
                // The length is read again because the end trim may have shortened the read. An
                // amount greater than what is left is not cut down to fit: nothing is trimmed and
                // the amount is cleared.
                const std::int32_t left = LengthOf(item);
                if (row.trimStart > 0 && row.trimStart <= left) {
                    (void)item.GetData()->TrimRange(0, row.trimStart);
                    trimmed = true;
                }
                row.trimStart = row.vectorStart = 0;
            }
            // The date and the notice come once per item, after both ends are done and while the
            // flag is still set, so other watchers see the finished read and this document does
            // not react to its own change.
            if (trimmed) {
                item.StampModificationDate();
                item.BroadcastChange(1, this);
            }
            fChangingItems = false;
        }
        // Each row ends up unchecked, those in contigs included. An end that was left unchecked on
        // a loose item keeps its amount and its mark, so it can be checked and applied later.
        row.reject5 = row.reject3 = 1;
    }
    RefreshHeader();
    RedrawList();
    CursorAnimator::ShowArrow();
    if (TheTrimDocumentHooks().refreshProjectItems)
        TheTrimDocumentHooks().refreshProjectItems();
}

void CTrimDocument::CheckAll(bool checked)
{
    for (TrimRow& row : fRows) {
        // Only ends with a proposed trim are changed; the flag of an end with nothing to trim
        // stays as it was.
        if (row.trimStart > 0)
            row.SetStartChecked(checked);
        if (row.trimEnd > 0)
            row.SetEndChecked(checked);
    }
    RefreshHeader();
    RedrawList();
}

void CTrimDocument::RecomputeAllRows()
{
    // Loaded once, so the whole pass uses the same phases.
    const TrimPhaseSet phases = LoadTrimPhaseSet();
    ResetCancelPolling();
    for (std::size_t index = 0; index < fRows.size(); ++index) {
        CursorAnimator::Spin();
        TrimRow& row = fRows[index];
        if (!row.item)
            continue;
        // The old marks come off before the preview, and the new ones are made only when the
        // amounts are set.
        RemovePendingMarks(*row.item);
        const TrimTotals totals = PreviewTrimPhases(phases, *row.item);
        const std::int32_t length = LengthOf(*row.item);
        const std::int32_t fivePrime = std::clamp(totals.fivePrime, 0, length);
        const std::int32_t threePrime = std::clamp(totals.threePrime, 0, length - fivePrime);
        // Unlike AddItem, this leaves a complemented read turned and swaps the amounts instead:
        // totals of 12 at 5' and 20 at 3' give a trimStart of 20 and a trimEnd of 12.
        row.trimStart = row.IsComplemented() ? threePrime : fivePrime;
        row.trimEnd = row.IsComplemented() ? fivePrime : threePrime;
        MakePendingMarks(row);
        // Replaces the user's earlier checks: an end with a proposed trim becomes checked, one
        // without becomes unchecked.
        row.SetStartChecked(row.trimStart > 0);
        row.SetEndChecked(row.trimEnd > 0);
        RefreshHeader();
        // Asked after a row is complete. Button 2 of the alert stops the pass, leaving the rows
        // done so far with new amounts and the rest with their old ones; another answer carries
        // on.
        if (UserRequestedCancel()) {
            const WindowPtr parent = window_ ? window_->GetMacWindow() : nullptr;
            PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kTrimRecomputeCancelAlertID, parent, 2);
            if (CautionAlert(kTrimRecomputeCancelAlertID, nullptr) == 2)
                break;
        }
    }
    CursorAnimator::ShowArrow();
    RedrawList();
    RefreshHeader();
}

void CTrimDocument::SetOverview(bool overview)
{
    fOverview = overview;
    RedrawList();
    TitleViewButton();
}

void CTrimDocument::RemoveAllPendingMarks()
{
    for (TrimRow& row : fRows) {
        CursorAnimator::Spin();
        if (!row.item)
            continue;
        if (RemovePendingMarks(*row.item)) {
            // RemovePendingMarks has cleared the flag on its return, so it is set again for the
            // broadcast; otherwise the notice would come back to ItemChanged.
            fChangingItems = true;
            row.item->BroadcastChange(1, this);
            fChangingItems = false;
        }
    }
    RefreshHeader();
    RedrawList();
    CursorAnimator::ShowArrow();
}

// Follows changes made to an item from elsewhere. Code 0 drops the row, code 1 reads the marks
// back into the amounts, and 5 and 8 only redraw.
void CTrimDocument::ItemChanged(CPersistentAlignment* item, std::int32_t code)
{
    if (fChangingItems)
        return;
    TrimRow* row = FindRow(item);
    if (!row)
        return;
    const std::size_t index = std::size_t(row - fRows.data());
    switch (code) {
    case 0:
        // Unsubscribing needs the row's item, so it comes before the erase. The item is not used
        // afterwards, since the row may have held the last reference to it.
        Unwatch(*row);
        fRows.erase(fRows.begin() + std::ptrdiff_t(index));
        if (fListPane)
            fListPane->SetRowCount(std::int32_t(fRows.size()));
        RedrawList();
        RefreshHeader();
        return;
    case 1: {
        const std::int32_t length = LengthOf(*item);
        std::int32_t start = -1, end = -1;
        bool anyMark = false;
        if (CFeatureList* marks = item->GetFeatureList()) {
            const CFeatureList::Features all = marks->GetAllFeatures();
            // Going backwards lets the mark that stands earliest in the list win when several lie
            // at the same end, because each later assignment replaces the one before.
            for (auto it = all.rbegin(); it != all.rend(); ++it) {
                const HXCounted<CFeature>& feature = *it;
                if (!feature || !IsPendingTrim(*feature))
                    continue;
                anyMark = true;
                const std::int32_t first = feature->GetStart(false), last = feature->GetEnd(false);
                // In a read of 500 bases, a mark from 0 to 11 gives a start trim of 12 and one
                // from 480 to 499 gives an end trim of 20. A mark touching neither end changes no
                // amount. One covering 0 to 499 falls to the second branch and yields 500 as an
                // end trim, which the test further down may turn into a start trim.
                if (first == 0 && last < length - 1)
                    start = last + 1;
                else if (last >= length - 1)
                    end = length - first;
            }
        }
        const TrimRow before = *row;
        if (anyMark) {
            if (before.trimStart > 0 && before.trimEnd == 0 && start < 0 && end >= 0) {
                // A mark stretched over the whole item stays a start trim.
                row->trimStart = end;
                row->trimEnd = 0;
            } else {
                row->trimStart = std::max(start, 0);
                row->trimEnd = std::max(end, 0);
            }
        } else {
            // With no pending mark left on the item, there is nothing left to propose for it.
            row->trimStart = row->trimEnd = 0;
        }
        row->inContig = InsideContig(*item) ? 1 : 0;
        if (row->trimStart != before.trimStart || row->trimEnd != before.trimEnd || row->inContig != before.inContig) {
            RedrawRow(index);
            RefreshHeader();
        }
        return;
    }
    case 5:
    case 8: RedrawRow(index); return;
    default: return;
    }
}

void CTrimDocument::SortByKey(bool byName)
{
    // Equal rows keep their order: the row's place before the sort breaks every tie.
    std::vector<std::pair<std::size_t, TrimRow>> indexed;
    // The rows are moved out and back with their subscription numbers. The subscriptions stay
    // valid because they refer to items, not to places in the vector.
    for (std::size_t index = 0; index < fRows.size(); ++index)
        indexed.emplace_back(index, std::move(fRows[index]));
    std::sort(indexed.begin(), indexed.end(), [byName](const auto& a, const auto& b) {
        // Keys sort downwards, so the longest or most trimmed comes first; rows with equal keys
        // fall back to the name, which sorts upwards.
        if (!byName && a.second.sortKey != b.second.sortKey)
            return a.second.sortKey > b.second.sortKey;
        const int names = CPersistentAlignment::CompareNames(*a.second.item, *b.second.item);
        return names != 0 ? names < 0 : a.first < b.first;
    });
    fRows.clear();
    for (auto& entry : indexed)
        fRows.push_back(std::move(entry.second));
    RedrawList();
}

void CTrimDocument::SortRows(std::int32_t choice)
{
    if (fRows.empty())
        return;
    if (choice == 3) {
        SortByKey(true);
        return;
    }
    for (TrimRow& row : fRows) {
        CursorAnimator::Spin();
        const std::int32_t length = CPersistentAlignment::CacheDisplayLength(*row.item);
        switch (choice) {
        // Both ends proposed and checked give 1 + 5 + 4 = 10; with only the end unchecked 7, with
        // only the start unchecked 6, with both unchecked 3. A lone start trim gives 6 checked and
        // 3 unchecked, a lone end trim 5 and 2, and no trim at all 1.
        case 4: {
            // By what is proposed and kept: rows with checked trims at both ends first.
            std::int32_t status = 1;
            if (row.trimStart > 0)
                status += 5;
            if (row.trimEnd > 0)
                status += 4;
            if (row.trimStart > 0 && !row.StartChecked())
                status -= 3;
            if (row.trimEnd > 0 && !row.EndChecked())
                status -= 3;
            if (row.trimStart > 0 && row.trimEnd > 0 && !row.StartChecked())
                status -= 1;
            row.sortKey = status;
            break;
        }
        case 5: row.sortKey = length; break;
        case 6: row.sortKey = row.trimStart + row.trimEnd; break;
        // What would remain after trimming, whether or not the ends are checked: 500 with trims of
        // 12 and 20 gives 468.
        case 7: row.sortKey = length - (row.trimStart + row.trimEnd); break;
        default: row.sortKey = 0; break;
        }
    }
    CursorAnimator::ShowArrow();
    SortByKey(false);
}

void CTrimDocument::RunSortDialog()
{
    const WindowPtr parent = window_ ? window_->GetMacWindow() : nullptr;
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kTrimSortDialogID, parent, 2);
    DialogPtr dialog = GetNewDialog(kTrimSortDialogID, nullptr, WindowPtr(-1));
    if (!dialog)
        throw CException(-192);
    // The choice is at once the radio item's number and the code SortRows takes, so the items must
    // stay 3 to 7 in that order.
    std::int16_t choice = LastSortChoice();
    if (choice < 3 || choice > 7)
        choice = 3;
    auto setRadio = [&](std::int16_t chosen) {
        for (std::int16_t item = 3; item <= 7; ++item) {
            DialogItemType type = 0;
            Handle handle = nullptr;
            Rect box{};
            GetDialogItem(dialog, DialogItemIndex(item), &type, &handle, &box);
            if (handle)
                SetControlValue(ControlHandle(handle), item == chosen ? 1 : 0);
        }
    };
    // The buttons are set before the window is shown, so it appears with the last choice already
    // marked.
    setRadio(choice);
    ShowWindow(GetDialogWindow(dialog));
    DialogItemIndex hit = 0;
    for (;;) {
        RunMovableModalDialog(dialog, &hit);
        if (hit == 1 || hit == 2)
            break;
        if (hit >= 3 && hit <= 7) {
            choice = std::int16_t(hit);
            setRadio(choice);
        }
    }
    DisposeDialog(dialog);
    // Only item 1 sorts and remembers the choice; leaving by item 2 keeps the previous one for
    // next time.
    if (hit != 1)
        return;
    LastSortChoice() = choice;
    SortRows(choice);
}

void CTrimDocument::HandleCommand(long command)
{
    switch (command) {
    case cmdApplyTrims: ApplyTrims(true); return;
    case cmdSortTrimList: RunSortDialog(); return;
    case cmdNewTrimParameters:
        // True means the phases have been stored, which RecomputeAllRows relies on, as it loads
        // them from the preferences again.
        if (RunTrimParametersDialog(this, window_ ? window_->GetMacWindow() : nullptr) && !fRows.empty())
            RecomputeAllRows();
        return;
    case cmdToggleTrimView: SetOverview(!fOverview); return;
    case cmdShowTrimOverview: SetOverview(true); return;
    case cmdShowTrimBases: SetOverview(false); return;
    case cmdCheckAllTrims: CheckAll(true); return;
    case cmdUncheckAllTrims: CheckAll(false); return;
    case cmdSortTrimsByName:
        if (!fRows.empty())
            SortRows(3);
        return;
    case cmdSortTrimsByLength:
        if (!fRows.empty())
            SortRows(5);
        return;
    case 10099:
        OpenHelpTopic(fKind == kVectorTrimDocument ? "x_trim_vector"
                      : fKind == kEndsTrimmingDocument ? "x_trim_ends"
                                                        : "x_default");
        return;
    // These two commands belong to the project and are passed on through the hook; with no hook
    // set they do nothing.
    case 10078:
    case 10079:
        if (TheTrimDocumentHooks().projectCommand)
            TheTrimDocumentHooks().projectCommand(command);
        return;
    default: CDocument::HandleCommand(command);
    }
}

void CTrimDocument::EnableCommands()
{
    // The inherited commands are enabled first and this document's own are added to them.
    CDocument::EnableCommands();
    if (!gBartender)
        return;
    gBartender->EnableCommand(cmdCheckAllTrims);
    gBartender->EnableCommand(cmdUncheckAllTrims);
    gBartender->CheckCommand(11180, false);
    for (long command : {cmdApplyTrims, cmdSortTrimList, cmdToggleTrimView, 10099L})
        gBartender->EnableCommand(command);
    if (fKind == kEndsTrimmingDocument)
        gBartender->EnableCommand(cmdNewTrimParameters);
    // Sorting by menu and choosing a view by menu need at least one row, while the commands behind
    // the tool bar buttons are enabled even for an empty list.
    if (!fRows.empty())
        for (long command : {cmdSortTrimsByName, cmdSortTrimsByLength, cmdShowTrimOverview, cmdShowTrimBases, 11240L})
            gBartender->EnableCommand(command);
    // The project commands need both an ends document and a hook reporting that a project is open;
    // a hook that is not set counts as no project.
    if (fKind == kEndsTrimmingDocument && TheTrimDocumentHooks().projectIsOpen && TheTrimDocumentHooks().projectIsOpen()) {
        gBartender->EnableCommand(10078);
        gBartender->EnableCommand(10079);
    }
}

// Closing is not refused. Pending marks mean something only while this window lists them, so they
// are taken off the items before it goes.
bool CTrimDocument::ConfirmClose(bool)
{
    RemoveAllPendingMarks();
    return true;
}
