#include "Main/Framework/CDocument.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"

#include <cstring>

OSType gCloseOption = FOUR_CHAR_CODE("ask ");

namespace {

constexpr long kSave = 5, kRevert = 7, kPageSetup = 8, kPrint = 9;
constexpr SInt16 kRevertAlert = 150, kSaveChangesAlert = 151;
constexpr short kFrameworkWords = 128;
enum : short { kWordQuitting = 1, kWordClosing = 2 };
constexpr long kMaxPages = 999;

}  // namespace

CDocument::CDocument() : CDirector(gApplication) {}

CDocument::~CDocument()
{
    delete file_;
    file_ = nullptr;
    delete printer_;
    printer_ = nullptr;
}

void CDocument::HandleCommand(long command)
{
    switch (command) {
    case kSave:
        DoSave();
        return;
    case kRevert: {
        CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kRevertAlert);
        if (CautionAlert(kRevertAlert, nullptr) == 1)
            DoRevert();
        return;
    }
    case kPageSetup:
        if (printer_)
            printer_->DoPageSetup();
        return;
    case kPrint:
        if (printer_)
            printer_->DoPrint();
        return;
    default:
        CDirector::HandleCommand(command);
    }
}

void CDocument::EnableCommands()
{
    CDirector::EnableCommands();
    if (!gBartender)
        return;
    if (IsChanged()) {
        gBartender->EnableCommand(kSave);
        if (file_)
            gBartender->EnableCommand(kRevert);
    }
    if (printer_) {
        gBartender->EnableCommand(kPageSetup);
        gBartender->EnableCommand(kPrint);
    }
}

bool CDocument::ConfirmClose(bool quitting)
{
    if (gCloseOption == FOUR_CHAR_CODE("no  ") || !IsChanged())
        return true;
    if (window_)
        window_->Update();
    if (gCloseOption == FOUR_CHAR_CODE("ask ") && askBeforeClosing_) {
        Str255 name, word;
        GetName(name);
        GetIndString(word, kFrameworkWords, quitting ? kWordQuitting : kWordClosing);
        SetAlertParamTexts(kSaveChangesAlert, name, word, EmptyPString(), EmptyPString());
        CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kSaveChangesAlert);
        InitCursor();
        DialogItemIndex answer = Alert(kSaveChangesAlert, nullptr);
        if (answer == 2)
            return false;
        if (answer == 1)
            return DoSave();
        return true;
    }
    return DoSave();
}

bool CDocument::RequestClose(bool quitting)
{
    if (!ConfirmClose(quitting))
        return false;
    if (file_)
        file_->Close();
    return CDirector::RequestClose(quitting);
}

void CDocument::GetName(Str255 name)
{
    name[0] = 0;
    if (file_) {
        Str63 fileName;
        file_->GetName(fileName);
        std::memcpy(name, fileName, std::size_t(fileName[0]) + 1);
    } else if (window_) {
        window_->GetTitle(name);
    }
}

void CDocument::SetWindowTitle(const unsigned char* pascalTitle)
{
    if (!pascalTitle)
        return;
    if (file_) {
        FSSpec spec;
        file_->GetFileSpec(&spec);
        std::size_t length = std::min<std::size_t>(pascalTitle[0], 63);
        spec.name[0] = static_cast<unsigned char>(length);
        std::memcpy(spec.name + 1, pascalTitle + 1, length);
        FileNameChanged(&spec);
    }
    CDirector::SetWindowTitle(pascalTitle);
    if (file_)
        file_->Rename(pascalTitle);
}

void CDocument::DoMouseWheel(long amount)
{
    if (mainPane_)
        mainPane_->DoMouseWheel(amount);
}

// ---- printing

void CDocument::PrepareForPrinting(bool wanted)
{
    if (wanted && !printer_)
        SetUpPrinting();
}

void CDocument::refreshPageSize()
{
    if (!printer_)
        return;
    Handle record = printer_->GetPrintRecord();
    PMPageFormat format = record ? reinterpret_cast<PrintRecord*>(*record)->pageFormat : nullptr;
    Rect page;
    // Without a page format (or with one the platform cannot measure) the size stays, so that it
    // never becomes 0 for the panes that divide by it.
    if (printer_->GetAdjustedPageRect(format, &page) == kPMNoError && page.right > page.left && page.bottom > page.top) {
        pageWidth_ = SInt16(page.right - page.left);
        pageHeight_ = SInt16(page.bottom - page.top);
    }
}

void CDocument::SetUpPrinting()
{
    pageWidth_ = 576;
    pageHeight_ = 720;
    MakePrinter();
    refreshPageSize();
}

void CDocument::MakePrinter() { printer_ = new CPrinter(this); }

void CDocument::UpdatePageSetup()
{
    if (!printer_)
        return;
    refreshPageSize();
    if (mainPane_)
        mainPane_->DoPrint(printer_, pageWidth_, pageHeight_);
    else
        printer_->ClearStrips();
}

long CDocument::CountPages()
{
    if (!printer_)
        return 0;
    if (!printer_->HasPageStrips())
        UpdatePageSetup();
    SInt16 rows = 0, columns = 0;
    printer_->GetStripCounts(&rows, &columns);
    long pages = long(rows) * long(columns);
    if (pages > kMaxPages)
        ThrowError(128, 4);
    return pages;
}

void CDocument::CheckPageRange(SInt16* first, SInt16* last)
{
    refreshPageSize();
    if (*last < *first)
        std::swap(*first, *last);
    long pages = CountPages();
    if (*last > pages)
        *last = SInt16(pages);
    if (mainPane_)
        mainPane_->PreparePrinting(first, last);
}

void CDocument::PrintPage(SInt16 page)
{
    if (mainPane_)
        mainPane_->PrintPage(page, pageWidth_, pageHeight_, printer_);
}

void CDocument::FinishPrinting()
{
    if (mainPane_)
        mainPane_->FinishPrinting();
}

void CDocument::SetPrintTarget(CPane* pane, CPrinter* printer)
{
    savedMainPane_ = mainPane_;
    savedPrinter_ = printer_;
    if (pane)
        mainPane_ = pane;
    if (printer)
        printer_ = printer;
}

void CDocument::RestorePrintTarget()
{
    mainPane_ = savedMainPane_;
    printer_ = savedPrinter_;
    savedMainPane_ = nullptr;
    savedPrinter_ = nullptr;
}
