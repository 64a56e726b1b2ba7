// The sequence editor's reading aloud (see C1ChrEdLin.h).
#include "Main/SequenceEditor/C1ChrEdLin.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/SequenceEditor/EditorSounds.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <cctype>

namespace {

constexpr std::uint8_t kUnknownCode = 15, kGapCode = 16;
constexpr SInt16 kPlacedOverWindow = 1;
constexpr SInt16 kBoldLine = 12, kPlainLine = 26;

// One line of the reading window, centred, on a cleared band.
void DrawCentredLine(DialogPtr dialog, SInt16 baseline, Style face, ConstStr255Param text)
{
    Rect bounds{};
    GetPortBounds(GetDialogPort(dialog), &bounds);
    const Rect band{SInt16(baseline - 10), bounds.left, SInt16(baseline + 3), bounds.right};
    EraseRect(&band);
    TextFace(face);
    const SInt16 width = StringWidth(text);
    MoveTo(SInt16(bounds.left + (bounds.right - bounds.left - width) / 2), baseline);
    DrawString(text);
}

} // namespace

std::string C1ChrEdLin::SoundNameOfCode(std::uint8_t code)
{
    code &= 0x3F;
    if (code == kUnknownCode)
        return "UNKNOWN";
    if (code == kGapCode)
        return "GAP";
    const std::uint8_t letter = CAmbiguityMgr::Instance()->GetLetterForCode(code, true);
    if (!std::isalpha(letter))
        return {};
    return std::string(1, char(std::toupper(letter)));
}

std::int16_t C1ChrEdLin::ReadingDelay()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    const std::int16_t ticks = preferences ? preferences->Record().Int16(LegacyOffset::kSpeakTicksPerBase) : 0;
    return ticks > 0 ? ticks : kDefaultReadingDelay;
}

bool C1ChrEdLin::EnsureAudibleVolume()
{
    if (EditorSoundVolume() != 0)
        return true;
    if (ShowAlertWithCStringParams(kVolumeOffAlert, "") == 2)
        return false;
    SetEditorSoundVolume(kMiddleVolume);
    return true;
}

void C1ChrEdLin::ToggleReadingWhileTyping()
{
    // Only turning it on needs a volume to hear; turning it off never asks.
    if (!IsReadingWhileTyping() && !EnsureAudibleVolume())
        return;
    SetReadingWhileTyping(!IsReadingWhileTyping());
}

void C1ChrEdLin::ReadSelectionAloud()
{
    const SInt32 volume = EditorSoundVolume();
    if (!EnsureAudibleVolume())
        return;
    GrafPtr savedPort = nullptr;
    ::GetPort(&savedPort);
    CWindow* window = GetWindow();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kReadingDialog, window ? window->GetMacWindow() : nullptr, kPlacedOverWindow);
    DialogPtr dialog = GetNewDialog(kReadingDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        SetEditorSoundVolume(volume);
        return;
    }
    WindowPtr dialogWindow = GetDialogWindow(dialog);
    ShowWindow(dialogWindow);
    SelectWindow(dialogWindow);
    SetPort(GetDialogPort(dialog));
    TextFont(kFontIDGeneva);
    TextSize(9);
    Str255 instruction{}, paused{}, reading{};
    GetIndString(instruction, kReadingTexts, 1);
    GetIndString(paused, kReadingTexts, 2);
    GetIndString(reading, kReadingTexts, 3);
    DrawCentredLine(dialog, kPlainLine, normal, instruction);
    DrawCentredLine(dialog, kBoldLine, bold, paused);
    if (CursHandle busy = GetCursor(kBusyCursor))
        SetCursor(*busy);

    // The click that chose the command is not the click that stops the reading.
    EventRecord pending{};
    while (Button()) {
        (void)EventAvail(mUpMask, &pending);
        Delay(1, nullptr);
    }
    const std::int32_t start = SelectedStart(), end = SelectedEnd();
    const UInt32 delay = UInt32(ReadingDelay());
    const unsigned char empty[1] = {0};
    const unsigned char* shownLine = paused;
    bool readAny = false;
    UInt32 lastRead = 0;
    for (std::int32_t index = start; index < end;) {
        // Any key (Command-period and Escape among them) or click ends the reading.
        if (EventAvail(mDownMask | keyDownMask | autoKeyMask, &pending) || Button())
            break;
        SetPort(GetDialogPort(dialog));
        Point mouse{};
        GetMouse(&mouse);
        Rect bounds{};
        GetPortBounds(GetDialogPort(dialog), &bounds);
        const bool inside = PtInRect(mouse, &bounds);
        const unsigned char* line = inside ? reading : TickCount() % kBlinkPeriod < kBlinkOff ? empty : paused;
        if (line != shownLine) {
            DrawCentredLine(dialog, kBoldLine, bold, line);
            shownLine = line;
        }
        if (!inside || (readAny && TickCount() - lastRead < delay)) {
            Delay(1, nullptr);
            continue;
        }
        std::uint8_t code = 0;
        if (!ShownItem().GetData()->ReadBases(&code, index, 1, false))
            break;
        lastRead = TickCount();
        readAny = true;
        SetSelection(index, index + 1);
        ScrollToSelection();
        SetPort(GetDialogPort(dialog));
        if (const std::string name = SoundNameOfCode(code); !name.empty())
            (void)PlayEditorSound(name);
        ++index;
    }
    // The key or click that stopped the reading is not the user's next edit.
    FlushEvents(mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask, 0);
    InitCursor();
    DisposeDialog(dialog);
    SetPort(savedPort);
    SetEditorSoundVolume(volume);
}

void C1ChrEdLin::HandleCommand(long command)
{
    switch (command) {
    case cmdReadWhileTyping: ToggleReadingWhileTyping(); return;
    case cmdReadSelectionAloud: ReadSelectionAloud(); return;
    default: CCellsFormatted::HandleCommand(command); return;
    }
}

void C1ChrEdLin::EnableCommands()
{
    CCellsFormatted::EnableCommands();
    if (!gBartender)
        return;
    if (EditorSoundsAvailable()) {
        gBartender->EnableCommand(cmdReadWhileTyping);
        gBartender->CheckCommand(cmdReadWhileTyping, IsReadingWhileTyping());
    }
    if (SelectedStart() != SelectedEnd())
        gBartender->EnableCommand(cmdReadSelectionAloud);
}
