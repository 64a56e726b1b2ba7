// Text environments: links of a pane's drawing environment chain that set the port's text font,
// size, face and mode (and, for the colour environment, pen size and mode, pen and background
// patterns and colours) before the pane draws, and put back what they changed when the save flag
// is set.
#pragma once

#include "Main/Framework/CEnvirons.h"

#include <cstdint>

struct TextInfoRecord {
    SInt16 font;
    SInt16 size;
    SInt16 face;
    SInt16 mode;
};

class CTextEnvirons : public CEnvironment {
public:
    explicit CTextEnvirons(bool saveOld = false) : saveOld_(saveOld) {}
    CTextEnvirons(const CTextEnvirons& other);
    void InitTextEnvirons() {}

    CEnvirons* Clone() override;
    void Apply() override;
    void Restore() override;
    virtual void SetSaveOld(bool save) { saveOld_ = save; }
    virtual bool GetSaveOld() { return saveOld_; }
    virtual void SetTextInfo(const TextInfoRecord* info);
    virtual void GetTextInfo(TextInfoRecord* info);

protected:
    CEnvirons* CloneLink() override { return new CTextEnvirons(*this); }

    TextInfoRecord info_{0, 0, 0, 0};
    TextInfoRecord saved_{0, 0, 0, 0};
    bool saveOld_;
};

class CColorTextEnvirons : public CTextEnvirons {
public:
    explicit CColorTextEnvirons(bool saveOld = false) : CTextEnvirons(saveOld) {}
    CColorTextEnvirons(const CColorTextEnvirons& other);
    ~CColorTextEnvirons() override;
    // Colours, patterns and pen back to their first values; the save flag and saved state stay.
    void InitColorTextEnvirons();

    CEnvirons* Clone() override;
    void Apply() override;
    void Restore() override;
    void SetSaveOld(bool save) override;
    // Font, size, face and mode, colours and pen size from the current port; no patterns.
    virtual void CaptureFromPort();
    // A null colour is not used.
    virtual void SetColors(const RGBColor* fore, const RGBColor* back);
    virtual void GetColors(bool* usesFore, bool* usesBack, RGBColor* fore, RGBColor* back);
    // A pattern is used only when id and index are both not 0: index 0 or below reads 'PAT ' id,
    // another index the entry of 'PAT#' id.
    virtual void SetPenPattern(SInt16 id, SInt16 index);
    virtual void SetBackPattern(SInt16 id, SInt16 index);
    virtual void GetPatterns(SInt16* penID, SInt16* penIndex, SInt16* backID, SInt16* backIndex);
    virtual void SetPen(SInt16 mode, SInt16 width, SInt16 height);
    virtual void GetPen(SInt16* mode, SInt16* width, SInt16* height);
    virtual bool UsesBackColor() { return usesBack_; }

protected:
    CEnvirons* CloneLink() override { return new CColorTextEnvirons(*this); }

private:
    struct SavedState {
        Point penSize;
        SInt16 penMode;
        RGBColor fore;
        RGBColor back;
    };

    SInt16 penHeight_ = 1, penWidth_ = 1, penMode_ = 8;
    bool usesPenPattern_ = false, usesBackPattern_ = false;
    SInt16 penPatternID_ = 0, backPatternID_ = 0, penPatternIndex_ = 0, backPatternIndex_ = 0;
    RGBColor fore_{0, 0, 0};
    RGBColor back_{65535, 65535, 65535};
    bool usesFore_ = false, usesBack_ = false;
    SavedState* saved_ = nullptr;
};
