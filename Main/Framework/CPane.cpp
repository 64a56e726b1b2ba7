#include "Main/Framework/CPane.h"

#include "Main/Framework/CPrinter.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CEnvirons.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CTask.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>

Rect CPane::gPageRect{0, 0, 0, 0};

namespace {

SInt16 low16(std::int32_t value) { return SInt16(std::uint16_t(std::uint32_t(value) & 0xFFFF)); }
bool fits16(std::int32_t value) { return value >= kMinQDCoordinate && value <= kMaxQDCoordinate; }

GrafPtr currentPort()
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    return port;
}


constexpr LongRect kEverywhere{-0x40000000, -0x40000000, 0x40000000, 0x40000000};

}  // namespace

CPane::CPane() { visible_ = true; active_ = true; }

CPane::CPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing) : CPane()
{
    InitPane(enclosure, supervisor, width, height, hPosition, vPosition, hSizing, vSizing);
}

CPane::~CPane()
{
    if (gApplication)
        gApplication->ForgetPaneRefresh(this);
    delete environment_;
    environment_ = nullptr;
    delete border_;
    border_ = nullptr;
    if (registeredTask_) {
        registeredTask_ = nullptr;
        SetUndoTask(nullptr);
    }
}

void CPane::InitPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing)
{
    SetNextHandler(supervisor);
    enclosure_ = enclosure;
    width_ = width;
    height_ = height;
    hPosition_ = hPosition;
    vPosition_ = vPosition;
    hSizing_ = hSizing;
    vSizing_ = vSizing;
    JoinEnclosure();
}

void CPane::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CView::InitFromTemplate(enclosure, supervisor, record);
    auto field = [record](int index) { return SInt16((record[2 * index] << 8) | record[2 * index + 1]); };
    width_ = field(3);
    height_ = field(4);
    hPosition_ = field(5);
    vPosition_ = field(6);
    hSizing_ = field(7);
    vSizing_ = field(8);
    redrawAll_ = field(9) != 0;
    SInt16 clipMode = field(10);
    printClipMode_ = clipMode >= 0 && clipMode <= 2 ? clipMode : 1;
    JoinEnclosure();
}

void CPane::JoinEnclosure()
{
    if (enclosure_) {
        enclosure_->AddSubview(this);
        port_ = enclosure_->GetPort();
    }
    ComputeFrame();
    ComputeAperture();
}

bool CPane::IsShown()
{
    if (!CView::IsShown())
        return false;
    // A frame that does not fit the window's 16-bit space cannot be drawn where it belongs.
    return fits16(frame_.top - vOrigin_) && fits16(frame_.bottom - vOrigin_) && fits16(frame_.left - hOrigin_)
        && fits16(frame_.right - hOrigin_);
}

void CPane::GetOrigin(std::int32_t* h, std::int32_t* v)
{
    if (h)
        *h = hOrigin_;
    if (v)
        *v = vOrigin_;
}

void CPane::GetFrame(LongRect* frame)
{
    if (frame)
        *frame = frame_;
}

void CPane::GetAperture(LongRect* aperture)
{
    if (aperture)
        *aperture = aperture_;
}

bool CPane::ContainsPoint(Point windowPoint)
{
    LongPoint p;
    WindowToFramePoint(windowPoint, &p);
    return PtInLongRect(&p, &aperture_);
}

void CPane::Show()
{
    if (visible_)
        return;
    CView::Show();
    InvalidateFrame();
    InvalidateBorder();
}

void CPane::Hide()
{
    if (!visible_)
        return;
    InvalidateFrame();
    InvalidateBorder();
    CView::Hide();
}

void CPane::SetPortOriginForDrawing()
{
    if (longCoordinates_)
        SetOrigin(SInt16(LongCoordinateRemainder(hOrigin_)), SInt16(LongCoordinateRemainder(vOrigin_)));
    else
        SetOrigin(low16(hOrigin_), low16(vOrigin_));
}

void CPane::Prepare()
{
    if (GetLastPreparedView() == this && (printing_ || currentPort() == port_))
        return;
    SetLastPreparedView(this);
    if (printing_) {
        PreparePrintPort();
    } else if (port_) {
        SetPort(port_);
        SetPortOriginForDrawing();
        Rect clip{0, 0, 0, 0};
        if (IsShown()) {
            if (longCoordinates_)
                FrameToDrawingRect(&aperture_, &clip);
            else
                LongRectToQDRect(&aperture_, &clip);
        }
        ClipRect(&clip);
    }
    ApplyEnvironment();
}

void CPane::PreparePrintPort()
{
    SetPortOriginForDrawing();
    Rect clip{0, 0, 0, 0};
    switch (printClipMode_) {
    case 2: {
        if (longCoordinates_) {
            clip = gPageRect;
            GrafPtr port = currentPort();
            if (port)
                OffsetRect(&clip, port->portRect.left, port->portRect.top);
        } else {
            LongRect page;
            WindowToFrameRect(&gPageRect, &page);
            LongRectToQDRect(&page, &clip);
        }
        break;
    }
    case 0: FrameToDrawingRect(&aperture_, &clip); break;
    default: FrameToDrawingRect(&frame_, &clip); break;
    }
    ClipRect(&clip);
}

void CPane::FrameToGlobalRect(const LongRect* frameRect, Rect* globalRect)
{
    if (!frameRect || !globalRect)
        return;
    Rect content{0, 0, 0, 0};
    if (WindowPtr w = port_ ? GetWindowFromPort(port_) : nullptr)
        GetWindowBounds(w, kWindowContentRgn, &content);
    LongRect r = *frameRect;
    OffsetLongRect(&r, content.left - hOrigin_, content.top - vOrigin_);
    LongRectToQDRect(&r, globalRect);
}

void CPane::DrawWithDevices(void (*)(CView*, const Rect*), const Rect* area)
{
    // One screen with one depth: the pane draws directly.
    Rect bounds{0, 0, 0, 0};
    if (area)
        bounds = *area;
    else if (port_ && port_->visRgn)
        bounds = (**port_->visRgn).rgnBBox;
    DrawWithin(&bounds);
}

void CPane::InsertVerticalSpace(std::int32_t at, std::int32_t delta)
{
    frame_.bottom += delta;
    ComputeAperture();
    ForEachSubpane(subviews_, [&](CPane* pane) {
        std::int32_t h, v;
        pane->GetPosition(&h, &v);
        if (v >= at)
            pane->PlaceInEnclosure(SInt16(h), SInt16(v + delta), true);
    });
    if (enclosure_)
        enclosure_->InsertVerticalSpace(at + vPosition_, delta);
}

void CPane::HiliteRect(const Rect* rect)
{
    if (rect && !EmptyRect(rect))
        InvertRect(rect);
}

void CPane::Draw(const Rect*) {}

void CPane::DrawNow(const Rect* area)
{
    if (!area)
        return;
    Prepare();
    RgnHandle saved = NewRgn();
    RgnHandle clip = NewRgn();
    GetClip(saved);
    RgnHandle wanted = NewRgn();
    RectRgn(wanted, area);
    SectRgn(saved, wanted, clip);
    if (!EmptyRgn(clip)) {
        SetClip(clip);
        EraseRect(area);
        Draw(area);
        SetClip(saved);
    }
    DisposeRgn(wanted);
    DisposeRgn(clip);
    DisposeRgn(saved);
}

void CPane::GetPictureFrame(Rect* frame)
{
    if (frame)
        *frame = Rect{0, 0, 1, 1};
}

void CPane::GetUnitSize(SInt16* h, SInt16* v)
{
    if (h)
        *h = 1;
    if (v)
        *v = 1;
}

void CPane::DrawOffsetArea(std::int32_t, std::int32_t, const Rect* area)
{
    if (!area)
        return;
    Rect frame;
    GetPictureFrame(&frame);
    Rect placed{frame.top, frame.left, SInt16(frame.top + (area->bottom - area->top)), SInt16(frame.left + (area->right - area->left))};
    Draw(&placed);
}

PicHandle CPane::CreatePicture(const Rect* rect)
{
    if (!rect)
        return nullptr;
    drawingPicture_ = true;
    RgnHandle saved = NewRgn();
    GetClip(saved);
    PicHandle picture = OpenPicture(rect);
    ClipRect(rect);
    Draw(rect);
    ClosePicture();
    SetClip(saved);
    DisposeRgn(saved);
    drawingPicture_ = false;
    return picture;
}

void CPane::SetFrameTopLeft(std::int32_t h, std::int32_t v)
{
    frame_ = LongRect{v, h, v + height_, h + width_};
    ForgetPreparedView();
}

void CPane::GetSize(SInt16* width, SInt16* height)
{
    if (width)
        *width = width_;
    if (height)
        *height = height_;
}

void CPane::GetPixelExtent(std::int32_t* width, std::int32_t* height)
{
    if (width)
        *width = width_;
    if (height)
        *height = height_;
}

void CPane::SetPrintClipMode(std::int32_t mode)
{
    if (mode >= 0 && mode <= 2)
        printClipMode_ = mode;
}

CWindow* CPane::GetWindow() { return port_ ? FindWindowObject(GetWindowFromPort(port_)) : nullptr; }

void CPane::PrepareWindow()
{
    if (!port_)
        return;
    ForgetPreparedView();
    SetPort(port_);
    SetOrigin(0, 0);
    ClipRect(&port_->portRect);
}

Rect CPane::BorderArea()
{
    Rect area;
    FrameToWindowRect(&frame_, &area);
    if (border_)
        border_->OutsetRect(&area);
    return area;
}

void CPane::SetBorder(CPaneBorder* border) { delete ReplaceBorder(border); }

CPaneBorder* CPane::ReplaceBorder(CPaneBorder* border)
{
    bool alreadyUpdating = false;
    WindowPtr w = port_ ? GetWindowFromPort(port_) : nullptr;
    if (w) {
        Rect global;
        FrameToGlobalRect(&aperture_, &global);
        RgnHandle update = NewRgn();
        GetWindowRegion(w, kWindowUpdateRgn, update);
        alreadyUpdating = RectInRgn(&global, update);
        DisposeRgn(update);
    }
    PrepareWindow();
    if (border_) {
        Rect old = BorderArea();
        InvalidateRect(&old);
    }
    CPaneBorder* old = border_;
    border_ = border;
    if (border_) {
        Rect area = BorderArea();
        InvalidateRect(&area);
    }
    if (!alreadyUpdating) {
        // Only the border areas need drawing.
        Rect inside;
        FrameToWindowRect(&aperture_, &inside);
        ValidateRect(&inside);
    }
    return old;
}

void CPane::SetBorderFromResource(SInt16 id)
{
    delete border_;
    border_ = nullptr;
    auto* border = new CPaneBorder;
    try {
        border->LoadBorderResource(id);
    } catch (...) {
        delete border;
        throw;
    }
    border_ = border;
}

CPaneBorder* CPane::GetBorder() { return border_; }

void CPane::SetEnabled(bool enabled) { enabled_ = enabled; }
bool CPane::IsEnabled() { return enabled_; }

void CPane::PlaceInEnclosure(SInt16 h, SInt16 v, bool redraw)
{
    std::int32_t newH = h, newV = v;
    if (enclosure_)
        enclosure_->FrameToWindowLong(&newH, &newV);
    hPosition_ = h;
    vPosition_ = v;
    MoveBy(newH - (frame_.left - hOrigin_), newV - (frame_.top - vOrigin_), redraw);
}

void CPane::MoveBy(std::int32_t dh, std::int32_t dv, bool redraw)
{
    if (redraw) {
        InvalidateFrame();
        InvalidateBorder();
    }
    hOrigin_ -= dh;
    vOrigin_ -= dv;
    std::int32_t eh = 0, ev = 0;
    if (enclosure_)
        enclosure_->GetOrigin(&eh, &ev);
    hPosition_ = eh + frame_.left - hOrigin_;
    vPosition_ = ev + frame_.top - vOrigin_;
    ForgetPreparedView();
    ComputeAperture();
    if (redraw) {
        InvalidateFrame();
        InvalidateBorder();
    }
    ForEachSubpane(subviews_, [&](CPane* pane) { pane->MoveBy(dh, dv, false); });
}

void CPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    if (!delta)
        return;
    LongRect oldFrame = frame_, oldAperture = aperture_;
    if (redraw) {
        InvalidateFrame();
        InvalidateBorder();
    }
    Rect d = *delta;
    if (d.left != 0 || d.top != 0) {
        PlaceInEnclosure(SInt16(hPosition_ + d.left), SInt16(vPosition_ + d.top), redraw);
        d.right = SInt16(d.right - d.left);
        d.bottom = SInt16(d.bottom - d.top);
        d.left = 0;
        d.top = 0;
    }
    ResizeFrame(&d);
    ComputeAperture();
    if (redraw) {
        InvalidateFrame();
        InvalidateBorder();
        if (!redrawAll_ && IsShown()) {
            // Only what really changed is drawn again.
            LongRect common;
            if (SectLongRect(&oldAperture, &aperture_, &common)) {
                Rect unchanged;
                FrameToDrawingRect(&common, &unchanged);
                ValidateRect(&unchanged);
            }
            if (border_) {
                Rect before, after;
                LongRect framePlaced = oldFrame;
                FrameToWindowRect(&framePlaced, &before);
                border_->OutsetRect(&before);
                after = BorderArea();
                Rect both;
                PrepareWindow();
                if (SectRect(&before, &after, &both))
                    ValidateRect(&both);
                Prepare();
            }
        }
    }
    Rect enclosureDelta{0, 0, d.bottom, d.right};
    ForEachSubpane(subviews_, [&](CPane* pane) { pane->EnclosureResized(&enclosureDelta); });
}

void CPane::EnclosureResized(const Rect* delta)
{
    if (!delta)
        return;
    std::int32_t hMove = 0, vMove = 0;
    Rect sizeDelta{0, 0, 0, 0};
    bool move = false, size = false;
    ApplyHorizontalSizing(delta, &sizeDelta, &hMove, &move, &size);
    ApplyVerticalSizing(delta, &sizeDelta, &vMove, &move, &size);
    if (move) {
        MoveBy(hMove, vMove, true);
        if (size)
            ResizeByDelta(&sizeDelta, true);
    } else if (size) {
        ResizeByDelta(&sizeDelta, true);
    } else {
        ComputeAperture();
    }
}

void CPane::ApplyHorizontalSizing(const Rect* delta, Rect* sizeDelta, std::int32_t* hMove, bool* move, bool* size)
{
    switch (hSizing_) {
    case kSizeElastic:
        sizeDelta->left = delta->left;
        sizeDelta->right = delta->right;
        if (delta->left || delta->right)
            *size = true;
        break;
    case kSizeFixedRight:
    case kSizeFixedLeft:
        *hMove = hSizing_ == kSizeFixedRight ? delta->right : delta->left;
        if (*hMove)
            *move = true;
        break;
    default: break;
    }
}

void CPane::ApplyVerticalSizing(const Rect* delta, Rect* sizeDelta, std::int32_t* vMove, bool* move, bool* size)
{
    switch (vSizing_) {
    case kSizeElastic:
        sizeDelta->top = delta->top;
        sizeDelta->bottom = delta->bottom;
        if (delta->top || delta->bottom)
            *size = true;
        break;
    case kSizeFixedBottom:
    case kSizeFixedTop:
        *vMove = vSizing_ == kSizeFixedBottom ? delta->bottom : delta->top;
        if (*vMove)
            *move = true;
        break;
    default: break;
    }
}

void CPane::MoveWithScroll(std::int32_t dh, std::int32_t dv)
{
    std::int32_t h = hSizing_ == kSizeFixed ? dh : 0;
    std::int32_t v = vSizing_ == kSizeFixed ? dv : 0;
    if (h || v)
        MoveBy(-h, -v, false);
}

namespace {

void fitTo(CPane* pane, LongRect target, bool horizontal, bool vertical)
{
    pane->EnclosureToFrameRect(&target);
    LongRect frame;
    pane->GetFrame(&frame);
    std::int32_t dh = horizontal ? target.left - frame.left : 0;
    std::int32_t dv = vertical ? target.top - frame.top : 0;
    pane->MoveBy(dh, dv, false);
    SInt16 width, height;
    pane->GetSize(&width, &height);
    Rect delta{0, 0, SInt16(vertical ? (target.bottom - target.top) - height : 0), SInt16(horizontal ? (target.right - target.left) - width : 0)};
    pane->ResizeByDelta(&delta, false);
}

}  // namespace

void CPane::FitToEnclosureInterior(bool horizontal, bool vertical)
{
    if (!enclosure_)
        return;
    LongRect interior = kEverywhere;
    enclosure_->GetInterior(&interior);
    fitTo(this, interior, horizontal, vertical);
}

void CPane::FitToEnclosureFrame(bool horizontal, bool vertical)
{
    if (!enclosure_)
        return;
    LongRect frame = kEverywhere;
    enclosure_->GetFrame(&frame);
    fitTo(this, frame, horizontal, vertical);
}

void CPane::CenterInEnclosure(bool horizontal, bool vertical)
{
    if (!enclosure_)
        return;
    LongRect interior = frame_;
    enclosure_->GetInterior(&interior);
    EnclosureToFrameRect(&interior);
    std::int32_t dh = 0, dv = 0;
    if (horizontal)
        dh = interior.left + ((interior.right - interior.left) - width_) / 2 - frame_.left;
    if (vertical)
        dv = interior.top + ((interior.bottom - interior.top) - height_) / 2 - frame_.top;
    MoveBy(dh, dv, false);
}

void CPane::InvalidateLongRectUnclipped(const LongRect* rect)
{
    if (!rect)
        return;
    Rect r;
    FrameToDrawingRect(rect, &r);
    InvalidateRect(&r);
}

void CPane::DrawWithin(const Rect* windowArea)
{
    if (!windowArea)
        return;
    Prepare();
    Rect area = *windowArea;
    if (longCoordinates_) {
        GrafPtr port = currentPort();
        if (port)
            OffsetRect(&area, port->portRect.left, port->portRect.top);
    } else {
        OffsetRect(&area, low16(hOrigin_), low16(vOrigin_));
    }
    if (!printing_) {
        Rect visible;
        FrameToDrawingRect(&aperture_, &visible);
        SectRect(&area, &visible, &area);
        ClipRect(&area);
    }
    if (environment_)
        environment_->BeforeDrawAll(this, &area);
    if (printing_) {
        // A page that cannot be drawn fails the printing, which tells of it.
        Draw(&area);
    } else {
        try {
            Draw(&area);
        } catch (const std::exception& failure) {
            // Told once for the document, which closes at the next event step: the update that
            // failed would come back after every event, with its alert, for as long as the
            // window stood.
            // A pane without a document to close stops drawing instead.
            auto* document = GetWindow() ? dynamic_cast<CDocument*>(GetWindow()->GetNextHandler()) : nullptr;
            if (!document)
                Hide();
            if (gApplication && !gApplication->InsertIntoRegistry(document))
                gApplication->ReportDrawingFailure(failure);
        }
    }
    if (environment_)
        environment_->AfterDrawAll(this, &area);
    if (!enabled_) {
        // Dims everything drawn.
        Pattern gray;
        GetQDGlobalsGray(&gray);
        PenPat(&gray);
        PenMode(patBic);
        PaintRect(&area);
        PenNormal();
    }
    if (subviews_) {
        Rect forSubviews = *windowArea;
        if (!printing_) {
            Rect apertureInWindow;
            FrameToWindowRect(&aperture_, &apertureInWindow);
            SectRect(&forSubviews, &apertureInWindow, &forSubviews);
        }
        DrawSubviewsWithin(subviews_, &forSubviews, printing_);
    }
    RestoreEnvironment();
}

void CPane::DrawSubviewsWithin(CVoidPtrArray* subviews, const Rect* area, bool printing)
{
    if (!subviews || !area)
        return;
    Pattern gray;
    GetQDGlobalsGray(&gray);
    const Rect forSubviews = *area;
    for (long i = 1; i <= subviews->GetCount(); ++i) {
        auto* pane = dynamic_cast<CPane*>(static_cast<CView*>(subviews->GetItem(i)));
        if (!pane || !pane->IsShown())
            continue;
        if (CPaneBorder* border = pane->GetBorder()) {
            Rect frameInWindow;
            pane->FrameToWindowRect(&pane->frame_, &frameInWindow);
            Rect outer = frameInWindow;
            border->OutsetRect(&outer);
            Rect part;
            if (SectRect(&outer, &forSubviews, &part)) {
                if (printing)
                    SetOrigin(0, 0);
                else
                    pane->PrepareWindow();
                ClipRect(&part);
                ForgetPreparedView();
                border->DrawBorder(&frameInWindow);
                if (!pane->IsEnabled()) {
                    PenPat(&gray);
                    PenMode(patBic);
                    PaintRect(&part);
                    PenNormal();
                }
            }
        }
        Rect its = forSubviews;
        if (!printing) {
            Rect apertureInWindow;
            pane->FrameToWindowRect(&pane->aperture_, &apertureInWindow);
            if (!SectRect(&forSubviews, &apertureInWindow, &its))
                continue;
        }
        pane->DrawWithin(&its);
    }
}

namespace {

void drawPaneForDevice(CView* view, const Rect* area)
{
    if (auto* pane = dynamic_cast<CPane*>(view))
        pane->DrawWithin(area);
}

}  // namespace

void CPane::RefreshArea(const Rect* area)
{
    PrepareWindow();
    DrawWithDevices(drawPaneForDevice, area);
    Prepare();
}

void CPane::InvalidateFrame() { InvalidateLongRect(&frame_); }

void CPane::RefreshLater()
{
    if (gApplication)
        gApplication->RefreshPaneLater(this);
    else
        InvalidateFrame();
}

void CPane::InvalidateQDRect(const Rect* rect)
{
    if (!rect)
        return;
    LongRect r;
    QDRectToLongRect(rect, &r);
    InvalidateLongRect(&r);
}

void CPane::InvalidateLongRect(const LongRect* rect)
{
    if (!rect || !IsShown())
        return;
    Rect visible;
    if (GetVisibleDrawingRect(rect, &visible))
        InvalidateRect(&visible);
}

void CPane::InvalidateBorder()
{
    if (!border_ || !port_)
        return;
    PrepareWindow();
    Rect area = BorderArea();
    InvalidateRect(&area);
}

void CPane::DoPrint(CPrinter* printer, SInt16, SInt16)
{
    if (printer)
        printer->SetUniformStrips(1, 1);
}

void CPane::PrintPage(SInt16 page, SInt16, SInt16, CPrinter* printer)
{
    if (!printer)
        return;
    LongRect pageRect;
    printer->GetPageRect(page, &pageRect);
    // The page's size, placed at the frame's top-left.
    LongRect area{frame_.top, frame_.left, frame_.top + (pageRect.bottom - pageRect.top), frame_.left + (pageRect.right - pageRect.left)};
    PrintAreaOnPage(&area);
}

void CPane::PrintAreaOnPage(const LongRect* area)
{
    // Panes draw where they sit in their window. Drawn straight into the printing port, a pane
    // 100 pixels down its window printed every page 100 pixels down the paper, losing its last
    // rows below the page; and subpanes that clip to their own frame drew past the page. So the
    // page is recorded where the pane draws it and played back from the page's top-left, clipped.
    GrafPtr printPort = nullptr;
    ::GetPort(&printPort);
    Rect windowArea{};
    FrameToWindowRect(area, &windowArea);
    Platform::RecordingCanvas discarded;
    GrafPort scratch;
    OpenPort(&scratch);
    scratch.canvas = &discarded;
    PicHandle picture = RecordPageArea(windowArea, scratch, printPort);
    if (!picture)
        return;
    const Rect page{0, 0, SInt16(windowArea.bottom - windowArea.top), SInt16(windowArea.right - windowArea.left)};
    RgnHandle clip = NewRgn();
    GetClip(clip);
    ClipRect(&page);
    DrawPicture(picture, &page);
    SetClip(clip);
    DisposeRgn(clip);
    KillPicture(picture);
}

PicHandle CPane::RecordPageArea(const Rect& windowArea, GrafPort& scratch, GrafPtr printPort)
{
    SetPort(&scratch);
    PicHandle picture = OpenPicture(&windowArea);
    gPageRect = windowArea;
    auto restore = [&] {
        ClosePicture();
        gPageRect = Rect{0, 0, 0, 0};
        ClosePort(&scratch);
        SetPort(printPort);
        ForgetPreparedView();
    };
    // A pane that fails on paper leaves the print command to report it; the scratch port it drew
    // in must not outlive the caller's frame as the current port.
    try {
        ForgetPreparedView();
        Prepare();
        Rect drawn = windowArea;
        DrawWithin(&drawn);
    } catch (...) {
        restore();
        if (picture)
            KillPicture(picture);
        throw;
    }
    restore();
    return picture;
}

void CPane::PreparePrinting(SInt16* firstPage, SInt16* lastPage)
{
    printing_ = true;
    ForgetPreparedView();
    ForEachSubpane(subviews_, [&](CPane* pane) { pane->PreparePrinting(firstPage, lastPage); });
}

void CPane::FinishPrinting()
{
    printing_ = false;
    ForgetPreparedView();
    ForEachSubpane(subviews_, [](CPane* pane) { pane->FinishPrinting(); });
}

void CPane::ApplyEnvironment()
{
    if (environment_)
        environment_->ApplyAll();
}

void CPane::RestoreEnvironment()
{
    if (environment_)
        environment_->RestoreAll();
}

void CPane::AppendEnvironment(CEnvirons* environment)
{
    if (!environment)
        return;
    if (environment_)
        environment_->Append(environment);
    else
        environment_ = environment;
}

void CPane::PushEnvironment(CEnvirons* environment)
{
    if (!environment)
        return;
    if (environment_)
        environment->Append(environment_);
    environment_ = environment;
}

void CPane::ComputeFrame()
{
    frame_ = LongRect{0, 0, height_, width_};
    std::int32_t h = hPosition_, v = vPosition_;
    if (enclosure_)
        enclosure_->FrameToWindowLong(&h, &v);
    hOrigin_ = -h;
    vOrigin_ = -v;
    ForgetPreparedView();
}

void CPane::ResizeFrame(const Rect* delta)
{
    width_ = SInt16(width_ + delta->right - delta->left);
    height_ = SInt16(height_ + delta->bottom - delta->top);
    frame_ = LongRect{0, 0, height_, width_};
    hOrigin_ -= delta->left;
    vOrigin_ -= delta->top;
    ForgetPreparedView();
}

void CPane::ComputeAperture()
{
    LongRect outer = kEverywhere;
    if (enclosure_)
        enclosure_->GetAperture(&outer);
    if (!EqualLongRect(&outer, &kEverywhere))
        EnclosureToFrameRect(&outer);
    LongRect aperture;
    SectLongRect(&frame_, &outer, &aperture);
    bool changed = !EqualLongRect(&aperture, &aperture_);
    aperture_ = aperture;
    ForgetPreparedView();
    if (changed)
        ForEachSubpane(subviews_, [](CPane* pane) { pane->ComputeAperture(); });
}

void CPane::TrackMouse(CMouseTask* task, const LongPoint* start, const LongRect* pin)
{
    if (!task || !start || !pin)
        return;
    auto pinned = [pin](LongPoint p) {
        p.h = std::min(std::max(p.h, pin->left), pin->right);
        p.v = std::min(std::max(p.v, pin->top), pin->bottom);
        return p;
    };
    Prepare();
    LongPoint first = *start;
    task->BeginTracking(&first);
    LongPoint current = first, previous = first;
    Point global = Platform::MouseLocation();
    bool down = Platform::StillDownStep(&global);
    Prepare();
    while (down) {
        Point local = global;
        GlobalToLocal(&local);
        DrawingToFramePoint(local, &current);
        current = pinned(current);
        task->KeepTracking(&current, &previous, &first);
        previous = current;
        down = Platform::StillDownStep(&global);
        Prepare();
    }
    Point local = global;
    GlobalToLocal(&local);
    DrawingToFramePoint(local, &current);
    current = pinned(current);
    task->EndTracking(&current, &previous, &first);
}

void CPane::WindowToFramePoint(Point windowPoint, LongPoint* framePoint)
{
    if (framePoint)
        *framePoint = LongPoint{windowPoint.v + vOrigin_, windowPoint.h + hOrigin_};
}

void CPane::WindowToFrameRect(const Rect* windowRect, LongRect* frameRect)
{
    if (!windowRect || !frameRect)
        return;
    QDRectToLongRect(windowRect, frameRect);
    OffsetLongRect(frameRect, hOrigin_, vOrigin_);
}

void CPane::FrameToWindowPoint(const LongPoint* framePoint, Point* windowPoint)
{
    if (framePoint && windowPoint)
        *windowPoint = Point{low16(framePoint->v - vOrigin_), low16(framePoint->h - hOrigin_)};
}

void CPane::FrameToWindowRect(const LongRect* frameRect, Rect* windowRect)
{
    if (!frameRect || !windowRect)
        return;
    LongRect r = *frameRect;
    OffsetLongRect(&r, -hOrigin_, -vOrigin_);
    LongRectToQDRect(&r, windowRect);
}

void CPane::EnclosureToFramePoint(LongPoint* point)
{
    std::int32_t eh = 0, ev = 0;
    if (enclosure_)
        enclosure_->GetOrigin(&eh, &ev);
    point->h += hOrigin_ - eh;
    point->v += vOrigin_ - ev;
}

void CPane::EnclosureToFrameRect(LongRect* rect)
{
    std::int32_t eh = 0, ev = 0;
    if (enclosure_)
        enclosure_->GetOrigin(&eh, &ev);
    OffsetLongRect(rect, hOrigin_ - eh, vOrigin_ - ev);
}

void CPane::FrameToEnclosurePoint(LongPoint* point)
{
    std::int32_t eh = 0, ev = 0;
    if (enclosure_)
        enclosure_->GetOrigin(&eh, &ev);
    point->h += eh - hOrigin_;
    point->v += ev - vOrigin_;
}

void CPane::FrameToEnclosureRect(LongRect* rect)
{
    std::int32_t eh = 0, ev = 0;
    if (enclosure_)
        enclosure_->GetOrigin(&eh, &ev);
    OffsetLongRect(rect, eh - hOrigin_, ev - vOrigin_);
}

void CPane::DrawingToFramePoint(Point drawingPoint, LongPoint* framePoint)
{
    if (!framePoint)
        return;
    Prepare();
    QDPointToLongPoint(drawingPoint, framePoint);
    GrafPtr port = currentPort();
    if (longCoordinates_ && port) {
        framePoint->h += hOrigin_ - port->portRect.left;
        framePoint->v += vOrigin_ - port->portRect.top;
    }
}

void CPane::DrawingToFrameRect(const Rect* drawingRect, LongRect* frameRect)
{
    if (!drawingRect || !frameRect)
        return;
    Prepare();
    QDRectToLongRect(drawingRect, frameRect);
    GrafPtr port = currentPort();
    if (longCoordinates_ && port)
        OffsetLongRect(frameRect, hOrigin_ - port->portRect.left, vOrigin_ - port->portRect.top);
}

void CPane::FrameToDrawingPoint(const LongPoint* framePoint, Point* drawingPoint)
{
    if (!framePoint || !drawingPoint)
        return;
    Prepare();
    LongPoint p = *framePoint;
    GrafPtr port = currentPort();
    if (longCoordinates_ && port) {
        p.h += port->portRect.left - hOrigin_;
        p.v += port->portRect.top - vOrigin_;
    }
    LongPointToQDPoint(&p, drawingPoint);
}

void CPane::FrameToDrawingRect(const LongRect* frameRect, Rect* drawingRect)
{
    if (!frameRect || !drawingRect)
        return;
    Prepare();
    LongRect r = *frameRect;
    GrafPtr port = currentPort();
    if (longCoordinates_ && port)
        OffsetLongRect(&r, port->portRect.left - hOrigin_, port->portRect.top - vOrigin_);
    LongRectToQDRect(&r, drawingRect);
}

bool CPane::GetVisibleDrawingRect(const LongRect* rect, Rect* drawingRect)
{
    LongRect inside;
    if (!rect || !SectLongRect(rect, &aperture_, &inside)) {
        if (drawingRect)
            *drawingRect = Rect{0, 0, 0, 0};
        return false;
    }
    FrameToDrawingRect(&inside, drawingRect);
    return true;
}
