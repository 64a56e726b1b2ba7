// CModalProgress: the progress dialog a long operation shows while it keeps the main thread. The
// operation works in phases, each covering a range of the overall percentage and divided into
// units; between units it polls the dialog, which handles the events that concern it, moves the
// barber pole, and answers the button the user pressed (1 OK, 2 Cancel, Return/Enter and
// Escape/Command-period alike).
//
// Answers of the phase and poll operations: SetPhaseCount 4 while the phase runs, 5 when it is
// complete (or has no total); Idle 3 once the percent has reached 100, else 0; Poll a button item
// or Idle's answer.
//
// Given a parent window, the dialog is the parent's sheet: attached to it, modal to it alone, and
// never hidden by Hide (it goes with the object). A parent that already has a sheet gets the
// dialog as a window of its own, in front.
//
// Not supported: the pole's pixel pattern resource (the pole is drawn with diagonal stripes of
// its own).
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>

struct EventRecord;
struct WindowRecord;
struct DialogRecord;

class CModalProgress {
public:
    static constexpr std::int16_t kPhaseRunning = 4;
    static constexpr std::int16_t kPhaseComplete = 5;
    static constexpr std::int16_t kDone = 3;
    static constexpr std::uint16_t kDrawFrame = 1;
    static constexpr std::uint16_t kDrawProgress = 2;

    explicit CModalProgress(WindowRecord* parent = nullptr);
    virtual ~CModalProgress();
    CModalProgress(const CModalProgress&) = delete;
    CModalProgress& operator=(const CModalProgress&) = delete;

    virtual bool HandleEvent(const EventRecord& event, std::int16_t* item);
    virtual void DrawCount(float percent, std::int16_t step, std::int16_t item);
    virtual void DrawBar(float percent, std::int16_t item, std::uint16_t flags);
    virtual void DrawPole(std::int16_t item, std::uint16_t flags);
    // 0, or the platform's error when the dialog cannot be made from its resource.
    virtual std::int16_t Create(std::int16_t dialogId);
    virtual void ClearParams();
    virtual std::int16_t CreateDefault(std::int16_t dialogId);
    virtual std::int16_t CreateWithParams(std::int16_t dialogId, const std::string& text0, const std::string& text1,
                                          const std::string& text2, const std::string& text3);
    // Only user items draw a bar or a pole, only static texts a count; another item turns the
    // part off.
    virtual void SetBarItem(std::int16_t item);
    virtual void SetPoleItem(std::int16_t item);
    virtual void SetCountItem(std::int16_t item, std::int16_t step);
    virtual void BeginPhase(float endPercent);
    virtual void SetPhaseTotal(float total);
    virtual std::int16_t SetPhaseCount(float count);
    virtual void Draw(float percent, std::uint16_t flags);
    virtual void Show();
    virtual std::int16_t Idle();
    virtual std::int16_t Poll();
    virtual bool FilterEvent(EventRecord& event, std::int16_t* item);
    virtual void Hide();

    void SetPercentAndDraw(float percent);
    float GetPercent() const { return percent_; }
    DialogRecord* GetDialog() const { return dialog_; }
    bool IsBarShown() const { return barShown_; }
    bool IsCountShown() const { return countShown_; }
    bool IsSheet() const { return sheet_; }
    std::int16_t GetCountShown() const { return countValue_; }
    // The right edge of the filled part of the bar (0 before anything was filled).
    static std::int16_t FilledEdge();
    void SetPoleInterval(UInt32 ticks) { poleInterval_ = ticks; }

protected:
    // The dialog's item as GetDialogItem gives it; no type, no handle and an empty box for an item
    // the dialog does not have (or before the dialog is made).
    void GetItem(std::int16_t item, SInt16* type, Handle* handle, Rect* box) const;

private:
    static void DrawItemProc(DialogRecord* dialog, std::int16_t item);
    static void DrawOutlineProc(DialogRecord* dialog, std::int16_t item);
    // Whether the item can show the bar or the pole (a user item with a box); if so, the dialog
    // draws it through DrawItemProc from now on.
    bool TakeDrawnItem(std::int16_t item);
    void SetPercent(float percent);

    float phaseStart_ = 0;
    float phaseTotal_ = 0;
    float phaseCount_ = 0;
    float phaseSpan_ = 0;
    UInt32 nextPoleTick_ = 0;
    bool countShown_ = false;
    bool barShown_ = false;
    bool poleShown_ = false;
    std::int16_t countItem_ = 0;
    std::int16_t barItem_ = 0;
    std::int16_t poleItem_ = 0;
    std::int16_t countStep_ = 1;
    std::int16_t countValue_ = 0;
    WindowRecord* parent_ = nullptr;
    bool sheet_ = false;
    DialogRecord* dialog_ = nullptr;
    float percent_ = 0;
    UInt32 poleInterval_ = 1;
};

// Highlights the button item for 6 ticks when it is an active button; false otherwise.
bool FlashButton(DialogRecord* dialog, std::int16_t item);
