// The highlighter settings dialog (DLOG 8011): switching highlighting on, its colour, Any or All of
// three criteria, the confidence range and whether the highlight overrides the other displays.
// OK stores the settings under "HighlighterSettings" and tells every window to redraw (11602).
#pragma once

#include "Main/Features/Highlighter.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CDialogText.h"

#include <cstdint>

class CPopUpMenuExt;

inline constexpr SInt16 kHighlighterSettingsDialogID = 8011;
inline constexpr SInt16 kHighlighterMatchMenuID = 4024;
inline constexpr SInt16 kColorPickerIconList = 198;
inline constexpr long kMatchAnyCommand = 301006, kMatchAllCommand = 301007;
inline constexpr long kHighlighterSettingsCommand = 10021;
inline constexpr long kHighlighterChangedCommand = 11602;

// The command to every director of the application, each looked up again before it is told.
void SendCommandToAllDirectors(long command);

// A swatch of one colour; a click asks the colour picker for another.
class ColorPickerLauncher : public CPane {
public:
    ColorPickerLauncher(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                        std::int32_t v, const RGBColor& color);
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;
    RGBColor GetColor() const { return color_; }

private:
    RGBColor color_;
};

// A number field that drops every key but digits and the editing keys; Command-key shortcuts pass.
class FilteredInputIntegerText : public CIntegerText {
public:
    using CIntegerText::CIntegerText;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    static bool Passes(char character, const EventRecord* event);
};

class HighlighterSettingsDialog : public CDLOGDialog {
public:
    explicit HighlighterSettingsDialog(CDirector* supervisor);
    // Item 7 the swatch, items 12 and 15 the bounds.
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    // Item 5 the Any/All pop-up, 13 and 16 the arrows, 17 the frame, 19 and 20 the radio buttons.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
};

class HighlighterSettingsDirector : public CDialogDirector {
public:
    // CException 65428 when the template lacks an item the dialog needs.
    explicit HighlighterSettingsDirector(CDirectorOwner* supervisor);
    ~HighlighterSettingsDirector() override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void HandleCommand(long command) override;

    HighlighterSettingsDialog* GetDialogView() const { return dialog_; }
    // What the dialog shows, as it would be saved.
    HighlighterSettings CollectSettings();

private:
    template <class T> T* Item(SInt16 id);
    void Save();

    HighlighterSettingsDialog* dialog_ = nullptr;
    std::int32_t lastLower_ = 1;
    std::int32_t lastUpper_ = 100;
    bool checking_ = false;
};

// Command 10021: the dialog run modally with OK as the default; true when it was saved.
bool RunHighlighterSettingsDialog(CDirectorOwner* application);
