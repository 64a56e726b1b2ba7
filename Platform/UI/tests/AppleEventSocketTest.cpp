// The scripting socket over real Unix sockets: a request the run loop works on longer than the
// sender allows for silence is still answered (the sender hears that it is being worked on), and
// connections are bounded (silent peers make room for a script; when every connection has a
// request open a newcomer is told why it is refused).
#include "Platform/UI/AppleEventSocket.h"

#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/AppleEvents.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr AEEventClass kSocketTestSuite = FOUR_CHAR_CODE("sktT");
constexpr AEEventID kLongRequest = FOUR_CHAR_CODE("long");
constexpr AEEventID kQuickRequest = FOUR_CHAR_CODE("quik");

// Works for a second and a half on the run loop's thread, as an assembly keeps it, then answers.
OSErr longHandler(const AppleEvent*, AppleEvent* reply, long)
{
    std::this_thread::sleep_for(1500ms);
    const SInt32 done = 42;
    return AEPutParamPtr(reply, keyDirectObject, typeSInt32, &done, sizeof done);
}

OSErr quickHandler(const AppleEvent*, AppleEvent* reply, long)
{
    const SInt32 done = 7;
    return AEPutParamPtr(reply, keyDirectObject, typeSInt32, &done, sizeof done);
}

std::size_t entriesOf(const char* folder)
{
    std::size_t count = 0;
    if (DIR* dir = ::opendir(folder)) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        ::closedir(dir);
    }
    return count;
}

int connectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string flattened(const AppleEvent& event)
{
    std::string out(std::size_t(AESizeOfFlattenedDesc(&event)), '\0');
    Size actual = 0;
    AEFlattenDesc(&event, out.data(), Size(out.size()), &actual);
    out.resize(std::size_t(actual));
    return out;
}

bool sendFrame(int fd, const std::string& body)
{
    std::string frame = {char(body.size() >> 24), char(body.size() >> 16), char(body.size() >> 8), char(body.size())};
    frame += body;
    return ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
}

// One frame read as an Apple event, waiting at most `limit`; false on a close, a timeout or bytes
// that are no event.
bool readEventFrame(int fd, AppleEvent* event, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string bytes;
    std::size_t wanted = 4;
    while (bytes.size() < wanted) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, wanted - bytes.size()), 0);
        if (got <= 0)
            return false;
        bytes.append(buffer, std::size_t(got));
        if (wanted == 4 && bytes.size() == 4)
            wanted = 4 + ((std::size_t(std::uint8_t(bytes[0])) << 24) | (std::size_t(std::uint8_t(bytes[1])) << 16) |
                          (std::size_t(std::uint8_t(bytes[2])) << 8) | std::size_t(std::uint8_t(bytes[3])));
    }
    return Platform::ReadAppleEventFrame(reinterpret_cast<const unsigned char*>(bytes.data()) + 4, bytes.size() - 4, event) == noErr;
}

SInt32 numberParam(const AppleEvent& event, AEKeyword keyword)
{
    SInt32 value = 0;
    DescType type = 0;
    Size size = 0;
    (void)AEGetParamPtr(&event, keyword, typeSInt32, &type, &value, sizeof value, &size);
    return value;
}

class ScriptingSocket : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        ASSERT_EQ(AEInstallEventHandler(kSocketTestSuite, kLongRequest, longHandler, 0, false), noErr);
        ASSERT_EQ(AEInstallEventHandler(kSocketTestSuite, kQuickRequest, quickHandler, 0, false), noErr);
        path_ = "/tmp/rw-ae-socket-" + std::to_string(::getpid()) + ".sock";
        std::string error;
        ASSERT_TRUE(Platform::StartAppleEventSocket(path_, &error)) << error;
        AECreateDesc(typeScriptingSocket, path_.data(), Size(path_.size()), &target_);
    }
    void TearDown() override
    {
        Platform::StopAppleEventSocket();
        AEDisposeDesc(&target_);
        Platform::ResetPlatformForTests();
    }
    AppleEvent request(AEEventID id)
    {
        AppleEvent event;
        AECreateAppleEvent(kSocketTestSuite, id, &target_, kAutoGenerateReturnID, kAnyTransactionID, &event);
        return event;
    }
    // The run loop answering the socket's events until `done`, or for at most `limit`.
    void serveUntil(const std::atomic<bool>& done, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            EventRecord event;
            if (WaitNextEvent(highLevelEventMask, &event, 1, nullptr) && event.what == kHighLevelEvent)
                (void)AEProcessAppleEvent(&event);
        }
    }

    std::string path_;
    AEAddressDesc target_{typeNull, nullptr};
};

// A sender that allows half a second of silence, and a request the run loop works on for a second
// and a half: the answer is the request's result, not a timeout (before, the sender gave up
// after half a second while the work went on).
TEST_F(ScriptingSocket, ARequestWorkedOnLongerThanTheSilenceAllowedIsAnswered)
{
    std::atomic<bool> done = false;
    OSErr sent = noErr;
    SInt32 result = 0;
    std::thread client([&] {
        AppleEvent event = request(kLongRequest);
        AppleEvent reply;
        AEInitializeDesc(&reply);
        sent = AESend(&event, &reply, kAEWaitReply, kAENormalPriority, 30, nullptr, nullptr);
        result = numberParam(reply, keyDirectObject);
        AEDisposeDesc(&reply);
        AEDisposeDesc(&event);
        done = true;
    });
    serveUntil(done);
    client.join();
    EXPECT_EQ(sent, noErr);
    EXPECT_EQ(result, 42);
}

// The frames on the wire: a sender that names its limit of silence hears "being handled" at least
// every third of it until the answer; a sender that names none (as senders did before) gets the
// answer alone.
TEST_F(ScriptingSocket, OnlyASenderThatNamesItsSilenceLimitHearsThatItsRequestIsWorkedOn)
{
    struct Row {
        const char* name;
        bool namesLimit;
        int fewestStillWorking;
        int mostStillWorking;
    };
    for (const Row& row : {Row{"limit of 30 ticks", true, 2, 100}, Row{"no limit named", false, 0, 0}}) {
        AppleEvent event = request(kLongRequest);
        if (row.namesLimit) {
            const SInt32 limit = 30;
            AEPutAttributePtr(&event, keySilenceLimitAttr, typeSInt32, &limit, sizeof limit);
        }
        const int fd = connectTo(path_);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(sendFrame(fd, flattened(event)));
        AEDisposeDesc(&event);
        std::atomic<bool> done = false;
        int stillWorking = 0;
        bool onlyBeingHandled = true;
        SInt32 result = 0;
        std::thread reader([&] {
            AppleEvent frame;
            while (readEventFrame(fd, &frame, 10s)) {
                DescType state = 0;
                if (!Platform::IsStillWorkingFrame(frame, &state)) {
                    result = numberParam(frame, keyDirectObject);
                    AEDisposeDesc(&frame);
                    break;
                }
                ++stillWorking;
                onlyBeingHandled = onlyBeingHandled && state == kStillBeingHandled;
                AEDisposeDesc(&frame);
            }
            done = true;
        });
        serveUntil(done);
        reader.join();
        ::close(fd);
        EXPECT_EQ(result, 42) << row.name;
        EXPECT_GE(stillWorking, row.fewestStillWorking) << row.name;
        EXPECT_LE(stillWorking, row.mostStillWorking) << row.name;
        EXPECT_TRUE(onlyBeingHandled) << row.name << ": the run loop took the request at once";
    }
}

// Silent connections past the limit: the longest idle are closed to make room, the threads and
// descriptors the socket holds stay bounded, and a script is still answered. Before, every
// silent connection kept a thread and a descriptor for as long as its peer liked.
TEST_F(ScriptingSocket, SilentConnectionsAreBoundedAndAScriptIsStillServed)
{
    const std::size_t threadsBefore = entriesOf("/proc/self/task");
    const std::size_t descriptorsBefore = entriesOf("/proc/self/fd");
    constexpr std::size_t kSilent = kMaxScriptingConnections + 10;
    std::vector<int> silent;
    for (std::size_t at = 0; at < kSilent; ++at) {
        silent.push_back(connectTo(path_));
        ASSERT_GE(silent.back(), 0) << "connection " << at;
    }
    // Ten of them, among those idle longest, are closed as the last ten come.
    std::size_t closed = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (closed < 10 && std::chrono::steady_clock::now() < deadline) {
        closed = 0;
        for (int fd : silent) {
            pollfd p{fd, POLLIN, 0};
            char byte;
            if (::poll(&p, 1, 0) > 0 && ::recv(fd, &byte, 1, MSG_PEEK) == 0)
                ++closed;
        }
        if (closed < 10)
            std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(closed, 10u) << "silent connections closed to make room";
    // The socket's own: a thread and a descriptor per connection it serves, and its listener.
    const std::size_t threads = entriesOf("/proc/self/task") - threadsBefore;
    const std::size_t descriptors = entriesOf("/proc/self/fd") - descriptorsBefore - kSilent;
    EXPECT_LE(threads, kMaxScriptingConnections + 1);
    EXPECT_LE(descriptors, kMaxScriptingConnections + 1);

    std::atomic<bool> done = false;
    OSErr sent = noErr;
    SInt32 result = 0;
    std::thread client([&] {
        AppleEvent event = request(kQuickRequest);
        AppleEvent reply;
        AEInitializeDesc(&reply);
        sent = AESend(&event, &reply, kAEWaitReply, kAENormalPriority, 600, nullptr, nullptr);
        result = numberParam(reply, keyDirectObject);
        AEDisposeDesc(&reply);
        AEDisposeDesc(&event);
        done = true;
    });
    serveUntil(done);
    client.join();
    EXPECT_EQ(sent, noErr);
    EXPECT_EQ(result, 7) << "a script is served beside the silent connections";
    EXPECT_LE(entriesOf("/proc/self/task") - threadsBefore, kMaxScriptingConnections + 2);
    for (int fd : silent)
        ::close(fd);
}

// Every connection with a request open that the run loop has not reached: a newcomer is answered
// at once with the reason and closed, and the requests already open are still answered.
TEST_F(ScriptingSocket, ANewcomerWhenEveryConnectionHasARequestOpenIsToldWhy)
{
    std::vector<int> waiting;
    for (std::size_t at = 0; at < kMaxScriptingConnections; ++at) {
        waiting.push_back(connectTo(path_));
        ASSERT_GE(waiting.back(), 0);
        AppleEvent event = request(kQuickRequest);
        ASSERT_TRUE(sendFrame(waiting.back(), flattened(event)));
        AEDisposeDesc(&event);
    }
    // Every request has reached the run loop's queue once as many high-level events wait.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::size_t queued = 0;
    while (queued < kMaxScriptingConnections && std::chrono::steady_clock::now() < deadline) {
        std::vector<EventRecord> taken;
        EventRecord event;
        while (GetNextEvent(highLevelEventMask, &event))
            taken.push_back(event);
        queued = taken.size();
        for (const EventRecord& back : taken)
            ASSERT_EQ(Platform::PostEventRecord(back), noErr);
        if (queued < kMaxScriptingConnections)
            std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(queued, kMaxScriptingConnections);

    const int newcomer = connectTo(path_);
    ASSERT_GE(newcomer, 0);
    AppleEvent answer;
    ASSERT_TRUE(readEventFrame(newcomer, &answer, 10s)) << "the newcomer is answered without asking";
    EXPECT_EQ(numberParam(answer, keyErrorNumber), errAEEventFailed);
    AEDesc why;
    ASSERT_EQ(AEGetParamDesc(&answer, keyErrorString, typeText, &why), noErr);
    EXPECT_EQ(Platform::DescriptorText(why), kTooManyConnectionsText);
    AEDisposeDesc(&why);
    AEDisposeDesc(&answer);
    char byte;
    EXPECT_EQ(::recv(newcomer, &byte, 1, 0), 0) << "and closed";
    ::close(newcomer);

    std::atomic<bool> done = false;
    std::size_t answered = 0;
    std::thread readers([&] {
        for (int fd : waiting) {
            AppleEvent reply;
            if (readEventFrame(fd, &reply, 20s) && numberParam(reply, keyDirectObject) == 7)
                ++answered;
            AEDisposeDesc(&reply);
        }
        done = true;
    });
    serveUntil(done);
    readers.join();
    EXPECT_EQ(answered, kMaxScriptingConnections);
    for (int fd : waiting)
        ::close(fd);
}

}  // namespace
