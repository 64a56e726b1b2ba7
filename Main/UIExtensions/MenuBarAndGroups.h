// The application's menu bar manager (the framework's, plus command lists, removing a command's
// item so it can be put back exactly where it was, checked state and finding a command by item
// text), a framed pane with an optional drop shadow whose interior other panes fit into, and a
// row or column of buttons built from 'CNTL' templates and placed by a layout code.
//
// Removed items are remembered in removal order; a command restored twice is restored once.
// Separators ("-") left leading, doubled or trailing by a removal are deleted, and a restore puts
// the item and the separator back in their old order. Button-group operations address buttons
// by their 'CNTL' id; an id no button has does nothing. Help tags are not supported (the
// platform's controls have none): a descriptor's help text is kept but not shown.
#pragma once

#include "Main/Framework/CArray.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CPane.h"

#include <cstdint>
#include <string>
#include <vector>

class CBetterBartender : public CBartender {
public:
    explicit CBetterBartender(short menuBarID) : CBartender(menuBarID) {}
    ~CBetterBartender() override = default;

    // Lists end with a 0 command; null does nothing.
    void EnableCommands(const std::int32_t* commands);
    void DisableCommands(const std::int32_t* commands);
    void UncheckCommands(const std::int32_t* commands);
    void RemoveCommand(long command, bool remember);
    void RestoreCommand(long command);
    bool IsCommandChecked(long command);
    // Exact comparison; 0 when no item has the text (menuID untouched, enabled false).
    long FindCommandByItemText(const unsigned char* text, short* menuID, bool* enabled);

    std::size_t RemovedCount() const { return removed_.size(); }

private:
    enum : std::uint8_t { kNoSeparator = 0, kSeparatorAfter = 1, kSeparatorBefore = 2 };
    struct RemovedItem {
        std::int32_t command;
        std::int16_t menuID;
        std::int16_t position;
        std::string text;
        std::uint8_t separator; // where a deleted separator stood beside the item
        bool submenu;
        std::int16_t submenuID;
    };
    std::vector<RemovedItem> removed_;
};

extern CBetterBartender* gBetterBartender;
// A second call while one exists does nothing.
void CreateMenuBarManager(short menuBarID);
void DisposeMenuBarManager();

class CBorder : public CPane {
public:
    CBorder() = default;
    void InitBorder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                    std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // The pane's 22 bytes, then border width and shadow width (16-bit each).
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void SetBorderWidth(SInt16 width) { borderWidth_ = width; }
    virtual void SetShadowWidth(SInt16 width) { shadowWidth_ = width; }
    virtual void SetInteriorSize(SInt16 width, SInt16 height);
    virtual void GetInteriorRect(Rect* interior);
    void Draw(const Rect* area) override;

private:
    SInt16 borderWidth_ = 1;
    SInt16 shadowWidth_ = 0;
};

struct ButtonDescriptor {
    std::int16_t kind = 0; // 1 check box, anything else a push button
    std::int16_t cntlID = 0;
    std::int16_t command = 0;
    std::int16_t helpTagID = 0;
    std::string helpText;
};

class CButtonGroupPane : public CPane {
public:
    CButtonGroupPane() = default;
    ~CButtonGroupPane() override;
    // Layout codes 1..18: odd a column, even a row; see the placement table in the source.
    // spacing -1 means 6 between buttons of a row, 7 of a column.
    void InitButtonGroup(CView* enclosure, CBureaucrat* supervisor, short layoutCode, bool equalWidths,
                         bool equalHeights, short spacing, const std::vector<ButtonDescriptor>& descriptors);

    virtual void PressDefaultButton();
    virtual void PressButton(short id);
    virtual void SetDefaultButton(short id);
    virtual void ActivateButton(short id);
    virtual void DeactivateButton(short id);
    virtual CButton* MakeButton(const ButtonDescriptor& descriptor, CView* enclosure, CBureaucrat* supervisor);

    CButton* FindButtonById(short id);
    void ShowButton(short id);
    void HideButton(short id);
    void SetButtonTitle(short id, const unsigned char* title);
    void SetCheckBoxValue(short id, bool checked);

    bool GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv) override;
    void Draw(const Rect* area) override;

    const Rect& RingRect() const { return ring_; }
    short DefaultButtonID() const { return defaultID_; }

private:
    CPtrArray<CButton>* buttons_ = nullptr;
    Rect ring_{0, 0, 0, 0};
    short defaultID_ = 0;
};
