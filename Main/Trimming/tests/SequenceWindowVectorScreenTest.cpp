// Screen for Vectors from a sequence window: Project > Screen for Vectors, chosen from the menu bar
// over the window, screens the window's item with the vector manager's vectors and lists what it
// found in the vector trim window; an item without vector says so; without usable vectors the
// window does not offer the command.
#include "Main/Trimming/SequenceWindowVectorScreen.h"
#include "Main/Trimming/CTrimDocument.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/tests/TrimmingTestSupport.h"

#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"
#include "Main/SequenceEditor/VectorScreenHook.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr short kProjectMenuID = 130;

// The standard fixes the numbers mt19937 yields for a seed, and they are reduced with a plain
// remainder rather than a library distribution, so the letters are the same on every platform.
std::string RandomLetters(std::mt19937& random, std::size_t count)
{
    std::string letters;
    for (std::size_t i = 0; i < count; ++i)
        letters += "ACGT"[random() % 4];
    return letters;
}

// Runs a real application with the screening command installed. Each test chooses when vectors
// exist, through KeepVector, since SetUp leaves the vector manager alone.
class SequenceWindowVectorScreen : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        InstallSequenceEditorWindows();
        InstallSequenceWindowVectorScreen(app);
        gBartender->AddMenuByID(kProjectMenuID, true, 0);
        Platform::ResetResponder();
        std::mt19937 random(10051);
        // All three strings come from one generator, so changing the order or the lengths of these
        // draws changes the letters of every later one.
        before = RandomLetters(random, 80);
        after = RandomLetters(random, 80);
        insert = RandomLetters(random, 300);
    }
    void TearDown() override
    {
        // The qualified call runs CDirectorOwner's own RequestClose and not an override in the
        // application's class. The windows are closed here while the application still exists.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        CloseTrimDocuments();
        (void)InstallSequenceVectorScreen({});
        // The next test has to start without a manager: the first check on Offered() relies on it.
        DeleteVectorMgr();
        stopApplication();
        Platform::ResetResponder();
    }
    // The vector's two arms around its cloning site, as a sites file keeps them.
    void KeepVector()
    {
        std::vector<std::uint8_t> codes = Encode(before);
        // The zero code marks the cloning site between the arms, giving 80 + 1 + 80 = 161 codes.
        codes.push_back(0);
        const std::vector<std::uint8_t> arm = Encode(after);
        codes.insert(codes.end(), arm.begin(), arm.end());
        TheVectorMgr().SetVector(0, "pTest@tests", codes.data(), std::int32_t(codes.size()));
    }
    // Returns null when the editor opened is not a CMoleculeDoc, so callers check the result. The
    // window is selected because the menu command is meant for the window in front.
    CMoleculeDoc* Open(CPersistentAlignment& item)
    {
        CDirector* editor = nullptr;
        EXPECT_TRUE(item.Windows().OpenEditor(nullptr, true, &editor, false));
        auto* window = dynamic_cast<CMoleculeDoc*>(editor);
        if (window)
            window->GetWindow()->Select();
        return window;
    }
    bool Offered()
    {
        // The menus are brought up to date first, otherwise the item would show the state of an
        // earlier moment. If the command is not found, menu stays null and the answer is false.
        gBartender->PrepareMenusForUpdate();
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(CMoleculeDoc::cmdScreenForVectors, &menuID, &menu, &item);
        return menu && IsMenuItemEnabled(menu, MenuItemIndex(item));
    }
    // Posting only queues the choice; the rounds of the event loop carry it out, so results can be
    // looked at once this returns.
    void Choose()
    {
        ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(CMoleculeDoc::cmdScreenForVectors));
        for (int step = 0; step < 30; ++step)
            app->ProcessOneEvent();
    }
    std::string before, after, insert;
};

TEST_F(SequenceWindowVectorScreen, TheWindowsItemIsScreenedIntoTheVectorTrimWindow)
{
    // The read begins with the last 50 bases of the vector before its site.
    HXCounted<CPersistentAlignment> read = Fragment("read", before.substr(30) + insert);
    CMoleculeDoc* window = Open(*read);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Offered()) << "no vector manager yet";
    (void)TheVectorMgr();
    EXPECT_FALSE(Offered()) << "a manager without vectors";
    KeepVector();
    EXPECT_TRUE(Offered());

    Choose();
    CTrimDocument* trims = GetTrimDocument(kVectorTrimDocument);
    ASSERT_NE(trims, nullptr) << "the vector trim window lists the finding";
    TrimRow* row = trims->FindRow(read.Get());
    ASSERT_NE(row, nullptr);
    // The read keeps before from index 30 on, 80 - 30 = 50 vector bases, then the insert. The
    // range allows five either way, as letters at the joint can match or differ by chance.
    EXPECT_GE(row->trimStart, 45);
    EXPECT_LE(row->trimStart, 55);
    // SetVector counts slots from 0, the row from 1.
    EXPECT_EQ(row->vectorStart, 1) << "the vector in the first slot";
    EXPECT_EQ(trims->Rows().size(), 1u) << "only the window's item";
}

TEST_F(SequenceWindowVectorScreen, AnItemWithoutVectorSaysSo)
{
    KeepVector();
    HXCounted<CPersistentAlignment> clean = Fragment("clean", insert);
    ASSERT_NE(Open(*clean), nullptr);
    // Set before the command is chosen, because the alert comes up and is answered while Choose
    // runs the event loop.
    Platform::SetResponderScript("always alert * -> item 1\n");
    Choose();
    EXPECT_EQ(GetTrimDocument(kVectorTrimDocument), nullptr);
    bool told = false;
    for (const std::string& line : Platform::ResponderLog())
        told = told || line.find("alert " + std::to_string(kNoVectorFoundInItemAlert)) != std::string::npos;
    EXPECT_TRUE(told) << "alert 2610";
}

} // namespace
