// A miniature of the printed paper: the paper with the margin area and the content area of one
// page, of two facing pages (the binding margin on the inner sides) or of four pages (first page
// different), fitted into the pane keeping the paper's proportions. The print-options dialog shows
// it live while the user types margins, and the preference manager's report pane shows it for the
// default printer.
//
// Margins are in 1/144 inch, the header and footer heights in paper pixels (half of each is the
// band). Without a printer, or with one that has no page format, the pane says "Choose a printer.";
// margins that do not parse or that leave 72 pixels or less say "Invalid Margins". The two areas
// are painted with a light and a darker grey pattern (the application has no pattern list of its
// own for them).
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>

class CPrinter;

class CSimuPaperPane : public CPane {
public:
    enum : std::uint8_t { kMarginsValid = 0x01, kFacingPages = 0x02, kFirstPageDifferent = 0x04, kMarginsGiven = 0x08 };

    void InitSimuPaperPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, CPrinter* printer);
    void SetMargins(bool valid, SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 binding, SInt16 header,
                    SInt16 footer);
    void SetArrangement(bool facing, bool firstPageDifferent);
    void Draw(const Rect* area) override;

    std::uint8_t GetFlags() const { return flags_; }
    const Rect& GetPaperRect() const { return paper_; }
    const Rect& GetPrimaryMarginRect() const { return primaryMargin_; }
    const Rect& GetAlternateMarginRect() const { return alternateMargin_; }
    const Rect& GetPrimaryContentRect() const { return primaryContent_; }
    const Rect& GetAlternateContentRect() const { return alternateContent_; }

private:
    void readPrinter();
    void recompute();

    Rect paper_{0, 0, 0, 0}, page_{0, 0, 0, 0};
    Rect primaryMargin_{0, 0, 0, 0}, alternateMargin_{0, 0, 0, 0};
    Rect primaryContent_{0, 0, 0, 0}, alternateContent_{0, 0, 0, 0};
    SInt16 hRes_ = 0, vRes_ = 0;
    SInt16 margins_[5] = {0, 0, 0, 0, 0};
    SInt16 headerHeight_ = 0, footerHeight_ = 0;
    CPrinter* printer_ = nullptr;
    std::uint8_t flags_ = kMarginsValid;
};
