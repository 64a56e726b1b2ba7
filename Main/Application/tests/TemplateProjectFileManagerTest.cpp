// The template lists: project files only, sorted by name without extension in byte order, cut to
// the first 1,000 the folder gives, and the menu made from them; the templates folder's listing
// kept between enabling passes.
#include "Main/Application/TemplateProjectFileManager.h"

#include "Main/Framework/MenuOpenings.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Templates : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        folder = fs::temp_directory_path() / ("rw-templates-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        Platform::ResetPlatformForTests();
    }
    void Touch(const std::string& name)
    {
        std::ofstream out(folder / name);
        out << "x";
    }
    std::vector<std::string> Names(const std::vector<std::string>& paths)
    {
        std::vector<std::string> names;
        for (const std::string& path : paths)
            names.push_back(fs::path(path).filename().string());
        return names;
    }
    fs::path folder;
};

TEST_F(Templates, ProjectFilesOnlySortedByNameInByteOrder)
{
    for (const char* name : {"beta.rwp", "Zeta.RWP", "Alpha.rwp", "notes.txt", "readme", "gamma.rwp.bak"})
        Touch(name);
    fs::create_directories(folder / "folder.rwp");
    const std::vector<std::string> paths = TemplateProjectFileManager::ListTemplateFilesIn(Path(folder.string()));
    EXPECT_EQ(Names(paths), (std::vector<std::string>{"Alpha.rwp", "Zeta.RWP", "beta.rwp"}))
        << "upper case before lower case; other files and folders are no templates";
    EXPECT_EQ(TemplateMenuItemText(paths[1]), "Zeta");
}

TEST_F(Templates, AtMostAThousand)
{
    for (int index = 0; index < 1200; ++index)
        Touch("t" + std::to_string(10000 + index) + ".rwp");
    const std::vector<std::string> paths = TemplateProjectFileManager::ListTemplateFilesIn(Path(folder.string()));
    ASSERT_EQ(paths.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end(), CompareTemplatePaths));
}

TEST_F(Templates, EntriesByIndexAndByPlace)
{
    Touch("one.rwp");
    Touch("two.rwp");
    TemplateProjectFileManager manager(168, 10086);
    manager.SetList(TemplateProjectFileManager::ListTemplateFilesIn(Path(folder.string())));
    EXPECT_EQ(fs::path(manager.PathAt(1)).filename(), "two.rwp");
    EXPECT_EQ(manager.PathAt(2), "") << "outside the list";
    EXPECT_EQ(manager.IndexOf(Path((folder / "two.rwp").string())), 1);
    EXPECT_EQ(manager.IndexOf(Path((folder / "three.rwp").string())), -1);
    EXPECT_EQ(TemplateProjectFileManager::ListTemplateFilesIn(Path((folder / "missing").string())).size(), 0u);
}

// The enabling pass runs at every menu key and menu click: the folder is read again only when its
// time moves, when the user opens the menu bar, or when it changed within the clock's last tick
// or two (file times move by ticks, so a later addition may leave the time as it was).
TEST_F(Templates, TheFoldersListingIsKeptUntilTheFolderOrTheMenuBarSaysOtherwise)
{
    const char* had = std::getenv("XDG_DATA_HOME");
    const std::string previous = had ? had : "";
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    struct Restore {
        bool had;
        std::string value;
        ~Restore()
        {
            had ? (void)::setenv("XDG_DATA_HOME", value.c_str(), 1) : (void)::unsetenv("XDG_DATA_HOME");
            TemplateProjectFileManager::ForgetTemplateListing();
        }
    } restore{had != nullptr, previous};
    TemplateProjectFileManager::ForgetTemplateListing();
    const fs::path templates = TemplatesFolderPath().toFilesystemPath();
    ASSERT_EQ(templates.string().rfind((folder / "data").string(), 0), 0u) << templates;
    const auto put = [&](const std::string& name) { std::ofstream(templates / name) << "x"; };
    const auto listed = [&] { return Names(TemplateProjectFileManager(168, 10086).ListTemplateFiles()); };
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);

    put("alpha.rwp");
    fs::last_write_time(templates, old);
    EXPECT_EQ(listed(), (std::vector<std::string>{"alpha.rwp"}));
    put("beta.rwp");
    fs::last_write_time(templates, old);
    EXPECT_EQ(listed(), (std::vector<std::string>{"alpha.rwp"})) << "kept while the folder's time stands";
    NoteMenuOpening();
    EXPECT_EQ(listed(), (std::vector<std::string>{"alpha.rwp", "beta.rwp"})) << "read again once the menu bar opens";
    put("gamma.rwp");
    fs::last_write_time(templates, old + std::chrono::seconds(1));
    EXPECT_EQ(listed(), (std::vector<std::string>{"alpha.rwp", "beta.rwp", "gamma.rwp"})) << "the folder's time moved";
    // A folder changed just now: a file added in the same tick leaves the time as it was.
    put("delta.rwp");
    const fs::file_time_type recent = fs::last_write_time(templates);
    EXPECT_EQ(listed().size(), 4u);
    put("epsilon.rwp");
    fs::last_write_time(templates, recent);
    EXPECT_EQ(listed().size(), 5u) << "a listing of a folder changed moments ago is not kept";
}

} // namespace
