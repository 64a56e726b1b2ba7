// Web addresses and documents handed to the desktop's opener, with a stand-in opener on PATH that
// writes down each set of arguments it is started with: the item arrives as one argument, and
// programs never reach it.
#include "Platform/DesktopOpener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Platform::OpenOutcome;

// Hands addresses, documents and programs to the desktop opener and checks both the returned
// outcome and what was really started. The fixture puts a shell script named xdg-open first on
// PATH, and the script appends its arguments to a log in a temporary folder. Openers run on their
// own after the call returns, so a test starts one more with a known address and polls the log
// until enough lines are there. TearDown restores PATH and removes the folder.
class DesktopOpenerTest : public testing::Test {
public:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/rwopener-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "bin");
        const fs::path opener = folder / "bin" / "xdg-open";
        // One line per start: each argument in brackets.
        std::ofstream(opener) << "#!/bin/sh\nline=\"\"\nfor a in \"$@\"; do line=\"$line[$a]\"; done\nprintf '%s\\n' \"$line\" >> \""
                              << (folder / "log").string() << "\"\n";
        // A file made by ofstream has no execute permission, and without it the script could not
        // be started from PATH.
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer. The old PATH also stays behind
        // the new folder, since the script's shell and the rest of the process still need it.
        savedPath = path ? path : "";
        ::setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        // Takes the script, the log and every file or pipe a case made in the folder.
        fs::remove_all(folder);
    }
    // The opener's lines, in any order, once a last start with a known address and the expected
    // number of others have been written down; the last start's line taken out. Openers run side by
    // side, so their lines may come in either order.
    std::string StartsSoFar(const std::string& expected)
    {
        // A refused item leaves no line to wait for, so this extra start gives the polling
        // something that must turn up in each case.
        EXPECT_EQ(Platform::OpenUrlWithDesktop("https://example.org/last"), OpenOutcome::Opened);
        const std::string last = "[https://example.org/last]\n";
        // One line more than expected, for the extra start: a refused case waits for 1 line, an
        // opened one for 2.
        const auto lines = std::count(expected.begin(), expected.end(), '\n') + 1;
        std::string text;
        // At most 500 rounds of 10 ms, about five seconds. After that the text read last is
        // returned as it is, for the caller to compare.
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(folder / "log");
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
            // Both conditions are needed: the last start's line may be written before that of the
            // item under test, and the count alone could be met without it.
            if (text.find(last) != std::string::npos && std::count(text.begin(), text.end(), '\n') >= lines)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The next case in the table uses the same folder and must begin with no lines of this
        // one.
        fs::remove(folder / "log");
        // The line may be missing after a timeout, and erase with npos as its position would
        // throw.
        if (const std::size_t found = text.find(last); found != std::string::npos)
            text.erase(found, last.size());
        return text;
    }
    // By default the file has no execute permission, so a case that expects a refusal for such a
    // file shows that its content or name was enough.
    fs::path File(const std::string& name, const std::string& content, fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write)
    {
        const fs::path file = folder / name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << content;
        // Replaces the whole mode, so the result does not depend on the umask of the test run.
        fs::permissions(file, permissions);
        return file;
    }

    // Empty until SetUp has run, which is why the cases build their paths inside lambdas.
    fs::path folder;
    std::string savedPath;
};

TEST_F(DesktopOpenerTest, AddressesAndDocumentsArriveAsOneArgumentAndProgramsNever)
{
    // Each case has the call to make, its outcome and the log lines it must leave. Refused and
    // missing items expect an empty log, so a program that was started and also reported as
    // refused would show up.
    const struct {
        const char* name;
        // Takes the fixture as an argument so that a case can create its files just before the
        // call.
        std::function<OpenOutcome(DesktopOpenerTest&)> open;
        OpenOutcome outcome;
        // Gives text in the script's own format, each argument in brackets. An item split at a
        // blank would come out as "[a][b]" and not match.
        std::function<std::string(DesktopOpenerTest&)> starts;
    } cases[] = {
        {"an address with shell characters",
         [](auto&) { return Platform::OpenUrlWithDesktop("https://example.org/q?a=1&b=$(touch x);rm 'y'"); },
         OpenOutcome::Opened, [](auto&) { return std::string("[https://example.org/q?a=1&b=$(touch x);rm 'y']\n"); }},
        {"a mail address", [](auto&) { return Platform::OpenUrlWithDesktop("mailto:help@example.org"); },
         OpenOutcome::Opened, [](auto&) { return std::string("[mailto:help@example.org]\n"); }},
        {"text that is no address", [](auto&) { return Platform::OpenUrlWithDesktop("--version"); },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"an address without a scheme", [](auto&) { return Platform::OpenUrlWithDesktop("example.org/page"); },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a document with blanks and quotes",
         [](auto& t) { return Platform::OpenDocumentWithDesktop(t.File("a 'report'; $(id).html", "<p>").string()); },
         OpenOutcome::Opened, [](auto& t) { return "[" + (t.folder / "a 'report'; $(id).html").string() + "]\n"; }},
        {"a relative document is handed over absolute",
         [](auto& t) {
             // The name looks like an option. Handed over as it stands, "-n" could be read as one;
             // as an absolute path it begins with a slash.
             t.File("-n", "text");
             const fs::path before = fs::current_path();
             // The current folder belongs to the whole process, so it is changed just for this
             // call and set back before the outcome is returned.
             fs::current_path(t.folder);
             const OpenOutcome outcome = Platform::OpenDocumentWithDesktop("-n");
             fs::current_path(before);
             return outcome;
         },
         OpenOutcome::Opened, [](auto& t) { return "[" + (t.folder / "-n").string() + "]\n"; }},
        {"a folder", [](auto& t) { return Platform::OpenDocumentWithDesktop((t.folder / "bin").string()); },
         OpenOutcome::Opened, [](auto& t) { return "[" + (t.folder / "bin").string() + "]\n"; }},
        {"a file address is handed over as the path it names",
         [](auto& t) {
             // The blank in the name is written %20 in the address, so the logged path shows that
             // the escape was decoded.
             t.File("notes 1.txt", "text");
             return Platform::OpenUrlWithDesktop("file://" + t.folder.string() + "/notes%201.txt");
         },
         OpenOutcome::Opened, [](auto& t) { return "[" + (t.folder / "notes 1.txt").string() + "]\n"; }},
        {"a program file",
         [](auto& t) { return Platform::OpenDocumentWithDesktop(t.File("tool", "data", fs::perms::owner_all).string()); },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a file anyone may execute",
         [](auto& t) {
             // The owner may only read this file; the execute bit for others alone must be enough
             // for a refusal.
             return Platform::OpenDocumentWithDesktop(
                 t.File("shared", "data", fs::perms::owner_read | fs::perms::others_exec).string());
         },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a script without execute permission",
         [](auto& t) { return Platform::OpenDocumentWithDesktop(t.File("run.txt", "#!/bin/sh\ntouch x\n").string()); },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"an ELF program without execute permission",
         [](auto& t) { return Platform::OpenDocumentWithDesktop(t.File("lib.dat", std::string("\x7f" "ELF\x02\x01", 6)).string()); },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a Windows program",
         [](auto& t) { return Platform::OpenDocumentWithDesktop(t.File("setup.exe", "MZ\x90").string()); },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a desktop launcher",
         [](auto& t) {
             // The launcher has no execute bit and its extension has a capital letter, and neither
             // may get it accepted.
             return Platform::OpenDocumentWithDesktop(t.File("Viewer.Desktop", "[Desktop Entry]\nExec=touch x\n").string());
         },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a file address naming a program",
         [](auto& t) {
             // The scheme in capitals and the host name localhost still mean a local file, so the
             // program must be found behind the address and refused as it is when given by path.
             t.File("tool2", "data", fs::perms::owner_all);
             return Platform::OpenUrlWithDesktop("FILE://localhost" + t.folder.string() + "/tool2");
         },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a file address on another host",
         [](auto&) { return Platform::OpenUrlWithDesktop("file://server/share/notes.txt"); }, OpenOutcome::Refused,
         [](auto&) { return std::string(); }},
        {"a file address with a NUL escape",
         [](auto& t) { return Platform::OpenUrlWithDesktop("file://" + t.folder.string() + "/a%00b"); },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a pipe",
         [](auto& t) {
             ::mkfifo((t.folder / "pipe").c_str(), 0600);
             // A plain open for reading on a pipe without a writer blocks, so a check that looked
             // into the content before the file type could hang here.
             return Platform::OpenDocumentWithDesktop((t.folder / "pipe").string());
         },
         OpenOutcome::Refused, [](auto&) { return std::string(); }},
        {"a missing document", [](auto& t) { return Platform::OpenDocumentWithDesktop((t.folder / "gone").string()); },
         OpenOutcome::NotFound, [](auto&) { return std::string(); }},
        {"an empty path", [](auto&) { return Platform::OpenDocumentWithDesktop(""); }, OpenOutcome::Refused,
         [](auto&) { return std::string(); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The item is opened before the log is read; the expected text comes next because its line
        // count tells StartsSoFar how long to wait.
        EXPECT_EQ(entry.open(*this), entry.outcome);
        const std::string expected = entry.starts(*this);
        EXPECT_EQ(StartsSoFar(expected), expected);
    }
}

// PATH is replaced outright by a folder that does not exist, so neither the script nor an opener
// installed on the machine can be found. TearDown puts PATH back.
TEST_F(DesktopOpenerTest, WithoutAnOpenerNothingStarts)
{
    ::setenv("PATH", (folder / "nowhere").c_str(), 1);
    EXPECT_EQ(Platform::OpenUrlWithDesktop("https://example.org/"), OpenOutcome::NoOpener);
    // The file is a plain text document that would otherwise be accepted, so the outcome comes
    // from the missing opener and not from a refusal.
    EXPECT_EQ(Platform::OpenDocumentWithDesktop(File("notes.txt", "text").string()), OpenOutcome::NoOpener);
}

} // namespace
