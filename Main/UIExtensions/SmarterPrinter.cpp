/*
 * Creates printers that start from copies of a master printer's page set-up, and keeps the list of
 * live printers. Both constructors let the framework make its print record, then replace parts of
 * it with copies from the master, and register the printer last. When a copy cannot be made, the
 * record keeps the part it had.
 */
#include "Main/UIExtensions/SmarterPrinter.h"

#include "Platform/MacMemory.h"
#include "Platform/UI/Printing.h"

CPtrArray<CSmarterPrinter>* gPrinterList = nullptr;
bool gSharePageSetup = false;
CSmarterPrinter* gMasterPrinter = nullptr;

namespace {

PrintRecord* PrintRecordOf(Handle record) { return record ? reinterpret_cast<PrintRecord*>(*record) : nullptr; }

// Print settings of their own with the same pages and copies.
PMPrintSettings CopiedPrintSettings(PMPrintSettings settings)
{
    if (!settings)
        return nullptr;
    PMPrintSettings copy = nullptr;
    if (PMCreatePrintSettings(&copy) != kPMNoError)
        return nullptr;
    // Each value is carried over on its own; one that cannot be read stays at the new settings'
    // default.
    UInt32 first = 0, last = 0, copies = 0;
    if (PMGetFirstPage(settings, &first) == kPMNoError)
        PMSetFirstPage(copy, first, false);
    if (PMGetLastPage(settings, &last) == kPMNoError)
        PMSetLastPage(copy, last, false);
    if (PMGetCopies(settings, &copies) == kPMNoError)
        PMSetCopies(copy, copies, false);
    return copy;
}

// Both are needed: the destructor of the master clears the pointer but leaves the flag on, and
// later printers then get the defaults.
bool Sharing() { return gSharePageSetup && gMasterPrinter; }

PrintRecord* MasterRecord()
{
    return Sharing() ? PrintRecordOf(static_cast<CPrinter*>(gMasterPrinter)->GetPrintRecord()) : nullptr;
}

void Register(CSmarterPrinter* printer)
{
    if (!gPrinterList)
        gPrinterList = new CPtrArray<CSmarterPrinter>(3);
    gPrinterList->Append(printer);
}

} // namespace

CSmarterPrinter::CSmarterPrinter(CDocument* document) : CPrinter(document)
{
    if (PrintRecord* master = MasterRecord(); master && master->pageFormat) {
        if (PMPageFormat copy = CopyPageFormat(master->pageFormat))
            ReplacePageFormat(GetPrintRecord(), copy);
    }
    Register(this);
}

CSmarterPrinter::CSmarterPrinter(CDocument* document, Handle printRecord) : CPrinter(document, printRecord)
{
    // A print record passed in wins over the master, even while sharing is on.
    if (!printRecord) {
        if (PrintRecord* master = MasterRecord()) {
            if (PMPageFormat copy = CopyPageFormat(master->pageFormat))
                ReplacePageFormat(GetPrintRecord(), copy);
            if (PMPrintSettings copy = CopiedPrintSettings(master->printSettings))
                ReplacePrintSettings(GetPrintRecord(), copy);
        }
    }
    Register(this);
}

CSmarterPrinter::~CSmarterPrinter()
{
    if (gMasterPrinter == this)
        gMasterPrinter = nullptr;
    if (gPrinterList)
        gPrinterList->Remove(this);
}
