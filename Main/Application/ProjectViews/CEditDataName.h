// CEditDataName: the field in which a project item is renamed in place, over its label: one line
// of at most 255 characters, framed one pixel outside, run in a modal loop of its own
// (RunEditLoop) that ends with Return or Enter, a click outside the field, or an event the loop
// does not take. Keys that would make the name longer than 255 characters beep and are ignored,
// and a paste is cut to the limit. One field at a time is the active one.
//
// The project item views put it over the name of the item being renamed (CFinderView::EditItemName).
#pragma once

#include "Main/UIExtensions/SimpEditText.h"

#include <cstdint>
#include <string>

class CEditDataName : public CSimpEditText {
public:
    static constexpr std::int32_t kNameLimit = 255;
    static constexpr std::int16_t kApplicationFont = 1;
    static constexpr std::int16_t kDefaultFontSize = 9;

    CEditDataName() = default;
    ~CEditDataName() override;
    // A field in font 1 at the project window's font size (the preference
    // "ProjectWindowFontSize"), centred when asked.
    void InitEditDataName(CView* enclosure, CBureaucrat* supervisor, bool centred, SInt16 width, SInt16 height,
                          std::int32_t h, std::int32_t v);
    // Edits until the user ends it (see above); the caret goes to the start afterwards.
    void RunEditLoop();
    std::string GetName();
    void SetName(const std::string& name);
    // The name field being edited, none between edits.
    static CEditDataName* GetActiveNameField();

    void Draw(const Rect* area) override;
    // Asks for the field to be drawn again with its frame, which lies a pixel outside it: an
    // update of the field's frame alone leaves the frame out.
    void InvalidateWithOutline();
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Activate() override;
    void Deactivate() override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;

private:
    // Runs one event of the loop; false when it ends the edit.
    bool HandleLoopEvent(EventRecord& event);
    bool ContainsGlobalPoint(Point global);
    void Paste();
    void SelectWholeName();

    bool editing_ = false;
};

// The rename as the project window runs it: the field shows the name, and the loop runs again
// until the text is not empty. Answers the new name, at most 255 characters.
std::string RunNameEdit(CEditDataName& field, const std::string& name);
