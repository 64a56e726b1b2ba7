#include "Main/Reports/LayoutPrinting.h"

#include "Main/Framework/CDocument.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <utility>

void CLayoutPrinting::DoPrintCommand()
{
    set_.SetKind(layoutKind_);
    // Alerts print at once; other sets never start a job inside another one.
    if (set_.GetTag() != kAlertPrintTag && PrintingInProgress()) {
        SysBeep(3);
        return;
    }
    if (CPrinter* printer = document_->GetPrinter())
        printer->DoPrint();
}

Rect CLayoutPrinting::contentRect() const { return Rect{0, 0, document_->GetPageHeight(), document_->GetPageWidth()}; }

long CLayoutPrinting::CountPages() { return set_.CountPages(contentRect(), &across_, &down_); }

void CLayoutPrinting::StartPrinting(SInt16* first, SInt16* last)
{
    if (*last < *first)
        std::swap(*first, *last);
    set_.StartPrinting(first, last);
    *last = SInt16(std::min<long>(*last, CountPages()));
}

void CLayoutPrinting::PrintPage(SInt16 page)
{
    if (across_ <= 0)
        CountPages();
    if (across_ <= 0 || page < 1)
        return;
    const SInt16 column = SInt16((page - 1) % across_ + 1), row = SInt16((page - 1) / across_ + 1);
    set_.PrintPage(column, row, across_, contentRect());
}

void CLayoutPrinting::FinishPrinting() { set_.FinishPrinting(); }

CDocumentPrintLayout* MakeNoticePrintLayout(CDocument* document, CPane* textPane)
{
    auto* printing = new CLayoutPrinting(document);
    CPrintLayoutSet& set = printing->GetLayoutSet();
    set.Init(0);
    set.SetTag(kAlertPrintTag);
    auto* layout = new CPageLayout;
    layout->Init(200, 200);
    layout->AddPaneElement(textPane, Rect{0, 0, 200, 200}, 5, false, 5, true);
    set.SetLayout(0, layout);
    set.SetLayout(1, layout);
    return printing;
}

namespace {
[[maybe_unused]] const DocumentPrintLayoutMaker gMakerBefore = SetDocumentPrintLayoutMaker(&MakeNoticePrintLayout);
}

extern "C" void RwNoticePrintLayoutLinked() {}
