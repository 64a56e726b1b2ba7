// One running application for the dialog tests that are driven by real events (the genetic code,
// abbreviation, highlighter and motif manager dialogs): an empty preference store for the run, a
// clean responder, and the events a person makes, posted and then run as the application's loop
// runs them, at the global points of panes, table cells and controls.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CTable.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DialogEventTest : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        Platform::ResetResponder();
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }

    static void Post(EventKind what, UInt32 message, Point where = Point{0, 0}, EventModifiers modifiers = 0)
    {
        EventRecord e{};
        e.what = what;
        e.message = message;
        e.where = where;
        e.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Click(Point global, EventModifiers modifiers = 0)
    {
        Post(mouseDown, 0, global, modifiers);
        Post(mouseUp, 0, global, modifiers);
    }
    static void Type(const std::string& keys)
    {
        for (char c : keys)
            Post(keyDown, static_cast<unsigned char>(c));
    }
    // Runs the posted events as the application's loop would, then the urgent chores the last one
    // queued.
    void Pump()
    {
        EventRecord next{};
        for (int round = 0; round < 200 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
        app->ProcessOneEvent();
    }
    // The global point in the middle of a table's cell.
    static Point CellPoint(CTable& table, Cell cell)
    {
        LongRect frame{};
        table.GetCellRect(cell, &frame);
        Rect drawing{};
        table.FrameToDrawingRect(&frame, &drawing);
        Point middle{SInt16((drawing.top + drawing.bottom) / 2), SInt16((drawing.left + drawing.right) / 2)};
        table.Prepare();
        LocalToGlobal(&middle);
        return middle;
    }
    // The middle of a pane, or a point `fromLeft` pixels left of its right edge, in global
    // coordinates.
    static Point PanePoint(CPane& pane, SInt16 fromLeft = -1)
    {
        LongRect frame{};
        pane.GetFrame(&frame);
        Rect drawing{};
        pane.FrameToDrawingRect(&frame, &drawing);
        Point at{SInt16((drawing.top + drawing.bottom) / 2),
                 SInt16(fromLeft < 0 ? (drawing.left + drawing.right) / 2 : drawing.right - fromLeft)};
        pane.Prepare();
        LocalToGlobal(&at);
        return at;
    }
    // The middle of a control, from its rectangle in the window and the window's place.
    static Point ControlPoint(CView* view)
    {
        auto* control = dynamic_cast<CControl*>(view);
        EXPECT_NE(control, nullptr);
        if (!control)
            return Point{0, 0};
        const Rect local = (**control->GetMacControl()).contrlRect;
        Rect content{};
        EXPECT_EQ(GetWindowBounds(control->GetWindow()->GetMacWindow(), kWindowContentRgn, &content), noErr);
        return Point{SInt16(content.top + (local.top + local.bottom) / 2),
                     SInt16(content.left + (local.left + local.right) / 2)};
    }
    // A point given in a window's content.
    static Point WindowPoint(CWindow* window, SInt16 h, SInt16 v)
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &content), noErr);
        return Point{SInt16(content.top + v), SInt16(content.left + h)};
    }

    std::unique_ptr<ExtendedAttributeStore> store;
};
