// Documents: the director of one document. It owns the document's file and its printer, names a
// main pane that lays out and prints the pages, answers Save, Save As, Revert, Page Setup and
// Print, and asks whether to save changes (alert 151) before it closes. The application's own
// document classes supply the reading, writing and reverting.
//
// gCloseOption is 'ask ' normally; 'yes ' (save without asking) or 'no  ' (close without
// saving) while a close or quit that carries a saving option is handled.
#pragma once

#include "Main/Framework/CAppleEventObject.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CFile.h"
#include "Main/Framework/CPrinter.h"

class CPane;

extern OSType gCloseOption;

// As an object-model object a document is element 'docu' of the application, with the property
// 'imod' (modified) and its file as element 'file' 1.
class CDocument : public CDirector, public CAppleEventObject {
public:
    CDocument();
    ~CDocument() override;

    // True when the document may close.
    virtual bool ConfirmClose(bool quitting);
    virtual void SetUpPrinting();
    virtual void MakePrinter();
    virtual void UpdatePageSetup();
    // The size the main pane prints in on each page, given the printer's page: a document that
    // prints margins or bands of its own around the pane gives less. Unchanged here.
    virtual void FitPrintedPageSize(SInt16* width, SInt16* height) { (void)width, (void)height; }
    // Throws CException 128 (selector 4) from 1000 pages on.
    virtual long CountPages();
    virtual void CheckPageRange(SInt16* first, SInt16* last);
    virtual void PrintPage(SInt16 page);
    virtual void FinishPrinting();
    virtual void SetPrintTarget(CPane* pane, CPrinter* printer);
    virtual void RestorePrintTarget();
    // False: nothing was saved.
    virtual bool DoSave() { return false; }
    // Writes the document into the file the reply names; false: nothing was saved.
    virtual bool DoSaveAs(const SFReply* reply)
    {
        (void)reply;
        return false;
    }
    // Asks for a file (PickFileName), then DoSaveAs; false when the dialog was cancelled.
    virtual bool DoSaveFileAs();
    // The save dialog with the prompt 'STR ' 150 and the document's name; the reply names the
    // chosen folder and file (good false when cancelled). Throws CException with the resource
    // error (or -192) when the prompt is missing.
    virtual void PickFileName(SFReply* reply);
    virtual void DoRevert() {}
    void GetName(Str255 name) override;
    virtual void SetAskBeforeClosing(bool ask) { askBeforeClosing_ = ask; }
    virtual void FileNameChanged(const FSSpec* spec) { (void)spec; }

    void HandleCommand(long command) override;
    void EnableCommands() override;
    bool RequestClose(bool quitting) override;
    void SetWindowTitle(const unsigned char* pascalTitle) override;
    void DoMouseWheel(long amount) override;

    // 'clos' with the optional 'savo' save option and 'kfil' file to save into.
    void HandleCloseEvent(const AppleEvent* event, AppleEvent* reply) override;
    virtual void HandleSaveEvent(CAppleEvent* event);
    virtual void HandlePrintEvent(CAppleEvent* event);
    // One of the application's document types, else CException -1703 (selector 9); the next
    // save writes that type.
    virtual void SetFileType(OSType type);
    OSType GetFileType() const { return fileType_; }
    virtual void SendCloseEvent(AESendMode sendMode);
    virtual void SendPrintEvent(AESendMode sendMode);
    // An open-documents event from the application naming this document's file, sent never to
    // interact with the user (a recorded script reopens the file without dialogs). Nothing
    // without a file.
    virtual void SendOpenEvent(AESendMode sendMode);
    virtual void SendSaveEvent(bool withFile, AESendMode sendMode);
    void HandleAppleEvent(CAppleEvent* event, AEDesc* result) override;
    void GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result) override;
    // 'file' 1 when the document has a file; anything else raises -10008.
    void GetElementByIndex(DescType desiredClass, long index, AEDesc* result) override;
    // 'file': 1 with a file, else 0.
    void CountElements(DescType desiredClass, long* count) override;
    void GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result) override;
    // 'pnam' renames the window and the file; others raise -1708.
    void SetProperty(DescType propertyID, const AEDesc* data) override;
    CAppleEventObject* GetSelection() override;
    CAppleEventObject* GetContainer() override;
    DescType GetClass() override { return cDocument; }
    DescType GetDefaultType() override { return typeObjectSpecifier; }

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
    // Points the file at spec (when it names another file) and opens it for reading and writing.
    void retargetFile(const FSSpec* spec);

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
