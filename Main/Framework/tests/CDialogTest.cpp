// Dialogs built from 'DLOG' and 'DITL' resources and run modally through the application's
// event loop: items and special panes, keys typed into fields, Tab order, Return and Escape,
// field checks shown as alerts answered by the responder, number parsing, the close box, and
// leaving the modal loop by quitting or by an exception from outside the framework.
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/tests/ClickItem.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kDialogID = 500;

struct Item {
    Rect rect;
    std::uint8_t type;
    std::string text;
};

void put16(std::vector<unsigned char>& out, int value)
{
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    out.push_back(static_cast<unsigned char>(value & 0xFF));
}

std::vector<unsigned char> ditl(const std::vector<Item>& items)
{
    std::vector<unsigned char> out;
    put16(out, int(items.size()) - 1);
    for (const Item& item : items) {
        out.insert(out.end(), 4, 0);
        for (int v : {item.rect.top, item.rect.left, item.rect.bottom, item.rect.right})
            put16(out, v);
        out.push_back(item.type);
        out.push_back(static_cast<unsigned char>(item.text.size()));
        out.insert(out.end(), item.text.begin(), item.text.end());
        if (item.text.size() & 1)
            out.push_back(0);
    }
    return out;
}

std::vector<unsigned char> dlog(Rect bounds, SInt16 kind, SInt16 ditlID, const std::string& title)
{
    std::vector<unsigned char> out;
    for (int v : {bounds.top, bounds.left, bounds.bottom, bounds.right})
        put16(out, v);
    put16(out, kind);
    out.insert(out.end(), {0, 0, 1, 0, 0, 0, 0, 0});
    put16(out, ditlID);
    out.push_back(static_cast<unsigned char>(title.size()));
    out.insert(out.end(), title.begin(), title.end());
    return out;
}

void addResource(ResType type, SInt16 id, const std::vector<unsigned char>& bytes)
{
    Handle h = NewHandle(Size(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    AddResource(h, type, id, nullptr);
    ASSERT_EQ(ResError(), noErr);
}

// Runs something from inside the event loop.
class InLoop : public CChore {
public:
    explicit InLoop(void (*what)()) : what_(what) {}
    void Perform(long*) override { what_(); }

private:
    void (*what_)();
};

class Dialogs : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);

        std::strcpy(folder, "/tmp/rw-dialogs-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
        FSSpec spec;
        FSSpecFromPOSIXPath(std::string(folder) + "/Dialogs", &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
        resources = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_GT(resources, 0);
        addResource(FOUR_CHAR_CODE("DLOG"), kDialogID, dlog(Rect{80, 80, 330, 480}, 1, kDialogID, "Settings"));
        addResource(FOUR_CHAR_CODE("DITL"), kDialogID,
                    ditl({
                        {{210, 300, 230, 380}, 4, "OK#100"},
                        {{210, 200, 230, 280}, 4, "Cancel#101"},
                        {{20, 100, 36, 300}, 16, "@!!8"},
                        {{50, 100, 66, 300}, 16, "@#1#100"},
                        {{20, 10, 36, 90}, 8, "Name:"},
                        {{80, 10, 150, 150}, 8 | 0x80, "@RadioGroupPane"}, // disabled, as every static text of the resources
                        {{90, 20, 106, 140}, 6, "One#201"},
                        {{115, 20, 131, 140}, 6, "Two#202"},
                        {{90, 200, 106, 300}, 6, "Three#203"},
                        {{115, 200, 131, 300}, 6, "Four#204"},
                        {{160, 100, 176, 300}, 16, "notes"},
                        {{160, 10, 176, 90}, 8, "@$"},
                    }));
    }
    void TearDown() override
    {
        delete director;
        CloseResFile(resources);
        std::filesystem::remove_all(folder);
        stopApplication();
    }

    static void key(char c, std::uint8_t keyCode = 0, EventModifiers modifiers = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = UInt32(static_cast<unsigned char>(c)) | (UInt32(keyCode) << 8);
        e.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void type(const std::string& s)
    {
        for (char c : s)
            key(c);
    }
    void click(std::int32_t id) { PostClick(dynamic_cast<CPane*>(dialog()->FindSubviewByID(id))); }
    void open() { director = new CDLOGDirector(kDialogID, app); }
    CDialog* dialog() { return director->GetDialog(); }
    template <typename T>
    T* item(std::int32_t id)
    {
        return dynamic_cast<T*>(dialog()->FindSubviewByID(id));
    }

    CDLOGDirector* director = nullptr;
    char folder[64] = {};
    ResFileRefNum resources = 0;
};

TEST_F(Dialogs, ItemsFromTheItemList)
{
    open();
    auto* ok = item<CButton>(1);
    ASSERT_NE(ok, nullptr);
    Str255 title;
    ok->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "OK");
    EXPECT_EQ(ok->GetClickCommand(), 100);

    auto* name = item<CDialogText>(3);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->IsRequired());
    EXPECT_EQ(name->GetMaxLength(), 8);
    ASSERT_NE(item<CIntegerText>(4), nullptr);
    auto* label = item<CEditText>(5);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTextAsString(), "Name:");
    EXPECT_FALSE(label->AcceptsClicks() && label->IsEditable()) << "static texts are not edited";
    EXPECT_NE(item<CRadioGroupPane>(6), nullptr);
    EXPECT_EQ(dialog()->FindSubviewByID(12), nullptr) << "@$ makes nothing";
    EXPECT_EQ(item<CDialogText>(11)->GetTextAsString(), "notes");

    struct Radio {
        std::int32_t id;
        bool inGroupPane;
        short group;
    } const radios[] = {{7, true, 0}, {8, true, 0}, {9, false, 1}, {10, false, 1}};
    for (const Radio& r : radios) {
        auto* radio = item<CRadioControl>(r.id);
        ASSERT_NE(radio, nullptr) << r.id;
        EXPECT_EQ(dynamic_cast<CRadioGroupPane*>(radio->GetEnclosure()) != nullptr, r.inGroupPane) << r.id;
        EXPECT_EQ(radio->GetGroupNumber(), r.group) << r.id;
    }
    EXPECT_THROW(CDLOGDirector(kDialogID + 1, app), CException) << "no such 'DLOG'";
}

TEST_F(Dialogs, ModalLoopWithFieldChecks)
{
    open();
    Platform::SetResponderScript("alert 129 -> item 1\nalert 129 -> item 1\n");
    // Return with the required field empty: its alert, and the loop goes on. Then a name too
    // long (its alert leaves it selected, so the next typing replaces it), Tab to the number
    // and Return again.
    key(13);
    type("toolongname");
    key(13);
    type("short");
    key(9);
    type("50");
    key(13);
    EXPECT_EQ(director->RunModal(100), 100);
    ASSERT_EQ(Platform::ResponderLog().size(), 2u);
    EXPECT_NE(Platform::ResponderLog()[0].find("Please fill in this field."), std::string::npos) << Platform::ResponderLog()[0];
    EXPECT_NE(Platform::ResponderLog()[1].find("at most 8 characters"), std::string::npos) << Platform::ResponderLog()[1];
    EXPECT_EQ(item<CDialogText>(3)->GetTextAsString(), "short");
    EXPECT_EQ(item<CIntegerText>(4)->GetValue(), 50);
    EXPECT_FALSE(dialog()->IsInModalLoop());
    EXPECT_EQ(dialog()->GetDefaultButton(), item<CButton>(1));
}

// Radio buttons switched by clicks through the event loop, inside the group pane (which lies over
// them) and outside it; each row starts from a fresh dialog with One and Three on.
TEST_F(Dialogs, RadioButtonsTakeClicksInsideAndOutsideTheGroupPane)
{
    struct Row {
        std::vector<std::int32_t> clicks;
        long station;
        std::vector<std::int32_t> on;
    } const rows[] = {
        {{}, 7, {7, 9}},
        {{8}, 8, {8, 9}},
        {{8, 7}, 7, {7, 9}},
        {{10}, 7, {7, 10}},
        {{10, 8, 9}, 8, {8, 9}},
    };
    for (const Row& row : rows) {
        open();
        auto* group = item<CRadioGroupPane>(6);
        ASSERT_NE(group, nullptr);
        // Switched on as the dialogs do it, by the button's own value.
        item<CRadioControl>(7)->SetValue(1);
        item<CRadioControl>(9)->SetValue(1);
        // The two fields the dialog checks on OK, filled in.
        type("name");
        key(9);
        type("5");
        for (std::int32_t id : row.clicks)
            click(id);
        key(13);
        EXPECT_EQ(director->RunModal(100), 100);
        EXPECT_EQ(group->GetStationID(), row.station) << row.clicks.size();
        for (std::int32_t id = 7; id <= 10; ++id) {
            const bool on = std::find(row.on.begin(), row.on.end(), id) != row.on.end();
            EXPECT_EQ(item<CRadioControl>(id)->GetValue(), on ? 1 : 0) << "radio " << id << " after " << row.clicks.size() << " clicks";
        }
        delete director;
        director = nullptr;
    }
}

TEST_F(Dialogs, EscapeCancelsWithoutChecks)
{
    open();
    director->SetChanged(false);
    key(27, 53);
    EXPECT_EQ(director->RunModal(100), 101);
    EXPECT_TRUE(Platform::ResponderLog().empty()) << "no field was checked";
    EXPECT_FALSE(dialog()->IsVisible());
    EXPECT_FALSE(director->IsChanged());
}

TEST_F(Dialogs, TabOrderWraps)
{
    open();
    director->BeginDialog();
    auto* name = item<CDialogText>(3);
    auto* number = item<CIntegerText>(4);
    auto* notes = item<CDialogText>(11);
    EXPECT_EQ(gTarget, name) << "the first field starts as the target";
    name->SetTextCString("ok");
    number->SetTextCString("5");
    struct Step {
        bool forward;
        CBureaucrat* target;
    } const steps[] = {{true, number}, {true, notes}, {true, name}, {false, notes}};
    for (const Step& s : steps) {
        dialog()->TabToField(s.forward);
        EXPECT_EQ(gTarget, s.target);
    }
    number->Hide();
    dialog()->TabToField(true);
    EXPECT_EQ(gTarget, name);
    dialog()->TabToField(true);
    EXPECT_EQ(gTarget, notes) << "a hidden field is skipped";
}

// Only the field being typed into shows an insertion point: the window's activation reaches every
// field, and each one used to switch its own on there, so a dialog opened with a caret blinking in
// its first field and a second one standing still at the start of another. Tabbing moves the one
// caret along.
TEST_F(Dialogs, OnlyTheTargetFieldIsActive)
{
    open();
    director->BeginDialog();
    auto* name = item<CDialogText>(3);
    auto* number = item<CIntegerText>(4);
    auto* notes = item<CDialogText>(11);
    const auto active = [](CEditText* field) { return (**field->GetTextRecord()).active != 0; };
    ASSERT_EQ(gTarget, name);
    EXPECT_TRUE(active(name));
    EXPECT_FALSE(active(number)) << "a field that is not the target shows a caret";
    EXPECT_FALSE(active(notes));
    name->SetTextCString("ok"); // the field checks let it go
    dialog()->TabToField(true);
    EXPECT_FALSE(active(name));
    EXPECT_TRUE(active(number));
    EXPECT_FALSE(active(notes));
}

TEST_F(Dialogs, NumberFields)
{
    open();
    auto* number = item<CIntegerText>(4);
    struct Case {
        const char* text;
        bool valid;
        std::int32_t value;
    } const cases[] = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"+5", true, 5},
        {"-", false, 0},
        {"+", false, 0},
        {"12a", false, 0},
        {" 5", false, 0},
        {"", true, 7},
    };
    number->SetDefaultValue(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        number->SetTextCString(c.text);
        std::int32_t value = 0;
        bool valid = false;
        number->ParseValue(&value, &valid);
        EXPECT_EQ(valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
        }
    }
    Platform::SetResponderScript("alert 129 -> item 1\n");
    number->SetTextCString("0");
    EXPECT_FALSE(number->Validate());
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("from 1 to 100"), std::string::npos) << Platform::ResponderLog()[0];
    number->SetTextCString("42");
    Platform::SetResponderScript("alert 129 -> item 1\n");
    number->SetValue(500);
    EXPECT_EQ(number->GetTextAsString(), "42") << "an out-of-range value puts the old text back";
}

TEST_F(Dialogs, TheCloseBoxEndsAModalLoopWithFour)
{
    open();
    item<CDialogText>(3)->SetTextCString("name");
    item<CIntegerText>(4)->SetTextCString("5");
    static CDialogDirector* running;
    running = director;
    app->AddUrgentChore(new InLoop([] { running->GetWindow()->DoCloseBox(); }));
    EXPECT_EQ(director->RunModal(100), 4);
}

TEST_F(Dialogs, QuittingInsideTheLoopReturnsToTheApplication)
{
    open();
    bool menusBefore = IsMenuItemEnabled(GetMenuHandle(3), 0);
    app->AddUrgentChore(new InLoop([] { gApplication->Quit(); }));
    EXPECT_EQ(director->RunModal(100), 101) << "the loop ends as cancelled and returns";
    EXPECT_FALSE(app->IsRunning()) << "the application shuts down from its own loop";
    EXPECT_FALSE(dialog()->IsInModalLoop());
    EXPECT_EQ(bool(IsMenuItemEnabled(GetMenuHandle(3), 0)), menusBefore);
}

// A document whose dialog runs modally, quit from inside the loop: a dialog in its loop agrees but
// stays until the loop ends, so asking it again and again would never end. The dialog ends as
// cancelled, the document stays, as it cannot go while its dialog's loop runs, and the
// application keeps running; a later close goes ahead.
class OwningDocument : public CDirector {
public:
    explicit OwningDocument(CDirectorOwner* owner) : CDirector(owner)
    {
        Rect bounds{60, 60, 200, 300};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        window_->Select();
    }
};

TEST_F(Dialogs, QuittingWhileADocumentsDialogRunsEndsTheDialogAndKeepsTheDocument)
{
    auto* document = new OwningDocument(app);
    director = new CDLOGDirector(kDialogID, document);
    app->AddUrgentChore(new InLoop([] { gApplication->Quit(); }));
    EXPECT_EQ(director->RunModal(100), 101) << "the loop ends as cancelled";
    EXPECT_TRUE(app->IsRunning()) << "the document could not close under its dialog";
    ASSERT_NE(app->GetDirectors(), nullptr);
    EXPECT_TRUE(app->GetDirectors()->Contains(static_cast<CDirector*>(document)));
    delete director;
    director = nullptr;
    EXPECT_TRUE(document->RequestClose(true)) << "with the dialog gone the document closes";
}

TEST_F(Dialogs, ForeignExceptionsLeaveTheLoopCleanly)
{
    open();
    bool menusBefore = IsMenuItemEnabled(GetMenuHandle(3), 0);
    app->AddUrgentChore(new InLoop([] { throw std::runtime_error("not the framework's"); }));
    EXPECT_THROW(director->RunModal(100), std::runtime_error);
    EXPECT_FALSE(dialog()->IsInModalLoop()) << "the modal mark is cleared";
    EXPECT_EQ(bool(IsMenuItemEnabled(GetMenuHandle(3), 0)), menusBefore) << "the menus are back";
}

}  // namespace
