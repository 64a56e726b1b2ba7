// The circular genome size dialog in a running application, answered by queued keys: the sizes
// offered the first time, a size stored with the box on and off, the recent sizes kept to four,
// a table row copied into the field, and an invalid size that keeps the dialog open.
#include "Main/Restriction/CircularGenomeSizeDialog.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/Events.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>


namespace {

// The sign of the circular length carries the box: above zero the genome is circular, below zero
// the size is only remembered, and zero means no size was ever stored.
HXCounted<CPersistentAlignment> Item(std::int32_t circularLength)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    const std::vector<std::uint8_t> bases(300, 1);
    data->GetDBRecord()->SetBases(300, bases.data());
    // The trimmed length equals the 300 bases set above, so the whole sequence is kept.
    data->GetDBRecord()->SetTrimmedLength(300);
    data->SetCircularLength(circularLength);
    return HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
}

// The recent sizes outlive a dialog and are shared by all tests, so they are emptied both before
// and after each one. Without that the first-use test would find sizes stored by another.
class CircularGenomeSize : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        RecentGenomeSizes().clear();
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
    }
    void TearDown() override
    {
        // The responder is reset while the application still exists; only then is the application
        // stopped.
        Platform::ResetResponder();
        stopApplication();
        RecentGenomeSizes().clear();
    }
    static void Type(const std::string& keys)
    {
        for (const char c : keys) {
            EventRecord e{};
            e.what = keyDown;
            e.message = UInt32(static_cast<unsigned char>(c));
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
    }
    static std::string FieldText(CircularGenomeSizeDirector& dialog)
    {
        return dialog.GetSizeField()->GetTextAsString();
    }
};

} // namespace

TEST_F(CircularGenomeSize, FirstUseOffersTheMitochondrialGenome)
{
    auto item = Item(0);
    CircularGenomeSizeDirector dialog(app, nullptr, item.Get());
    // The recent sizes were emptied in SetUp and the item has none of its own, so the one size
    // offered also fills the field.
    EXPECT_EQ(dialog.GetTable()->GetSizes(), std::vector<std::int32_t>{16569});
    EXPECT_EQ(FieldText(dialog), "16569");
    EXPECT_EQ(dialog.GetCircularBox()->GetValue(), 0);
    EXPECT_FALSE(dialog.GetSizeField()->IsEnabled()) << "the size waits for the box";
    // The texts the window draws once shown, as running it shows it.
    dialog.GetWindow()->Show();
    dialog.GetWindow()->Update();
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Circular Genome Size", "Circular genome", "Genome size (bases):", "16569"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

TEST_F(CircularGenomeSize, OKStoresTheSizeWithTheBoxOnOrOff)
{
    auto item = Item(0);
    {
        // The inner scope ends the dialog before the item is read, so what is checked is the
        // stored value and not the state of an open dialog.
        CircularGenomeSizeDirector dialog(app, nullptr, item.Get());
        dialog.GetWindow()->Select();
        // Setting the value only changes the box. The command sent next, as a click would send it,
        // is what enables the size field.
        dialog.GetCircularBox()->SetValue(1);
        dialog.HandleCommand(kCircularGenomeBoxCommand);
        EXPECT_TRUE(dialog.GetSizeField()->IsEnabled());
        dialog.GetSizeField()->SetValue(5386);
        dialog.HandleCommand(100);
    }
    EXPECT_EQ(item->GetData()->GetCircularLength(), 5386);
    // The stored size goes in front, and 16569, offered when the dialog first opened, stays behind
    // it.
    EXPECT_EQ(RecentGenomeSizes(), (std::vector<std::int32_t>{5386, 16569}));
    {
        CircularGenomeSizeDirector dialog(app, nullptr, item.Get());
        EXPECT_EQ(FieldText(dialog), "5386");
        EXPECT_EQ(dialog.GetCircularBox()->GetValue(), 1);
        EXPECT_EQ(dialog.GetTable()->GetSizes(), (std::vector<std::int32_t>{5386, 16569}));
        // Turning the box off leaves 5386 in the field, so OK has a size to store with its sign
        // changed.
        dialog.GetCircularBox()->SetValue(0);
        dialog.HandleCommand(kCircularGenomeBoxCommand);
        dialog.HandleCommand(100);
    }
    EXPECT_EQ(item->GetData()->GetCircularLength(), -5386) << "remembered, no longer circular";
}

TEST_F(CircularGenomeSize, RecentSizesKeepFourAndARowFillsTheField)
{
    // After 500 the list is 500, 400, 300, 200, and 100 has dropped off the end. The second 200
    // moves to the front instead of appearing twice, which gives 200, 500, 400, 300.
    for (const std::int32_t size : {100, 200, 300, 400, 500, 200})
        AddRecentGenomeSize(size);
    EXPECT_EQ(RecentGenomeSizes(), (std::vector<std::int32_t>{200, 500, 400, 300}));
    // A negative length is shown without its sign, and opening the dialog doesn't put 700 among
    // the recent sizes: the third row is still 400.
    auto item = Item(-700);
    CircularGenomeSizeDirector dialog(app, nullptr, item.Get());
    EXPECT_EQ(FieldText(dialog), "700");
    // A click on the third row selects it and the table tells its observers.
    dialog.GetTable()->SelectCell(Cell{2, 0}, false, false);
    // The field follows the notification, so the test sends it after selecting the cell. Rows
    // count from 0, so row 2 is the third.
    dialog.GetTable()->NotifyObservers(kTableSelectionChanged, nullptr);
    EXPECT_EQ(FieldText(dialog), "400");
}

TEST_F(CircularGenomeSize, AnInvalidSizeKeepsTheDialogOpen)
{
    auto item = Item(5000);
    CircularGenomeSizeDirector dialog(app, nullptr, item.Get());
    // The text is set directly, so the field holds a size that is too small before any command
    // checks it.
    dialog.GetSizeField()->SetTextPtr("5", 1); // below 10
    dialog.GetCircularBox()->SetValue(0);
    // Even turning the box off checks the size first. With 5 in the field the box goes back to on.
    dialog.HandleCommand(kCircularGenomeBoxCommand);
    EXPECT_EQ(dialog.GetCircularBox()->GetValue(), 1) << "the click is undone";
    dialog.HandleCommand(100);
    EXPECT_EQ(item->GetData()->GetCircularLength(), 5000) << "nothing stored";
    // OK is refused too, so the window is still there and the item keeps its 5000.
    EXPECT_NE(dialog.GetWindow(), nullptr);
}
