// CorvantServer as a real process, fed by a bridge peer over 127.0.0.1: exit statuses for every way
// the link can start and end, and the events each golden item turns into (read from the
// program's "corvant.cluster" log).
#include "UI/Application/tests/process/ServerEnvironment.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Each test listens on a local port or picks one nobody serves, spawns the server with a matching
// argument, waits for it to end and judges its exit status. The three table-driven suites differ
// in how far the link gets: arguments the server rejects, addresses where no peer answers, and
// byte streams delivered over an accepted connection. The log is read after the wait, since the
// server's standard error goes to a temporary file that lives as long as the object that started
// it. Where items are sent, the listener must exist before the server starts.
extern char** environ;

namespace {

// exitItem below reads a file through this folder during static initialisation, which runs top to
// bottom within a file, so this constant must stay above it.
const std::string itemsFolder = RW_BRIDGE_ITEMS_DIR;

std::string goldenItem(const std::string& name)
{
    return readWholeFile(itemsFolder + "/" + name);
}

// The address goes in unchecked, so that the tables can pass malformed ones on to the server.
std::string networkArgument(const std::string& hostAndPort)
{
    return "-readweavernetwork=" + hostAndPort;
}

// One run of the server: started with the arguments, its standard error kept in a file.
class ServerProcess {
public:
    // withoutDisplay: on the X platform with neither DISPLAY nor WAYLAND_DISPLAY set, or with
    // DISPLAY set to `display` when that is not empty.
    explicit ServerProcess(const std::vector<std::string>& arguments, bool reportViewers = false,
                           bool withoutDisplay = false, const std::string& display = {})
    {
        // mkstemp replaces the X's in place, so this has to be a writable array, and the path can
        // be copied from it only after the call.
        char pattern[] = "/tmp/corvant-stderr-XXXXXX";
        const int errorFile = ::mkstemp(pattern);
        errorPath = pattern;
        std::vector<std::string> environment = serverEnvironment(reportViewers || withoutDisplay);
        if (withoutDisplay)
            std::erase_if(environment, [](const std::string& entry) {
                // The prefixes include the equals sign and are matched at the start only. An entry
                // such as WAYLAND_DISPLAY=x does not begin with DISPLAY=, hence the second test.
                return entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0;
            });
        // This comes after the removal, which would otherwise take the new entry out again, and
        // leaves exactly one DISPLAY in the list.
        if (withoutDisplay && !display.empty())
            environment.push_back("DISPLAY=" + display);
        // The pointers borrow the strings of the caller's vector, which outlive the spawn call;
        // the child gets its own copy. The cast is there because posix_spawn takes pointers to
        // non-const characters.
        std::vector<char*> argv {const_cast<char*>(RW_CORVANT_SERVER)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        // Taken by reference, so that the pointers lead into environment itself and not into a
        // loop copy. The vector must not change between here and the spawn.
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard error is redirected; standard output stays shared with the test program.
        // The child holds its own duplicate, so the parent can close its descriptor after the
        // spawn.
        posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
        if (::posix_spawn(&pid, RW_CORVANT_SERVER, &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(errorFile);
    }
    ~ServerProcess()
    {
        // A positive pid means a child not yet collected. The guard matters because kill with -1
        // would signal every process this user may signal. The waitpid after it keeps a killed
        // server from staying behind as a zombie.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::unlink(errorPath.c_str());
    }

    // The exit status, or -1 when the process did not end by itself within the time.
    int wait(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child still runs, so the loop goes on
            // polling until the deadline.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // Once collected, the number may be given to another process, so it is forgotten
                // before the destructor could signal it.
                pid = -1;
                // A death by signal is told apart as a shell does it: SIGABRT, number 6, gives
                // 134.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // pid is kept here, so the destructor still kills a server that ran over its time.
        return -1;
    }
    std::string errorOutput() const { return readWholeFile(errorPath); }

private:
    pid_t pid = -1;
    std::string errorPath;
};

struct BadArgumentCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold letters
    // and digits only.
    const char* name;
    std::vector<std::string> arguments; // "PORT" stands for the listening port
    bool withoutDisplay = false;
    std::string display{}; // with withoutDisplay: an X display nothing serves
};

class BadArgumentTest : public ::testing::TestWithParam<BadArgumentCase> { };

TEST_P(BadArgumentTest, ExitsWithOneWithoutConnecting)
{
    LocalListener bridge;
    std::vector<std::string> arguments;
    for (std::string argument : GetParam().arguments) {
        const auto at = argument.find("PORT");
        if (at != std::string::npos)
            argument.replace(at, 4, std::to_string(bridge.port));
        arguments.push_back(argument);
    }
    ServerProcess server(arguments, false, GetParam().withoutDisplay, GetParam().display);
    EXPECT_EQ(server.wait(), 1);
    // The server has ended by now, so a connection it had made would already be waiting. The
    // listener was there to be reached, so its absence shows that the arguments alone stopped the
    // server.
    EXPECT_FALSE(bridge.accept(0));
    // One line that says what is wrong, not silence or an abort.
    const std::string error = server.errorOutput();
    EXPECT_EQ(error.rfind("CorvantServer: ", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

// portAbove32Bits is 2 to the power of 32, one more than the largest port the no-peer cases below
// give as a well-formed address.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgumentTest,
    ::testing::Values(BadArgumentCase {"none", {}},
                      BadArgumentCase {"projectThatIsNoFile", {networkArgument("127.0.0.1:PORT"), "extra"}},
                      BadArgumentCase {"noDisplay", {networkArgument("127.0.0.1:PORT")}, true},
                      // Qt's own attempt ended in an abort, status 134.
                      BadArgumentCase {"unreachableDisplay", {networkArgument("127.0.0.1:PORT")}, true, ":4987"},
                      BadArgumentCase {"unreachableRemoteDisplay", {networkArgument("127.0.0.1:PORT")}, true,
                                       "127.0.0.1:4987"},
                      BadArgumentCase {"noPort", {networkArgument("127.0.0.1:")}},
                      BadArgumentCase {"plusSign", {networkArgument("127.0.0.1:+PORT")}},
                      BadArgumentCase {"minusSign", {networkArgument("127.0.0.1:-PORT")}},
                      BadArgumentCase {"trailingSpace", {networkArgument("127.0.0.1:PORT ")}},
                      BadArgumentCase {"twoDashes", {"-" + networkArgument("127.0.0.1:PORT")}},
                      BadArgumentCase {"noColon", {networkArgument("127.0.0.1")}},
                      BadArgumentCase {"ipv6Literal", {networkArgument("::1")}},
                      BadArgumentCase {"portAbove32Bits", {networkArgument("127.0.0.1:4294967296")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoPeerCase {
    const char* name;
    std::string address;
};

class NoPeerTest : public ::testing::TestWithParam<NoPeerCase> { };

// An address that can be read but leads to no peer is a normal end with status 0, unlike the
// malformed ones above, which give 1.
TEST_P(NoPeerTest, ExitsWithZero)
{
    ServerProcess server({networkArgument(GetParam().address)});
    EXPECT_EQ(server.wait(), 0) << server.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, NoPeerTest,
    ::testing::Values(NoPeerCase {"nothingListening", "127.0.0.1:" + std::to_string(unusedLocalPort())},
                      NoPeerCase {"hostName", "localhost:" + std::to_string(unusedLocalPort())},
                      NoPeerCase {"emptyHost", ":" + std::to_string(unusedLocalPort())},
                      NoPeerCase {"largestPort", "127.0.0.1:4294967295"},
                      NoPeerCase {"leadingZeros", "127.0.0.1:000" + std::to_string(unusedLocalPort())}),
    [](const auto& info) { return std::string(info.param.name); });

struct StreamCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> logged; // in this order in the log
    bool reportViewers = false;
    std::vector<std::string> notLogged = {};
};

// The golden contig with numbers in its fifth line that break its bases' invariant: a check fails
// while the item is read on the arrival gate's thread.
std::string damagedContigItem()
{
    // Two of the 17 numbers change and their count stays the same, so the fields after them still
    // line up. Should the golden line ever differ, the item comes back undamaged and its case
    // fails for want of the invariant message.
    std::string item = goldenItem("contig_insert_with_reads.txt");
    const std::string sound = "255 2 0 0 0 0 1 0 0 0 0 10 1 0 0 1 6";
    const std::size_t at = item.find(sound);
    if (at != std::string::npos)
        item.replace(at, sound.size(), "255 2 0 -2147483648 0 0 1 0 0 0 2147483647 10 1 0 0 1 6");
    return item;
}

class BridgeStreamTest : public ::testing::TestWithParam<StreamCase> { };

TEST_P(BridgeStreamTest, PerformsTheItemsAndExitsWithZero)
{
    LocalListener bridge;
    ServerProcess server({networkArgument("127.0.0.1:" + std::to_string(bridge.port))}, GetParam().reportViewers);
    ASSERT_TRUE(bridge.accept());
    bridge.send(GetParam().bytes);
    // Closing gives the server an end of file after the last byte, which is what ends it in the
    // cases that send no exit item.
    bridge.closeConnection();
    EXPECT_EQ(server.wait(), 0) << server.errorOutput();
    const std::string log = server.errorOutput();
    std::size_t from = 0;
    for (const std::string& line : GetParam().logged) {
        const std::size_t at = log.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        // The search moves past each match, so one log line cannot satisfy two expectations. After
        // a miss it stays where it was, and the remaining lines are still checked.
        if (at != std::string::npos)
            from = at + line.size();
    }
    // Searched from the start of the log, since these lines may appear nowhere in it.
    for (const std::string& line : GetParam().notLogged)
        EXPECT_EQ(log.find(line), std::string::npos) << "performed: " << line << "\n" << log;
}

const std::string exitItem = goldenItem("exit_server.txt");

// The garbage case gives its length, 10, because its first byte is a zero that would otherwise end
// the string at once. The cases without an exit item still expect exitServer in the log: the end
// of the connection leads there too.
INSTANTIATE_TEST_SUITE_P(
    Items, BridgeStreamTest,
    ::testing::Values(
        StreamCase {"exitAtOnce", exitItem, {"exitServer"}},
        StreamCase {"ambiguityHelperThenExit", goldenItem("open_ambiguity_helper.txt") + exitItem,
                    {"showAmbiguityHelper", "exitServer"}},
        StreamCase {"advancedOptions", goldenItem("advanced_options_gsnap.txt") + exitItem,
                    {"openAdvancedOptionsEditor: GSNAP", "exitServer"}},
        StreamCase {"browser", goldenItem("external_data_browser.txt") + exitItem,
                    {"browseExternalData: \"/tmp/Run 7\"", "exitServer"}},
        StreamCase {"browserAsCompanion", goldenItem("external_data_browser_as_companion_empty.txt") + exitItem,
                    {"browseExternalDataAsCompanion: waiting 0 ms", "exitServer"}},
        StreamCase {"fastQc", goldenItem("fastqc_two_paths.txt") + exitItem,
                    {"openFastQcResultsViewer: \"/tmp/a_fastqc\"", "openFastQcResultsViewer: \"/tmp/b_fastqc\"",
                     "exitServer"},
                    true},
        StreamCase {"trimEndsContigWithoutProject", goldenItem("contig_trim_ends_with_contig.txt") + exitItem,
                    {"insertContig: \"Contig 1\"", "No project to insert into", "exitServer"}},
        StreamCase {"emptyContigRefused", goldenItem("contig_insert_empty.txt") + exitItem,
                    {"refused an empty contig", "exitServer"}},
        // The check's report on that thread returns; the contig once went on into the project.
        StreamCase {"damagedContigRefusedAndTheNextItemPerformed",
                    damagedContigItem() + goldenItem("open_ambiguity_helper.txt") + exitItem,
                    {"BaseContainer Invariant failed", "refused a damaged item: \"Contig 1\"", "showAmbiguityHelper",
                     "exitServer"},
                    false,
                    {"insertContig"}},
        StreamCase {"endOfFileWithoutExit", goldenItem("open_ambiguity_helper.txt"), {"showAmbiguityHelper", "exitServer"}},
        StreamCase {"garbage", std::string("\x00\xff garbage", 10), {"exitServer"}},
        StreamCase {"truncatedItem", goldenItem("fastqc_two_paths.txt").substr(0, 50), {"exitServer"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole link at each cut of one item in a real process; every cut of every item is run
// in-process by the arrival gate's own tests.
TEST(CorvantServerTest, TruncatedItemsEndWithZero)
{
    const std::string item = goldenItem("external_data_browser_as_companion.txt");
    for (std::size_t cut : {std::size_t(1), std::size_t(27), std::size_t(40), item.size() / 2, item.size() - 2}) {
        // Listener and server are made anew for each cut and destroyed at the end of the turn, so
        // no cut sees another's connection or log.
        LocalListener bridge;
        ServerProcess server({networkArgument("127.0.0.1:" + std::to_string(bridge.port))});
        ASSERT_TRUE(bridge.accept());
        bridge.send(item.substr(0, cut));
        bridge.closeConnection();
        // A wrong status lets the remaining cuts run and names the one that failed, whereas a
        // server that never connects ends the whole test above.
        EXPECT_EQ(server.wait(), 0) << "cut at " << cut << "\n" << server.errorOutput();
    }
}

} // namespace
