// The highlighter settings dialog in a running application, driven by queued clicks and keys: the
// stored settings it shows, the number fields that drop other keys and never keep a bound out of
// range, bounds saved in order, the Any/All pop-up, the colour swatch and its picker, OK storing
// and telling every window while Cancel stores and tells nothing. A picture is written where
// RW_SCREENSHOT_DIR says.
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Preferences/tests/DialogEventFixture.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class Listener : public CDirector {
public:
    using CDirector::CDirector;
    void HandleCommand(long command) override
    {
        if (command == kHighlighterChangedCommand)
            ++heard;
        else
            CDirector::HandleCommand(command);
    }
    int heard = 0;
};

class HighlighterDialog : public DialogEventTest {
protected:
    template <class T> static T* ItemOf(HighlighterSettingsDirector& director, SInt16 id)
    {
        return dynamic_cast<T*>(director.GetDialogView()->FindSubviewByID(id));
    }
    static std::string TextOf(HighlighterSettingsDirector& director, SInt16 id)
    {
        return ItemOf<CDialogText>(director, id)->GetTextAsString();
    }
    // Clicks into a bound field, selects its whole text, types.
    void TypeInto(HighlighterSettingsDirector& director, SInt16 id, const std::string& keys)
    {
        CDialogText* field = ItemOf<CDialogText>(director, id);
        Click(PanePoint(*field));
        Pump();
        field->SetSelection(0, 32000, true);
        Type(keys);
        Pump();
    }
};

} // namespace

TEST_F(HighlighterDialog, NumberFieldsTakeDigitsAndEditingKeysOnly)
{
    EventRecord command{};
    command.modifiers = cmdKey;
    EventRecord plain{};
    const struct {
        char key;
        const EventRecord* event;
        bool passes;
    } cases[] = {{'0', &plain, true}, {'9', &plain, true}, {3, &plain, true},   {8, &plain, true},
                 {9, &plain, true},   {13, &plain, true},  {28, &plain, true},  {29, &plain, true},
                 {127, &plain, true}, {'a', &plain, false}, {' ', &plain, false}, {'-', &plain, false},
                 {'.', &plain, false}, {30, &plain, false}, {27, &plain, true}, {'q', &command, true},
                 {'.', &command, true}};
    for (const auto& c : cases)
        EXPECT_EQ(FilteredInputIntegerText::Passes(c.key, c.event), c.passes) << int(c.key);
}

TEST_F(HighlighterDialog, ShowsTheStoredSettingsAndSavesTheEditsOnOk)
{
    HighlighterSettings stored;
    stored.SetApplyHighlighter(true);
    stored.SetMatchModifier(1);
    stored.SetIncludeAmbiguousBases(true);
    stored.SetConfidenceLowerBound(5);
    stored.SetConfidenceUpperBound(40);
    stored.SetOverridesOtherDisplays(false);
    stored.SetColor(RGBColor{0x1000, 0x2000, 0x3000});
    ThePreferenceTable().SetHighlighterSettings(stored);
    auto* listener = new Listener(app);

    HighlighterSettingsDirector director(app);
    director.BeginDialog();
    EXPECT_EQ(director.CollectSettings(), stored) << "the dialog shows what is stored";
    EXPECT_EQ(ItemOf<CPopUpMenuExt>(director, 5)->GetValue(), 2) << "All";
    EXPECT_EQ(TextOf(director, 12), "5");
    EXPECT_EQ(TextOf(director, 15), "40");
    EXPECT_EQ(ItemOf<CControl>(director, 20)->GetValue(), 1);

    // 150 is refused at its last key; letters and blanks never arrive.
    TypeInto(director, 12, "1a 5.0");
    EXPECT_EQ(TextOf(director, 12), "15");
    // Deleting every digit leaves the last accepted value, never an empty field.
    Type("\b\b\b");
    Pump();
    EXPECT_EQ(TextOf(director, 12), "1");
    // Lower 30 above upper 10: saved in order.
    TypeInto(director, 12, "30");
    TypeInto(director, 15, "10");
    EXPECT_EQ(TextOf(director, 12), "30");
    EXPECT_EQ(TextOf(director, 15), "10");

    // Any from the pop-up, one item above the shown All.
    {
        const Point at = ControlPoint(ItemOf<CView>(director, 5));
        Post(mouseDown, 0, at);
        Post(mouseUp, 0, Point{SInt16(at.v - kItemHeight), at.h});
        Pump();
    }
    EXPECT_EQ(ItemOf<CPopUpMenuExt>(director, 5)->GetValue(), 1);
    // The radio buttons and a criterion by clicks.
    Click(ControlPoint(ItemOf<CView>(director, 19)));
    Click(ControlPoint(ItemOf<CView>(director, 10)));
    Pump();
    EXPECT_EQ(ItemOf<CControl>(director, 19)->GetValue(), 1);
    EXPECT_EQ(ItemOf<CControl>(director, 20)->GetValue(), 0) << "one group";

    // The swatch: a cancelled picker keeps the colour, a confirmed one replaces it.
    Platform::SetResponderScript("color picker -> cancel\ncolor picker -> 65535 0 0");
    Click(PanePoint(*ItemOf<CPane>(director, 7)));
    Pump();
    EXPECT_EQ(ItemOf<ColorPickerLauncher>(director, 7)->GetColor().red, 0x1000);
    Click(PanePoint(*ItemOf<CPane>(director, 7)));
    Pump();
    ASSERT_EQ(Platform::ResponderLog().size(), 2u);
    EXPECT_NE(Platform::ResponderLog()[1].find("Highlighter Color"), std::string::npos) << Platform::ResponderLog()[1];
    EXPECT_EQ(ItemOf<ColorPickerLauncher>(director, 7)->GetColor().red, 0xFFFF);

    EXPECT_EQ(ThePreferenceTable().GetHighlighterSettings(), stored) << "nothing is stored before OK";
    EXPECT_EQ(listener->heard, 0);

    // A look at the window.
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        CWindow* window = director.GetDialogView();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        const std::vector<std::string> texts = screen.texts();
        for (const char* text : {"This highlighting overrides others", "This highlighting is subordinate", "OK", "Any"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/highlighter-settings.png"));
        }
    }

    Type("\r");
    EXPECT_EQ(director.RunModal(100), 100);
    const HighlighterSettings saved = ThePreferenceTable().GetHighlighterSettings();
    EXPECT_EQ(saved.GetConfidenceLowerBound(), 10);
    EXPECT_EQ(saved.GetConfidenceUpperBound(), 30);
    EXPECT_EQ(saved.GetMatchModifier(), 0) << "Any";
    EXPECT_TRUE(saved.GetOverridesOtherDisplays());
    EXPECT_TRUE(saved.GetIncludeUnAmbiguousBases());
    EXPECT_TRUE(saved.GetIncludeAmbiguousBases());
    EXPECT_TRUE(saved.GetApplyHighlighter());
    EXPECT_EQ(saved.GetColor().red, 0xFFFF);
    EXPECT_EQ(saved.GetColor().green, 0);
    EXPECT_EQ(listener->heard, 1) << "every window is told once";
}

TEST_F(HighlighterDialog, CancelStoresNothingAndTellsNoOne)
{
    auto* listener = new Listener(app);
    {
        HighlighterSettingsDirector director(app);
        director.BeginDialog();
        Click(ControlPoint(ItemOf<CView>(director, 3)));
        Pump();
        EXPECT_TRUE(director.CollectSettings().GetApplyHighlighter());
        Post(keyDown, (53u << 8) | 0x1B); // Escape
        EXPECT_EQ(director.RunModal(100), 101);
    }
    EXPECT_TRUE(ThePreferenceTable().GetString("HighlighterSettings").empty());
    EXPECT_EQ(listener->heard, 0);
    // Run as command 10021 runs it, and answered with OK at once: the defaults go to the store.
    Type("\r");
    EXPECT_TRUE(RunHighlighterSettingsDialog(app));
    EXPECT_EQ(ThePreferenceTable().GetHighlighterSettings(), HighlighterSettings());
    EXPECT_FALSE(ThePreferenceTable().GetString("HighlighterSettings").empty());
    EXPECT_EQ(listener->heard, 1);
}
