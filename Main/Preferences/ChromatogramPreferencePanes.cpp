// The chromatogram pages of the Preferences dialog (see the header).
#include "Main/Preferences/ChromatogramPreferencePanes.h"

#include "Main/Framework/CText.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

// The pages write the values the program reads and the record that is saved together, so that
// neither overwrites the other when the preferences are saved.
void CollectIntoChromatogramRecord()
{
    // Without a manager only the values in memory change; there is then no record to bring into
    // step.
    if (CPreferenceMgr* manager = ThePreferenceManager())
        manager->Record().CollectFrom(LegacyPreferenceRecord());
}

void SetChromatogramPageFont(CPrefPane& pane, std::int32_t item)
{
    if (auto* text = pane.ItemAs<CAbstractText>(item)) {
        text->SetFontNumber(kFontIDGeneva);
        text->SetFontSize(9);
    }
}

} // namespace

// ---- Chromatogram

ChromatogramPane::ChromatogramPane() : CPrefPane(11010, 1203) {}

// The sizes run against the buttons: 1 is the large trace and 4 the smallest. Size 2 has no case
// of its own and reaches the medium button through the default, as an unknown size does.
std::int32_t ChromatogramPane::ButtonForSize(std::int16_t size)
{
    switch (size) {
    case 1: return kSizeLarge;
    case 3: return kSizeSmall;
    case 4: return kSizeSmallest;
    default: return kSizeMedium;
    }
}

// The inverse of ButtonForSize for the four sizes on offer. The default also takes an ID that is
// none of the size buttons.
std::int16_t ChromatogramPane::SizeForButton(std::int32_t button)
{
    switch (button) {
    case kSizeSmallest: return 4;
    case kSizeSmall: return 3;
    case kSizeLarge: return 1;
    default: return 2;
    }
}

// Building the page can change stored values as well as show them: size and scale are first
// brought to something the buttons can express, so the record is collected again at the end.
void ChromatogramPane::SetUpItems()
{
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    // A size the buttons do not offer is shown, and kept, as the medium one.
    const std::int32_t sizeButton = ButtonForSize(values.traceSize);
    // Going to the button and back does the correction: a stored 9 gives the medium button, which
    // gives 2, while 1 to 4 come back unchanged.
    values.traceSize = SizeForButton(sizeButton);
    if (auto* group = ItemAs<RadioGroupBox>(kSizeGroup))
        group->SelectButton(sizeButton);
    if (auto* group = ItemAs<RadioGroupBox>(kPatternGroup))
        group->SelectButton(values.tracePatternMode ? kColourAndPattern : kColourOnly);
    SetItemValue(kComplementBox, values.traceComplementColours ? 1 : 0);
    SetItemValue(kHideCalledBox, values.traceCalledBasesHidden ? 1 : 0);
    SetItemValue(kZoomBox, values.traceZoomShown ? 1 : 0);
    SetItemValue(kPlainLettersBox, values.tracePlainLetters ? 1 : 0);
    // Compressed SCF traces need two pixels per sample: the choice is made and closed.
    const bool compressed = Preferences().GetFlag(ContigChromatogramPane::kCompressKey);
    // A scale other than 1 becomes 2, and with compression on even a stored 1 does. This has to
    // come before the scale group is set, which then shows two pixels.
    if (compressed || values.traceHorizontalScale != 1)
        values.traceHorizontalScale = 2;
    if (auto* group = ItemAs<RadioGroupBox>(kScaleGroup))
        group->SelectButton(values.traceHorizontalScale == 1 ? kOnePixel : kTwoPixels);
    if (compressed)
        SetItemsActive({kOnePixel, kTwoPixels}, false);
    CollectIntoChromatogramRecord();
}

// Reads every control again, whichever one changed. A group that is not found leaves its stored
// value as it was.
void ChromatogramPane::Store()
{
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    values.tracePlainLetters = ItemValue(kPlainLettersBox) != 0;
    values.traceZoomShown = ItemValue(kZoomBox) != 0;
    values.traceCalledBasesHidden = ItemValue(kHideCalledBox) != 0;
    if (auto* group = ItemAs<RadioGroupBox>(kPatternGroup))
        values.tracePatternMode = group->GetSelectedId() != kColourOnly;
    // The test is for the one-pixel button only, so a disabled group showing two pixels stores 2
    // again and keeps the scale that compression needs.
    if (auto* group = ItemAs<RadioGroupBox>(kScaleGroup))
        values.traceHorizontalScale = group->GetSelectedId() == kOnePixel ? 1 : 2;
    values.traceComplementColours = ItemValue(kComplementBox) != 0;
    if (auto* group = ItemAs<RadioGroupBox>(kSizeGroup))
        values.traceSize = SizeForButton(group->GetSelectedId());
    CollectIntoChromatogramRecord();
}

void ChromatogramPane::HandleCommand(long command)
{
    // Both kinds of control command end here; the base class sees only the others.
    if (command == cmdPrefRadio || command == cmdPrefCheckBox) {
        Store();
        return;
    }
    CPrefPane::HandleCommand(command);
}

// ---- Contig Chromatogram

ContigChromatogramPane::ContigChromatogramPane() : CPrefPane(11011, 1204) {}

void ContigChromatogramPane::SetUpItems()
{
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    // The value counts from the one-column button, so 0 to 4 mean one to five columns: 4 selects
    // button 2 + 4 = 6, kFiveColumns. A stored 7 or -1 becomes 0, one column.
    if (values.multiTraceColumns < 1 || values.multiTraceColumns > 4)
        values.multiTraceColumns = 0;
    if (auto* group = ItemAs<RadioGroupBox>(kColumnsGroup))
        group->SelectButton(kOneColumn + values.multiTraceColumns);
    // The box says the opposite of the stored flag: it is checked when multiTraceFollowHint is
    // false. Store() turns it round again, so the two must change together.
    SetItemValue(kStayBox, values.multiTraceFollowHint ? 0 : 1);
    SetChromatogramPageFont(*this, kNote);
    // This flag is kept under its own key and not among the legacy values. It and the one-pixel
    // scale exclude each other: here that scale closes the box, and on the Chromatogram page the
    // flag closes the scale buttons.
    SetItemValue(kCompressBox, Preferences().GetFlag(kCompressKey) ? 1 : 0);
    // With one pixel per sample there is nothing to compress.
    if (values.traceHorizontalScale == 1)
        SetItemsActive({kCompressBox}, false);
    CollectIntoChromatogramRecord();
}

void ContigChromatogramPane::Store()
{
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    if (auto* group = ItemAs<RadioGroupBox>(kColumnsGroup)) {
        const std::int32_t button = group->GetSelectedId();
        // Button 4 stores 2, three columns. The first button and an ID outside the group both
        // store 0.
        values.multiTraceColumns = std::int16_t(button > kOneColumn && button <= kFiveColumns ? button - kOneColumn : 0);
    }
    values.multiTraceFollowHint = ItemValue(kStayBox) == 0;
    Preferences().SetFlag(kCompressKey, ItemValue(kCompressBox) != 0);
    CollectIntoChromatogramRecord();
}

void ContigChromatogramPane::HandleCommand(long command)
{
    if (command == cmdPrefRadio || command == cmdPrefCheckBox) {
        Store();
        return;
    }
    CPrefPane::HandleCommand(command);
}

// ---- Start-Stop

OrfPane::OrfPane() : CPrefPane(11005, 1213) {}

// Nothing is corrected here, so the values stay const and the record needs no collecting. A mode
// other than 1 or 2 shows as none.
void OrfPane::SetUpItems()
{
    const LegacyPreferenceValues& values = LegacyPreferenceRecord();
    if (auto* group = ItemAs<RadioGroupBox>(kModeGroup))
        group->SelectButton(values.orfMode == 2 ? kModeStopToStop : values.orfMode == 1 ? kModeStartToStop : kModeNone);
    SetItemValue(kStartToStopField, values.orfMinimumStartToStop);
    SetItemValue(kStopToStopField, values.orfMinimumStopToStop);
    SetItemValue(kSearchField, values.minimumOrfLength);
    for (const std::int32_t item : {9, 11, 13})
        SetChromatogramPageFont(*this, item);
}

void OrfPane::Store()
{
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    std::uint8_t mode = 0;
    if (auto* group = ItemAs<RadioGroupBox>(kModeGroup))
        mode = group->GetSelectedId() == kModeStartToStop ? 1 : group->GetSelectedId() == kModeStopToStop ? 2 : 0;
    // Clamping before the cast keeps a long entry from wrapping in 16 bits: 40000 is stored as
    // 32767 and -5 as 0.
    const auto length = [this](std::int32_t item) { return std::int16_t(std::clamp<std::int32_t>(ItemValue(item), 0, 32767)); };
    const std::int16_t startToStop = length(kStartToStopField), stopToStop = length(kStopToStopField);
    // What the maps mark changed: every window redraws (the search length marks nothing).
    const bool marksChanged =
        mode != values.orfMode || startToStop != values.orfMinimumStartToStop || stopToStop != values.orfMinimumStopToStop;
    // The old values may be overwritten only now, since marksChanged compares them with the new
    // ones.
    values.orfMode = mode;
    values.orfMinimumStartToStop = startToStop;
    values.orfMinimumStopToStop = stopToStop;
    values.minimumOrfLength = length(kSearchField);
    CollectIntoChromatogramRecord();
    // The redraw comes last, when values and record already hold the new settings, so windows that
    // draw in answer to it find them in place.
    if (marksChanged)
        CPrefPane::HandleCommand(cmdRedrawAllWindows);
}

void OrfPane::HandleCommand(long command)
{
    // The mode shows once the page goes away, with the lengths.
    if (command == cmdPrefRadio)
        return;
    CPrefPane::HandleCommand(command);
}

// The fields are read before the base class takes the page down. This is the one place where the
// page stores anything.
void OrfPane::Deactivate()
{
    Store();
    CPrefPane::Deactivate();
}
