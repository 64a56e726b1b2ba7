/*
 * Holds a document's print record and takes it through page setup and printing with the Carbon
 * Printing Manager. DoPrint opens a session, installs print settings in the record and shows the
 * dialog; PrintSheetDone then limits the page range, calls PrintPageRange and gives up settings
 * and session. PrintPageRange has the document rebuild its strips and draw each page into the
 * session's port. The strips are two arrays of column widths and row heights, from which page
 * numbers become rows, columns and rectangles. Page formats and settings are counted references
 * owned by the record, so each replacement releases the former one.
 */
#include "Main/Framework/CPrinter.h"

#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/CFString.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <cstring>

namespace {

constexpr OSStatus kNoPageFormat = -30870;

// The pointer is good only until memory moves, so callers fetch it again after platform calls
// instead of keeping it.
PrintRecord* recordOf(Handle record) { return record ? reinterpret_cast<PrintRecord*>(*record) : nullptr; }

// Success and the user's cancel are never reported.
void reportStatus(OSStatus status)
{
    // Clearing bit 0x80 turns both 0 and the cancel status 128 into 0, while an error such as -108
    // stays nonzero and is shown.
    if (status & ~OSStatus(0x80))
        ReportError(short(status), 0);
}

// The platform's rectangles are floating point; the conversion drops fractions, so 575.9 becomes
// 575.
Rect toRect(const PMRect& r) { return Rect{SInt16(r.top), SInt16(r.left), SInt16(r.bottom), SInt16(r.right)}; }


}  // namespace

// Goes through a flattened handle to get an independent format, not a second reference to the same
// one. The caller owns the result, which is null when either step fails.
PMPageFormat CopyPageFormat(PMPageFormat format)
{
    if (!format)
        return nullptr;
    Handle flat = nullptr;
    if (PMFlattenPageFormat(format, &flat) != kPMNoError)
        return nullptr;
    PMPageFormat copy = nullptr;
    if (PMUnflattenPageFormat(flat, &copy) != kPMNoError)
        copy = nullptr;
    DisposeHandle(flat);
    return copy;
}

// ---- the print record

OSStatus GetValidPageFormat(PMPrintSession session, Handle printRecord, PMPageFormat* pageFormat)
{
    *pageFormat = nullptr;
    PrintRecord* record = recordOf(printRecord);
    if (!record)
        return kPMInvalidParameter;
    // The format handed back still belongs to the record, so the caller must not release it.
    if (record->pageFormat) {
        OSStatus status = PMSessionValidatePageFormat(session, record->pageFormat, nullptr);
        if (status != kPMNoError) {
            PMRelease(record->pageFormat);
            // A format that fails validation is dropped from the record, so the next call starts
            // from a fresh default.
            recordOf(printRecord)->pageFormat = nullptr;
            return status;
        }
        *pageFormat = record->pageFormat;
        return kPMNoError;
    }
    PMPageFormat format = nullptr;
    OSStatus status = PMCreatePageFormat(&format);
    if (status == kPMNoError)
        status = PMSessionDefaultPageFormat(session, format);
    if (status != kPMNoError) {
        // Creation may have succeeded and only the defaults failed; the record does not own the
        // format yet, so it is released here.
        if (format)
            PMRelease(format);
        return status;
    }
    recordOf(printRecord)->pageFormat = format;
    *pageFormat = format;
    return kPMNoError;
}

namespace {

// Gives one of the record's references a new value and releases the old one.
template <typename Reference>
OSStatus replaceReference(Handle printRecord, Reference PrintRecord::*field, Reference value)
{
    PrintRecord* record = recordOf(printRecord);
    if (!record)
        return kPMNoError;
    OSStatus status = kPMNoError;
    // Storing the value already held must not release it, or the record would keep a dead
    // reference.
    if (record->*field && record->*field != value)
        status = PMRelease(record->*field);
    // The record takes over the caller's reference even when releasing the old one failed; the
    // status only reports that failure.
    recordOf(printRecord)->*field = value;
    return status;
}

}  // namespace

OSStatus ReplacePageFormat(Handle printRecord, PMPageFormat pageFormat) { return replaceReference(printRecord, &PrintRecord::pageFormat, pageFormat); }

OSStatus ReplacePrintSettings(Handle printRecord, PMPrintSettings printSettings) { return replaceReference(printRecord, &PrintRecord::printSettings, printSettings); }

WindowPtr GetDocumentPrintWindow(CDocument* document)
{
    // Any missing link from document to pane to window to port gives null, which DoPrint treats as
    // an error.
    if (!document || !document->GetMainPane())
        return nullptr;
    CWindow* window = document->GetMainPane()->GetWindow();
    return window && window->GetPort() ? window->GetMacWindow() : nullptr;
}

namespace {

CDocument* documentOf(WindowPtr window)
{
    CWindow* object = window ? FindWindowObject(window) : nullptr;
    // The document is recognised as the window's next handler in the chain of command; any other
    // kind of handler gives null.
    return object ? dynamic_cast<CDocument*>(object->GetNextHandler()) : nullptr;
}

}  // namespace

void PageSetupSheetDone(PMPrintSession session, WindowPtr window, bool accepted)
{
    if (CDocument* document = documentOf(window))
        if (document->GetPrinter())
            document->GetPrinter()->PageSetupDone(session, document, accepted);
    // This function takes over the session and releases it even when no document was found for the
    // window.
    reportStatus(PMRelease(session));
}

void PrintSheetDone(PMPrintSession session, WindowPtr window, bool accepted)
{
    CDocument* document = documentOf(window);
    CPrinter* printer = document ? document->GetPrinter() : nullptr;
    OSStatus first = kPMNoError;
    if (printer) {
        Handle record = printer->GetPrintRecord();
        // DoPrint has put the settings into the record before this point, and the record goes on
        // owning them while they are used here.
        PMPrintSettings settings = recordOf(record)->printSettings;
        try {
            long pages = document->CountPages();
            if (accepted) {
                UInt32 firstPage = 1, lastPage = 1;
                first = PMGetFirstPage(settings, &firstPage);
                if (first == kPMNoError)
                    first = PMGetLastPage(settings, &lastPage);
                // The dialog can hold a last page beyond the end of the document: with 5 pages, a
                // request up to 9 is cut to 5.
                if (first == kPMNoError && lastPage > UInt32(pages)) {
                    lastPage = UInt32(pages);
                    first = PMSetLastPage(settings, lastPage, false);
                }
                if (first == kPMNoError)
                    first = printer->PrintPageRange(SInt16(firstPage), SInt16(lastPage));
            }
        } catch (...) {
            // Repeats the clean-up of the normal path before passing the exception on, so neither
            // settings nor session outlive a failed job.
            ReplacePrintSettings(record, nullptr);
            printer->ForgetSession();
            PMRelease(session);
            throw;
        }
        OSStatus released = ReplacePrintSettings(record, nullptr);
        if (first == kPMNoError)
            first = released;
        // The printer drops its session before the release below, so it is not left with a dead
        // reference.
        printer->ForgetSession();
    }
    OSStatus sessionReleased = PMRelease(session);
    // The first failure is the one reported; an error from releasing the session counts only when
    // printing itself went well.
    if (printer)
        printer->NotePrintStatus(first != kPMNoError ? first : sessionReleased);
    else
        reportStatus(first != kPMNoError ? first : sessionReleased);
}

void CPrinter::NotePrintStatus(OSStatus status)
{
    // Success and cancel leave printError_ alone, so an earlier error of the same job is not wiped
    // out.
    if (!(status & ~OSStatus(0x80)))
        return;
    printError_ = status;
    if (reportsErrors_)
        reportStatus(status);
}

// ---- the printer

CPrinter::CPrinter(CDocument* document, Handle record) : document_(document)
{
    // The cleared block makes both references null, which the other methods read as not yet
    // created.
    record_ = NewHandleClear(sizeof(PrintRecord));
    if (!record_)
        throw CException(-108);
    if (record) {
        // Only the page format is taken over, as a copy; print settings belong to a single job.
        // The copy is made before the left side reads the handle, so memory moving during it does
        // no harm.
        recordOf(record_)->pageFormat = CopyPageFormat(recordOf(record)->pageFormat);
    } else {
        PMPrintSession session = nullptr;
        if (PMCreateSession(&session) == kPMNoError) {
            PMPageFormat ignored = nullptr;
            // A short-lived session is enough to get a default format into the record. If this
            // fails the format stays null, and GetValidPageFormat tries again at the next page
            // setup or print.
            GetValidPageFormat(session, record_, &ignored);
            PMRelease(session);
        }
    }
    hStrips_ = new CRunArray(3);
    vStrips_ = new CRunArray(3);
}

CPrinter::~CPrinter()
{
    // The references are released before the handle that holds them is disposed of.
    if (PrintRecord* record = recordOf(record_)) {
        if (record->pageFormat)
            PMRelease(record->pageFormat);
        if (record->printSettings)
            PMRelease(record->printSettings);
    }
    DisposeHandle(record_);
    delete hStrips_;
    delete vStrips_;
}

// Validates the format only while a session is running without error; otherwise it simply gives
// the handle, which the printer still owns.
Handle CPrinter::GetPrintRecord()
{
    if (session_ && PMSessionError(session_) == kPMNoError) {
        PMPageFormat format = recordOf(record_)->pageFormat;
        if (format)
            PMSessionValidatePageFormat(session_, format, nullptr);
        if (OSStatus error = PMSessionError(session_); error != kPMNoError)
            throw CException(std::int32_t(error));
    }
    return record_;
}

bool CPrinter::Open(bool)
{
    // The current resource file is remembered, because printing may change it, and Close makes it
    // current again.
    savedResFile_ = CurResFile();
    open_ = true;
    return true;
}

void CPrinter::Close()
{
    // Makes a second Close, or one without Open, do nothing.
    if (!open_)
        return;
    pageOpen_ = documentOpen_ = open_ = false;
    if (savedResFile_ != -1)
        UseResFile(savedResFile_);
}

// Gives the same rectangle as GetAdjustedPageRect, so strips built from it follow the adjusted
// page size.
OSStatus CPrinter::GetUnadjustedPageRect(PMPageFormat format, Rect* rect) { return GetAdjustedPageRect(format, rect); }

OSStatus CPrinter::GetAdjustedPageRect(PMPageFormat format, Rect* rect)
{
    *rect = Rect{0, 0, 0, 0};
    // The rectangle is already zeroed, so callers that ignore the status get an empty one.
    if (!format)
        return kNoPageFormat;
    PMRect r{};
    OSStatus status = PMGetAdjustedPageRect(format, &r);
    if (status == kPMNoError)
        *rect = toRect(r);
    return status;
}

OSStatus CPrinter::GetAdjustedPaperRect(PMPageFormat format, Rect* rect)
{
    *rect = Rect{0, 0, 0, 0};
    if (!format)
        return kNoPageFormat;
    PMRect r{};
    OSStatus status = PMGetAdjustedPaperRect(format, &r);
    if (status == kPMNoError)
        *rect = toRect(r);
    return status;
}

void CPrinter::GetPageInfo(Rect* paperRect, Rect* pageRect, SInt16* hRes, SInt16* vRes)
{
    *paperRect = *pageRect = Rect{0, 0, 0, 0};
    *hRes = *vRes = 0;
    PrintRecord* record = recordOf(record_);
    if (!record)
        return;
    // The statuses are dropped: without a page format both rectangles stay empty, while the
    // resolution is still filled in.
    GetAdjustedPaperRect(record->pageFormat, paperRect);
    GetAdjustedPageRect(record->pageFormat, pageRect);
    // The platform prints at 72 dots per inch.
    *hRes = *vRes = 72;
}

bool CPrinter::DoPageSetup()
{
    if (!record_)
        return false;
    PMPrintSession session = nullptr;
    OSStatus status = PMCreateSession(&session);
    if (status != kPMNoError) {
        reportStatus(status);
        return false;
    }
    PMPageFormat format = nullptr;
    status = GetValidPageFormat(session, record_, &format);
    Boolean accepted = false;
    if (status == kPMNoError)
        status = PMSessionPageSetupDialog(session, format, &accepted);
    if (status != kPMNoError) {
        // Up to here the session belongs to this method; once the dialog has succeeded,
        // PageSetupSheetDone releases it.
        PMRelease(session);
        reportStatus(status);
        return false;
    }
    // Shown modally: the completion runs at once.
    PageSetupSheetDone(session, GetDocumentPrintWindow(document_), accepted);
    return accepted;
}

void CPrinter::PageSetupDone(PMPrintSession, CDocument*, bool accepted)
{
    if (accepted)
        ClearStrips();
}

void CPrinter::DoPrint()
{
    // Each job starts without an error, so printError_ afterwards tells about this job alone.
    printError_ = kPMNoError;
    PMPrintSession session = nullptr;
    OSStatus status = PMCreateSession(&session);
    if (status != kPMNoError) {
        NotePrintStatus(status);
        return;
    }
    session_ = session;
    WindowPtr window = GetDocumentPrintWindow(document_);
    PMPrintSettings settings = nullptr;
    auto fail = [&](OSStatus error) {
        // The settings have one owner at a time: the record once they are installed, this method
        // before that. Checking which it is keeps them from being released twice.
        if (settings && recordOf(record_)->printSettings == settings)
            ReplacePrintSettings(record_, nullptr);
        else if (settings)
            PMRelease(settings);
        session_ = nullptr;
        PMRelease(session);
        NotePrintStatus(error);
    };
    PMPageFormat format = nullptr;
    status = GetValidPageFormat(session, record_, &format);
    if (status == kPMNoError)
        status = PMCreatePrintSettings(&settings);
    if (status == kPMNoError)
        status = PMSessionDefaultPrintSettings(session, settings);
    // PrintSheetDone finds its document through the window, and the job takes its name from the
    // title, so printing cannot go on without one.
    if (status == kPMNoError && !window)
        status = kPMInvalidParameter;  // no window to name the job after
    if (status != kPMNoError) {
        fail(status);
        return;
    }
    Str255 title{};
    GetWTitle(window, title);
    // A name that cannot be made or set does not stop the job.
    if (CFStringRef name = CFStringCreateWithPascalString(nullptr, title, kCFStringEncodingMacRoman)) {
        (void)PMPrintSettingsSetJobName(settings, name);
        CFRelease(name);
    }
    long pages = 0;
    try {
        pages = document_->CountPages();
    } catch (...) {
        // Passing no error cleans up without an alert, as the exception itself carries the failure
        // to the caller.
        fail(kPMNoError);
        throw;
    }
    // The dialog opens with the whole document, 1 to pages, as its range; false leaves both values
    // open to change.
    PMSetFirstPage(settings, 1, false);
    PMSetLastPage(settings, UInt32(pages), false);
    // Must come before the dialog and PrintSheetDone, which takes the settings from the record.
    // From here the record owns them.
    ReplacePrintSettings(record_, settings);
    Boolean accepted = false;
    status = PMSessionPrintDialog(session, settings, format, &accepted);
    if (status != kPMNoError) {
        fail(status);
        return;
    }
    // Also called when the user cancelled, since it is what gives up the settings and the session.
    PrintSheetDone(session, window, accepted);
}

OSStatus CPrinter::PrintPageRange(SInt16 first, SInt16 last)
{
    PrintRecord* record = recordOf(record_);
    if (!record || !session_)
        return 1;
    // The document may change both ends of the range, so the loop uses the values it leaves here.
    document_->CheckPageRange(&first, &last);
    OSStatus result = kPMNoError;
    try {
        result = PMSessionValidatePageFormat(session_, recordOf(record_)->pageFormat, nullptr);
        if (result == kPMNoError)
            result = PMSessionValidatePrintSettings(session_, recordOf(record_)->printSettings, nullptr);
        if (result == kPMNoError) {
            // UpdatePageSetup gets empty strips to fill. If it adds none there is nothing to
            // print, and the method ends without an error.
            ClearStrips();
            document_->UpdatePageSetup();
            if (HasPageStrips()) {
                documentOpen_ = true;
                result = PMSessionBeginDocument(session_, recordOf(record_)->printSettings, recordOf(record_)->pageFormat);
                if (result == kPMNoError) {
                    OSStatus loop = kPMNoError;
                    for (SInt16 page = first; page <= last; ++page) {
                        // Notices an error or a cancel that came up between pages; loop stays
                        // clear here, and the session's error is picked up after the document has
                        // ended.
                        if (PMSessionError(session_) != kPMNoError)
                            break;
                        loop = PMSessionBeginPage(session_, recordOf(record_)->pageFormat, nullptr);
                        // A page that did not begin must not be ended, but the document is still
                        // closed below.
                        if (loop != kPMNoError)
                            break;
                        pageOpen_ = true;
                        GrafPtr saved = nullptr;
                        GetPort(&saved);
                        void* context = nullptr;
                        OSStatus contextError = PMSessionGetGraphicsContext(session_, nullptr, &context);
                        if (contextError == kPMNoError && context) {
                            SetPort(static_cast<GrafPtr>(context));
                            try {
                                document_->PrintPage(page);
                            } catch (...) {
                                // The port is restored and the page ended before the exception
                                // goes on, because the outer handler then ends the document, and
                                // pages have to be closed first.
                                SetPort(saved);
                                PMSessionEndPage(session_);
                                pageOpen_ = false;
                                throw;
                            }
                        }
                        SetPort(saved);
                        OSStatus endPage = PMSessionEndPage(session_);
                        pageOpen_ = false;
                        // The page has been ended even when no drawing port was available; that
                        // earlier error takes precedence over the one from ending the page.
                        loop = contextError != kPMNoError ? contextError : endPage;
                        if (loop != kPMNoError)
                            break;
                    }
                    documentOpen_ = false;
                    OSStatus endDocument = PMSessionEndDocument(session_);
                    // An error in a page outranks one from ending the document, and the session's
                    // own error is asked for last.
                    result = loop != kPMNoError ? loop : endDocument;
                    if (result == kPMNoError)
                        result = PMSessionError(session_);
                } else {
                    documentOpen_ = false;
                }
            }
        }
    } catch (...) {
        // Ends the document only if it is still open; a failure before it began or after it ended
        // skips this.
        if (documentOpen_) {
            PMSessionEndDocument(session_);
            documentOpen_ = false;
        }
        document_->FinishPrinting();
        throw;
    }
    // The document's FinishPrinting runs once on either path, after the document has been ended.
    document_->FinishPrinting();
    return result;
}

// ---- strips

bool CPrinter::HasPageStrips() { return hStrips_ && vStrips_ && hStrips_->GetNumItems() > 0 && vStrips_->GetNumItems() > 0; }

void CPrinter::ClearStrips()
{
    hStrips_->DeleteAll();
    vStrips_->DeleteAll();
}

// Every strip is one page in size: with a page 552 wide and 730 high, 3 rows and 2 columns give
// two widths of 552 and three heights of 730, six pages in all. A count of 0 leaves that direction
// empty.
void CPrinter::SetUniformStrips(SInt16 rows, SInt16 columns)
{
    ClearStrips();
    PrintRecord* record = recordOf(record_);
    if (!record)
        return;
    Rect page;
    GetUnadjustedPageRect(record->pageFormat, &page);
    if (columns > 0)
        hStrips_->InsertItems(1, page.right - page.left, columns);
    if (rows > 0)
        vStrips_->InsertItems(1, page.bottom - page.top, rows);
}

void CPrinter::setAll(CRunArray* strips, SInt16 size)
{
    // The count is taken before the array is emptied, so the number of strips stays the same and
    // only their size changes.
    long count = strips->GetNumItems();
    strips->DeleteAll();
    if (count > 0)
        strips->InsertItems(1, size, count);
}

void CPrinter::setOne(CRunArray* strips, SInt16 index, SInt16 size)
{
    // Strips count from 1. An index beyond the last one inserts a strip, so new strips are set in
    // ascending order.
    if (strips->GetNumItems() < index)
        strips->InsertItems(index, size, 1);
    else
        strips->SetItem(index, size);
}

void CPrinter::SetAllHStrips(SInt16 width) { setAll(hStrips_, width); }
void CPrinter::SetAllVStrips(SInt16 height) { setAll(vStrips_, height); }
void CPrinter::SetHStrip(SInt16 index, SInt16 width) { setOne(hStrips_, index, width); }
void CPrinter::SetVStrip(SInt16 index, SInt16 height) { setOne(vStrips_, index, height); }

// The width is what remains after the strips before this one: with two strips of 500, ending the
// third at 1200 makes it 200 wide. The earlier strips must therefore be set first.
void CPrinter::SetHStripEnd(SInt16 index, std::int32_t position) { SetHStrip(index, SInt16(position - hStrips_->SumRange(1, index - 1))); }
void CPrinter::SetVStripEnd(SInt16 index, std::int32_t position) { SetVStrip(index, SInt16(position - vStrips_->SumRange(1, index - 1))); }

SInt16 CPrinter::GetStripCounts(SInt16* rows, SInt16* columns)
{
    SInt16 r = vStrips_ ? SInt16(vStrips_->GetNumItems()) : 0;
    SInt16 c = hStrips_ ? SInt16(hStrips_->GetNumItems()) : 0;
    // Either pointer may be null when the caller needs only the other count; the row count is also
    // the result.
    if (rows)
        *rows = r;
    if (columns)
        *columns = c;
    return r;
}

void CPrinter::PageToStrips(SInt16 page, SInt16* row, SInt16* column)
{
    SInt16 rows, columns;
    GetStripCounts(&rows, &columns);
    // Order 1 goes down the rows before the next column, any other value across the columns first.
    // With 3 rows and 2 columns, page 4 is row 1 of column 2 in order 1, otherwise row 2 of column
    // 2. Without strips to divide by, both become 0.
    if (printOrder_ == 1) {
        *column = rows > 0 ? SInt16((page - 1) / rows + 1) : 0;
        *row = rows > 0 ? SInt16((page - 1) % rows + 1) : 0;
    } else {
        *row = columns > 0 ? SInt16((page - 1) / columns + 1) : 0;
        *column = columns > 0 ? SInt16((page - 1) % columns + 1) : 0;
    }
}

void CPrinter::GetPageOrigin(SInt16 page, LongPoint* origin)
{
    SInt16 row, column;
    PageToStrips(page, &row, &column);
    // The origin is the sum of the strips before this one: with heights of 700, 700 and 400, row 3
    // starts at 1400.
    origin->v = std::int32_t(vStrips_->SumRange(1, row - 1));
    origin->h = std::int32_t(hStrips_->SumRange(1, column - 1));
}

void CPrinter::GetPageRect(SInt16 page, LongRect* rect)
{
    SInt16 row, column;
    PageToStrips(page, &row, &column);
    LongPoint origin;
    GetPageOrigin(page, &origin);
    rect->top = origin.v;
    rect->left = origin.h;
    // The far edges add the page's own strip to the origin, so neighbouring pages meet without gap
    // or overlap: the 400 high third row runs from 1400 to 1800.
    rect->bottom = origin.v + std::int32_t(vStrips_->GetItem(row));
    rect->right = origin.h + std::int32_t(hStrips_->GetItem(column));
}
