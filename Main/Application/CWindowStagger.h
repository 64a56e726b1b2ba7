// CWindowStagger: where editor windows opened from the project go. New windows cascade, each 8
// pixels further right and 16 lower than the one before, ten places to a cycle starting at
// (5, menu bar + 74); an item that remembers where its editor was gets that place once instead,
// without moving the cascade on. One record per process, made at start-up and deleted at exit.
//
// The default size of cascade windows is the 'WIND' 2009 template's (read from the application's
// own resource file again at every Reset), else 490 x 265.
#pragma once

#include "Platform/MacTypes.h"

class CPersistentAlignment;
class CWindow;

class CWindowStagger {
public:
    static constexpr SInt16 kDefaultWidth = 490;
    static constexpr SInt16 kDefaultHeight = 265;
    static constexpr SInt16 kCycle = 10;

    // Makes the process's record and resets it; a second call does nothing.
    static void Create();
    static void Destroy();
    // The record; null before Create and after Destroy.
    static CWindowStagger* Get();

    // A new cascade from the first place, with the default size read again.
    void Reset();
    void SetNextRect(const Rect& rect);
    Rect GetNextRect() const;
    // Moves the window to its place (and, for PlaceAndSizeWindow, gives it the default size in
    // the cascade); a remembered rectangle gives place and size and is then forgotten.
    void PlaceAndSizeWindow(CWindow& window);
    void PlaceWindow(CWindow& window);

    SInt16 GetStep() const { return step_; }
    SInt16 GetDefaultWidth() const { return defaultWidth_; }
    SInt16 GetDefaultHeight() const { return defaultHeight_; }

private:
    void Place(CWindow& window, bool resizeInCascade);
    void Advance();

    SInt16 step_ = 1;
    SInt16 defaultWidth_ = kDefaultWidth;
    SInt16 defaultHeight_ = kDefaultHeight;
    SInt16 nextH_ = 5;
    SInt16 nextV_ = 0;
    Rect remembered_{0, 0, 0, 0};
};

// The frame for the item's new editor window: its remembered frame when that is on a screen
// (taken as the next rectangle), else the next cascade place.
Rect EditorFrameFor(CPersistentAlignment& item);
