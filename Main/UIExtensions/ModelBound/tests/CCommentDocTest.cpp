// The comment window of a project item in a running application: it opens with the item's notes
// and name, writes the notes back only when the text changed, follows a rename, and stops
// listening to the item when it closes.
#include "Main/UIExtensions/ModelBound/CCommentDoc.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/SimpEditText.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Gives each test a started application, one item with a name and notes, and a watcher counting
// the notes changes the item announces. The watcher is itself a subscriber in the item's Windows
// list, so CountWindows reads 1 with no comment window open and 2 with one.
class CommentWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        item = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        item->Rename("Contig[0007]", false);
        const std::string notes = "Checked by hand.";
        item->SetNotes(notes.data(), std::int32_t(notes.size()), false, nullptr);
        notices = 0;
        // Subscribed after the notes are first set, so that setting is not counted.
        watcher = item->Windows().Subscribe(&notices, [this](std::int32_t code, const ChangeNotice&) {
            if (code == ChangeCode::kNotes)
                ++notices;
        });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it is taken off before the item is let go, and
        // the item goes before the application stops.
        item->Windows().Unsubscribe(watcher);
        item = Item();
        stopApplication();
    }
    static std::string Title(CDocument& document)
    {
        Str255 title;
        // Read from the window itself, so the tests check the title shown.
        GetWTitle(document.GetWindow()->GetMacWindow(), title);
        return PascalToString(title);
    }

    Item item;
    int notices = 0;
    std::int32_t watcher = 0;
};

TEST_F(CommentWindow, OpensWithTheNotesAndTheName)
{
    auto* document = new CCommentDoc; // closing deletes it
    const Point at{100, 200};
    document->OpenForItem(app, item.Get(), &at);
    ASSERT_NE(document->GetText(), nullptr);
    EXPECT_EQ(document->GetText()->GetTextAsString(), "Checked by hand.");
    EXPECT_EQ(Title(*document), "{Comments} Contig[0007]");
    EXPECT_EQ(item->Windows().CountWindows(), 2);

    // Passing true announces the change, which is how the open document learns of the new name;
    // SetUp passed false.
    item->Rename("Reads of May", true);
    EXPECT_EQ(Title(*document), "{Comments} Reads of May");

    EXPECT_TRUE(document->RequestClose(false));
    EXPECT_EQ(item->Windows().CountWindows(), 1) << "no longer listening";
    EXPECT_EQ(notices, 0);
}

TEST_F(CommentWindow, NotesAreWrittenOnlyWhenChanged)
{
    auto* document = new CCommentDoc;
    document->OpenForItem(app, item.Get(), nullptr);
    document->SaveNotes();
    EXPECT_EQ(notices, 0) << "the same text writes nothing";

    // The length 7 counts the leading space.
    document->GetText()->AppendText(" Twice.", 7);
    EXPECT_TRUE(document->RequestClose(false)) << "closing saves";
    EXPECT_EQ(notices, 1);
    // Closing has deleted the document, so the saved text is read from the item.
    EXPECT_EQ(item->GetData()->GetNotes(), "Checked by hand. Twice.");
    EXPECT_EQ(item->Windows().CountWindows(), 1);
}

} // namespace
