// Borders drawn around a pane's frame, outside it: chosen edges, a framed box (optionally with
// a drop shadow), an oval or a rounded box. The pane asks OutsetRect how far the border reaches
// to invalidate and clip that area. A table border chains a second border around the same frame.
#pragma once

#include "Platform/QuickdrawTypes.h"

#include <cstdint>

enum : std::int32_t {
    kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8, kBorderFrame = 15,
    kBorderOval = 16, kBorderRoundRect = 32,
};

class CPaneBorder {
public:
    CPaneBorder();
    explicit CPaneBorder(std::int32_t kind);
    CPaneBorder(const CPaneBorder&) = delete;
    CPaneBorder& operator=(const CPaneBorder&) = delete;
    virtual ~CPaneBorder() = default;

    virtual void SetPattern(const Pattern* pattern);
    virtual void GetPattern(Pattern* pattern);
    // Any kind but a framed box switches the shadow off.
    virtual void SetKind(std::int32_t kind);
    virtual std::int32_t GetKind();
    virtual void SetPenSize(SInt16 width, SInt16 height);
    virtual void GetPenSize(SInt16* width, SInt16* height);
    // Makes the border a framed box; the shadow is on when both sizes are not 0.
    virtual void SetShadow(SInt16 offsetH, SInt16 offsetV, SInt16 sizeH, SInt16 sizeV);
    virtual void GetShadow(SInt16* offsetH, SInt16* offsetV, SInt16* sizeH, SInt16* sizeV);
    // Makes the border a rounded box.
    virtual void SetRoundness(SInt16 h, SInt16 v);
    virtual void GetRoundness(SInt16* h, SInt16* v);
    virtual void SetMargins(const Rect* margins);
    virtual void GetMargins(Rect* margins);
    // Grows rect to what the border covers around a frame of rect.
    virtual void OutsetRect(Rect* rect);
    // Draws around a frame rectangle in the port's current coordinates.
    virtual void DrawBorder(const Rect* frame);

    bool HasShadow() const { return hasShadow_; }

    // Loads a 'PBrd' record (kind, pen height and width, shadow offsets and sizes, roundness,
    // a 'PAT ' id, margins; big-endian). Throws CException with the resource error, or -192,
    // when the record or its pattern is missing or short.
    void LoadBorderResource(SInt16 id);

private:
    std::int32_t kind_ = 0;
    SInt16 penV_ = 1, penH_ = 1;
    SInt16 shadowOffsetV_ = 2, shadowOffsetH_ = 2;
    SInt16 shadowSizeV_ = 0, shadowSizeH_ = 0;
    bool hasShadow_ = false;
    SInt16 roundV_ = 16, roundH_ = 16;
    Pattern pattern_{};
    Rect margins_{0, 0, 0, 0};
};

// A border that draws a second one (owned) around the same frame after itself.
class CTableBorder : public CPaneBorder {
public:
    CTableBorder(std::int32_t kind, CPaneBorder* next);
    ~CTableBorder() override;
    void DrawBorder(const Rect* frame) override;
    // Gives the next border to the caller.
    CPaneBorder* TakeNextBorder();

private:
    CPaneBorder* next_;
};
