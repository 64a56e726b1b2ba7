// Images: a picture pane shows a QuickDraw picture at its natural size (and scrolls it) or
// stretched to its frame; an icon pane shows a 32 x 32 one-bit 'ICON' and behaves as a button
// that sends its command up the chain of command; a bitmap wraps an off-screen world to draw in
// and copy from.
#pragma once

#include "Main/Framework/CPanorama.h"
#include "Platform/UI/ColorIcons.h"
#include "Platform/UI/Quickdraw.h"

class CPicture : public CPanorama {
public:
    CPicture();
    CPicture(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    ~CPicture() override;
    // The panorama's 38 bytes, then the 'PICT' id (0 none) and scale to frame (16-bit each).
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    // A picture that is not a resource becomes the pane's; a resource is the pane's unless it
    // is purgeable. A picture the pane owned is released when another replaces it.
    virtual void SetPicture(PicHandle picture);
    // Throws CException with the resource error, or -192, when the picture is missing.
    virtual void SetPictureFromResource(SInt16 id);
    virtual PicHandle GetPicture();
    virtual void SetScaleToFrame(bool scale);
    virtual bool IsScaledToFrame();
    virtual void FitFrameToBounds();

    void Draw(const Rect* area) override;
    void ResizeFrame(const Rect* delta) override;

private:
    void releasePicture();

    PicHandle picture_ = nullptr;
    bool scaleToFrame_ = false;
    bool isResource_ = false;
    bool ownsPicture_ = false;
};

class CIconPane : public CPane {
public:
    CIconPane() { SetAcceptsClicks(true); }
    // A 32 x 32 pane at (h, v) showing 'ICON' iconID, or with useColor the 'cicn' of that id
    // when there is one (the 'ICON' must exist either way).
    CIconPane(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 iconID, bool useColor);
    ~CIconPane() override;
    // The pane's 22 bytes, then the icon id (16-bit), use colour (one byte, padded) and the
    // command (32-bit).
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void SetClickCommand(long command);
    virtual long GetClickCommand();
    virtual void DrawIcon(bool highlighted);
    // Follows the mouse while the button is down; true when it was released over the icon.
    virtual bool TrackIconClick();

    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;

    SInt16 GetIconID() const { return iconID_; }
    bool HasColorIcon() const { return colorIcon_ != nullptr; }

private:
    // Throws CException with the resource error, or -192, when the 'ICON' is missing.
    void loadIcon(SInt16 iconID, bool useColor);
    Rect iconRect();

    SInt16 iconID_ = 0;
    unsigned char image_[128] = {};
    CIconHandle colorIcon_ = nullptr;
    long command_ = 0;
};

class CBitMap {
public:
    CBitMap() = default;
    // Throws CException with the platform's error when no off-screen world can be made.
    CBitMap(SInt16 width, SInt16 height, bool forgetPreparedView, SInt16 depth);
    CBitMap(const CBitMap&) = delete;
    CBitMap& operator=(const CBitMap&) = delete;
    virtual ~CBitMap();
    void InitBitMap(SInt16 width, SInt16 height, bool forgetPreparedView, SInt16 depth);

    virtual void GetBounds(LongRect* bounds);
    virtual void SetWorldOrigin(SInt16 h, SInt16 v);
    virtual void SetTransferMode(SInt16 mode);
    virtual SInt16 GetTransferMode();
    // Whether the world's pixel at point is dark; false outside the bounds.
    virtual bool GetPixelAt(const LongPoint* point);
    // From the current port into the world, and back; rectangles in the prepared view's frame
    // coordinates.
    virtual void CopyFromPort(const LongRect* source, const LongRect* destination, RgnHandle mask);
    virtual void CopyToPort(const LongRect* source, const LongRect* destination, RgnHandle mask);
    virtual void BeginDrawing();
    virtual void EndDrawing();

    GWorldPtr GetGraphicsWorld() const { return world_; }

private:
    GWorldPtr world_ = nullptr;
    GDHandle savedDevice_ = nullptr;
    CGrafPtr savedPort_ = nullptr;
    SInt16 mode_ = srcCopy;
};
