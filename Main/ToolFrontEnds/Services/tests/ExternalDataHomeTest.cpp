// The external data home: the stored home while it exists, the older keys, the default otherwise,
// the length limit of a chosen home, and the "External Data" page that stores a new one at once.
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/Services/ExternalDataPane.h"

#include "Main/ToolFrontEnds/Services/tests/ToolDialogTestSupport.h"
#include "Platform/Folders.h"

#include <algorithm>

namespace {

// Drives the functions that find and store the external data home, and the preference pane that
// uses them, against a preference store and a folder tree under home. The first two tests change
// the stored keys or the folders on disk and then ask for the home again, so the answer has to be
// worked out at the time of each call. The other two hand a chosen path to the length check and to
// the pane.
class ExternalDataHomeTest : public ToolDialogTest {
protected:
    Path Chosen() const { return Path((home / "chosen").string()); }
};

TEST_F(ExternalDataHomeTest, TheRunsFollowTheStoredHomeWhileItExistsAndElseLieInDocuments)
{
    const Path documents = DocumentsFolderPath();
    EXPECT_EQ(GetExternalDataHome().utf8(), documents.utf8()) << "nothing stored";
    EXPECT_EQ(GetProductSupportFolder().utf8(), (documents / "Brindle Works" / "Readweaver").utf8());
    EXPECT_FALSE(store->Has("MRUforExternalDataHome")) << "the fallback is not stored";

    // The folder is made before it is stored, since a stored home that is not on disk gives way to
    // the documents folder.
    std::filesystem::create_directories(home / "chosen");
    SetExternalDataHome(Chosen());
    EXPECT_EQ(GetProductSupportFolder().utf8(), (Chosen() / "Brindle Works" / "Readweaver").utf8());
    EXPECT_FALSE((Chosen() / "Brindle Works").exists()) << "asking for the folders makes none";
    EXPECT_EQ(GetMakerFolder().utf8(), (Chosen() / "Brindle Works").utf8());

    // The folder goes but the preference is not touched, so the two checks below tell a fallback
    // from a key that was cleared.
    std::filesystem::remove_all(home / "chosen");
    EXPECT_EQ(GetExternalDataHome().utf8(), documents.utf8()) << "a home that is gone falls back";
    EXPECT_EQ(ThePreferenceTable().GetPath("MRUforExternalDataHome", Path()).utf8(), "")
        << "and stays stored for when it comes back";
}

TEST_F(ExternalDataHomeTest, AnOlderVersionsExistingHomeIsTakenOverAndStored)
{
    // The colon path's volume is the top-level folder of its name, as the file manager maps them.
    std::string colonHome = home.relative_path().string();
    // relative_path has dropped the leading slash, so a home of /tmp/x is tmp/x here and becomes
    // tmp:x. With ":in:" added the older key holds tmp:x:in:, which has to come back as /tmp/x/in.
    std::replace(colonHome.begin(), colonHome.end(), '/', ':');
    const struct {
        const char* key;
        std::string text;
        // Empty means that the older key is not taken over: the lookup gives the documents folder
        // and the current key stays empty.
        std::string expected;
    } cases[] = {
        {"BrindleWorksHome", "Macintosh HD:Users:me:", ""},
        {"BrindleWorksHome", colonHome + ":in:", (home / "in").string()},
        {"BrindleWorksHome", (home / "in").string(), (home / "in").string()},
        {"BrindleWorksHomeFolder", (home / "in").string(), (home / "in").string()},
        {"BrindleWorksHomeFolder", (home / "gone").string(), ""},
    };
    for (const auto& c : cases) {
        // The keys are cleared for every row. A home taken over by one row is stored under the
        // current key and would otherwise answer for the next row before its older key is looked
        // at.
        ThePreferenceTable().SetMRUforExternalDataHome(Path());
        store->SetString("BrindleWorksHome", "");
        store->SetString("BrindleWorksHomeFolder", "");
        store->SetString(c.key, c.text);
        const std::string expected = c.expected.empty() ? DocumentsFolderPath().utf8() : c.expected;
        EXPECT_EQ(GetExternalDataHome().utf8(), expected) << c.key << " = " << c.text;
        EXPECT_EQ(ThePreferenceTable().GetPath("MRUforExternalDataHome", Path()).utf8(), c.expected)
            << "stored only when taken over: " << c.key << " = " << c.text;
        EXPECT_EQ(store->GetString(c.key), c.text) << "the older key is left as it was";
    }
    // A slash inside a part of a colon path turns into a colon: the parts tmp, a/b and c give
    // /tmp/a:b/c.
    EXPECT_EQ(PosixPathFromColonPath("tmp:a/b:c").utf8(), "/tmp/a:b/c");
    // No path comes from an empty text, one without a colon, one that begins with a colon, or one
    // with two colons in a row.
    for (const char* text : {"", "plain", ":relative:x", "tmp::up", "tmp:a::"})
        EXPECT_TRUE(PosixPathFromColonPath(text).empty()) << text;
}

TEST_F(ExternalDataHomeTest, AChosenHomeOfMoreThan184BytesIsRefused)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    // One slash and 183 letters make 184 bytes, the longest path that is taken; the "b" added
    // below makes 185.
    const std::string base = "/" + std::string(183, 'a');
    EXPECT_EQ(TakeChosenExternalDataHome(Path(base)).utf8(), base) << "184 bytes are taken";
    EXPECT_TRUE(Platform::ResponderLog().empty());
    EXPECT_EQ(TakeChosenExternalDataHome(Path(base + "b")).utf8(), GetDefaultExternalDataHome().utf8());
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("The chosen path exceeds the maximum number of characters for saving data."),
              std::string::npos)
        << Platform::ResponderLog().back();
}

TEST_F(ExternalDataHomeTest, ThePageShowsTheHomeAndStoresANewOneAtOnce)
{
    // A window of the preference page's size around the page.
    struct Host : DialogController {
        explicit Host(CDirectorOwner* owner) : DialogController(owner), dlg(this, Rect{100, 100, 400, 500}, "Preferences")
        {
            SetWindow(&dlg);
        }
        Dialog dlg;
    } host(app);
    ExternalDataPane pane;
    pane.InitPrefPane(host.dlg.GetContents(), &host.dlg);
    EXPECT_EQ(pane.homeText->text, GetExternalDataHome().utf8());
    pane.OnFolderChosen(Path());
    EXPECT_FALSE(store->Has("MRUforExternalDataHome")) << "a cancelled chooser stores nothing";
    // The folder has to exist before the pane is told of it, or GetExternalDataHome below would
    // give the documents folder.
    std::filesystem::create_directories(home / "chosen");
    pane.OnFolderChosen(Chosen());
    EXPECT_EQ(pane.homeText->text, Chosen().utf8());
    EXPECT_EQ(GetExternalDataHome().utf8(), Chosen().utf8());
    Snapshot(host.dlg, "external-data-page.png");
    // The picture of the folder structure below the explanation, above the box.
    ASSERT_NE(pane.picture, nullptr);
    LongRect frame{};
    pane.picture->GetFrame(&frame);
    EXPECT_EQ(frame.right - frame.left, 146);
    EXPECT_EQ(frame.bottom - frame.top, 78);
    screen.clear();
    host.dlg.Show();
    // The whole port is marked for redrawing, so the Update below draws the full page and not just
    // a changed part.
    host.dlg.InvalidateRect(&GetWindowPort(host.dlg.GetMacWindow())->portRect);
    host.dlg.Update();
    const std::vector<std::string> texts = screen.texts();
    for (const char* text : {"Home Directory", "Tool Folder", "Run Folders"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    // The count is a lower bound, since other framed rectangles in the window would add to it.
    EXPECT_GE(screen.count(Platform::DrawKind::FrameRect), 8u) << "four folders of two rectangles each";
}

} // namespace
