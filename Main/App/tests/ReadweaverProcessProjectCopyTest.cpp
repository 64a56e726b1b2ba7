// A script sets the project's assembly parameters and writes copies of the project through rwscript
// over the socket: the values are held to the ranges the Assembly Parameters dialog keeps, a copy
// carries the items and the parameters into a file of its own, an older format gets its own file
// kind, and the open project, its file and its window stay as they were.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"

namespace {

using namespace ReadweaverProcessTesting;

struct CopiedProject {
    std::vector<std::string> topLevel;
    std::vector<std::string> contigMembers;
};

// Reads a copy the way the program opens a project; older kinds only read-only.
CopiedProject readCopy(const fs::path& path, bool readOnly)
{
    CopiedProject copy;
    CProjectFactory factory;
    HXCounted<CProject> project;
    FSSpec spec{};
    EXPECT_EQ(FSSpecFromPOSIXPath(path.string(), &spec), noErr);
    bool answeredReadOnly = false;
    OpenProject(factory, project, -1, spec, answeredReadOnly, readOnly);
    if (!project || !project->GetRootFolder()) {
        ADD_FAILURE() << path << " did not open";
        return copy;
    }
    CPersistentAlignment* root = project->GetRootFolder();
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index) {
        CPersistentAlignment* item = root->GetChild(index);
        copy.topLevel.push_back(item->GetName());
        if (item->IsContig())
            for (std::int32_t member = 1; member <= item->CountChildren(); ++member)
                copy.contigMembers.push_back(item->GetChild(member)->GetName());
    }
    return copy;
}

std::uint32_t fileTypeOf(const fs::path& path)
{
    FSSpec spec{};
    FInfo info{};
    if (FSSpecFromPOSIXPath(path.string(), &spec) != noErr || FSpGetFInfo(&spec, &info) != noErr)
        return 0;
    return info.fdType;
}

TEST_F(ReadweaverProcess, AScriptSetsAssemblyParametersAndWritesCopiesOfTheProject)
{
    const fs::path runtime = folder_ / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const std::string socketPath = (runtime / "Readweaver.sock").string();
    launch({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(socketPath); ++tries)
        std::this_thread::sleep_for(100ms);
    // The answer, and the error number the client printed ("" when it succeeded).
    auto script = [&](std::vector<std::string> words, std::string* error = nullptr) {
        words.insert(words.begin(), {RW_SCRIPT_CLIENT, "-s", socketPath});
        int status = -1;
        std::string out = run(words, &status);
        const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (error) {
            const std::size_t at = out.find("rwscript: error ");
            *error = succeeded ? std::string() : at == std::string::npos ? out : out.substr(at + 16);
            while (!error->empty() && error->back() == '\n')
                error->pop_back();
        } else {
            EXPECT_TRUE(succeeded) << words[3] << ": " << out;
        }
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    const std::uintmax_t projectSize = fs::file_size(project_);
    const auto projectTime = fs::last_write_time(project_);

    // Each value is set, then read back: the script's ranges first, then the dialog's.
    struct ParameterCase {
        const char* property;
        const char* value;
        const char* stored;
    };
    for (const ParameterCase& c : {ParameterCase{"Amat", "30", "60"}, ParameterCase{"Amat", "91", "91"},
                                   ParameterCase{"Aovr", "150", "100"}, ParameterCase{"Aovr", "0", "1"},
                                   ParameterCase{"Aovr", "42", "42"}, ParameterCase{"Acon", "-1", "0"},
                                   ParameterCase{"Acon", "4", "4"}}) {
        EXPECT_EQ(script({"set", c.property, c.value, "project", "1"}), "") << c.property << " " << c.value;
        EXPECT_EQ(script({"get", c.property, "project", "1"}), c.stored) << c.property << " " << c.value;
    }
    EXPECT_EQ(script({"get", "AMET", "project", "1"}), "AMdd");
    EXPECT_EQ(script({"set-enum", "AMET", "AMcd", "project", "1"}), "");
    EXPECT_EQ(script({"get", "AMET", "project", "1"}), "AMcd");
    EXPECT_EQ(script({"set-enum", "AMET", "zzzz", "project", "1"}), "") << "another enumerator is no error";
    EXPECT_EQ(script({"get", "AMET", "project", "1"}), "AMcd") << "and changes nothing";
    std::string error;
    script({"set", "AMET", "AMlg", "project", "1"}, &error);
    EXPECT_EQ(error, "1") << "a text is no enumeration";
    script({"set", "Amat", "many", "project", "1"}, &error);
    EXPECT_EQ(error, "1") << "nor is a word a number";
    EXPECT_EQ(script({"get", "pBMD", "project", "1"}), "pBmS");
    EXPECT_EQ(script({"set-enum", "pBMD", "pBmM", "project", "1"}), "");
    EXPECT_EQ(script({"get", "pBMD", "project", "1"}), "pBmM");
    EXPECT_EQ(script({"set-enum", "pBMD", "pBmS", "project", "1"}), "");

    // A copy in the current format, one in the oldest format, and what must write nothing.
    const fs::path copy = folder_ / "copy of sample.rwp", older = folder_ / "older.rwp";
    EXPECT_EQ(script({"export-project", copy.string()}), "");
    EXPECT_EQ(script({"export-project", older.string(), "4"}), "");
    const fs::path unmade = folder_ / "persons.rwp";
    script({"export-project", unmade.string(), "PRSN"}, &error);
    EXPECT_EQ(error, "10001") << "no project database of that kind";
    EXPECT_FALSE(fs::exists(unmade));
    script({"export-project", project_.string()}, &error);
    EXPECT_EQ(error, "10013") << "never over the open project's own file";
    const fs::path folderTarget = folder_ / "a folder.rwp";
    fs::create_directories(folderTarget);
    script({"export-project", folderTarget.string()}, &error);
    EXPECT_FALSE(error.empty()) << "never over a folder";
    EXPECT_TRUE(fs::is_directory(folderTarget));
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_NE(entry.path().filename().string().rfind(".", 0), 0u) << "a scratch file was left: " << entry.path();

    // The open project is untouched: its window, its items, its file.
    EXPECT_EQ(script({"get", "name", "window", "1"}), "sample.rwp");
    EXPECT_EQ(script({"count", "fragments"}), "1");
    EXPECT_EQ(script({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_EQ(fs::file_size(project_), projectSize);
    EXPECT_EQ(fs::last_write_time(project_), projectTime);

    const CopiedProject current = readCopy(copy, false);
    EXPECT_EQ(current.topLevel, (std::vector<std::string>{"Contig[0001]", "lone read"}));
    EXPECT_EQ(current.contigMembers, (std::vector<std::string>{"read-1", "read-2"}));
    EXPECT_EQ(fileTypeOf(copy), 0xA4365072u) << "'\xA4" "6Pr'";

    const CopiedProject old = readCopy(older, true);
    EXPECT_EQ(old.topLevel, current.topLevel);
    EXPECT_EQ(old.contigMembers, current.contigMembers);
    EXPECT_EQ(fileTypeOf(older), 0xA4345072u) << "'\xA4" "4Pr'";

    // The copy opens in Readweaver as a project of its own, with the parameters the script set.
    const fs::path secondLog = folder_ / "second.log";
    launchOn(copy, secondLog, {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(waitForText(secondLog, "shown \"copy of sample.rwp\"")) << readFile(secondLog);
    for (int tries = 0; tries < 100 && !fs::exists(socketPath); ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(script({"get", "Amat", "project", "1"}), "91");
    EXPECT_EQ(script({"get", "Aovr", "project", "1"}), "42");
    EXPECT_EQ(script({"get", "Acon", "project", "1"}), "4");
    EXPECT_EQ(script({"get", "AMET", "project", "1"}), "AMcd");
    EXPECT_EQ(script({"get", "name", "fragment", "2", "of", "contig", "1"}), "read-2");
    EXPECT_EQ(script({"quit", "discard"}), "");
    log_ = secondLog;
    expectCleanExit();
}

} // namespace
