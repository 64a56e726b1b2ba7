#include "Main/ContigEditor/CConcensusDoc.h"

#include "Main/ContigEditor/CConBaseMatchTask.h"

#include "Main/Assembly/CParameterMgr.h"
#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusScrollControl.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/ReAligner.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/SettingDialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr SInt16 kWindowWidth = 560, kWindowHeight = 320;
constexpr SInt16 kBarWidth = 15;
constexpr SInt16 kEditorFont = 4; // the fixed-width font the editor's cells are measured in
constexpr SInt16 kEditorFontSize = 10;
constexpr SInt16 kShortestRow = 17;

// What the gap optimisation reports before and after: conflicting consensus columns, gaps and
// ambiguous bases of the consensus.
std::array<std::int32_t, 3> ConsensusCounts(CPersistentAlignment& contig)
{
    const std::int32_t length = contig.GetData()->GetStoredLength(false);
    const CPersistentAlignment::Composition composition = contig.CountBaseComposition(0, length);
    return {contig.CountDoublyMarked(0, length - 1), std::int32_t(composition.gaps), std::int32_t(composition.nonStandard)};
}

} // namespace

CConcensusDoc::CConcensusDoc(CPersistentAlignment& contig) : CItemDocument(contig, true) {}

CConcensusDoc::~CConcensusDoc()
{
    Dispose();
    // The inherited destructor lets go only of the sources in its own list.
    UnsubscribeFromFragments();
}

namespace {
SInt16 gNewEditorFont = kEditorFont;
SInt16 gNewEditorFontSize = kEditorFontSize;
} // namespace

void CConcensusDoc::SetNewEditorFont(std::int16_t fontNumber, std::int16_t fontSize)
{
    gNewEditorFont = fontNumber;
    gNewEditorFontSize = fontSize >= 4 && fontSize <= 32 ? fontSize : kEditorFontSize;
}

void CConcensusDoc::InitConcensusDoc(bool pageSetup)
{
    (void)pageSetup; // the editor prints nothing yet
    fontNumber_ = gNewEditorFont;
    fontSize_ = gNewEditorFontSize;
    bulkUpdate_ = false;
    editMode_ = 0;
}

void CConcensusDoc::AttachContig(CPersistentAlignment& contig, bool show)
{
    if (&contig != &GetItem())
        throw std::invalid_argument("a contig editor shows the contig it was made for");
    try {
        BuildWindow();
    } catch (...) {
        // Everything built so far goes with the window; the caller reports the failure.
        selection_.reset();
        baseList_ = nullptr;
        consensusRow_ = nullptr;
        verticalBar_ = nullptr;
        consensusBar_ = nullptr;
        throw;
    }
    if (show)
        window_->Select();
    contig.Windows().Subscribe(this);
    subscribed_ = true;
    window_->SetTitleFromCString(contig.GetName().substr(0, 255).c_str());
    SubscribeToFragments();
    if (show)
        window_->Show();
}

void CConcensusDoc::BuildWindow()
{
    CursorAnimator::Spin();
    selection_ = std::make_unique<CContigSelection>();
    selection_->AttachDocument(this);
    MakeItemWindow(kWindowWidth, kWindowHeight, placement_, GetItem().GetName().substr(0, 255));
    MeasureFont();
    BuildBasesView();
    mapView_ = std::make_unique<RestrictionMapView>(window_, this, GetItem());
    selection_->DeselectAll();
}

void CConcensusDoc::MeasureFont()
{
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(window_->GetMacWindow()));
    TextFont(fontNumber_);
    TextSize(fontSize_);
    TextFace(1);
    widestCharWidth_ = CharWidth('m');
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    lineHeight_ = SInt16(info.ascent + info.descent + info.leading);
    ascentPlusLeading_ = SInt16(info.ascent + info.leading);
    SetPort(saved);
    if (widestCharWidth_ <= 0)
        widestCharWidth_ = 8;
}

std::int16_t CConcensusDoc::GetRowHeight() const
{
    return std::max<std::int16_t>(lineHeight_, kShortestRow);
}

void CConcensusDoc::BuildBasesView()
{
    const SInt16 consensusHeight = SInt16(GetRowHeight() + 4);
    const SInt16 paneWidth = SInt16(kWindowWidth - kBarWidth - 1);
    const SInt16 rowsHeight = SInt16(kWindowHeight - kBarWidth - consensusHeight - 1);

    // The bars come first: the window deletes its panes in the order they were made, and a bar
    // unbinds its panes as it goes, so it must go while they are still there.
    verticalBar_ = new CScrollControl32(window_, this, 1, rowsHeight, paneWidth, 0);
    consensusBar_ = new CConcensusScrollControl(window_, this, paneWidth, 0, SInt16(kWindowHeight - kBarWidth));
    baseList_ = new CBaseList(window_, this, paneWidth, rowsHeight, 0, 0, kSizeElastic, kSizeElastic);
    baseList_->InitBaseList(this, selection_.get(), &GetItem());
    baseList_->SetPaneFlags(std::uint8_t(baseList_->GetPaneFlags() | CBaseDisplayPane::kMarkEdits));
    baseList_->SetCellFont(fontNumber_, fontSize_);
    SetMainPane(baseList_);

    consensusRow_ = new CConcensusBaseList(window_, this, paneWidth, consensusHeight, 0, rowsHeight + 1, kSizeElastic,
                                           kSizeFixedBottom);
    consensusRow_->InitConcensusBaseList(this, selection_.get(), &GetItem(), baseList_);
    consensusRow_->SetPaneFlags(std::uint8_t(consensusRow_->GetPaneFlags() | CBaseDisplayPane::kAmbiguousBold));
    consensusRow_->SetCellFont(fontNumber_, fontSize_);
    baseList_->SetEditMode(editMode_);
    consensusRow_->SetEditMode(editMode_);


    UpdateRowHeights();
    ReadColumnRange();
    verticalBar_->BindCells(baseList_, true);
    consensusBar_->BindCells(baseList_, true);
    consensusBar_->BindCells(consensusRow_, false);
    baseList_->ScrollToCell(LongPoint{1, 0}, false);
    consensusRow_->SetFirstRow(1);
}

CScrollingCells* CConcensusDoc::GetMainCellPane() const
{
    return baseList_;
}

CPane* CConcensusDoc::GetSecondCellPane() const
{
    return consensusRow_;
}

void CConcensusDoc::SetEditorFont(std::int16_t fontNumber, std::int16_t fontSize)
{
    fontNumber_ = fontNumber;
    fontSize_ = fontSize >= 4 && fontSize <= 32 ? fontSize : kEditorFontSize;
    if (!window_ || !baseList_)
        return;
    MeasureFont();
    baseList_->SetCellFont(fontNumber_, fontSize_);
    consensusRow_->SetCellFont(fontNumber_, fontSize_);
    UpdateRowHeights();
    ReadColumnRange();
    window_->InvalidateRect(&GetWindowPort(window_->GetMacWindow())->portRect);
}

void CConcensusDoc::UpdateRowHeights()
{
    if (!baseList_)
        return;
    baseList_->SetCellSize(widestCharWidth_, GetRowHeight());
    consensusRow_->SetCellSize(widestCharWidth_, GetRowHeight());
}

void CConcensusDoc::ReadColumnRange()
{
    if (!baseList_)
        return;
    CPersistentAlignment& contig = GetItem();
    const std::int32_t lastColumn = std::max(contig.GetData()->GetStoredLength(false) - 1, 0);
    const std::int32_t rows = std::max(contig.CountChildren(), 1);
    baseList_->SetCellBounds(LongRect{1, 0, rows, lastColumn});
    consensusRow_->SetCellBounds(LongRect{1, 0, 1, lastColumn});
    if (verticalBar_ && consensusBar_) {
        verticalBar_->Calibrate();
        verticalBar_->ComputeValue();
        consensusBar_->Calibrate();
        consensusBar_->ComputeValue();
    }
}

void CConcensusDoc::RedrawBasesView()
{
    if (!baseList_)
        return;
    baseList_->InvalidateFrame();
    consensusRow_->InvalidateFrame();
}

void CConcensusDoc::SubscribeToFragments()
{
    CPersistentAlignment& contig = GetItem();
    const std::int32_t count = contig.CountChildren();
    fragmentSources_.reserve(std::size_t(std::max(count, 0)));
    for (std::int32_t index = 1; index <= count; ++index)
        if (CPersistentAlignment* child = contig.GetChild(index)) {
            CCollaborator* source = &child->Windows();
            if (source != &contig.Windows() && fragmentSources_.insert(source).second)
                source->AddObserver(this);
        }
}

void CConcensusDoc::UnsubscribeFromFragments()
{
    // The set, not the contig's present children: a fragment moved to another contig since is
    // still watched and must let go of the editor too.
    std::unordered_set<CCollaborator*> sources;
    sources.swap(fragmentSources_);
    for (CCollaborator* source : sources)
        source->RemoveObserver(this);
}

void CConcensusDoc::WatchSource(CCollaborator* source)
{
    if (source && fragmentSources_.count(source) != 0)
        return;
    CItemDocument::WatchSource(source);
}

void CConcensusDoc::RemoveSource(CCollaborator* source)
{
    // A fragment's link going away (or unwatching the editor itself) lands here.
    if (fragmentSources_.erase(source) == 0)
        CItemDocument::RemoveSource(source);
}

void CConcensusDoc::HandleCommand(long command)
{
    if (mapView_ && mapView_->HandleCommand(command))
        return;
    switch (command) {
    case kCommandReAlign:
        (void)RunReAligner();
        return;
    case kCommandRedrawConsensus:
        if (consensusRow_)
            consensusRow_->InvalidateFrame();
        return;
    case kCommandRefreshView:
        RedrawBasesView();
        return;
    case CConBaseMatchTask::kCommand:
        MatchSelectedBases();
        return;
    case CContigSelection::kConsensusSelectedCommand:
        // A linked trace window would follow the consensus selection; none is linked yet.
        return;
    default:
        CItemDocument::HandleCommand(command);
    }
}

void CConcensusDoc::EnableCommands()
{
    CItemDocument::EnableCommands();
    if (mapView_)
        mapView_->EnableCommands();
    gBartender->EnableCommand(kCommandReAlign);
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (selection_ && selection_->GetBaseSelection(&item, &start, &end) && item && item != &GetItem())
        gBartender->EnableCommand(CConBaseMatchTask::kCommand);
}

void CConcensusDoc::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    const bool controlOption = event && (event->modifiers & controlKey) && (event->modifiers & optionKey);
    if (controlOption && mapView_ && mapView_->HandleMapKey(keyCode, character))
        return;
    CItemDocument::HandleKeyDown(character, keyCode, event);
}

bool CConcensusDoc::MatchSelectedBases()
{
    auto task = std::make_unique<CConBaseMatchTask>();
    bool done = false;
    if (task->InitBaseMatchTask(this)) {
        task->MatchOtherRows();
        SetUndoTask(task.release());
        done = true;
    }
    CursorAnimator::ShowArrow();
    return done;
}

void CConcensusDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    auto* link = dynamic_cast<CDataToUIInterface*>(source);
    if (!link) {
        CItemDocument::OnSourceChanged(source, reason, info);
        return;
    }
    if (!IsItemAttached() || !baseList_)
        return;
    const auto* notice = static_cast<const ChangeNotice*>(info);
    CPersistentAlignment* item = notice && reason != ChangeCode::kClosing ? notice->item : nullptr;
    if (!item)
        item = link->GetAlignment();
    CPersistentAlignment& contig = GetItem();
    if (item == &contig) {
        switch (reason) {
        case ChangeCode::kContents:
            ReadColumnRange();
            RedrawBasesView();
            break;
        case ChangeCode::kChildren:
            ReadColumnRange();
            // New rows are heard from at once; the edits made before them cannot be undone.
            SubscribeToFragments();
            PostEditTask(nullptr);
            RedrawBasesView();
            break;
        case ChangeCode::kRenamed:
            window_->SetTitleFromCString(contig.GetName().substr(0, 255).c_str());
            break;
        case 9: // children reordered
            baseList_->InvalidateFrame();
            break;
        default:
            break;
        }
        return;
    }
    if (reason == ChangeCode::kContents)
        RedrawBasesView();
}

void CConcensusDoc::ReloadItem()
{
    ReadColumnRange();
    RedrawBasesView();
}

void CConcensusDoc::SelectBase(CPersistentAlignment* item, std::int32_t index)
{
    SelectBaseRange(item, index, index);
}

void CConcensusDoc::SelectBaseRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to)
{
    if (!item || !selection_)
        return;
    // A fragment's positions become contig columns; the contig's own are columns already.
    const std::int32_t offset = item == &GetItem() ? 0 : item->GetData()->GetOffset();
    selection_->SelectRange(item, from + offset, to + offset);
    if (baseList_) {
        baseList_->RevealCell(LongPoint{std::max(selection_->RowOfItem(item), 1), from + offset}, true);
    }
}

void CConcensusDoc::DeselectAll()
{
    if (selection_)
        selection_->DeselectAll();
}

bool CConcensusDoc::RunReAligner()
{
    CPersistentAlignment& contig = GetItem();
    if (!contig.IsContig())
        return false;
    // Rows and columns change under any task that was kept.
    PostEditTask(nullptr);
    auto spin = [] { (void)CursorAnimator::LoadAnimation(kReAlignCursor, kReAlignCursorInterval); };
    spin();
    const std::array<std::int32_t, 3> before = ConsensusCounts(contig);
    spin();
    const bool realigned = RealignContig(contig, GetProjectPrefer3PrimeGap(), spin);
    spin();
    if (!realigned) {
        CursorAnimator::ShowArrow();
        ShowMessageAlertString("One or more large gap regions detected in contig \"" + contig.GetName()
                               + "\".The ReAligner algorithm is not designed to work with this type of alignment so gap "
                                 "optimization will not be performed for this contig.");
        return false;
    }
    if (before[1] > 0)
        contig.RecomputeConsensusRange(0, contig.GetData()->GetStoredLength(false));
    (void)contig.GetChildExtent();
    ReadColumnRange();
    RedrawBasesView();
    const std::array<std::int32_t, 3> after = ConsensusCounts(contig);
    CursorAnimator::ShowArrow();
    auto director = std::make_unique<ReAlignerCompleteDirector>(
        gApplication, window_ ? window_->GetMacWindow() : nullptr,
        std::array<std::int32_t, 6>{before[0], before[1], before[2], after[0], after[1], after[2]});
    (void)director->RunModal(100);
    return true;
}

void CConcensusDoc::RefreshAfterRefit()
{
    ReadColumnRange();
    RedrawBasesView();
}

void CConcensusDoc::Dispose()
{
    if (!IsItemAttached()) {
        selection_.reset();
        return;
    }
    CPersistentAlignment& contig = GetItem();
    if (window_ && window_->GetMacWindow()) {
        Rect frame;
        if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &frame) == noErr)
            contig.SetWindowFrame(frame);
    }
    contig.Windows().ForgetDocument();
    if (subscribed_) {
        contig.Windows().Unsubscribe(this);
        UnsubscribeFromFragments();
        subscribed_ = false;
    }
    contig.SetWindowOpened(false);
    // The project shows the contig and its container as no longer open in an editor.
    ChangeNotice notice;
    notice.tag = kClosedNoticeTag;
    notice.item = &contig;
    contig.BroadcastChange(5, this, &notice);
    if (CPersistentAlignment* parent = contig.GetParent()) {
        notice.item = parent;
        parent->BroadcastChange(5, this, &notice);
    }
    // The panes go with the window, after this; nothing may reach them through the document.
    baseList_ = nullptr;
    consensusRow_ = nullptr;
    verticalBar_ = nullptr;
    consensusBar_ = nullptr;
    selection_.reset();
}
