// Printing: a printer ties one document to the platform's print sessions. It keeps the
// document's page format and print settings (the print record), runs the page setup and print
// dialogs, holds the division of the printed pane into page strips (which the pane decides),
// numbers the pages over those strips and runs the print loop, which has the document draw every
// page. Statuses other than success and the user's cancel are reported with the error alert, or
// left to a caller that tells them itself.
#pragma once

#include "Main/Framework/CRunArray.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/UI/Printing.h"

class CDocument;

// The 8-byte print record: two references, each null when absent; the printer owns both.
struct PrintRecord {
    PMPageFormat pageFormat;
    PMPrintSettings printSettings;
};

// A page format of the caller's own with the same contents (the platform has no shared
// references), or null for none or one the platform cannot copy.
PMPageFormat CopyPageFormat(PMPageFormat format);

class CPrinter {
public:
    // With record: the new record takes its own copy of that record's page format.
    explicit CPrinter(CDocument* document, Handle record = nullptr);
    CPrinter(const CPrinter&) = delete;
    CPrinter& operator=(const CPrinter&) = delete;
    virtual ~CPrinter();

    virtual UInt8 GetStatus() { return status_; }
    virtual Handle GetPrintRecord();
    virtual bool Open(bool warn);
    virtual void Close();
    virtual void GetPageInfo(Rect* paperRect, Rect* pageRect, SInt16* hRes, SInt16* vRes);
    virtual bool DoPageSetup();
    virtual void SetPrintOrder(bool downFirst) { printOrder_ = downFirst ? 1 : 0; }
    virtual bool HasPageStrips();
    virtual void ClearStrips();
    virtual void SetUniformStrips(SInt16 rows, SInt16 columns);
    virtual void SetHStripEnd(SInt16 index, std::int32_t position);
    virtual void SetVStripEnd(SInt16 index, std::int32_t position);
    virtual void SetAllHStrips(SInt16 width);
    virtual void SetHStrip(SInt16 index, SInt16 width);
    virtual void SetAllVStrips(SInt16 height);
    virtual void SetVStrip(SInt16 index, SInt16 height);
    virtual SInt16 GetStripCounts(SInt16* rows, SInt16* columns);
    virtual void PageToStrips(SInt16 page, SInt16* row, SInt16* column);
    virtual void GetPageOrigin(SInt16 page, LongPoint* origin);
    virtual void GetPageRect(SInt16 page, LongRect* rect);
    virtual void DoPrint();
    // 1 without a record or a session; else the first error of the loop, 0 when all printed.
    virtual OSStatus PrintPageRange(SInt16 first, SInt16 last);
    virtual void PageSetupDone(PMPrintSession session, CDocument* document, bool accepted);
    virtual OSStatus GetUnadjustedPageRect(PMPageFormat format, Rect* rect);
    virtual OSStatus GetAdjustedPageRect(PMPageFormat format, Rect* rect);
    virtual OSStatus GetAdjustedPaperRect(PMPageFormat format, Rect* rect);

    // A caller that tells the user of print errors in its own words turns the error alert off
    // and reads, after DoPrint, the error the job ended with (0 when it printed or was cancelled).
    void SetReportsErrors(bool reports) { reportsErrors_ = reports; }
    OSStatus GetPrintError() const { return printError_; }
    // What the print loop ended with: kept, and shown in the error alert unless it is success,
    // the user's cancel, or the caller's to tell.
    void NotePrintStatus(OSStatus status);

    PMPrintSession GetSession() const { return session_; }
    void ForgetSession() { session_ = nullptr; }
    CDocument* GetDocument() const { return document_; }
    bool IsDocumentOpen() const { return documentOpen_; }
    bool IsPageOpen() const { return pageOpen_; }

private:
    static void setAll(CRunArray* strips, SInt16 size);
    static void setOne(CRunArray* strips, SInt16 index, SInt16 size);

    CDocument* document_;
    std::int32_t printOrder_ = 1;
    bool open_ = false;
    bool documentOpen_ = false;
    bool pageOpen_ = false;
    UInt8 status_ = 0;
    SInt16 savedResFile_ = -1;
    CRunArray* hStrips_ = nullptr;
    CRunArray* vStrips_ = nullptr;
    Handle record_ = nullptr;
    PMPrintSession session_ = nullptr;
    bool reportsErrors_ = true;
    OSStatus printError_ = kPMNoError;
};

OSStatus GetValidPageFormat(PMPrintSession session, Handle printRecord, PMPageFormat* pageFormat);
// Give the record a new reference (owned from then on) and release the old one.
OSStatus ReplacePageFormat(Handle printRecord, PMPageFormat pageFormat);
OSStatus ReplacePrintSettings(Handle printRecord, PMPrintSettings printSettings);
WindowPtr GetDocumentPrintWindow(CDocument* document);
// What runs when the dialogs close (at once here: the platform shows them modally).
void PageSetupSheetDone(PMPrintSession session, WindowPtr window, bool accepted);
void PrintSheetDone(PMPrintSession session, WindowPtr window, bool accepted);
