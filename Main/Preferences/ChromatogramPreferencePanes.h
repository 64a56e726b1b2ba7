// The chromatogram pages of the Preferences dialog: how trace plots are drawn (Chromatogram), the
// multi-trace window beside the contig editor (Contig Chromatogram) and the open reading frames
// that the overviews and codon strips mark (Start-Stop). Each page shows the stored values when it
// is built and stores a value as soon as its control changes; the Start-Stop page stores its
// number fields when it goes away and then has every window redrawn if what they mark changed.
#pragma once

#include "Main/Preferences/PreferencePanes.h"

class ChromatogramPane : public CPrefPane {
public:
    enum Item : std::int32_t {
        kSizeGroup = 1, kSizeSmallest = 2, kSizeSmall = 3, kSizeMedium = 4, kSizeLarge = 5,
        kPatternGroup = 6, kColourOnly = 7, kColourAndPattern = 8,
        kComplementBox = 10, kHideCalledBox = 11, kZoomBox = 12, kPlainLettersBox = 13,
        kScaleGroup = 14, kOnePixel = 15, kTwoPixels = 16
    };
    ChromatogramPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    // The trace size's button (item 2 to 5) and back; an unknown size is the medium one (2).
    static std::int32_t ButtonForSize(std::int16_t size);
    static std::int16_t SizeForButton(std::int32_t button);

private:
    void Store();
};

class ContigChromatogramPane : public CPrefPane {
public:
    enum Item : std::int32_t { kColumnsGroup = 1, kOneColumn = 2, kFiveColumns = 6, kStayBox = 7, kCompressBox = 8, kNote = 9 };
    static constexpr const char* kCompressKey = "kContigChromCompressSCFDisplay";
    ContigChromatogramPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;

private:
    void Store();
};

class OrfPane : public CPrefPane {
public:
    enum Item : std::int32_t {
        kModeGroup = 1, kModeNone = 2, kModeStartToStop = 3, kModeStopToStop = 4,
        kStartToStopField = 5, kStopToStopField = 6, kSearchField = 12
    };
    static constexpr long cmdRedrawAllWindows = 11603;
    OrfPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void Deactivate() override;

private:
    void Store();
};
