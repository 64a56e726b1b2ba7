/*
 * Keeps a document's file, window and printer in step and answers for it to menus and Apple
 * events. Menu commands and scripts both end in DoSave or the printer's DoPrint, while closing
 * runs through ConfirmClose and then the director's RequestClose, which deletes the document on
 * success. For printing, the printer's page rectangle gives a page size, the main pane lays its
 * content out for it, and the page count follows from the printer's strips. The object-model
 * methods at the end expose the file as an element and the changed flag and name as properties.
 */
#include "Main/Framework/CDocument.h"

#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/UI/SaveDialog.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Dialogs.h"

#include <algorithm>
#include <cstring>

// Read by ConfirmClose: "no  " closes without saving, "ask " may prompt, and any other value saves
// without asking. HandleCloseEvent replaces it for the length of one close.
OSType gCloseOption = FOUR_CHAR_CODE("ask ");

namespace {

constexpr long kSave = 5, kSaveAs = 6, kRevert = 7, kPageSetup = 8, kPrint = 9;
constexpr SInt16 kSavePrompt = 150;
constexpr SInt16 kRevertAlert = 150, kSaveChangesAlert = 151;
constexpr short kFrameworkWords = 128;
enum : short { kWordQuitting = 1, kWordClosing = 2 };
// CountPages passes nothing larger on to ThrowError's callers as normal; the limit also keeps a
// page count well inside the SInt16 that CheckPageRange stores it in.
constexpr long kMaxPages = 999;

// Raises -1715 when the sender gave a required parameter that nothing read.
void checkRequiredParams(const AppleEvent* event)
{
    AEDesc missed{typeNull, nullptr};
    OSErr err = AEGetAttributeDesc(event, keyMissedKeywordAttr, typeWildCard, &missed);
    AEDisposeDesc(&missed);
    // Not finding the attribute is the good outcome here: it is present only while a required
    // parameter is still unread. Success and any other error both raise.
    if (err != errAEDescNotFound)
        throw CException(errAEParamMissed);
}

// An optional parameter of exactly size bytes; false when it is missing.
bool optionalParam(const AppleEvent* event, AEKeyword keyword, DescType type, void* out, Size size)
{
    DescType actualType;
    Size actual = 0;
    OSErr err = AEGetParamPtr(event, keyword, type, &actualType, out, size, &actual);
    if (err == errAEDescNotFound)
        return false;
    if (err != noErr)
        throw CException(err);
    // The Apple Event Manager copies at most size bytes but reports the full length of the data,
    // so a longer or shorter value shows up here instead of being used truncated or half filled.
    if (actual != size)
        throw CException(errAETypeError);
    return true;
}

// The two false arguments make the name comparison ignore case and diacritical marks, so "Memo"
// and "MEMO" in the same folder count as one file.
bool sameFile(const FSSpec& a, const FSSpec& b)
{
    return a.vRefNum == b.vRefNum && a.parID == b.parID && EqualString(a.name, b.name, false, false);
}

}  // namespace

CDocument::CDocument() : CDirector(gApplication) {}

// The document owns its file and printer. Both are deleted before the base destructor runs, and
// that one then deletes the window.
CDocument::~CDocument()
{
    delete file_;
    file_ = nullptr;
    delete printer_;
    printer_ = nullptr;
}

void CDocument::HandleCommand(long command)
{
    // Actions already done are also sent to ourselves so that a recorder sees them.
    bool recording = gApplication && gApplication->ShouldSendSelfEvents();
    switch (command) {
    case kSave: {
        // Noted before DoSave, which may give the document its first file. In that case the
        // recorded event has to name the file, as it does for kSaveAs.
        bool hadNoFile = !file_;
        DoSave();
        // With kAEDontExecute the event reaches a recorder but is not carried out, so the save is
        // not done a second time.
        if (recording && file_)
            SendSaveEvent(hadNoFile, kAEDontExecute);
        return;
    }
    case kSaveAs:
        DoSaveFileAs();
        if (recording && file_)
            SendSaveEvent(true, kAEDontExecute);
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
        if (recording)
            SendPrintEvent(kAEDontExecute);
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
    gBartender->EnableCommand(kSaveAs);
    // Saving needs unsaved changes, and reverting also needs a file to go back to; kSaveAs is
    // offered regardless of either.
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

// True means the close may go on. An unchanged document passes at once. With "ask " and
// askBeforeClosing_ set the user decides; otherwise the document is saved without a prompt and the
// result of DoSave decides, so a save that returns false keeps the document open.
bool CDocument::ConfirmClose(bool quitting)
{
    if (gCloseOption == FOUR_CHAR_CODE("no  ") || !IsChanged())
        return true;
    if (window_)
        window_->Update();
    if (gCloseOption == FOUR_CHAR_CODE("ask ") && askBeforeClosing_) {
        // A script that may not interact gets an error instead of a prompt nobody answers.
        if (CAppleEvent* current = CAppleEvent::Current()) {
            if (!current->CanInteract(true))
                throw CException(errAENoUserInteraction);
            if (OSErr err = current->InteractWithUser(kAEDefaultTimeout))
                throw CException(err);
        }
        Str255 name, word;
        GetName(name);
        GetIndString(word, kFrameworkWords, quitting ? kWordQuitting : kWordClosing);
        SetAlertParamTexts(kSaveChangesAlert, name, word, EmptyPString(), EmptyPString());
        CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kSaveChangesAlert);
        InitCursor();
        DialogItemIndex answer = Alert(kSaveChangesAlert, nullptr);
        // Item 2 keeps the document open, item 1 closes only if the save succeeds, and any other
        // item closes and drops the changes.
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
    // This has to come before the base call: when that succeeds it has deleted this object, so no
    // member may be touched afterwards.
    if (file_)
        file_->Close();
    return CDirector::RequestClose(quitting);
}

// The file's name wins over the window title, and with neither the result is an empty string. The
// copy takes the length byte too: a name of 5 characters moves 6 bytes.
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
        // The name field of an FSSpec holds 63 characters after its length byte, so a title of 80
        // is cut to 63 for the spec passed to FileNameChanged. The window and the file's Rename
        // receive the title as given.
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
    else
        CDirector::DoMouseWheel(amount);
}

// ---- printing

void CDocument::PrepareForPrinting(bool wanted)
{
    if (wanted && !printer_)
        SetUpPrinting();
}

// Takes the page size from the printer's current page format. A rectangle from 18 to 594 across
// gives a width of 576. FitPrintedPageSize may change both values, so they are checked again, and
// the members are set together or not at all.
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
        SInt16 width = SInt16(page.right - page.left), height = SInt16(page.bottom - page.top);
        FitPrintedPageSize(&width, &height);
        if (width > 0 && height > 0) {
            pageWidth_ = width;
            pageHeight_ = height;
        }
    }
}

void CDocument::SetUpPrinting()
{
    // These defaults come first because refreshPageSize leaves the size alone when it cannot
    // measure a page. MakePrinter must precede the refresh, which returns at once without a
    // printer.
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

// Pages are strip rows times columns: 4 rows and 3 columns make 12. Strips are laid out through
// UpdatePageSetup only if the printer has none yet, so a changed page setup needs its own call to
// UpdatePageSetup. A product of 999 passes; 1000 goes to ThrowError.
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

// Puts a reversed range in order and cuts its end to the page count: 9 to 2 in a document of 5
// pages becomes 2 to 5. The pane gets pointers, so it can still adjust both ends.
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

// Lends the document another pane or printer until RestorePrintTarget; a null argument keeps the
// current one. There is one saved slot for each, so calls must not nest. The destructor deletes
// whatever printer_ holds, so a lent printer has to be swapped back before the document goes.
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

bool CDocument::DoSaveFileAs()
{
    SFReply reply{};
    PickFileName(&reply);
    return reply.good ? DoSaveAs(&reply) : false;
}

void CDocument::PickFileName(SFReply* reply)
{
    Handle prompt = GetResourceOrThrow(FOUR_CHAR_CODE("STR "), kSavePrompt, 1);
    Str255 promptText{}, name{};
    Size size = GetHandleSize(prompt);
    // The mask keeps a length byte above 127 from turning negative, and the second bound stops the
    // copy at the end of the resource: a length byte of 200 in a 10-byte resource yields 9
    // characters.
    std::size_t length = std::min<std::size_t>(std::size_t((*prompt)[0] & 0xFF), std::size_t(size - 1));
    promptText[0] = static_cast<unsigned char>(length);
    std::memcpy(promptText + 1, *prompt + 1, length);
    GetName(name);
    StandardFileReply chosen{};
    PutFileDialog(promptText, name, &chosen);
    // Without a reply record the dialog has still been shown, but the choice is dropped.
    if (!reply)
        return;
    *reply = SFReply{};
    reply->good = chosen.sfGood;
    reply->fType = fileType_;
    if (!chosen.sfGood)
        return;
    reply->vRefNum = chosen.sfFile.vRefNum;
    reply->parID = chosen.sfFile.parID;
    // The leaf of the chosen name: the part after its last ':'.
    const unsigned char* file = chosen.sfFile.name;
    // For "Disk:Folder:Memo", 16 characters long, the last colon is at 12, so start is 13 and the
    // leaf is 4 characters. A name ending in a colon gives a leaf of 0, and an empty name does
    // too.
    int start = 1;
    for (int i = 1; i <= file[0]; ++i)
        if (file[i] == ':')
            start = i + 1;
    int leaf = std::min(file[0] - start + 1, 63);
    reply->fName[0] = static_cast<unsigned char>(std::max(leaf, 0));
    std::memcpy(reply->fName + 1, file + start, std::size_t(reply->fName[0]));
}

// ---- object model

void CDocument::retargetFile(const FSSpec* spec)
{
    if (!file_)
        return;
    FSSpec current{};
    file_->GetFileSpec(&current);
    // The file already in use stays open untouched. For a different one the old file is closed
    // before its specification is replaced, since Close must still act on the old one.
    if (sameFile(current, *spec))
        return;
    file_->Close();
    file_->SpecifyFileSpec(spec);
    file_->Open(3);
}

void CDocument::HandleCloseEvent(const AppleEvent* event, AppleEvent*)
{
    checkRequiredParams(event);
    OSType option = FOUR_CHAR_CODE("ask ");
    optionalParam(event, keyAESaveOptions, typeEnumerated, &option, sizeof option);
    FSSpec spec{};
    // A file parameter is read only when the sender asked for saving; with the other options it is
    // ignored.
    if (option == FOUR_CHAR_CODE("yes ") && optionalParam(event, FOUR_CHAR_CODE("kfil"), typeFSS, &spec, sizeof spec))
        retargetFile(&spec);
    // The saved option is a local and the option itself a global, because RequestClose may delete
    // this document before the value is put back. Restoring it on the exception path too keeps one
    // script's "no  " from silencing the prompts of later closes.
    OSType previous = gCloseOption;
    gCloseOption = option;
    try {
        CDocument::RequestClose(false);
    } catch (...) {
        gCloseOption = previous;
        throw;
    }
    gCloseOption = previous;
}

void CDocument::HandleSaveEvent(CAppleEvent* event)
{
    event->CheckRequiredParams();
    FSSpec spec{};
    // A given file makes interaction unnecessary. Without one, a document that has no file would
    // need the user to choose, so the event is refused if interaction is not allowed.
    if (event->GetOptionalParamExact(FOUR_CHAR_CODE("kfil"), typeFSS, sizeof spec, &spec))
        retargetFile(&spec);
    else if (!file_ && !event->CanInteract(true))
        throw CException(errAEEventNotHandled);
    OSType type = 0;
    if (event->GetOptionalParamExact(FOUR_CHAR_CODE("fltp"), typeType, sizeof type, &type))
        SetFileType(type);
    DoSave();
}

void CDocument::HandlePrintEvent(CAppleEvent* event)
{
    event->CheckRequiredParams();
    if (printer_)
        printer_->DoPrint();
}

// A type the application does not list raises before fileType_ changes. PickFileName later hands
// the accepted type on in its reply.
void CDocument::SetFileType(OSType type)
{
    if (!gApplication || !gApplication->IsDocumentFileType(type))
        throw CException(errAEWrongDataType, 9);
    fileType_ = type;
}

void CDocument::SendCloseEvent(AESendMode sendMode) { SendAppleEvent(kAECoreSuite, kAEClose, true, sendMode); }
void CDocument::SendPrintEvent(AESendMode sendMode) { SendAppleEvent(kCoreEventClass, kAEPrintDocuments, true, sendMode); }

void CDocument::SendOpenEvent(AESendMode sendMode)
{
    if (!file_ || !gApplication)
        return;
    AppleEvent event{typeNull, nullptr};
    gApplication->MakeAppleEvent(kCoreEventClass, kAEOpenDocuments, false, &event);
    // Each descriptor gets its watcher right after it is made, ahead of the next step that can
    // throw. AEPutParamDesc copies the list into the event, so the local list still needs its own.
    CWatchDesc watchEvent(&event);
    AEDescList files{typeNull, nullptr};
    if (OSErr err = AECreateList(nullptr, 0, false, &files))
        throw CException(err);
    CWatchDesc watchFiles(&files);
    FSSpec spec{};
    file_->GetFileSpec(&spec);
    if (OSErr err = AEPutPtr(&files, 1, typeFSS, &spec, sizeof spec))
        throw CException(err);
    if (OSErr err = AEPutParamDesc(&event, keyDirectObject, &files))
        throw CException(err);
    Send(&event, sendMode | kAENeverInteract);
}

void CDocument::SendSaveEvent(bool withFile, AESendMode sendMode)
{
    AppleEvent event{typeNull, nullptr};
    MakeAppleEvent(kAECoreSuite, kAESave, true, &event);
    CWatchDesc watch(&event);
    // Uses the same "kfil" parameter that HandleSaveEvent reads, so a recorded event played back
    // names its file.
    if (withFile && file_) {
        FSSpec spec{};
        file_->GetFileSpec(&spec);
        if (OSErr err = AEPutParamPtr(&event, FOUR_CHAR_CODE("kfil"), typeFSS, &spec, sizeof spec))
            throw CException(err);
    }
    Send(&event, sendMode);
}

void CDocument::HandleAppleEvent(CAppleEvent* event, AEDesc* result)
{
    AEEventClass eventClass = event->GetEventClass();
    AEEventID eventID = event->GetEventID();
    if (eventClass == kCoreEventClass && eventID == kAEPrintDocuments)
        return HandlePrintEvent(event);
    if (eventClass == kAECoreSuite && eventID == kAESave)
        return HandleSaveEvent(event);
    // Closing may delete this document, so the handler returns straight away without touching it
    // again.
    if (eventClass == kAECoreSuite && eventID == kAEClose)
        return CDocument::HandleCloseEvent(event->GetEvent(), event->GetReply());
    CAppleEventObject::HandleAppleEvent(event, result);
}

void CDocument::GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result)
{
    // The changed flag is answered with a property token here; GetProperty later turns that
    // property into its value.
    if (IsPropertyRequest(desiredClass, keyForm) && keyData->descriptorType == typeType && GetTypeValue(keyData) == FOUR_CHAR_CODE("imod"))
        return MakePropertyToken(this, FOUR_CHAR_CODE("imod"), typeBoolean, result);
    // A numbered file is looked up directly: any number but 1 of a document with a file is not
    // an element, rather than an index out of range.
    if (desiredClass == FOUR_CHAR_CODE("file") && keyForm == formAbsolutePosition && keyData->descriptorType == typeSInt32)
        return GetElementByIndex(desiredClass, long(std::int32_t(GetFourByteValue(keyData))), result);
    CAppleEventObject::GetElement(desiredClass, containerToken, containerClass, keyForm, keyData, result);
}

void CDocument::GetElementByIndex(DescType desiredClass, long index, AEDesc* result)
{
    if (desiredClass != FOUR_CHAR_CODE("file") || index != 1 || !file_)
        throw CException(-10008);
    auto* element = new CFileElement(file_, this);
    element->MakeToken(result);
}

// Agrees with GetElementByIndex: a document has one file, at index 1, or none.
void CDocument::CountElements(DescType desiredClass, long* count)
{
    if (desiredClass != FOUR_CHAR_CODE("file"))
        return CAppleEventObject::CountElements(desiredClass, count);
    *count = file_ ? 1 : 0;
}

void CDocument::GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result)
{
    if (propertyID != FOUR_CHAR_CODE("imod"))
        return CAppleEventObject::GetProperty(propertyID, requestedTypes, result);
    // The old content of result is released before a new descriptor overwrites it. The value is
    // the changed state at this moment, and the requested types are not consulted.
    AEDisposeDesc(result);
    CreateBooleanDesc(IsChanged(), result);
}

// Only the name can be set, and setting it renames the document's file as well as the window,
// through SetWindowTitle.
void CDocument::SetProperty(DescType propertyID, const AEDesc* data)
{
    if (propertyID != pName)
        throw CException(errAEEventNotHandled);
    Str255 name{};
    GetPStringParam(data, name, 255);
    CDocument::SetWindowTitle(name);
}

CAppleEventObject* CDocument::GetSelection() { return window_ ? window_->GetSelection() : nullptr; }
CAppleEventObject* CDocument::GetContainer() { return gApplication; }
