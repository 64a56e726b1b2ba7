// The contig editor's printing: the current view through a copy of its print layout set, between
// the margins and bands every printed page of the program shares. The bases view can run to many
// pages, so its Print asks first, once in a run of the program.
#include "Main/ContigEditor/CConcensusDoc.h"

#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigEditor/SummaryViewHook.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CWindow.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/UI/Quickdraw.h"

#include <exception>

namespace {

// The person agreed to print the bases view once; the question does not come again in this run.
bool gBasesPrintConfirmed = false;

// A layout placing the same panes where `from` places them now.
CPageLayout* CopyOfLayout(const CPageLayout& from)
{
    auto* layout = new CPageLayout;
    const Rect& rect = from.GetRect();
    layout->Init(SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top));
    for (const std::unique_ptr<CLayoutElement>& element : from.Elements())
        layout->AddPaneElement(element->pane, element->placement, element->hSizing, element->splitAcross,
                               element->vSizing, element->splitDown);
    return layout;
}

// `to` holds copies of the layouts of `from` (one copy for a layout both pages share).
void CopyLayoutSet(const CPrintLayoutSet& from, CPrintLayoutSet& to)
{
    to.Init(from.GetKind());
    to.SetTag(from.GetTag());
    CPageLayout* first = from.GetFirst() ? CopyOfLayout(*from.GetFirst()) : nullptr;
    CPageLayout* other = from.GetOther() == from.GetFirst() ? first
                         : from.GetOther()                  ? CopyOfLayout(*from.GetOther())
                                                            : nullptr;
    to.SetLayout(0, first);
    to.SetLayout(1, other);
}

} // namespace

CLayoutPrinting& CConcensusDoc::GetLayoutPrinting()
{
    if (!printing_)
        printing_ = std::make_unique<CLayoutPrinting>(this);
    return *printing_;
}

void CConcensusDoc::PrintCurrentView()
{
    if (!currentView_)
        return;
    if (currentPrintLayout_ && currentPrintLayout_ == basesPrintLayout_.get()) {
        if (!gBasesPrintConfirmed) {
            InitCursor();
            const WindowPtr window = window_ ? window_->GetMacWindow() : nullptr;
            if (ShowParamAlertNearWindow(std::string(), kPrintBasesCaution, window) == 2)
                return;
            gBasesPrintConfirmed = true;
        }
        BuildBasesPrintLayout();
        currentPrintLayout_ = basesPrintLayout_.get();
    }
    CLayoutPrinting& printing = GetLayoutPrinting();
    printing.SetPrintTitle(GetItem().GetName());
    if (currentPrintLayout_)
        CopyLayoutSet(*currentPrintLayout_, printing.GetLayoutSet());
    else
        printing.GetLayoutSet().Init(0);
    COverviewAnimation* animation = overviewPane_ ? overviewPane_->GetAnimation() : nullptr;
    const bool animating = animation && !animation->IsStopped();
    if (animating)
        animation->Stop();
    try {
        PrepareForPrinting(true);
        printing.DoPrintCommand();
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4003, 15);
    }
    if (animating && overviewPane_ && overviewPane_->GetAnimation() == animation)
        animation->Resume();
}

void CConcensusDoc::LayOutSummaryForPage(bool forPage)
{
    if (!summary_ || !IsViewCurrent(View::kSummary))
        return;
    if (!forPage) {
        summary_->LayOutForPage(0, 0);
        return;
    }
    CLayoutPrinting& printing = GetLayoutPrinting();
    printing.ComputePageRects();
    Rect area{};
    printing.GetPrintableArea(&area);
    if (area.right > area.left && area.bottom > area.top)
        summary_->LayOutForPage(area.right - area.left, area.bottom - area.top);
}

long CConcensusDoc::CountPages()
{
    // The summary's pages are those of its rows laid out for the paper, not for the window.
    LayOutSummaryForPage(true);
    const long pages = GetLayoutPrinting().CountPages();
    if (!summaryOnPage_)
        LayOutSummaryForPage(false);
    return pages;
}

void CConcensusDoc::CheckPageRange(SInt16* first, SInt16* last)
{
    CLayoutPrinting& printing = GetLayoutPrinting();
    LayOutSummaryForPage(true);
    summaryOnPage_ = true;
    printing.StartPrinting(first, last);
    const Rect& page = printing.GetPrimaryRect();
    pageWidth_ = SInt16(page.right - page.left);
    pageHeight_ = SInt16(page.bottom - page.top);
}

void CConcensusDoc::PrintPage(SInt16 page) { GetLayoutPrinting().PrintPage(page); }

void CConcensusDoc::FinishPrinting()
{
    GetLayoutPrinting().FinishPrinting();
    if (summaryOnPage_) {
        summaryOnPage_ = false;
        LayOutSummaryForPage(false);
    }
}

void CConcensusDoc::MakePrinter() { printer_ = new CSmarterPrinter(this); }
