// The File menu's Import Vector from Library: chosen with the mouse in the menu bar, the vector
// library dialog answered with the keys a person uses (arrows to a name, Return or Escape); the
// chosen vector is a new sequence of the project, selected, that outlives a save and a reopening.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/CWindowStagger.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Platform/Events.h"
#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long kImportVectorCommand = 20231;

struct Row {
    const char* name;
    std::vector<std::pair<char, std::uint8_t>> keys; // character, key code
    const char* addedName;                            // null: nothing is added
    int libraryEntry;                                 // which entry's bases the new item holds
};

const std::pair<char, std::uint8_t> kDown{31, 125}, kReturn{13, 36}, kEscape{27, 53};

class VectorLibraryImport : public ApplicationTest::ApplicationFixture<CGelApp>,
                            public testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        StartApplication("rw-vector-import", "always alert * -> item 1");
        CWindowStagger::Destroy();
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        CreateUntitledProject(*app);
        for (int i = 0; i < 400; ++i)
            first += "ACGT"[i * 7 % 11 % 4];
        for (int i = 0; i < 300; ++i)
            second += "TGCA"[i * 5 % 9 % 4];
        library = folder / "vectors.txt";
        std::ofstream(library) << "Vector library\n\\\\\\\nENTRY   PFIRST  \nPOLYLINKER EcoRI\nSEQUENCE\n  1 " << first
                               << "\nENTRY   PSECOND \nSEQUENCE\n  1 " << second << "\n";
        // The library of this session: the dialog opens on it without asking for a file.
        RememberedVectorLibrary() = library.string();
    }
    void TearDown() override
    {
        RememberedVectorLibrary().clear();
        StopApplication();
        ThePreferenceTable().SetUserStore(nullptr);
    }

    // A press on the menu's title, the pointer moved to the item and released there; then the
    // keys for the dialog the command opens.
    void ChooseFromMenuBar(long command, const std::vector<std::pair<char, std::uint8_t>>& keys)
    {
        ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(command));
        for (const auto& [character, code] : keys) {
            EventRecord key{};
            key.what = keyDown;
            key.message = UInt32(static_cast<unsigned char>(character)) | (UInt32(code) << 8);
            ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        }
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
    bool Enabled(long command)
    {
        gBartender->PrepareMenusForUpdate();
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(command, &menuID, &menu, &item);
        return menu && IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, item);
    }
    CPersistentAlignment& Root() { return *app->GetProject()->GetRootFolder(); }

    std::unique_ptr<ExtendedAttributeStore> store;
    std::filesystem::path library;
    std::string first, second;
};

TEST_P(VectorLibraryImport, TheChosenVectorBecomesASelectedSequenceOfTheProject)
{
    const Row& row = GetParam();
    ASSERT_NE(TheProjectGelsDoc(), nullptr);
    EXPECT_TRUE(Enabled(kImportVectorCommand)) << "offered with nothing selected";
    ChooseFromMenuBar(kImportVectorCommand, row.keys);
    if (!row.addedName) {
        EXPECT_EQ(Root().CountChildren(), 0) << "a cancel adds nothing";
        return;
    }
    ASSERT_EQ(Root().CountChildren(), 1);
    CPersistentAlignment* item = Root().GetChild(1);
    EXPECT_EQ(item->GetName(), row.addedName);
    EXPECT_TRUE(item->GetData()->IsFragment());
    EXPECT_EQ(ContigTest::Kept(*item->GetData()), row.libraryEntry == 1 ? first : second);
    EXPECT_GT(item->GetSelectionStamp(), 0) << "the new item is selected";
    EXPECT_EQ(item->GetRecord()->GetSourceKind(), 8);
    ASSERT_TRUE(item->GetData()->HasOriginalData()) << "its bases are kept as experimental data";
    EXPECT_EQ(item->GetData()->GetOriginalData()->GetDataKind(), FOUR_CHAR_CODE("cBAS")) << "bases only, as stored";

    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "with vector.rwp").string(), &spec); // a file still to be made
    ASSERT_TRUE(SaveProject(*app, &spec, false));
    ASSERT_TRUE(CloseProject(*app, true));
    ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
    ASSERT_EQ(Root().CountChildren(), 1);
    EXPECT_EQ(Root().GetChild(1)->GetName(), row.addedName);
    EXPECT_EQ(ContigTest::Kept(*Root().GetChild(1)->GetData()), row.libraryEntry == 1 ? first : second);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VectorLibraryImport,
    testing::Values(Row{"FirstNameAndReturn", {kDown, kReturn}, "PFIRST", 1},
                    Row{"SecondNameAndReturn", {kDown, kDown, kReturn}, "PSECOND", 2},
                    Row{"EscapeAddsNothing", {kDown, kEscape}, nullptr, 0}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
