/*
 * Checks the path settings and the two recent menus built on them, with nothing on disk: stored
 * values go through an in-memory SettingsMap, and opening a path only reaches a callback the test
 * installs. Each recent list keeps more entries than its MRU size, which limits what is visited or
 * shown in a menu. The menus read the same settings object that the test changes, and are
 * refreshed by emitting aboutToShow rather than by being displayed.
 */
#include "UI/Application/PathSettings.h"

#include "UI/Application/MRUMenu.h"
#include "UI_Common/RwQAction.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QSignalSpy>

#include <stdexcept>

namespace {

using Paths = std::vector<boost::filesystem::path>;

TEST(PathSettingsTest, DefaultsAndReset)
{
    PathSettings settings;
    EXPECT_EQ(settings.groupName(), "ImportExport");
    EXPECT_EQ(settings.openMruSize(), 5u);
    settings.setLastFolder("/data");
    settings.setOpenMruSize(9);
    settings.addOpenRecent("/a.rwp3");
    // Created after the setters, so the single signal counted comes from setDefaults alone,
    // although it resets two values.
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    settings.setDefaults();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.lastFolder(), "");
    EXPECT_EQ(settings.openMruSize(), 5u);
    EXPECT_EQ(settings.openRecentPaths(), Paths {"/a.rwp3"}) << "the lists stay";
}

TEST(PathSettingsTest, AddingMovesToTheFrontOnceAndNothingIsTrimmedToTheSize)
{
    PathSettings settings;
    settings.setOpenMruSize(2);
    // The first five additions give /e, /d, /c, /b, /a; adding /b again pulls it out of fourth
    // place to the front instead of listing it twice.
    for (const char* path : {"/a", "/b", "/c", "/d", "/e", "/b"})
        settings.addOpenRecent(path);
    EXPECT_EQ(settings.openRecentPaths(), (Paths {"/b", "/e", "/d", "/c", "/a"}));
    Paths visited;
    settings.visitOpenRecent([&](const boost::filesystem::path& path) { visited.push_back(path); });
    EXPECT_EQ(visited, (Paths {"/b", "/e"}));
    settings.removeOpenRecent("/e");
    settings.addImportRecent("/x");
    EXPECT_EQ(settings.openRecentPaths(), (Paths {"/b", "/d", "/c", "/a"}));
    EXPECT_EQ(settings.importRecentPaths(), Paths {"/x"});
    settings.addImportRecent("/y");
    settings.removeImportRecent("/x");
    // Removing a path that is not in the list must leave the list alone.
    settings.removeImportRecent("/absent");
    EXPECT_EQ(settings.importRecentPaths(), Paths {"/y"});

    // 150 distinct paths on top of the four remaining ones run into maximumListSize, a cap that
    // holds whatever openMruSize says; the newest entry must still come first.
    for (int i = 0; i < 150; ++i)
        settings.addOpenRecent("/many/" + std::to_string(i));
    EXPECT_EQ(settings.openRecentPaths().size(), PathSettings::maximumListSize);
    EXPECT_EQ(settings.openRecentPaths().front(), "/many/149");
}

TEST(PathSettingsTest, StoreAndReadBack)
{
    PathSettings settings;
    settings.setOpenMruSize(2);
    // This is 2^32 + 7, so keeping only the low 32 bits leaves the 7 expected after reading back.
    settings.setImportMruSize(0x100000007ull);
    settings.setLastFolder("/Users/\xc3\xa9t\xc3\xa9/runs");
    for (const char* path : {"/a", "/b", "/c", "/d", "/e"})
        settings.addOpenRecent(path);
    // The unrelated key shows that storeValues adds to the map it is given and does not replace
    // its contents.
    SettingsMap stored {{"other", 1}};
    settings.storeValues(stored);
    EXPECT_EQ(stored.value("other").toInt(), 1);
    EXPECT_EQ(stored.value("MRU_Open Recent").toStringList().size(), 5) << "entries beyond the size too";
    EXPECT_EQ(stored.value("openMruSize").userType(), QMetaType::UInt);

    PathSettings readBack;
    QSignalSpy changed(&readBack, &SettingsGroup::valuesChanged);
    readBack.loadValues(stored);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(readBack.openRecentPaths(), settings.openRecentPaths());
    EXPECT_EQ(readBack.lastFolder(), settings.lastFolder());
    EXPECT_EQ(readBack.openMruSize(), 2u);
    EXPECT_EQ(readBack.importMruSize(), 7u) << "stored as its low 32 bits";
}

// One map to load and the size and list expected afterwards. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct ReadCase {
    const char* name;
    SettingsMap values;
    std::uint64_t openSize;
    Paths openList;
};

class PathSettingsReadTest : public ::testing::TestWithParam<ReadCase> { };

TEST_P(PathSettingsReadTest, EachKeyFallsBackOnItsOwn)
{
    PathSettings settings;
    // The size 3 and the path /kept differ from the defaults, so finding them after the load
    // proves that the current value was kept, not reset.
    settings.setOpenMruSize(3);
    settings.addOpenRecent("/kept");
    QSignalSpy changed(&settings, &SettingsGroup::valuesChanged);
    settings.loadValues(GetParam().values);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.openMruSize(), GetParam().openSize);
    EXPECT_EQ(settings.openRecentPaths(), GetParam().openList);
}

// Text is converted to a number, and text that is no number gives 0 rather than the old size; a
// list cannot be converted, so 3 stays. A single text is read as a list of one, and loaded
// duplicates are not merged as addOpenRecent would merge them.
INSTANTIATE_TEST_SUITE_P(
    Values, PathSettingsReadTest,
    ::testing::Values(
        ReadCase {"empty", {}, 3, {"/kept"}},
        ReadCase {"sizeAsText", {{"openMruSize", QStringLiteral("7")}}, 7, {"/kept"}},
        ReadCase {"sizeNotANumber", {{"openMruSize", QStringLiteral("x")}}, 0, {"/kept"}},
        ReadCase {"sizeAsList", {{"openMruSize", QStringList {"1", "2"}}}, 3, {"/kept"}},
        ReadCase {"listAsOneText", {{"MRU_Open Recent", QStringLiteral("/one")}}, 3, {"/one"}},
        ReadCase {"duplicatesKept", {{"MRU_Open Recent", QStringList {"/d", "/d"}}}, 3, {"/d", "/d"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathSettingsTest, CallbacksSwallowOnlyACancel)
{
    PathSettings settings;
    settings.openRecent("/nothing installed");
    std::vector<std::string> opened;
    settings.setOpenCallback([&](const boost::filesystem::path& path) {
        // Recorded before any throw, so the cancelled and failing paths also appear in the final
        // list, while /after, opened once the callback is cleared, does not.
        opened.push_back(path.string());
        if (path == "/cancel")
            throw RwQAction::CanceledException();
        if (path == "/fail")
            throw std::runtime_error("fails");
    });
    settings.openRecent("/p");
    EXPECT_NO_THROW(settings.openRecent("/cancel"));
    EXPECT_THROW(settings.openRecent("/fail"), std::runtime_error);
    settings.clearOpenCallback();
    settings.openRecent("/after");
    EXPECT_EQ(opened, (std::vector<std::string> {"/p", "/cancel", "/fail"}));
}

QStringList texts(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return result;
}

TEST(RecentMenuTest, RebuildsWhenShownAndOpensThroughTheSettings)
{
    PathSettings settings;
    settings.setOpenMruSize(3);
    for (const char* path : {"/a", "/b", "/c", "/with space/\xc3\xa9.rwp3", "/e"})
        settings.addOpenRecent(path);
    settings.addImportRecent("/imported");
    OpenMRUMenu openMenu(QStringLiteral("Open &Recent"), settings);
    ImportMRUMenu importMenu(QStringLiteral("I&mport Recent"), settings);

    emit openMenu.aboutToShow();
    // The second emit proves that a rebuild replaces the earlier entries instead of appending to
    // them.
    emit openMenu.aboutToShow();
    EXPECT_EQ(texts(openMenu), (QStringList {"/e", QString::fromUtf8("/with space/\xc3\xa9.rwp3"), "/c", "---",
                                             "&Clear Menu"}));
    settings.setOpenMruSize(5);
    emit openMenu.aboutToShow();
    // Five paths, the separator and the clear entry.
    EXPECT_EQ(texts(openMenu).size(), 7);

    std::vector<std::string> opened;
    // Installed after the last rebuild, so the menu entry has to find the callback through the
    // settings when it is triggered.
    settings.setOpenCallback([&](const boost::filesystem::path& path) { opened.push_back(path.string()); });
    openMenu.actions().at(2)->trigger();
    EXPECT_EQ(opened, std::vector<std::string> {"/c"});

    emit importMenu.aboutToShow();
    importMenu.actions().back()->trigger(); // "&Clear Menu"
    EXPECT_TRUE(settings.importRecentPaths().empty());
    // Clearing empties the menu at once, its own clear entry included; the next aboutToShow brings
    // back the separator and that entry.
    EXPECT_TRUE(importMenu.actions().isEmpty());
    EXPECT_EQ(settings.openRecentPaths().size(), 5u) << "only its own list";
    emit importMenu.aboutToShow();
    EXPECT_EQ(texts(importMenu), (QStringList {"---", "&Clear Menu"}));
}

} // namespace
