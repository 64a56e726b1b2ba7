// Control panes: a pane that owns one platform control and keeps the two in step (position,
// size, visibility, activation, drawing, clicks and value). Buttons send a click command up the
// chain; check boxes and radio buttons belong to numbered button groups, registered with the
// nearest enclosing group-button enclosure (every window is one): when a button of a group
// switches on, exclusive members of the same group switch themselves off. A radio group pane
// keeps exactly one of the radio buttons that report to it switched on.
//
// Controls draw in window coordinates whatever the origin of their enclosure. Notices:
// 'CON0' from SetValue (info: the new 16-bit value), 'RAD0' from a radio button being destroyed.
#pragma once

#include "Main/Framework/CArray.h"
#include "Main/Framework/CPane.h"
#include "Platform/UI/Controls.h"

constexpr long kControlValueChanged = FourCharReason("CON0");
constexpr long kRadioDestroyed = FourCharReason("RAD0");

class CControl : public CPane {
public:
    CControl() = default;
    CControl(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    ~CControl() override;

    virtual void SetValue(short value);
    virtual short GetValue();
    virtual void SetMaxValue(short value);
    virtual short GetMaxValue();
    virtual void SetMinValue(short value);
    virtual short GetMinValue();
    virtual void SetTitle(const unsigned char* title);
    virtual void GetTitle(unsigned char* title);
    virtual void SetActionProc(ControlActionUPP action);
    // 1 inactive; 2 without a control or with a value; else 0.
    virtual short GetValueState();
    virtual void DoThumbDragged(short delta) { (void)delta; }
    virtual void DoGoodClick(short part) { (void)part; }

    void SetTitleFromCString(const char* title);

    void Prepare() override;
    void PreparePrintPort() override;
    void DrawWithin(const Rect* area) override;
    void Draw(const Rect* area) override;
    void InvalidateLongRect(const LongRect* rect) override;
    void Show() override;
    void Hide() override;
    void Activate() override;
    void Deactivate() override;
    void MoveBy(std::int32_t dh, std::int32_t dv, bool redraw) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;

    ControlHandle GetMacControl() const { return macControl_; }
    // The pane that owns a platform control (for action procedures), or null. Looked up in a
    // registry of live control panes, never read from the control's reference constant.
    static CControl* FromMacControl(ControlHandle control);

protected:
    // Takes a platform control made in window coordinates: the frame becomes its bounds grown
    // by ring pixels on every side.
    void AdoptControl(ControlHandle control, SInt16 ring);
    // Moves and sizes the platform control with the frame, keeping the update region as it was
    // when nothing is to be redrawn.
    void FollowFrame(bool redraw);

    ControlHandle macControl_ = nullptr;
    SInt16 ring_ = 0;
};

class CButton : public CControl {
public:
    CButton() { SetAcceptsClicks(true); }
    CButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, short kind);
    CButton(short cntlID, CView* enclosure, CBureaucrat* supervisor);

    void InitButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, short kind);
    void InitFromCNTL(short cntlID, CView* enclosure, CBureaucrat* supervisor);

    virtual void SetClickCommand(long command) { clickCommand_ = command; }
    virtual long GetClickCommand() { return clickCommand_; }
    // A button that cancels goes without taking the target: the field being typed in is thrown
    // away with the rest, and a value it would refuse must not keep the person from leaving.
    bool ClickTakesTarget() override;
    virtual void SetDefaultOutline(bool isDefault);
    virtual void SimulateClick();
    void DoGoodClick(short part) override;

    short GetKind() const { return kind_; }
    short GetButtonID() const { return buttonID_; }
    void SetButtonID(short id) { buttonID_ = id; }

protected:
    // Throws CException -108 for a kind it does not know or when the platform refuses.
    virtual void MakeControl(const unsigned char* title, bool visible, short kind);
    // Throws CException with the resource error (or -192) when the template is missing.
    void MakeControlFromCNTL(short cntlID);

    long clickCommand_ = 0;
    short kind_ = 0;
    short buttonID_ = 0;
};

class CGroupButtonEnclosure;

class CGroupButton {
public:
    explicit CGroupButton(short groupNumber = 0) : group_(groupNumber) {}
    CGroupButton(const CGroupButton&) = delete;
    CGroupButton& operator=(const CGroupButton&) = delete;
    virtual ~CGroupButton();

    virtual void GroupButtonChanged(CGroupButton* sender);
    virtual short GetGroupValue() = 0;
    virtual void SetGroupValue(short value) = 0;
    virtual void BroadcastToGroup();
    virtual void TurnOff() = 0;
    virtual bool IsExclusive() = 0;

    // Registers with the nearest enclosing group-button enclosure, from view outwards.
    void JoinGroup(CView* view);
    void LeaveGroup();
    short GetGroupNumber() const { return group_; }
    void SetGroupNumber(short group) { group_ = group; }

protected:
    friend class CGroupButtonEnclosure;
    short group_;
    CGroupButtonEnclosure* groupEnclosure_ = nullptr;
};

class CGroupButtonEnclosure {
public:
    CGroupButtonEnclosure() = default;
    CGroupButtonEnclosure(const CGroupButtonEnclosure&) = delete;
    CGroupButtonEnclosure& operator=(const CGroupButtonEnclosure&) = delete;
    virtual ~CGroupButtonEnclosure();

    virtual void AddGroupButton(CGroupButton* button);
    virtual void RemoveGroupButton(CGroupButton* button);
    // Tells every registered button, in registration order, that sender changed.
    virtual void NotifyGroupButtons(CGroupButton* sender);

private:
    CVoidPtrArray* buttons_ = nullptr;
};

class CCheckBox : public CButton, public CGroupButton {
public:
    CCheckBox() : CGroupButton(0) {}
    CCheckBox(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, CView* enclosure, CBureaucrat* supervisor);
    ~CCheckBox() override;
    void InitCheckBox(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, CView* enclosure, CBureaucrat* supervisor);

    virtual bool IsChecked() { return GetValue() == 1; }
    virtual void Uncheck() { SetValue(0); }
    void SetValue(short value) override;
    void DoGoodClick(short part) override;
    short GetGroupValue() override { return GetValue(); }
    void SetGroupValue(short value) override { SetValue(value); }
    void TurnOff() override { CControl::SetValue(0); }
    bool IsExclusive() override { return false; }

protected:
    void MakeControl(const unsigned char* title, bool visible, short kind) override;
};

class CRadioControl : public CButton, public CGroupButton {
public:
    CRadioControl(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, short kind, CView* enclosure, CBureaucrat* supervisor);
    ~CRadioControl() override;

    // Switched off by another button of its group while that one is prepared for drawing: this
    // one prepares itself first, or its redraw is clipped to the other's frame and it stays drawn on.
    void TurnOff() override
    {
        Prepare();
        CControl::SetValue(0);
    }
    bool IsExclusive() override { return true; }
    void SetValue(short value) override;
    void DoGoodClick(short part) override;
    short GetGroupValue() override { return GetValue(); }
    void SetGroupValue(short value) override { SetValue(value); }
};

class CRadioGroupPane : public CPane {
public:
    CRadioGroupPane() = default;
    CRadioGroupPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    void InitRadioGroupPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);

    virtual void SetStationID(long id);
    virtual long GetStationID();
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    CRadioControl* GetStation() const { return station_; }

private:
    CRadioControl* station_ = nullptr;
};
