// Two small panes that show one icon. CIconFamilyPane is a 32 x 32 icon that behaves as a button:
// pressed it shows the selected look, and a release inside it sends its command to its supervisor.
// CIconLabel draws one icon resource ('ICN#', 'ICON' or the first image of a 'SICN') at its top
// left and ignores clicks.
//
// The icon family of a CIconFamilyPane is drawn from the 'ICN#' of the same id (the program keeps
// no colour icon families); of the transforms, disabled (1), open (3) and selected (0x4000) change
// the look, the label colours do not.
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>

class CIconFamilyPane : public CPane {
public:
    static constexpr SInt16 kSize = 32;
    static constexpr SInt16 kSelectedTransform = 0x4000;

    CIconFamilyPane() = default;
    CIconFamilyPane(CView* enclosure, CBureaucrat* supervisor, std::int32_t hPosition, std::int32_t vPosition,
                    std::int32_t hSizing, std::int32_t vSizing, SInt16 iconFamilyId, SInt16 transform);
    // The pane's template, then the icon family id (16-bit at byte 22), the transform (16-bit at
    // byte 24) and the command (32-bit at byte 26), big-endian.
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;

    void DrawIcon(bool pressed);
    // Follows the mouse while the button is down, pressed inside, normal outside; true when it
    // was released inside (or was up already).
    bool TrackPress();

    SInt16 GetIconFamilyId() const { return iconFamilyId_; }
    SInt16 GetTransform() const { return transform_; }
    long GetCommand() const { return command_; }
    void SetCommand(long command) { command_ = command; }

private:
    SInt16 iconFamilyId_ = 0;
    SInt16 transform_ = 0;
    long command_ = 0;
};

class CIconLabel : public CPane {
public:
    CIconLabel() = default;
    void InitIconLabel(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition,
                       std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing, ResType resourceType,
                       std::int32_t resourceId);
    // A missing 'SICN' raises CException (the resource error, or -192); a missing 'ICN#' is an
    // erased, framed square; a missing 'ICON' draws nothing.
    void Draw(const Rect* area) override;
    ResType GetResourceType() const { return resourceType_; }
    std::int32_t GetResourceId() const { return resourceId_; }

private:
    ResType resourceType_ = 0;
    std::int32_t resourceId_ = 0;
};
