/*
 * Moves text and typed data between the application and the system scrap, shows the scrap in a
 * window and answers get-data and set-data events for it. Puts start from a cleared scrap, while
 * reads take the scrap as it stands. UpdateDisplay reads it back through GetDataBlock and has
 * MakeContentPane turn the block into a pane inside the scroll pane. Whether the scrap is newer
 * here or elsewhere hangs on two fields, ownDataNewer_ and rememberedTextSize_, so
 * RememberScrapSize has to follow each import or export. Suspend and Resume use that state and
 * also hide and restore the window.
 */
#include "Main/Framework/CClipboard.h"

#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CPicture.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Scrap.h"

#include <algorithm>
#include <cstring>
#include <vector>

CClipboard* gClipboard = nullptr;

namespace {

constexpr ResType kText = FOUR_CHAR_CODE("TEXT"), kStyle = FOUR_CHAR_CODE("styl"), kPicture = FOUR_CHAR_CODE("PICT");
constexpr SInt16 kClipboardWindow = 200;
constexpr OSErr kCantSupplyType = -10009;
constexpr OSErr kWrongType = -1703;
constexpr OSErr kMissedParameter = -1715;

void check(OSStatus status)
{
    if (status != noErr)
        throw CException(std::int32_t(status));
}

ScrapRef currentScrap()
{
    ScrapRef scrap = nullptr;
    check(GetCurrentScrap(&scrap));
    return scrap;
}

// A fresh scrap for one put.
ScrapRef newScrap()
{
    // Clearing comes first because it replaces the current scrap; a reference fetched earlier
    // would no longer be valid for the put.
    check(ClearCurrentScrap());
    return currentScrap();
}

// A missing flavor and an empty one both count as 0, but failing to get the scrap itself still
// throws.
Size flavorSize(ResType type)
{
    Size size = 0;
    if (GetScrapFlavorSize(currentScrap(), type, &size) != noErr)
        return 0;
    return size;
}

// Every parameter the sender marked required must have been read.
void checkRequiredParams(const AppleEvent* event)
{
    DescType type = 0;
    Size size = 0;
    // Success is the error case here: the attribute exists only while some required parameter is
    // still unread. The null buffer of size 0 asks just whether it is there.
    if (AEGetAttributePtr(event, keyMissedKeywordAttr, typeWildCard, &type, nullptr, 0, &size) == noErr)
        throw CException(kMissedParameter);
}

}  // namespace

CClipboard::CClipboard(CDirectorOwner* application, bool withWindow) : CDirector(application)
{
    gClipboard = this;
    if (withWindow)
        MakeWindow();
}

void CClipboard::MakeWindow()
{
    window_ = new CWindow(kClipboardWindow, false, this);
    // The document template's "untitled" would name the clipboard like a new document.
    window_->SetTitleFromCString("Clipboard");
    scrollPane_ = new CScrollPane(window_, this, 0, 0, 0, 0, kSizeElastic, kSizeElastic, true, true, true);
    scrollPane_->FitToEnclosureFrame(true, true);
}

CClipboard::~CClipboard()
{
    // A later clipboard may have taken over the global, so it is cleared only if it still points
    // to this object.
    if (gClipboard == this)
        gClipboard = nullptr;
}

void CClipboard::ShowClipboard()
{
    // State 0 means another application changed the scrap, so its contents are imported before
    // anything is drawn, and the size is recorded so that the same change is not imported twice.
    if (GetScrapState() == 0) {
        ImportScrap();
        RememberScrapSize();
    }
    // A clipboard made without a window (the main application's) gets it when first shown;
    // without this, Show Clipboard showed nothing there.
    if (!window_)
        MakeWindow();
    window_->Select();
    // This must be set before UpdateDisplay, which returns at once while the window counts as not
    // shown.
    windowShown_ = true;
    UpdateDisplay();
}

// A null string becomes a null pointer with length 0, which PutText treats as empty text: the
// scrap is still cleared.
void CClipboard::PutPString(ConstStr255Param text) { PutText(text ? text + 1 : nullptr, text ? text[0] : 0); }

void CClipboard::PutText(const void* data, Size size)
{
    ScrapRef scrap = newScrap();
    // Empty text, or text starting with a zero byte, puts no flavor, yet the scrap has already
    // been cleared, so the old contents are gone.
    if (size == 0 || !data || *static_cast<const char*>(data) == 0)
        return;
    check(PutScrapFlavor(scrap, kText, 0, size, data));
}

// The block stays the caller's to dispose of, as PutPictureOnClipboard does after its call. A null
// or empty block leaves the scrap cleared.
void CClipboard::PutScrapData(ResType type, Handle block)
{
    ScrapRef scrap = newScrap();
    Size size = block ? GetHandleSize(block) : 0;
    if (size == 0 || !*block || **block == 0)
        return;
    check(PutScrapFlavor(scrap, type, 0, size, *block));
}

// The buffer must hold 256 bytes, a length byte and up to 255 characters. The text is delivered
// even when the answer is false: a 10-byte 'TEXT' flavor sets text[0] to 10 and returns false,
// while one of exactly 255 bytes returns true.
bool CClipboard::GetPString(Str255 text)
{
    std::memset(text, 0, 256);
    ScrapRef scrap = currentScrap();
    Size size = 255;
    if (GetScrapFlavorData(scrap, kText, &size, text + 1) != noErr)
        size = 0;
    text[0] = static_cast<unsigned char>(std::min<Size>(size, 255));
    return size == 255 && flavorSize(kText) == 255;
}

bool CClipboard::GetText(void* buffer, Size maxSize)
{
    std::memset(buffer, 0, std::size_t(maxSize));
    ScrapRef scrap = currentScrap();
    Size size = maxSize;
    if (GetScrapFlavorData(scrap, kText, &size, buffer) != noErr)
        return false;
    // True means the buffer was filled to its last byte, so no terminating zero is left in it.
    // With maxSize 100 and 40 bytes of text, the answer is false and the other 60 bytes stay zero.
    return size == maxSize;
}

bool CClipboard::GetScrapData(ResType type, Handle block)
{
    ScrapRef scrap = currentScrap();
    Size size = 0;
    if (GetScrapFlavorSize(scrap, type, &size) != noErr)
        return false;
    // Resizing can move the block, so *block is dereferenced only afterwards. The block keeps its
    // new size even if the read then fails.
    SetHandleSize(block, size);
    if (MemError() != noErr)
        return false;
    Size read = size;
    if (GetScrapFlavorData(scrap, type, &read, *block) != noErr)
        return false;
    return read == size;
}

short CClipboard::GetScrapState()
{
    // Unexported data of this application outranks any size comparison.
    if (ownDataNewer_)
        return 1;
    // With 10 bytes remembered, 14 bytes of 'TEXT' now gives 0 (changed elsewhere), and 10 bytes
    // gives 2 (unchanged).
    return flavorSize(kText) > rememberedTextSize_ ? 0 : 2;
}

void CClipboard::RememberScrapSize()
{
    rememberedTextSize_ = SInt16(flavorSize(kText));
    // Once the size is recorded, this application's data no longer counts as newer, so
    // GetScrapState goes back to comparing sizes.
    ownDataNewer_ = false;
}

void CClipboard::ClearScrap() { check(ClearCurrentScrap()); }

void CClipboard::PutScrapDataAndShow(ResType type, Handle block)
{
    PutScrapData(type, block);
    MarkChanged();
}

// Starts from an empty handle that GetScrapData grows to the flavor's size. On true the caller
// owns the block; on false it has been disposed of and the pointer nulled, so there is nothing to
// free.
bool CClipboard::GetDataBlock(ResType type, Handle* block)
{
    *block = NewHandle(0);
    if (!*block)
        throw CException(-108);
    if (GetScrapData(type, *block))
        return true;
    DisposeHandle(*block);
    *block = nullptr;
    return false;
}

bool CClipboard::GetDataDesc(ResType type, AEDesc* desc)
{
    Handle block = nullptr;
    if (!GetDataBlock(type, &block))
        return false;
    // The descriptor gets its own copy of the bytes, so the block is disposed of whether or not
    // the creation worked.
    OSErr error = AECreateDesc(type, *block, GetHandleSize(block), desc);
    DisposeHandle(block);
    return error == noErr;
}

Size CClipboard::GetDataSize(ResType type) { return flavorSize(type); }

void CClipboard::MarkChanged()
{
    ownDataNewer_ = true;
    UpdateDisplay();
}

void CClipboard::UpdateDisplay()
{
    if (!windowShown_ || !scrollPane_)
        return;
    // The old pane goes before the scrap is read, so a scrap with neither picture nor text leaves
    // the window empty instead of showing stale contents.
    if (contentPane_) {
        contentPane_->InvalidateFrame();
        delete contentPane_;
        contentPane_ = nullptr;
        scrollPane_->SetPanorama(nullptr);
    }
    // A picture is preferred: 'TEXT' is tried only when no 'PICT' can be read.
    ResType type = kPicture;
    Handle block = nullptr;
    if (!GetDataBlock(type, &block)) {
        type = kText;
        if (!GetDataBlock(type, &block))
            return;
    }
    contentPane_ = MakeContentPane(type, block);
    if (contentPane_) {
        scrollPane_->SetPanorama(dynamic_cast<CPanorama*>(contentPane_));
        contentPane_->InvalidateFrame();
    }
}

CPane* CClipboard::MakeContentPane(ResType type, Handle block)
{
    CPane* pane = nullptr;
    try {
        if (type == kText) {
            auto* text = new CEditText(scrollPane_, this, 1, 1, 0, 0, kSizeElastic, kSizeElastic, 1000, false);
            // Recorded right after construction, so that the handler below can delete the pane if
            // a later step throws.
            pane = text;
            text->SetEditingMode(false, false, false);
            // Inside the bars: fitted to the scroll pane's frame, the text was drawn over them.
            text->FitToEnclosureInterior(true, true);
            Rect inset{2, 2, -2, -2};
            text->ResizeByDelta(&inset, false);
            text->SetTextHandle(block);
            DisposeHandle(block);
        } else if (type == kPicture) {
            auto* picture = new CPicture(scrollPane_, this, 1, 1, 0, 0, kSizeElastic, kSizeElastic);
            pane = picture;
            picture->SetPicture(reinterpret_cast<PicHandle>(block));
            picture->FitToEnclosureInterior(true, true);
        } else {
            DisposeHandle(block);
        }
    } catch (...) {
        // The picture pane owns its block once given it.
        auto* picture = dynamic_cast<CPicture*>(pane);
        bool owned = picture && picture->GetPicture() == reinterpret_cast<PicHandle>(block);
        delete pane;
        // In the text branch the block is disposed of as the last step, so an exception from an
        // earlier step finds it still allocated.
        if (!owned)
            DisposeHandle(block);
        throw;
    }
    return pane;
}

const std::array<ResType, 3>& CClipboard::GetScrapTypes()
{
    static const std::array<ResType, 3> types{kText, kStyle, kPicture};
    return types;
}

void CClipboard::DoGetData(const AppleEvent* event, AEDesc* result)
{
    checkRequiredParams(event);
    AEDesc requested;
    AEInitializeDesc(&requested);
    CWatchDesc watchRequested(&requested);
    bool asked = AEGetParamDesc(event, keyAERequestedType, typeWildCard, &requested) == noErr;
    // A single type is wrapped in a list, so that one requested type and several take the same
    // path below.
    if (asked && requested.descriptorType == typeType) {
        AEDesc list;
        CreateList(&list);
        AppendDesc(&list, &requested);
        AEDisposeDesc(&requested);
        requested = list;
    }
    CreateList(result);
    if (asked && requested.descriptorType == typeAEList) {
        long count = 0;
        CountItems(&requested, &count);
        for (long i = 1; i <= count; ++i) {
            DescType wanted = 0;
            AEDesc item;
            GetNthDesc(&requested, i, typeType, &item);
            wanted = GetTypeValue(&item);
            AEDisposeDesc(&item);
            // For each wanted type the scrap's flavors are tried in order, and the first that can
            // be coerced supplies the one answer. A wanted type that none can supply is skipped.
            for (ResType type : GetScrapTypes()) {
                AEDesc data, coerced;
                AEInitializeDesc(&data);
                AEInitializeDesc(&coerced);
                if (!GetDataDesc(type, &data))
                    continue;
                OSErr error = AECoerceDesc(&data, wanted, &coerced);
                AEDisposeDesc(&data);
                if (error != noErr)
                    continue;
                AppendDesc(result, &coerced);
                AEDisposeDesc(&coerced);
                break;
            }
        }
        long found = 0;
        CountItems(result, &found);
        // Partial success is enough: of two requested types, one supplied gives a list of one.
        // Only an empty result is an error, and an empty request list ends here too.
        if (found == 0) {
            AEDisposeDesc(result);
            throw CException(kCantSupplyType);
        }
        return;
    }
    if (asked) {
        AEDisposeDesc(result);
        throw CException(kWrongType);
    }
    // Without requested types: every flavor the scrap holds, in the usual order. A plain-text
    // scrap has no 'styl' or 'PICT'; those are left out rather than failing the whole answer.
    for (ResType type : GetScrapTypes()) {
        AEDesc data;
        AEInitializeDesc(&data);
        // This drops empty flavors as well as missing ones, so an empty scrap is answered with an
        // empty list, not an error.
        if (flavorSize(type) <= 0 || !GetDataDesc(type, &data))
            continue;
        AppendDesc(result, &data);
        AEDisposeDesc(&data);
    }
}

void CClipboard::DoSetData(const AppleEvent* event, AEDesc*)
{
    AEDesc values;
    AEInitializeDesc(&values);
    CWatchDesc watchValues(&values);
    if (OSErr error = AEGetParamDesc(event, keyAEData, typeWildCard, &values); error != noErr)
        throw CException(error);
    if (values.descriptorType != typeAEList) {
        AEDesc list;
        CreateList(&list);
        AppendDesc(&list, &values);
        AEDisposeDesc(&values);
        values = list;
    }
    // The data parameter has to be read before this check, or it would itself be reported as
    // missed. The check precedes ClearScrap, so a rejected event leaves the scrap untouched.
    checkRequiredParams(event);
    ClearScrap();
    ScrapRef scrap = currentScrap();
    long count = 0;
    CountItems(&values, &count);
    for (long i = 1; i <= count; ++i) {
        AEDesc item;
        GetNthDesc(&values, i, typeWildCard, &item);
        // There is no break: an item is stored under every flavor it can be coerced to, so one
        // value may fill several.
        for (ResType type : GetScrapTypes()) {
            AEDesc coerced;
            AEInitializeDesc(&coerced);
            if (AECoerceDesc(&item, type, &coerced) != noErr)
                continue;
            Size size = AEGetDescDataSize(&coerced);
            if (size > 0) {
                std::vector<char> bytes(static_cast<std::size_t>(size));
                AEGetDescData(&coerced, bytes.data(), size);
                PutScrapFlavor(scrap, type, 0, size, bytes.data());
            }
            AEDisposeDesc(&coerced);
        }
        AEDisposeDesc(&item);
    }
    UpdateDisplay();
}

void CClipboard::Suspend()
{
    // Data put here is exported before other applications run, and its size becomes the baseline
    // against which Resume detects outside changes.
    if (GetScrapState() == 1) {
        ExportScrap();
        RememberScrapSize();
    }
    if (windowShown_ && window_) {
        window_->Hide();
        // windowShown_ stays true while the window is hidden; this flag tells Resume to bring it
        // back.
        hiddenBySuspend_ = true;
    }
    CDirector::Suspend();
}

void CClipboard::Resume()
{
    if (GetScrapState() == 0 && windowShown_) {
        ImportScrap();
        RememberScrapSize();
        UpdateDisplay();
    }
    if (windowShown_ && window_ && hiddenBySuspend_) {
        window_->Show();
        hiddenBySuspend_ = false;
    }
    CDirector::Resume();
    if (active_ && window_ && windowShown_)
        BecomeTarget(true);
}

// Closing is never refused. A window that Suspend hid is shown first and its flag cleared, so no
// stale flag outlives the close.
bool CClipboard::RequestClose(bool)
{
    if (!windowShown_)
        return true;
    if (gInBackground && hiddenBySuspend_ && window_) {
        window_->Show();
        hiddenBySuspend_ = false;
    }
    CloseWindow(window_);
    return true;
}

// The window is hidden, not deleted, so ShowClipboard can select the same one again.
void CClipboard::CloseWindow(CView* view)
{
    if (view && view == window_)
        window_->Hide();
    windowShown_ = false;
    Deactivate();
}

// ---- object model

void CClipboard::DoGetData(CAppleEvent* event, AEDesc* result) { DoGetData(event->GetEvent(), result); }
void CClipboard::DoSetData(CAppleEvent* event, AEDesc* result) { DoSetData(event->GetEvent(), result); }
CAppleEventObject* CClipboard::GetContainer() { return gApplication; }
void CClipboard::GetElement(DescType, const AEDesc*, DescType, DescType, const AEDesc*, AEDesc*) { throw CException(-10008, 0); }

void CClipboard::GetKeyFormAndData(DescType* form, AEDesc* data)
{
    *form = formPropertyID;
    DescType property = GetClass();
    // The caller must pass an initialized descriptor, since its old contents are disposed of
    // before the new ones are created.
    AEDisposeDesc(data);
    CreateDesc(typeType, &property, sizeof property, data);
}

bool PutPictureOnClipboard(PicHandle picture)
{
    if (!picture)
        return false;
    if (gClipboard) {
        gClipboard->ClearScrap();
        gClipboard->PutScrapData(FOUR_CHAR_CODE("PICT"), reinterpret_cast<Handle>(picture));
    }
    // The picture is consumed even when there is no clipboard, so the caller must not use it after
    // the call.
    KillPicture(picture);
    return gClipboard != nullptr;
}
