// Scripting from outside: a real scriptable program runs as its own process, listening on its
// socket in the user's runtime folder, and this test talks to it as a script would: it creates
// documents, counts and names them, asks for an element that is not there, sends bytes that are
// no Apple event, and tells the program to quit.
#include "Main/Framework/tests/ScriptingHelpers.h"

#include "Platform/PlatformReset.h"
#include "Platform/UI/AppleEventSocket.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A tick is a sixtieth of a second, so this is one minute.
constexpr long kReplyTicks = 60 * 60;  // a sanitized build under load answers slowly

class ScriptedProcess : public testing::Test {
protected:
    // The program gets a runtime folder of its own, so its socket can't collide with that of
    // another copy running for the same user.
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        char folderTemplate[] = "/tmp/rw-script-XXXXXX";
        ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
        runtimeFolder = folderTemplate;
        socketPath = runtimeFolder + "/ScriptableTestApplication.sock";

        std::string program = std::string(RW_BINARY_DIR) + "/Main/Framework/ScriptableTestApplication";
        std::string resources = std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres";
        std::vector<std::string> environment;
        // The old setting is left out, not just followed by a second one, since a duplicate name
        // would leave it open which value the program reads. The 16 characters compared include
        // the equals sign.
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
                environment.emplace_back(*e);
        environment.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
        std::vector<char*> envp, argv{program.data(), resources.data(), nullptr};
        // The pointers are taken once the vector is complete. Adding a string later could move the
        // others and leave these dangling.
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // posix_spawn returns the error number itself and doesn't set errno, so zero is the test
        // for success.
        ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0) << program;

        // The program is ready when its socket accepts a connection.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!accepts() && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // With WNOHANG, zero means that the child is still running. A program that dies at
            // startup thus fails the test at once instead of after the full minute.
            ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the program ended before listening";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Asked again because the loop also ends when time runs out.
        ASSERT_TRUE(accepts()) << "no socket at " << socketPath;
        AECreateDesc(typeScriptingSocket, socketPath.data(), Size(socketPath.size()), &target);
    }
    void TearDown() override
    {
        // A child still running is told to stop and then waited for, so no process outlives the
        // test. One that has just ended is collected by this call.
        if (child > 0 && ::waitpid(child, nullptr, WNOHANG) == 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
        AEDisposeDesc(&target);
        std::filesystem::remove_all(runtimeFolder);
        Platform::ResetPlatformForTests();
    }
    // Connects and closes at once without sending anything, so the program must put up with empty
    // connections while it starts.
    bool accepts() const
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the field is copied into a zeroed structure, so the path stays
        // terminated.
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }
    void sendToProgram(AppleEvent* event, Answer* answer) { send(event, answer, kReplyTicks); }
    void createDocument(const char* name, Answer* answer)
    {
        AppleEvent create = makeEvent(kAECoreSuite, kAECreateElement, nullDesc(), &target);
        putParam(&create, keyAEObjectClass, valueDesc<DescType>(typeType, cDocument));
        // putParam disposes of this record once it is in the event, and send disposes of the
        // event, so nothing is left to free here.
        AERecord properties;
        AECreateList(nullptr, 0, true, &properties);
        AEPutKeyPtr(&properties, pName, typeText, name, Size(std::strlen(name)));
        putParam(&create, keyAEPropData, properties);
        sendToProgram(&create, answer);
    }

    // Stays -1 while there is no process to stop.
    pid_t child = -1;
    std::string runtimeFolder;
    std::string socketPath;
    AEAddressDesc target{typeNull, nullptr};
};

TEST_F(ScriptedProcess, AScriptDrivesTheProgramUntilItQuits)
{
    struct stat info;
    ASSERT_EQ(::stat(socketPath.c_str(), &info), 0);
    // The mask keeps the group and other bits: a mode of 0700 gives 0, while 0755 would give 055.
    EXPECT_EQ(info.st_mode & 077, 0u) << "only the owner may connect";

    // The order matters: Notebook is made last, so its window is in front when the cases below ask
    // for window 1.
    for (const char* name : {"Ledger", "Notebook"}) {
        Answer made;
        createDocument(name, &made);
        ASSERT_EQ(made.error, 0) << name;
        EXPECT_EQ(made.result.descriptorType, typeObjectSpecifier) << "the answer names the new document";
    }

    AppleEvent count = makeEvent(kAECoreSuite, kAECountElements, nullDesc(), &target);
    AEDesc application = nullDesc();
    // makeEvent leaves out a null direct object, so it is put in here to name the application as
    // the container to count in.
    AEPutParamDesc(&count, keyDirectObject, &application);
    putParam(&count, keyAEObjectClass, valueDesc<DescType>(typeType, cDocument));
    Answer counted;
    sendToProgram(&count, &counted);
    EXPECT_EQ(counted.error, 0);
    EXPECT_EQ(counted.text(), "2");

    struct Case {
        const char* name;
        AEDesc direct;
        SInt32 error;
        const char* text;
    };
    // Building a specifier uses up its container, and makeEvent uses up the specifier, so a case
    // can be sent once. Two documents are open, so window 3 is one past the end.
    Case cases[] = {
        {"by name, any case", property(pName, byName(cDocument, "ledger")), 0, "Ledger"},
        {"front window", property(pName, byIndex(cWindow, 1)), 0, "Notebook"},
        {"past the last window", property(pName, byIndex(cWindow, 3)), errAEIndexTooLarge, nullptr},
    };
    for (Case& c : cases) {
        AppleEvent get = makeEvent(kAECoreSuite, kAEGetData, c.direct, &target);
        Answer answer;
        sendToProgram(&get, &answer);
        EXPECT_EQ(answer.error, c.error) << c.name;
        // A case that expects an error has no text to compare.
        if (c.text) {
            EXPECT_EQ(answer.text(), c.text) << c.name;
        }
    }

    // Bytes that are no Apple event are refused; the program keeps serving.
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The first four bytes give the length, high byte first: 6, matching the letters that
        // follow. The frame is complete, so it is refused for its content and not because bytes
        // are still awaited.
        const unsigned char frame[] = {0, 0, 0, 6, 'g', 'a', 'r', 'b', 'l', 'e'};
        ASSERT_EQ(::write(fd, frame, sizeof frame), ssize_t(sizeof frame));
        unsigned char length[4];
        // The read blocks until the answer's own four-byte length arrives; the rest is dropped
        // when the connection closes.
        EXPECT_EQ(::read(fd, length, sizeof length), ssize_t(sizeof length)) << "an answer comes back";
        ::close(fd);
    }
    Answer stillThere;
    // A full request after the refused one shows that the program still answers.
    createDocument("Third", &stillThere);
    EXPECT_EQ(stillThere.error, 0);

    AppleEvent quit = makeEvent(kCoreEventClass, kAEQuitApplication, nullDesc(), &target);
    // The code is padded with blanks to four characters. It says not to save, so quitting doesn't
    // wait on a question about the open documents.
    putParam(&quit, keyAESaveOptions, valueDesc<DescType>(typeEnumerated, FOUR_CHAR_CODE("no  ")));
    Answer quitting;
    sendToProgram(&quit, &quitting);
    EXPECT_EQ(quitting.error, 0);
    // If time runs out the status is still -1, which doesn't read as a normal exit, so the
    // assertion below fails.
    int status = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The reply to the quit event can arrive before the process has ended, so its exit is polled
    // for up to a minute.
    while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(WIFEXITED(status)) << "the program ended by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The process has been collected and its number may be reused, so TearDown must not wait for
    // it or signal it.
    child = -1;
    EXPECT_NE(::access(socketPath.c_str(), F_OK), 0) << "the socket file is removed";
}

}  // namespace
