#include "Main/Framework/CTextEnvirons.h"

#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <cstring>

namespace {

GrafPtr current()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port;
}

// Entry index of 'PAT#' id, or 'PAT ' id for an index of 0 or below; false when missing.
bool loadPattern(SInt16 id, SInt16 index, Pattern* out)
{
    if (index <= 0) {
        Handle h = GetResource(FOUR_CHAR_CODE("PAT "), id);
        if (!h || GetHandleSize(h) < Size(sizeof(Pattern)))
            return false;
        std::memcpy(out, *h, sizeof(Pattern));
        return true;
    }
    Handle list = GetResource(FOUR_CHAR_CODE("PAT#"), id);
    if (!list || GetHandleSize(list) < 2)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(*list);
    int count = (b[0] << 8) | b[1];
    if (index > count || GetHandleSize(list) < Size(2 + index * sizeof(Pattern)))
        return false;
    std::memcpy(out, b + 2 + (index - 1) * sizeof(Pattern), sizeof(Pattern));
    return true;
}

}  // namespace

CTextEnvirons::CTextEnvirons(const CTextEnvirons& other) : CEnvironment(), info_(other.info_), saveOld_(other.saveOld_) {}

CEnvirons* CTextEnvirons::Clone() { return new CTextEnvirons(*this); }

void CTextEnvirons::Apply()
{
    GrafPtr port = current();
    if (!port)
        return;
    PenNormal();
    if (saveOld_)
        saved_ = TextInfoRecord{port->txFont, port->txSize, SInt16(port->txFace), port->txMode};
    TextFont(info_.font);
    TextSize(info_.size);
    TextFace(Style(info_.face));
    TextMode(info_.mode);
}

void CTextEnvirons::Restore()
{
    if (!saveOld_ || !current())
        return;
    TextFont(saved_.font);
    TextSize(saved_.size);
    TextFace(Style(saved_.face));
    TextMode(saved_.mode);
}

void CTextEnvirons::SetTextInfo(const TextInfoRecord* info)
{
    if (info)
        info_ = *info;
}

void CTextEnvirons::GetTextInfo(TextInfoRecord* info)
{
    if (info)
        *info = info_;
}

CColorTextEnvirons::CColorTextEnvirons(const CColorTextEnvirons& other)
    : CTextEnvirons(other), penHeight_(other.penHeight_), penWidth_(other.penWidth_), penMode_(other.penMode_),
      usesPenPattern_(other.usesPenPattern_), usesBackPattern_(other.usesBackPattern_), penPatternID_(other.penPatternID_),
      backPatternID_(other.backPatternID_), penPatternIndex_(other.penPatternIndex_), backPatternIndex_(other.backPatternIndex_),
      fore_(other.fore_), back_(other.back_), usesFore_(other.usesFore_), usesBack_(other.usesBack_),
      saved_(other.saved_ ? new SavedState(*other.saved_) : nullptr)
{
}

CColorTextEnvirons::~CColorTextEnvirons() { delete saved_; }

void CColorTextEnvirons::InitColorTextEnvirons()
{
    penHeight_ = penWidth_ = 1;
    penMode_ = patCopy;
    usesPenPattern_ = usesBackPattern_ = false;
    penPatternID_ = backPatternID_ = penPatternIndex_ = backPatternIndex_ = 0;
    fore_ = RGBColor{0, 0, 0};
    back_ = RGBColor{65535, 65535, 65535};
    usesFore_ = usesBack_ = false;
}

CEnvirons* CColorTextEnvirons::Clone() { return new CColorTextEnvirons(*this); }

void CColorTextEnvirons::Apply()
{
    CTextEnvirons::Apply();
    GrafPtr port = current();
    if (!port)
        return;
    if (saveOld_) {
        if (!saved_)
            saved_ = new SavedState{};
        *saved_ = SavedState{port->pnSize, port->pnMode, port->rgbFgColor, port->rgbBkColor};
    }
    PenMode(penMode_);
    PenSize(penWidth_, penHeight_);
    Pattern pattern;
    if (usesPenPattern_ && loadPattern(penPatternID_, penPatternIndex_, &pattern))
        PenPat(&pattern);
    if (usesBackPattern_ && loadPattern(backPatternID_, backPatternIndex_, &pattern))
        BackPat(&pattern);
    if (usesFore_)
        RGBForeColor(&fore_);
    if (usesBack_)
        RGBBackColor(&back_);
}

void CColorTextEnvirons::Restore()
{
    CTextEnvirons::Restore();
    if (!saved_ || !current())
        return;
    PenMode(saved_->penMode);
    PenSize(saved_->penSize.h, saved_->penSize.v);
    if (usesFore_)
        RGBForeColor(&saved_->fore);
    if (usesBack_)
        RGBBackColor(&saved_->back);
}

void CColorTextEnvirons::SetSaveOld(bool save)
{
    saveOld_ = save;
    if (!save) {
        delete saved_;
        saved_ = nullptr;
    }
}

void CColorTextEnvirons::CaptureFromPort()
{
    GrafPtr port = current();
    if (!port)
        return;
    info_ = TextInfoRecord{port->txFont, port->txSize, SInt16(port->txFace), port->txMode};
    fore_ = port->rgbFgColor;
    back_ = port->rgbBkColor;
    penWidth_ = port->pnSize.h;
    penHeight_ = port->pnSize.v;
    usesPenPattern_ = usesBackPattern_ = false;
}

void CColorTextEnvirons::SetColors(const RGBColor* fore, const RGBColor* back)
{
    usesFore_ = fore != nullptr;
    if (fore)
        fore_ = *fore;
    usesBack_ = back != nullptr;
    if (back)
        back_ = *back;
}

void CColorTextEnvirons::GetColors(bool* usesFore, bool* usesBack, RGBColor* fore, RGBColor* back)
{
    if (usesFore)
        *usesFore = usesFore_;
    if (usesBack)
        *usesBack = usesBack_;
    if (fore && usesFore_)
        *fore = fore_;
    if (back && usesBack_)
        *back = back_;
}

void CColorTextEnvirons::SetPenPattern(SInt16 id, SInt16 index)
{
    penPatternID_ = id;
    penPatternIndex_ = index;
    usesPenPattern_ = id != 0 && index != 0;
}

void CColorTextEnvirons::SetBackPattern(SInt16 id, SInt16 index)
{
    backPatternID_ = id;
    backPatternIndex_ = index;
    usesBackPattern_ = id != 0 && index != 0;
}

void CColorTextEnvirons::GetPatterns(SInt16* penID, SInt16* penIndex, SInt16* backID, SInt16* backIndex)
{
    if (penID)
        *penID = usesPenPattern_ ? penPatternID_ : 0;
    if (penIndex)
        *penIndex = usesPenPattern_ ? penPatternIndex_ : 0;
    if (backID)
        *backID = usesBackPattern_ ? backPatternID_ : 0;
    if (backIndex)
        *backIndex = usesBackPattern_ ? backPatternIndex_ : 0;
}

void CColorTextEnvirons::SetPen(SInt16 mode, SInt16 width, SInt16 height)
{
    penMode_ = mode;
    penWidth_ = width;
    penHeight_ = height;
}

void CColorTextEnvirons::GetPen(SInt16* mode, SInt16* width, SInt16* height)
{
    if (mode)
        *mode = penMode_;
    if (width)
        *width = penWidth_;
    if (height)
        *height = penHeight_;
}
