// The clipboard: the application's one bridge to the system scrap. Views put and get text,
// Pascal strings and typed data through it; it shows the scrap in its window (command 22);
// it notices the scrap being changed by other applications while this one was in the
// background (by the growth of the 'TEXT' flavor); and it answers get-data and set-data events
// for the scrap's 'TEXT', 'styl' and 'PICT' flavors, in that order.
#pragma once

#include "Main/Framework/CAppleEventObject.h"
#include "Main/Framework/CDirector.h"
#include "Platform/UI/AppleEvents.h"
#include "Platform/UI/Quickdraw.h"

#include <array>

class CPane;
class CScrollPane;

// As an object-model object the clipboard is the application's property 'pcli'; its data is
// the list of its flavors.
class CClipboard : public CDirector, public CAppleEventObject {
public:
    // With a window: 'WIND' 200 holding a scroll pane with both bars and a size box.
    CClipboard(CDirectorOwner* application, bool withWindow);
    ~CClipboard() override;

    virtual void ShowClipboard();
    virtual void PutPString(ConstStr255Param text);
    virtual void PutText(const void* data, Size size);
    virtual void PutScrapData(ResType type, Handle block);
    // Each answers true when exactly the bytes asked for were read.
    virtual bool GetPString(Str255 text);
    virtual bool GetText(void* buffer, Size maxSize);
    virtual bool GetScrapData(ResType type, Handle block);
    // 1 this application's data is newer, 0 the scrap was changed elsewhere, 2 unchanged.
    virtual short GetScrapState();
    virtual void RememberScrapSize();
    virtual void ImportScrap() {}
    virtual void ExportScrap() {}
    virtual void ClearScrap();
    virtual void EmptyScrap() { ClearScrap(); }
    virtual void PutScrapDataAndShow(ResType type, Handle block);
    // A new block with the flavor, or false (and null) when it cannot be read.
    virtual bool GetDataBlock(ResType type, Handle* block);
    virtual bool GetDataDesc(ResType type, AEDesc* desc);
    virtual Size GetDataSize(ResType type);
    virtual void MarkChanged();
    virtual void UpdateDisplay();
    // The pane that shows block (owned by it from then on), or null for a type it cannot show.
    virtual CPane* MakeContentPane(ResType type, Handle block);
    virtual void DoGetData(const AppleEvent* event, AEDesc* result);
    virtual void DoSetData(const AppleEvent* event, AEDesc* result);
    virtual const std::array<ResType, 3>& GetScrapTypes();

    void DoGetData(CAppleEvent* event, AEDesc* result) override;
    void DoSetData(CAppleEvent* event, AEDesc* result) override;
    CAppleEventObject* GetContainer() override;
    DescType GetClass() override { return FOUR_CHAR_CODE("pcli"); }
    DescType GetDefaultType() override { return typeAEList; }
    // The clipboard has no elements: -10008.
    void GetElement(DescType, const AEDesc*, DescType, DescType, const AEDesc*, AEDesc*) override;
    void GetKeyFormAndData(DescType* form, AEDesc* data) override;

    void Suspend() override;
    void Resume() override;
    bool RequestClose(bool quitting) override;
    void CloseWindow(CView* view) override;

    bool IsWindowShown() const { return windowShown_; }
    CPane* GetContentPane() const { return contentPane_; }

private:
    CPane* contentPane_ = nullptr;
    // 'WIND' 200 holding a scroll pane with both bars and a size box.
    void MakeWindow();
    CScrollPane* scrollPane_ = nullptr;
    SInt16 rememberedTextSize_ = 0;
    bool ownDataNewer_ = false;
    bool windowShown_ = false;
    bool hiddenBySuspend_ = false;
};

extern CClipboard* gClipboard;

// Puts a picture on the clipboard in place of what it held (Copy Picture), then disposes of the
// picture; false without a picture or a clipboard.
bool PutPictureOnClipboard(PicHandle picture);
