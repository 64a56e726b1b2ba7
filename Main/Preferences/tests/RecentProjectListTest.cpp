// The recent projects over a user store: how the stored text reads back, the order the list keeps
// as projects are opened, the limit, and what reaches the store when.
#include "Main/Preferences/RecentProjectList.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exercises the recent project list against an attribute store parsed from text and a temporary
// folder of real files. Set-up hooks that store into the shared preference table, with a limit of
// 4, and each test then drives the table or a list built on it. Results are compared both as
// listed paths and as the raw text left in the store, which shows when a change is written. The
// table is not owned by the fixture, so tear-down has to unhook the store again.
class RecentProjects : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "rwrecent.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Use("<HXExtendedAttributes><element key=\"MaxNumMRUProjectPaths\" type=\"integer\">4</element>"
            "<element key=\"MRUforOpenRecent\" type=\"string\">uninitialized</element></HXExtendedAttributes>");
    }
    void TearDown() override
    {
        // The table was given a bare pointer, and the store it points to dies with the fixture, so
        // it is detached first.
        table.SetUserStore(nullptr);
        fs::remove_all(folder);
    }
    void Use(const std::string& xml)
    {
        // Ownership stays with the fixture; the table has to be told of the new store each time
        // this member is replaced.
        store = ExtendedAttributeStore::FromText(xml);
        table.SetUserStore(store.get());
    }
    // A project file that exists, in a sub-folder when one is named.
    std::string Project(const std::string& name, const std::string& sub = "")
    {
        const fs::path dir = sub.empty() ? folder : folder / sub;
        fs::create_directories(dir);
        const fs::path path = dir / name;
        // The file needs some real presence on disk because entries whose file is missing are
        // dropped when the stored text is read.
        std::ofstream(path) << "x";
        return path.string();
    }
    static std::string Stored(const std::vector<std::string>& paths)
    {
        // The byte 0x17 ends each path rather than separating them, so two paths a and b give a,
        // 0x17, b, 0x17.
        std::string text;
        for (const std::string& path : paths)
            text += path + '\x17';
        return text;
    }
    static std::vector<std::string> Listed(const RecentProjectList& list)
    {
        std::vector<std::string> paths;
        for (const Path& path : list.Paths())
            paths.push_back(path.utf8());
        return paths;
    }

    fs::path folder;
    std::unique_ptr<ExtendedAttributeStore> store;
    CentralizedPreferenceManager& table = ThePreferenceTable();
};

TEST_F(RecentProjects, TheStoredTextReadsBackAsTheProjectsThatStillExist)
{
    const std::string a = Project("a.rwp"), b = Project("b.rwp"), c = Project("c.rwp");
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    };
    // A piece counts only once its end byte is reached: in the fourth row c exists on disk and is
    // still left out. Empty pieces and missing files are passed over without disturbing the order
    // of the rest.
    const Case cases[] = {
        {"the built-in text", "uninitialized", {}},
        {"three in order", Stored({a, b, c}), {a, b, c}},
        {"a deleted one in the middle", Stored({a, folder.string() + "/gone.rwp", c}), {a, c}},
        {"the last without its end mark", Stored({a, b}) + c, {a, b}},
        {"empty pieces", "\x17\x17" + Stored({b}), {b}},
    };
    for (const Case& row : cases) {
        // Writing the raw text behind the table's back works because the getter reads the store
        // anew for every row.
        store->SetBlob("MRUforOpenRecent", row.text);
        std::vector<std::string> read;
        for (const Path& path : table.GetMRUforOpenRecent())
            read.push_back(path.utf8());
        EXPECT_EQ(read, row.expected) << row.name;
    }
    // The opposite direction: the setter must put the end byte after the last path too.
    table.SetMRUforOpenRecent({Path(a), Path(c)});
    EXPECT_EQ(store->GetBlob("MRUforOpenRecent"), Stored({a, c}));
}

TEST_F(RecentProjects, OpeningProjectsKeepsTheMostRecentFirstWithinTheLimit)
{
    std::vector<std::string> five;
    for (const char* name : {"one.rwp", "two.rwp", "three.rwp", "four.rwp", "five.rwp"})
        five.push_back(Project(name));
    // Building the list already loads from the table, so the limit of 4 from the set-up text is in
    // force before anything is added.
    RecentProjectList list(table);
    EXPECT_EQ(list.GetLimit(), 4u);
    for (const std::string& path : five)
        list.Add(Path(path));
    EXPECT_EQ(Listed(list), (std::vector<std::string>{five[4], five[3], five[2], five[1]})) << "the oldest dropped";
    // Opened again, the oldest moves up and nothing drops.
    list.Add(Path(five[1]));
    // Counting from 0, five[1] is two.rwp: the order five, four, three, two becomes two, five,
    // four, three.
    EXPECT_EQ(Listed(list), (std::vector<std::string>{five[1], five[4], five[3], five[2]}));
    EXPECT_EQ(store->GetBlob("MRUforOpenRecent"), Stored(Listed(list))) << "every add is stored";

    // A project of the same name from another folder takes the old entry's place at the front.
    const std::string other = Project("three.rwp", "elsewhere");
    list.Add(Path(other));
    // Entries are matched by file name, not by whole path, so five[2] leaves although its file
    // still exists. The count stays at 4 and nothing falls off the end.
    EXPECT_EQ(Listed(list), (std::vector<std::string>{other, five[1], five[4], five[3]}));

    // Loaded again, the list is as it was left.
    RecentProjectList again(table);
    EXPECT_EQ(Listed(again), Listed(list));
}

TEST_F(RecentProjects, LoadingCutsToTheStoredLimitAndDropsMissingFiles)
{
    std::vector<std::string> six;
    for (const char* name : {"p1.rwp", "p2.rwp", "p3.rwp", "p4.rwp", "p5.rwp", "p6.rwp"})
        six.push_back(Project(name));
    fs::remove(six[1]);
    // Two entries of one name: the one stored earlier is the more recent and stays.
    const std::string twin = Project("p1.rwp", "twin");
    std::vector<std::string> stored = six;
    // The stored order is now p1, the deleted p2, the twin p1, p3, p4, p5, p6.
    stored.insert(stored.begin() + 2, twin);
    store->SetBlob("MRUforOpenRecent", Stored(stored));
    RecentProjectList list(table);
    // Missing files and repeated names go before the cut to 4, leaving p1, p3, p4, p5. Cutting
    // first would have left just p1 and p3.
    EXPECT_EQ(Listed(list), (std::vector<std::string>{six[0], six[2], six[3], six[4]}));
}

TEST_F(RecentProjects, TheLimitIsCappedAndStored)
{
    std::vector<std::string> paths;
    for (int index = 0; index < 3; ++index)
        paths.push_back(Project("limit" + std::to_string(index) + ".rwp"));
    RecentProjectList list(table);
    for (const std::string& path : paths)
        list.Add(Path(path));
    list.SetLimit(150);
    // The cap of 99 applies to the list's own limit and to the stored one alike.
    EXPECT_EQ(list.GetLimit(), 99u);
    EXPECT_EQ(table.GetMaxNumMRUProjectPaths(), 99);
    list.SetLimit(1);
    // Lowering the limit trims the list at once from the old end, so the path added last is the
    // survivor.
    EXPECT_EQ(Listed(list), (std::vector<std::string>{paths[2]}));
    EXPECT_EQ(table.GetMaxNumMRUProjectPaths(), 1);

    // A negative stored limit reads as 99 at the next save.
    table.SetMaxNumMRUProjectPaths(-1);
    // Saving takes the limit from the table instead of overwriting it with the list's own 1, then
    // writes the corrected value back.
    list.Save();
    EXPECT_EQ(list.GetLimit(), 99u);
    EXPECT_EQ(table.GetMaxNumMRUProjectPaths(), 99);

    // With a limit of 0 nothing is kept.
    list.SetLimit(0);
    list.Add(Path(paths[0]));
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(RecentProjects, RemovingWaitsForTheNextStoreWhileClearingStoresAtOnce)
{
    const std::string a = Project("a.rwp"), b = Project("b.rwp");
    RecentProjectList list(table);
    list.Add(Path(a));
    list.Add(Path(b));
    // With two entries the valid indexes are 0 and 1; anything beyond is ignored.
    list.Remove(7); // outside the list
    EXPECT_EQ(list.Count(), 2u);
    list.Remove(0);
    // Index 0 is the most recent entry, here b, so a remains.
    EXPECT_EQ(Listed(list), (std::vector<std::string>{a}));
    EXPECT_EQ(list.GetPath(0).utf8(), a);
    // An index past the end gives an empty path rather than an error.
    EXPECT_TRUE(list.GetPath(1).empty());
    // The store still has the text from the last add, so a list loaded at this point would show b
    // again.
    EXPECT_EQ(store->GetBlob("MRUforOpenRecent"), Stored({b, a})) << "a removal alone does not store";
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(store->GetBlob("MRUforOpenRecent"), "");
    EXPECT_EQ(list.GetLimit(), 4u) << "the limit stays";
}

} // namespace
