/*
 * Shows pictures and icons in panes and keeps off-screen worlds to draw in. Installing a picture
 * sets the panorama's bounds from the picture's frame and records whether it is a resource and
 * whether the pane owns it; Draw and the release step depend on those flags. An icon pane copies
 * its bits when it loads, and a click runs from HandleClick through TrackIconClick and DrawIcon to
 * the next handler. An off-screen world saves and restores the caller's port and device around its
 * own drawing, and both copy directions share one transfer mode.
 */
#include "Main/Framework/CPicture.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <cstring>

namespace {

constexpr ResType kPictureType = FOUR_CHAR_CODE("PICT");
constexpr ResType kIconType = FOUR_CHAR_CODE("ICON");
constexpr int kIconSide = 32;
// One bit per pixel: 32 pixels take 4 bytes, and 32 such rows fill the 128 bytes of image_.
constexpr int kIconRowBytes = 4;

// Template records are big-endian whatever the host: bytes 0x01 0x80 give 384, and 0xFF 0xFE give
// -2.
SInt16 field16(const unsigned char* record, int offset) { return SInt16((record[offset] << 8) | record[offset + 1]); }

}  // namespace

// ---- picture panes

CPicture::CPicture() { SetRedrawAllOnResize(false); }

CPicture::CPicture(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : CPicture()
{
    InitPanorama(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    SetRedrawAllOnResize(false);
}

CPicture::~CPicture() { releasePicture(); }

void CPicture::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPanorama::InitFromTemplate(enclosure, supervisor, record);
    SInt16 id = field16(record, 38);
    scaleToFrame_ = field16(record, 40) != 0;
    SetRedrawAllOnResize(scaleToFrame_);
    // With id 0 the pane stays empty, and Draw only erases the aperture.
    if (id != 0)
        SetPictureFromResource(id);
}

// A resource stays in the Resource Manager's hands and is only made purgeable again, while a
// free-standing picture is killed. A picture the pane does not own is just forgotten. Since all
// three fields are cleared, a second call does nothing.
void CPicture::releasePicture()
{
    if (picture_ && ownsPicture_) {
        if (isResource_)
            HPurge(reinterpret_cast<Handle>(picture_));
        else
            KillPicture(picture_);
    }
    picture_ = nullptr;
    ownsPicture_ = false;
    isResource_ = false;
}

void CPicture::SetPicture(PicHandle picture)
{
    // Setting the same handle again must not release it, or the pane would go on to use a picture
    // it had just killed.
    if (picture != picture_)
        releasePicture();
    picture_ = picture;
    if (!picture_) {
        LongRect none{0, 0, 0, 0};
        SetBounds(&none);
        ownsPicture_ = false;
        return;
    }
    // This refers into a relocatable block, so the numbers are copied into bounds before the next
    // call. A picFrame of top 10, left 20, bottom 110, right 220 gives bounds of 0, 0, 100, 200.
    const Rect& frame = (**picture_).picFrame;
    LongRect bounds{0, 0, frame.bottom - frame.top, frame.right - frame.left};
    SetBounds(&bounds);
    ResAttributes attributes = GetResAttrs(reinterpret_cast<Handle>(picture_));
    // Must directly follow GetResAttrs: an error there means the handle is not a resource, and any
    // other Resource Manager call would overwrite the result.
    isResource_ = ResError() == noErr;
    if (!isResource_) {
        HNoPurge(reinterpret_cast<Handle>(picture_));
        ownsPicture_ = true;
    } else {
        // A purgeable resource is left as it is; one that was not purgeable counts as owned, so
        // releasePicture later lets it be purged.
        ownsPicture_ = !(attributes & resPurgeable);
    }
}

void CPicture::SetPictureFromResource(SInt16 id)
{
    // If this throws, SetPicture has not run and the former picture is still installed.
    Handle picture = GetResourceOrThrow(kPictureType, id, Size(sizeof(Picture)));
    SetPicture(reinterpret_cast<PicHandle>(picture));
}

PicHandle CPicture::GetPicture() { return picture_; }
bool CPicture::IsScaledToFrame() { return scaleToFrame_; }

void CPicture::SetScaleToFrame(bool scale)
{
    scaleToFrame_ = scale;
    if (scale) {
        // Position and bounds both take the frame's values, so the whole image coincides with the
        // frame and there is nothing to scroll.
        LongPoint topLeft{frame_.top, frame_.left};
        position_ = topLeft;
        SetBounds(&frame_);
    } else {
        LongRect bounds{0, 0, 0, 0};
        if (picture_) {
            const Rect& frame = (**picture_).picFrame;
            bounds = LongRect{0, 0, frame.bottom - frame.top, frame.right - frame.left};
        }
        SetBounds(&bounds);
        // A copy is passed, so that the argument does not alias the member while SetPosition works
        // on it.
        LongPoint position = position_;
        SetPosition(&position);
    }
    SetRedrawAllOnResize(scale);
}

void CPicture::FitFrameToBounds()
{
    // Only the fields change: nothing is redrawn or resized through ResizeFrame here.
    frame_ = bounds_;
    width_ = SInt16(bounds_.right - bounds_.left);
    height_ = SInt16(bounds_.bottom - bounds_.top);
}

void CPicture::Draw(const Rect*)
{
    if (!picture_) {
        EraseLongRect(&aperture_);
        return;
    }
    auto handle = reinterpret_cast<Handle>(picture_);
    SInt8 state = 0;
    // A purgeable picture may have left memory since the last draw. LoadResource brings it back,
    // HNoPurge holds it through DrawPicture, and the saved state is put back afterwards.
    if (isResource_) {
        LoadResource(handle);
        if (OSErr error = ResError(); error != noErr)
            throw CException(error);
        state = HGetState(handle);
        HNoPurge(handle);
    }
    Rect where;
    LongRectToQDRect(scaleToFrame_ ? &frame_ : &bounds_, &where);
    DrawPicture(picture_, &where);
    if (isResource_)
        HSetState(handle, state);
}

void CPicture::ResizeFrame(const Rect* delta)
{
    CPanorama::ResizeFrame(delta);
    // The base class has to change frame_ first, since the bounds of a scaled picture are a copy
    // of it.
    if (scaleToFrame_)
        bounds_ = frame_;
}

// ---- icon panes

CIconPane::CIconPane(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 iconID, bool useColor) : CIconPane()
{
    InitPane(enclosure, supervisor, kIconSide, kIconSide, h, v, hSizing, vSizing);
    // The delegated constructor has already completed, so the destructor still runs if this
    // throws.
    loadIcon(iconID, useColor);
}

CIconPane::~CIconPane() { DisposeCIcon(colorIcon_); }

void CIconPane::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPane::InitFromTemplate(enclosure, supervisor, record);
    // The step through a signed 32-bit value keeps negative commands negative where long is 64
    // bits: FF FF FF FE gives -2, not 4294967294.
    command_ = long(std::int32_t((std::uint32_t(record[26]) << 24) | (std::uint32_t(record[27]) << 16) | (std::uint32_t(record[28]) << 8) | record[29]));
    loadIcon(field16(record, 22), record[24] != 0);
}

void CIconPane::loadIcon(SInt16 iconID, bool useColor)
{
    iconID_ = iconID;
    Handle icon = GetResourceOrThrow(kIconType, iconID, Size(sizeof image_));
    // The bits are copied, so the resource can be released at once and drawing never has to reload
    // it.
    std::memcpy(image_, *icon, sizeof image_);
    ReleaseResourceAndClear(&icon);
    // After the one-bit icon, so that a missing 'ICON' leaves no colour icon behind.
    DisposeCIcon(colorIcon_);
    // GetCIcon answers null when there is no 'cicn' of that id, and DrawIcon then falls back to
    // image_.
    colorIcon_ = useColor ? GetCIcon(iconID) : nullptr;
}

void CIconPane::SetClickCommand(long command) { command_ = command; }
long CIconPane::GetClickCommand() { return command_; }

// The icon sits at the frame's top left corner in drawing coordinates and keeps its 32 x 32 size:
// a corner at v 10, h 20 gives 10, 20, 42, 52.
Rect CIconPane::iconRect()
{
    LongPoint corner{frame_.top, frame_.left};
    Point topLeft;
    FrameToDrawingPoint(&corner, &topLeft);
    return Rect{topLeft.v, topLeft.h, SInt16(topLeft.v + kIconSide), SInt16(topLeft.h + kIconSide)};
}

void CIconPane::DrawIcon(bool highlighted)
{
    Prepare();
    RGBColor fore, back;
    // The port's colours are saved because plotting needs black on white; both ways out of this
    // method restore them.
    GetForeColor(&fore);
    GetBackColor(&back);
    ForeColor(blackColor);
    BackColor(whiteColor);

    Rect r = iconRect();
    if (colorIcon_) {
        PlotCIconHandle(&r, kAlignNone, highlighted ? kTransformSelected : kTransformNone, colorIcon_);
        RGBForeColor(&fore);
        RGBBackColor(&back);
        return;
    }
    unsigned char mask[sizeof image_];
    // The width is counted in 16-bit words, hence 4 / 2 = 2. CalcMask fills inwards from the
    // edges, so white areas enclosed by the drawing still belong to the silhouette.
    CalcMask(image_, mask, kIconRowBytes, kIconRowBytes, kIconSide, kIconRowBytes / 2);
    // Using r as the bounds of both bitmaps makes the regions come out at the icon's place in the
    // port.
    BitMap maskMap{reinterpret_cast<Ptr>(mask), kIconRowBytes, r};
    BitMap imageMap{reinterpret_cast<Ptr>(image_), kIconRowBytes, r};
    RgnHandle maskRegion = NewRgn(), imageRegion = NewRgn();
    BitMapToRegion(maskRegion, &maskMap);
    BitMapToRegion(imageRegion, &imageMap);
    // The silhouette first (black when highlighted, white otherwise), then the image inverts
    // what lies under its set pixels: the icon on white, or inverted inside a black silhouette.
    if (highlighted)
        PaintRgn(maskRegion);
    else
        EraseRgn(maskRegion);
    InvertRgn(imageRegion);
    DisposeRgn(maskRegion);
    DisposeRgn(imageRegion);

    RGBForeColor(&fore);
    RGBBackColor(&back);
}

bool CIconPane::TrackIconClick()
{
    DrawIcon(true);
    EventRecord pending;
    // A quick click can end before tracking starts. With the button up and no mouse-up waiting in
    // the queue, there is nothing left to follow.
    if (!Button() && !EventAvail(mUpMask | osMask, &pending)) {
        // The button was already up: the click counts.
        DrawIcon(false);
        return true;
    }
    bool highlighted = true;
    Rect r = iconRect();
    Point global = Platform::MouseLocation();
    while (Platform::StillDownStep(&global)) {
        Prepare();
        Point local = global;
        GlobalToLocal(&local);
        bool inside = PtInRect(local, &r);
        // Redraws only when the mouse crosses the icon's edge, which avoids flicker while it moves
        // within or outside.
        if (inside != highlighted) {
            DrawIcon(inside);
            highlighted = inside;
        }
    }
    // The last position is tested again after the loop, because highlighted reflects only the last
    // pass through it.
    Prepare();
    Point local = global;
    GlobalToLocal(&local);
    if (!PtInRect(local, &r)) {
        if (highlighted)
            DrawIcon(false);
        return false;
    }
    DrawIcon(false);
    return true;
}

void CIconPane::HandleClick(Point, EventModifiers, UInt32)
{
    if (TrackIconClick() && nextHandler_)
        nextHandler_->HandleCommand(command_);
}

void CIconPane::Draw(const Rect*) { DrawIcon(false); }

// ---- bitmaps

CBitMap::CBitMap(SInt16 width, SInt16 height, bool forgetPreparedView, SInt16 depth) { InitBitMap(width, height, forgetPreparedView, depth); }

CBitMap::~CBitMap()
{
    if (world_)
        DisposeGWorld(world_);
}

void CBitMap::InitBitMap(SInt16 width, SInt16 height, bool forgetPreparedView, SInt16 depth)
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    Rect bounds{0, 0, height, width};
    GWorldPtr world = nullptr;
    // The new world is made before the old one is disposed of, so a failure leaves the existing
    // bitmap usable.
    if (OSErr error = NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0); error != noErr)
        throw CException(error);
    if (world_)
        DisposeGWorld(world_);
    world_ = world;
    // The pixels stay locked for as long as the world exists, so drawing and copying need not lock
    // them each time.
    LockPixels(GetGWorldPixMap(world_));
    SetGWorld(world_, nullptr);
    // A new world's pixels have no defined content until they are erased.
    EraseRect(&world_->portRect);
    mode_ = srcCopy;
    SetGWorld(port, device);
    if (forgetPreparedView)
        CView::ForgetPreparedView();
}

void CBitMap::GetBounds(LongRect* bounds)
{
    if (!bounds)
        return;
    Rect r{0, 0, 0, 0};
    if (world_)
        GetPortBounds(world_, &r);
    QDRectToLongRect(&r, bounds);
}

// SetOrigin renumbers the port rectangle, so the coordinates GetBounds and GetPixelAt use move
// too: a 32 x 32 world set to h 100, v 50 has bounds 50, 100, 82, 132.
void CBitMap::SetWorldOrigin(SInt16 h, SInt16 v)
{
    if (!world_)
        return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(world_);
    SetOrigin(h, v);
    SetPort(saved);
}

void CBitMap::SetTransferMode(SInt16 mode) { mode_ = mode; }
SInt16 CBitMap::GetTransferMode() { return mode_; }

bool CBitMap::GetPixelAt(const LongPoint* point)
{
    LongRect bounds;
    GetBounds(&bounds);
    if (!world_ || !point || !PtInLongRect(point, &bounds))
        return false;
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    // GetPixel reads the current port, so the world is made current for the one call.
    SetGWorld(world_, nullptr);
    bool dark = GetPixel(SInt16(point->h), SInt16(point->v));
    SetGWorld(port, device);
    return dark;
}

void CBitMap::CopyFromPort(const LongRect* source, const LongRect* destination, RgnHandle mask)
{
    if (world_)
        CopyBitsLong(GetQDPort(), world_, source, destination, mode_, mask);
}

void CBitMap::CopyToPort(const LongRect* source, const LongRect* destination, RgnHandle mask)
{
    if (world_)
        CopyBitsLong(world_, GetQDPort(), source, destination, mode_, mask);
}

// The caller's port and device go into members, one level deep: each call needs its EndDrawing
// before the next BeginDrawing, or the saved port is lost.
void CBitMap::BeginDrawing()
{
    GetGWorld(&savedPort_, &savedDevice_);
    if (world_)
        SetGWorld(world_, nullptr);
}

// Requires an earlier BeginDrawing, since it restores whatever that call saved.
void CBitMap::EndDrawing()
{
    SetGWorld(savedPort_, savedDevice_);
    SetPort(savedPort_);
}
