// Documents: the director of one document. It owns the document's file and its printer, names a
// main pane that lays out and prints the pages, answers Save, Save As, Revert, Page Setup and
// Print, and asks whether to save changes (alert 151) before it closes. The application's own
// document classes supply the reading, writing and reverting.
//
// gCloseOption is 'ask ' normally; 'yes ' (save without asking) or 'no  ' (close without
// saving) while a close or quit that carries a saving option is handled.
#pragma once

#include "Main/Framework/CDirector.h"
#include "Main/Framework/CFile.h"
#include "Main/Framework/CPrinter.h"

class CPane;

extern OSType gCloseOption;

class CDocument : public CDirector {
public:
    CDocument();
    ~CDocument() override;

    // True when the document may close.
    virtual bool ConfirmClose(bool quitting);
    virtual void SetUpPrinting();
    virtual void MakePrinter();
    virtual void UpdatePageSetup();
    // Throws CException 128 (selector 4) from 1000 pages on.
    virtual long CountPages();
    virtual void CheckPageRange(SInt16* first, SInt16* last);
    virtual void PrintPage(SInt16 page);
    virtual void FinishPrinting();
    virtual void SetPrintTarget(CPane* pane, CPrinter* printer);
    virtual void RestorePrintTarget();
    // False: nothing was saved.
    virtual bool DoSave() { return false; }
    virtual void DoRevert() {}
    virtual void GetName(Str255 name);
    virtual void SetAskBeforeClosing(bool ask) { askBeforeClosing_ = ask; }
    virtual void FileNameChanged(const FSSpec* spec) { (void)spec; }

    void HandleCommand(long command) override;
    void EnableCommands() override;
    bool RequestClose(bool quitting) override;
    void SetWindowTitle(const unsigned char* pascalTitle) override;
    void DoMouseWheel(long amount) override;

    void PrepareForPrinting(bool wanted);
    static void SetCloseOption(OSType option) { gCloseOption = option; }

    void SetMainPane(CPane* pane) { mainPane_ = pane; }
    CPane* GetMainPane() const { return mainPane_; }
    // The document owns the file.
    void SetFile(CFile* file) { file_ = file; }
    CFile* GetFile() const { return file_; }
    CPrinter* GetPrinter() const { return printer_; }
    SInt16 GetPageWidth() const { return pageWidth_; }
    SInt16 GetPageHeight() const { return pageHeight_; }

protected:
    // From the printer's page format; the size stays as it was when there is none.
    void refreshPageSize();

    CPane* mainPane_ = nullptr;
    CFile* file_ = nullptr;
    CPrinter* printer_ = nullptr;
    SInt16 pageWidth_ = 576;
    SInt16 pageHeight_ = 720;
    CPane* savedMainPane_ = nullptr;
    CPrinter* savedPrinter_ = nullptr;
    bool askBeforeClosing_ = true;
    OSType fileType_ = 0;
};
