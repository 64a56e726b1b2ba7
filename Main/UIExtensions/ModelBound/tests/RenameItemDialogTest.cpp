// The rename dialog answered by queued keys in a running application: OK renames the item with
// its change notice, Cancel leaves it alone, and the field never passes 255 characters.
#include "Main/UIExtensions/ModelBound/RenameItemDialog.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/Events.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Item = HXCounted<CPersistentAlignment>;

class RenameItemDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        item = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        item->Rename("Contig[0007]", false);
    }
    void TearDown() override
    {
        item = Item();
        stopApplication();
    }
    static void Type(const std::string& keys)
    {
        for (const char c : keys) {
            EventRecord e{};
            e.what = keyDown;
            e.message = UInt32(static_cast<unsigned char>(c)) | (c == kEscapeCharCode ? 53u << 8 : 0u);
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
    }
    bool Drawn(const std::string& text) const
    {
        for (const std::string& drawn : screen.texts())
            if (drawn == text)
                return true;
        return false;
    }

    Item item;
};

TEST_F(RenameItemDialog, OKRenamesTheItemAndCancelDoesNot)
{
    const struct {
        const char* name;
        std::string keys;
        const unsigned char* prompt;
        bool renamed;
        std::string after;
        const char* promptShown;
    } cases[] = {
        {"typed over the selected name, then Return", "Reads A\r", nullptr, true, "Reads A", "New name :"},
        {"Escape cancels", "Other\x1B", reinterpret_cast<const unsigned char*>("\x0A" "Call it : "), false,
         "Reads A", "Call it : "},
        {"Return at once keeps the name and still answers true", "\r", nullptr, true, "Reads A", "New name :"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.clear();
        Type(c.keys);
        EXPECT_EQ(RenameItemWithDialog(item.Get(), c.prompt), c.renamed);
        EXPECT_EQ(item->GetName(), c.after);
        EXPECT_TRUE(Drawn(c.promptShown));
        FlushEvents(everyEvent, 0);
    }
    EXPECT_FALSE(RenameItemWithDialog(nullptr));
}

TEST_F(RenameItemDialog, NamesStopAt255Characters)
{
    // A name grown past the limit is refused with the field's alert when OK is pressed; the
    // dialog stays open with the text selected, and the next name typed is taken.
    Platform::SetResponderScript("alert * -> item 1\n");
    item->Rename(std::string(250, 'n'), false);
    Type(std::string(1, char(kRightArrowCharCode)) + std::string(10, 'm') + "\rshort\r");
    EXPECT_TRUE(RenameItemWithDialog(item.Get()));
    EXPECT_EQ(item->GetName(), "short");
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_EQ(Platform::ResponderLog()[0].rfind("alert", 0), 0u) << Platform::ResponderLog()[0];
    Platform::ResetResponder();
}

} // namespace
