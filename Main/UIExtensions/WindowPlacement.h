// Where dialogs, alerts and windows open: a position code places a rectangle against a reference
// (the parent window's content, or the main screen), and every placed rectangle is then kept on a
// screen, 10 pixels inside its usable area. Also the screen a rectangle belongs to, the screen by
// number, and a rectangle that fills a screen.
//
// Position codes: 1 above, 2 centred, 3 below (16 pixels down), 4 top-aligned, 5 half out at the
// bottom, 6 a third out at the bottom, 7 right of, 8 left of, 9 bottom-left corner; any other
// code centres. Halving and thirds truncate toward zero.
#pragma once

#include "Platform/MacTypes.h"
#include "Platform/QuickdrawTypes.h"
#include "Platform/UI/Windows.h"

#include <cstdint>
#include <string>
#include <vector>

class CWindow;

struct ScreenDevice {
    Rect bounds{};    // the whole screen
    Rect available{}; // without menu bar and Dock
    bool isMain = false;
};

// The active screens in the platform's device order (the main one among them).
std::vector<ScreenDevice> ActiveScreens();
// The legacy preference that makes every screen query answer with the main screen.
void SetMainScreenOnly(bool mainScreenOnly);
bool MainScreenOnly();

// The placement arithmetic of the table above; width and height are kept.
Rect PlaceRectAgainst(const Rect& rect, const Rect& reference, std::int16_t code);

bool GetScreenBoundsForRect(const Rect& rect, const std::vector<ScreenDevice>& screens, Rect* bounds, bool* isMain);
void GetScreenBoundsForRect(const Rect& rect, Rect* bounds, bool* isMain);
void GetScreenBoundsForWindow(WindowPtr window, Rect* bounds, bool* isMain);
// Numbered from 1; -1 is the largest screen. False, with empty bounds, for no such screen.
bool GetScreenBoundsByIndex(std::int32_t index, const std::vector<ScreenDevice>& screens, Rect* bounds,
                            bool* isMain);
bool GetScreenBoundsByIndex(std::int32_t index, Rect* bounds, bool* isMain);

bool KeepRectOnScreen(Rect* rect, const std::vector<ScreenDevice>& screens);
bool KeepRectOnScreen(Rect* rect);
bool KeepWindowOnScreen(WindowPtr window);

// The placement, then KeepRectOnScreen; true when it had to be moved onto the screen.
bool PlaceRectByCode(Rect* rect, WindowPtr parent, std::int16_t code);
// The placement and KeepRectOnScreen, then the rectangle is fitted inside the screen less the
// frame widths of the window (FitRectToScreen). Without a window no frame is taken off: the
// project window that would lend its frame belongs to the application layer above this one.
void PositionRectInWindow(Rect* rect, WindowPtr window, std::int16_t code);
// A framework window already made, its content placed by the code on the main screen
// (PositionRectInWindow without a window), moved there and then wholly onto the screen.
void PlaceWindowOnMainScreen(CWindow* window, std::int16_t code);
// The content rectangle with which the window fills the screen of that index (-1 the largest):
// layout 1 its top third, layout 2 its lower two thirds, any other the whole height, less the
// window's frame. False (rect untouched) when there is no such screen or no window.
bool ComputeWindowFillRect(WindowPtr window, std::int32_t screenIndex, std::int16_t layout, Rect* rect);
// The code the find and select dialogs open with, over the window they search.
constexpr std::int16_t kPlaceOverTarget = 3;
// Re-reads the 'DLOG', 'ALRT' or 'WIND' template and places its bounds; a missing one is left.
void PositionDialogResource(ResType type, std::int16_t id, WindowPtr parent, std::int16_t code);

// The notice an export shows while it writes (dialog 1026, centred): "Exporting..." and the file's
// name, with the progress text of 'STR#' 132 below; it goes with the object. A notice that cannot
// be made is left out: the export goes on without it.
class ExportingNotice {
public:
    explicit ExportingNotice(const std::string& fileName);
    ~ExportingNotice();
    ExportingNotice(const ExportingNotice&) = delete;
    ExportingNotice& operator=(const ExportingNotice&) = delete;
    bool IsShown() const { return dialog_ != nullptr; }

private:
    struct DialogRecord* dialog_ = nullptr;
};

struct DitlItemInfo {
    std::uint8_t type = 0;
    Rect rect{};
    std::int16_t firstWord = 0;
    std::string text;
};
// False (nothing written) when the list is missing, shorter than the item number or truncated.
bool GetDITLItemInfo(std::int16_t ditlId, std::int16_t itemNumber, DitlItemInfo* info);
