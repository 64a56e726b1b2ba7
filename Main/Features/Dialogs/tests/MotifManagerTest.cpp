// The motif manager in a running application: opened as command 10020 opens it, a pattern typed
// into an entry by clicks and keys (letters of other kinds dropped, lower case raised), the entry
// selected by its field, styles given to it, the definitions reaching the preference store when
// the window is left, patterns added from elsewhere (the thirteenth refused with alert 2240), a
// motif file written and read back, an old-layout file refused, and the window hidden by closing
// and shown again with the same entries. A picture is written where RW_SCREENSHOT_DIR says.
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Preferences/tests/DialogEventFixture.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class MotifManagerWindow : public DialogEventTest {
protected:
    void SetUp() override
    {
        DialogEventTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("motif-manager-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        CloseMotifManager();
        DialogEventTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    static std::vector<std::uint8_t> Codes(const std::string& letters)
    {
        std::vector<std::uint8_t> codes;
        for (char c : letters)
            codes.push_back(MotifCodeForLetter(c));
        return codes;
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(MotifManagerWindow, EntriesTypedStyledStoredAddedAndKeptAcrossClosing)
{
    ShowMotifManager(app);
    CMotifMgrDoc* manager = TheMotifManager;
    ASSERT_NE(manager, nullptr);
    ShowMotifManager(app);
    EXPECT_EQ(TheMotifManager, manager) << "one manager per process";
    CMotifEntryTable* table = manager->GetEntryTable();
    EXPECT_FALSE(AnyMotifDefined());

    // Entry 1 by a click and keys: lower case raised, other letters and blanks dropped.
    Post(mouseDown, 0, PanePoint(*table->fields[1]));
    Post(mouseUp, 0, PanePoint(*table->fields[1]));
    for (char c : std::string("gaa xttc1"))
        Post(keyDown, static_cast<unsigned char>(c));
    Pump();
    EXPECT_EQ(table->fields[1]->Letters(), "GAATTC");
    EXPECT_EQ(manager->GetSelectedEntry(), 1) << "the field's row is selected";

    // Style commands go to the selected entry only.
    manager->HandleCommand(1032);
    manager->HandleCommand(kMotifUnderlineCommand);
    EXPECT_EQ(manager->GetRecord().GetColorCommand(1), 1032);
    EXPECT_TRUE(manager->GetRecord().GetUnderline(1));
    EXPECT_EQ(manager->GetRecord().GetColorCommand(0), 1030);
    Post(mouseDown, 0, ControlPoint(table->strands[1]));
    Post(mouseUp, 0, ControlPoint(table->strands[1]));
    Pump();
    EXPECT_EQ(table->strands[1]->GetValue(), 1);

    // Leaving the window takes the entries and stores them.
    manager->Deactivate();
    EXPECT_TRUE(AnyMotifDefined());
    const MotifDefinitionRecord stored = ParseMotifDefinitions(ThePreferenceTable().GetString("DefaultMotifDefs"));
    EXPECT_EQ(stored.GetLength(1), 6);
    EXPECT_TRUE(stored.GetBothStrands(1));
    EXPECT_EQ(stored.GetColorCommand(1), 1032);
    EXPECT_EQ(stored.GetLength(0), 0);

    // Reverse complement of the selected entry.
    manager->HandleCommand(kMotifReverseComplementCommand);
    EXPECT_EQ(table->fields[1]->Letters(), "GAATTC") << "a palindrome";

    // A look at the window.
    {
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 600, 800});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        screen.clear();
        CWindow* window = manager->GetDialogView();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        const std::vector<std::string> texts = screen.texts();
        for (const char* text : {"GAATTC", "Example", "Pattern"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/motif-manager.png"));
        }
    }

    // Patterns from other windows fill the first empty entries; the thirteenth is refused.
    const std::vector<std::uint8_t> site = Codes("GGATCC");
    manager->AddMotifText(site.data(), std::int32_t(site.size()));
    EXPECT_EQ(table->fields[0]->Letters(), "GGATCC") << "entry 0 was the first empty one";
    for (int i = 2; i < kMotifEntryCount; ++i)
        manager->AddMotifText(site.data(), std::int32_t(site.size()));
    Platform::SetResponderScript("alert 2240 -> item 1");
    const std::vector<std::uint8_t> more = Codes("ACGT");
    manager->AddMotifText(more.data(), std::int32_t(more.size()));
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("All 12 motif entries"), std::string::npos) << Platform::ResponderLog()[0];
    for (MotifPatternText* field : table->fields)
        EXPECT_NE(field->Letters(), "ACGT");

    // Written and read back: patterns, styles, exact and strand choices.
    table->exacts[3]->SetExact(false);
    const std::string file = (folder / "Motifs.mtf").string();
    manager->WriteMotifFile(file);
    EXPECT_EQ(std::filesystem::file_size(file), 1004u);
    table->fields[1]->SetLetters("");
    table->exacts[3]->SetExact(true);
    table->strands[1]->SetValue(0);
    manager->ReadMotifFile(file);
    EXPECT_EQ(table->fields[1]->Letters(), "GAATTC");
    EXPECT_FALSE(table->exacts[3]->IsExact());
    EXPECT_EQ(table->strands[1]->GetValue(), 1);
    EXPECT_EQ(manager->GetRecord().GetColorCommand(1), 1032);

    // An old 480-byte file is refused with its message and changes nothing.
    const std::string old = (folder / "old.mtf").string();
    std::ofstream(old, std::ios::binary) << std::string(480, '\0');
    Platform::SetResponderScript("always alert * -> item 1");
    manager->ReadMotifFile(old);
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("no longer supported"), std::string::npos)
        << Platform::ResponderLog().back();
    EXPECT_EQ(table->fields[1]->Letters(), "GAATTC");

    // Closing hides; 10020 shows the same entries again.
    EXPECT_TRUE(manager->RequestClose(false));
    EXPECT_EQ(TheMotifManager, manager);
    EXPECT_FALSE(manager->GetDialogView()->IsVisible());
    ShowMotifManager(app);
    EXPECT_TRUE(manager->GetDialogView()->IsVisible());
    EXPECT_EQ(table->fields[1]->Letters(), "GAATTC");

    // Without a selected entry the style commands change nothing.
    manager->GetEntryTable()->DeselectAll(true);
    ASSERT_EQ(manager->GetSelectedEntry(), -1);
    {
        const MotifDefinitionRecord before = manager->GetRecord();
        for (long command : {1034L, kMotifLowerCaseCommand, kMotifUnderlineCommand, kMotifReverseComplementCommand})
            manager->HandleCommand(command);
        EXPECT_EQ(manager->GetRecord(), before);
    }

    // Reset (9110), confirmed: every entry empty, exact and single-strand, the stored text empty.
    manager->Deactivate();
    EXPECT_FALSE(ThePreferenceTable().GetString("DefaultMotifDefs").empty());
    Platform::SetResponderScript("alert 1150 -> item 1");
    manager->HandleCommand(kResetMotifsCommand);
    for (std::int32_t i = 0; i < kMotifEntryCount; ++i) {
        EXPECT_EQ(table->fields[std::size_t(i)]->Letters(), "") << i;
        EXPECT_TRUE(table->exacts[std::size_t(i)]->IsExact()) << i;
        EXPECT_EQ(table->strands[std::size_t(i)]->GetValue(), 0) << i;
        EXPECT_EQ(manager->GetRecord().GetColorCommand(i), 1030) << i;
    }
    EXPECT_TRUE(ThePreferenceTable().GetString("DefaultMotifDefs").empty());
    EXPECT_FALSE(AnyMotifDefined());
}
