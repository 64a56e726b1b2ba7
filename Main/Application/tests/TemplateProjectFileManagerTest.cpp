// The template lists: project files only, sorted by name without extension in byte order, cut to
// the first 1,000 the folder gives, and the menu made from them.
#include "Main/Application/TemplateProjectFileManager.h"

#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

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

} // namespace
