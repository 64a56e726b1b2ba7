// The scripting socket: a listener thread per process, one thread per connection (at most
// kMaxScriptingConnections of them); the main thread answers through AEProcessAppleEvent.
#include "Platform/UI/AppleEventSocket.h"

#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::detail {
OSErr DispatchAppleEvent(const AppleEvent* event, AppleEvent* reply);
OSErr SendAppleEventToSocket(const std::string& path, const AppleEvent* event, AppleEvent* reply, long timeoutTicks);
}  // namespace Platform::detail

namespace {

struct Pending {
    std::string request;  // flattened event
    std::string reply;    // flattened reply, once answered
    bool taken = false;   // the run loop is handling it
    bool answered = false;
};

// One accepted connection, shared by its thread and the listener. busy, evicted and idleSince are
// guarded by the state's mutex.
struct Link {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> finished{false};
    bool busy = false;     // between the first byte of a request and the end of its answer
    bool evicted = false;  // closed by the listener to make room for a newcomer
    std::chrono::steady_clock::time_point idleSince = std::chrono::steady_clock::now();
};

struct SocketState {
    std::mutex mutex;
    std::condition_variable answered;
    std::map<UInt32, Pending> pending;
    UInt32 nextSerial = 1;
    int listener = -1;
    std::string path;
    std::thread acceptThread;
    std::vector<std::shared_ptr<Link>> connections;
    std::atomic<bool> stopping{false};
    int replying = 0;  // answers taken by their connections and not yet written
};

SocketState& state()
{
    static SocketState* s = [] {
        auto* created = new SocketState;
        Platform::AddResetHook(Platform::StopAppleEventSocket);
        return created;
    }();
    return *s;
}

std::string flatten(const AEDesc& desc)
{
    std::string out(std::size_t(AESizeOfFlattenedDesc(&desc)), '\0');
    Size actual = 0;
    AEFlattenDesc(&desc, out.data(), Size(out.size()), &actual);
    out.resize(std::size_t(actual));
    return out;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool writeFrame(int fd, const std::string& body)
{
    unsigned char header[4] = {UInt8(body.size() >> 24), UInt8(body.size() >> 16), UInt8(body.size() >> 8), UInt8(body.size())};
    return writeAll(fd, header, 4) && writeAll(fd, body.data(), body.size());
}

// A frame's body, or nothing when the peer closed or broke the framing.
bool readFrame(int fd, std::string* body, bool* tooLarge)
{
    unsigned char header[4];
    *tooLarge = false;
    if (!readAll(fd, header, 4))
        return false;
    UInt32 length = (UInt32(header[0]) << 24) | (UInt32(header[1]) << 16) | (UInt32(header[2]) << 8) | header[3];
    if (length > kMaxAppleEventFrame) {
        *tooLarge = true;
        return false;
    }
    body->resize(length);
    return length == 0 || readAll(fd, body->data(), length);
}

std::string errorReply(OSErr error, const char* text = nullptr)
{
    AppleEvent reply;
    AECreateAppleEvent(FOUR_CHAR_CODE("aevt"), FOUR_CHAR_CODE("ansr"), nullptr, 0, 0, &reply);
    SInt32 number = error;
    AEPutParamPtr(&reply, keyErrorNumber, typeSInt32, &number, sizeof number);
    if (text)
        AEPutParamPtr(&reply, keyErrorString, typeText, text, Size(std::strlen(text)));
    std::string out = flatten(reply);
    AEDisposeDesc(&reply);
    return out;
}

std::string stillWorkingFrame(bool taken)
{
    AppleEvent frame;
    AECreateAppleEvent(kCoreEventClass, kAEStillWorking, nullptr, 0, 0, &frame);
    const DescType what = taken ? kStillBeingHandled : kStillWaitingForTheRunLoop;
    AEPutParamPtr(&frame, keyDirectObject, typeEnumerated, &what, sizeof what);
    std::string out = flatten(frame);
    AEDisposeDesc(&frame);
    return out;
}

// How often a sender that allows `limitTicks` of silence hears that its request is still open: a
// third of its limit, between a tenth of a second and ten seconds.
std::chrono::milliseconds keepAlivePeriod(SInt32 limitTicks)
{
    const long long third = limitTicks > 0 ? (long long)limitTicks * 1000 / 60 / 3 : 10000;
    return std::chrono::milliseconds(std::clamp(third, 100LL, 10000LL));
}

// Waits until the peer sends the first byte of a frame: false when it closed, was closed to make
// room, or stayed silent for kScriptingIdleSeconds.
bool awaitRequest(Link& link)
{
    SocketState& s = state();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kScriptingIdleSeconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{link.fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
        if (s.stopping)
            return false;
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        std::lock_guard lock(s.mutex);
        if (link.evicted)
            return false;
        link.busy = true;
        return true;
    }
}

void serveConnection(std::shared_ptr<Link> link)
{
    SocketState& s = state();
    const int fd = link->fd;
    // A peer that stops in the middle of a frame, or does not read its answer, is let go after the
    // idle limit; a request's own run is not limited.
    timeval idle{kScriptingIdleSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
    while (!s.stopping) {
        {
            std::lock_guard lock(s.mutex);
            link->busy = false;
            link->idleSince = std::chrono::steady_clock::now();
        }
        if (!awaitRequest(*link))
            break;
        std::string body;
        bool tooLarge = false;
        if (!readFrame(fd, &body, &tooLarge)) {
            if (tooLarge)
                writeFrame(fd, errorReply(errAECorruptData));
            break;
        }
        AppleEvent event;
        if (Platform::ReadAppleEventFrame(reinterpret_cast<const unsigned char*>(body.data()), body.size(), &event) != noErr) {
            writeFrame(fd, errorReply(errAECorruptData));
            break;
        }
        // An FSSpec from another process would be read with this process's directory
        // numbers and could name a different file of the same name: such events are refused, and
        // files come as file URLs or paths.
        bool foreignFile = Platform::HoldsFileSpecification(event);
        SInt32 silenceLimit = 0;
        DescType limitType = 0;
        Size limitSize = 0;
        const bool keepsAlive = AEGetAttributePtr(&event, keySilenceLimitAttr, typeSInt32, &limitType, &silenceLimit,
                                                  sizeof silenceLimit, &limitSize) == noErr;
        AEDisposeDesc(&event);
        if (foreignFile) {
            writeFrame(fd, errorReply(errAEWrongDataType));
            continue;
        }
        UInt32 serial;
        {
            std::lock_guard lock(s.mutex);
            serial = s.nextSerial++;
            s.pending[serial].request = body;
        }
        EventRecord highLevel{};
        highLevel.what = kHighLevelEvent;
        highLevel.message = serial;
        if (Platform::PostEventRecord(highLevel) != noErr) {
            std::lock_guard lock(s.mutex);
            s.pending.erase(serial);
            writeFrame(fd, errorReply(errAEEventNotHandled));
            continue;
        }
        std::string reply;
        {
            std::unique_lock lock(s.mutex);
            const auto done = [&] { return s.stopping || s.pending[serial].answered; };
            if (keepsAlive) {
                // The sender hears that its request is open, however long the run takes; a sender
                // that went away is not told again, but its request still runs to its end.
                const auto period = keepAlivePeriod(silenceLimit);
                bool listening = true;
                while (!done()) {
                    if (s.answered.wait_for(lock, period, done) || !listening)
                        continue;
                    const std::string frame = stillWorkingFrame(s.pending[serial].taken);
                    lock.unlock();
                    listening = writeFrame(fd, frame);
                    lock.lock();
                }
            } else {
                s.answered.wait(lock, done);
            }
            reply = s.pending[serial].answered ? s.pending[serial].reply : errorReply(errAETimeout);
            s.pending.erase(serial);
            ++s.replying;
        }
        const bool written = writeFrame(fd, reply);
        {
            std::lock_guard lock(s.mutex);
            --s.replying;
        }
        s.answered.notify_all();
        if (!written)
            break;
    }
    // The fd is closed by whoever reaps this connection, so it is never reused while the
    // listener might still shut it down.
    link->finished = true;
}

}  // namespace

namespace Platform {

OSErr ReadAppleEventFrame(const unsigned char* bytes, std::size_t size, AppleEvent* event)
{
    AEInitializeDesc(event);
    if (!bytes && size > 0)
        return errAECorruptData;
    OSStatus status = AEUnflattenDesc(bytes, Size(size), event);
    if (status != noErr)
        return errAECorruptData;
    if (event->descriptorType != typeAppleEvent) {
        AEDisposeDesc(event);
        return errAECorruptData;
    }
    return noErr;
}

bool IsStillWorkingFrame(const AppleEvent& event, DescType* state)
{
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    DescType type = 0;
    Size size = 0;
    if (AEGetAttributePtr(&event, keyEventClassAttr, typeType, &type, &eventClass, sizeof eventClass, &size) != noErr ||
        AEGetAttributePtr(&event, keyEventIDAttr, typeType, &type, &eventID, sizeof eventID, &size) != noErr ||
        eventClass != kCoreEventClass || eventID != kAEStillWorking)
        return false;
    DescType what = 0;
    if (AEGetParamPtr(&event, keyDirectObject, typeEnumerated, &type, &what, sizeof what, &size) != noErr)
        what = kStillBeingHandled;
    if (state)
        *state = what;
    return true;
}

bool StartAppleEventSocket(const std::string& path, std::string* error)
{
    SocketState& s = state();
    StopAppleEventSocket();
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        if (error)
            *error = "socket path too long: " + path;
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Only a socket is replaced; any other file at the path is left alone.
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
        ::unlink(path.c_str());
    mode_t previous = ::umask(0077);
    int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(fd, 16) != 0) {
        if (error)
            *error = std::string(std::strerror(errno)) + ": " + path;
        ::close(fd);
        return false;
    }
    s.listener = fd;
    s.path = path;
    s.stopping = false;
    s.acceptThread = std::thread([fd] {
        SocketState& st = state();
        while (!st.stopping) {
            pollfd p{fd, POLLIN, 0};
            int ready = ::poll(&p, 1, 100);
            if (ready <= 0)
                continue;
            int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Connections whose peers have gone are joined here, so threads do not pile up. Only
            // this thread adds and removes connections while the socket listens.
            std::vector<std::shared_ptr<Link>> ended;
            std::shared_ptr<Link> makingRoom;
            {
                std::lock_guard lock(st.mutex);
                for (auto it = st.connections.begin(); it != st.connections.end();) {
                    if ((*it)->finished) {
                        ended.push_back(*it);
                        it = st.connections.erase(it);
                    } else {
                        ++it;
                    }
                }
                // Full: the connection idle longest makes room, so that silent peers cannot lock a
                // script out; when every one has a request open, the newcomer is refused.
                if (st.connections.size() >= kMaxScriptingConnections) {
                    auto oldest = st.connections.end();
                    for (auto it = st.connections.begin(); it != st.connections.end(); ++it)
                        if (!(*it)->busy && !(*it)->evicted && (oldest == st.connections.end() || (*it)->idleSince < (*oldest)->idleSince))
                            oldest = it;
                    if (oldest != st.connections.end()) {
                        makingRoom = *oldest;
                        makingRoom->evicted = true;
                        ::shutdown(makingRoom->fd, SHUT_RDWR);
                        st.connections.erase(oldest);
                    }
                }
            }
            if (makingRoom)
                ended.push_back(makingRoom);
            for (auto& link : ended) {
                // An evicted connection's thread sees the shutdown within its poll and ends.
                link->thread.join();
                ::close(link->fd);
            }
            std::lock_guard lock(st.mutex);
            if (st.connections.size() >= kMaxScriptingConnections) {
                (void)writeFrame(client, errorReply(errAEEventFailed, kTooManyConnectionsText));
                ::shutdown(client, SHUT_RDWR);
                ::close(client);
                continue;
            }
            auto link = std::make_shared<Link>();
            link->fd = client;
            link->thread = std::thread(serveConnection, link);
            st.connections.push_back(std::move(link));
        }
    });
    return true;
}

namespace {

// A folder only this user can enter: owned by us, a real directory (not a link), mode 0700.
bool privateFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

}  // namespace

std::string DefaultAppleEventSocketPath(const std::string& programName, std::string* error)
{
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = runtime;
    } else {
        folder = "/tmp/" + programName + "-" + std::to_string(::geteuid());
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = std::string(std::strerror(errno)) + ": " + folder;
            return {};
        }
    }
    // Another user's folder, or one others may enter, would let them talk to the program.
    if (!privateFolder(folder)) {
        if (error)
            *error = "not a private folder: " + folder;
        return {};
    }
    return folder + "/" + programName + ".sock";
}

void StopAppleEventSocket()
{
    SocketState& s = state();
    if (s.listener < 0)
        return;
    {
        // An event answered just before the stop (a quit, typically) still gets its answer out:
        // the connections write what they have before they are shut down.
        std::unique_lock lock(s.mutex);
        s.answered.wait_for(lock, std::chrono::seconds(2), [&] {
            if (s.replying > 0)
                return false;
            for (const auto& [serial, pending] : s.pending)
                if (pending.answered)
                    return false;
            return true;
        });
    }
    s.stopping = true;
    s.answered.notify_all();
    if (s.acceptThread.joinable())
        s.acceptThread.join();
    std::vector<std::shared_ptr<Link>> connections;
    {
        std::lock_guard lock(s.mutex);
        connections.swap(s.connections);
        // Connections blocked reading their peer wake up and end.
        for (auto& c : connections)
            ::shutdown(c->fd, SHUT_RDWR);
    }
    s.answered.notify_all();
    for (auto& c : connections) {
        c->thread.join();
        ::close(c->fd);
    }
    ::close(s.listener);
    ::unlink(s.path.c_str());
    s.listener = -1;
    std::lock_guard lock(s.mutex);
    s.pending.clear();
}

bool PendingAppleEvent(UInt32 message, AppleEvent* event)
{
    SocketState& s = state();
    std::string request;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.pending.find(message);
        if (it == s.pending.end() || it->second.answered)
            return false;
        request = it->second.request;
    }
    return ReadAppleEventFrame(reinterpret_cast<const unsigned char*>(request.data()), request.size(), event) == noErr;
}

}  // namespace Platform

OSErr AEProcessAppleEvent(const EventRecord* event)
{
    if (!event || event->what != kHighLevelEvent)
        return errAENotAppleEvent;
    UInt32 message = event->message;  // the record is packed: copy before binding references
    AppleEvent appleEvent;
    if (!Platform::PendingAppleEvent(message, &appleEvent))
        return errAENotAppleEvent;
    SocketState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (auto it = s.pending.find(message); it != s.pending.end())
            it->second.taken = true;
    }
    AppleEvent reply;
    AECreateAppleEvent(FOUR_CHAR_CODE("aevt"), FOUR_CHAR_CODE("ansr"), nullptr, 0, 0, &reply);
    OSErr result = Platform::detail::DispatchAppleEvent(&appleEvent, &reply);
    std::string flattened = flatten(reply);
    AEDisposeDesc(&reply);
    AEDisposeDesc(&appleEvent);
    {
        std::lock_guard lock(s.mutex);
        auto it = s.pending.find(message);
        if (it != s.pending.end()) {
            it->second.reply = flattened;
            it->second.answered = true;
        }
    }
    s.answered.notify_all();
    return result;
}

namespace Platform::detail {

namespace {

int connectTo(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One connection per socket path and sending thread, kept open between events.
struct ClientConnections {
    std::map<std::string, int> byPath;
    ~ClientConnections()
    {
        for (auto& [path, fd] : byPath)
            ::close(fd);
    }
};

}  // namespace

OSErr SendAppleEventToSocket(const std::string& path, const AppleEvent* event, AppleEvent* reply, long timeoutTicks)
{
    thread_local ClientConnections clients;
    // The limit is one of silence: the program says every so often that the request is still
    // open, and only a program that says nothing for the whole limit has not answered.
    AppleEvent sent;
    AEInitializeDesc(&sent);
    if (AEDuplicateDesc(event, &sent) != noErr)
        return errAEEventFailed;
    const SInt32 silenceLimit = SInt32(std::clamp<long>(timeoutTicks, -2, 0x7fffffffL));
    AEPutAttributePtr(&sent, keySilenceLimitAttr, typeSInt32, &silenceLimit, sizeof silenceLimit);
    std::string body = flatten(sent);
    AEDisposeDesc(&sent);
    // A kept connection may have been closed by the other side (it was idle too long, or made room
    // for another): reconnect once, unless the program has already said it took the request.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int& fd = clients.byPath[path];
        bool fresh = false;
        if (fd <= 0) {
            fd = connectTo(path);
            fresh = true;
            if (fd < 0) {
                clients.byPath.erase(path);
                return path.size() >= sizeof(sockaddr_un::sun_path) ? errAEUnknownAddressType : errAEEventFailed;
            }
        }
        timeval limit{};
        if (timeoutTicks > 0)
            limit = timeval{timeoutTicks / 60, (timeoutTicks % 60) * 1000000 / 60};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        // A refused newcomer finds its answer waiting even when its own frame no longer goes out.
        const bool written = writeFrame(fd, body);
        bool heard = false;
        std::string answer;
        bool tooLarge = false;
        // errno then tells a limit that ran out from a peer that closed.
        errno = 0;
        while (readFrame(fd, &answer, &tooLarge)) {
            heard = true;
            if (Platform::ReadAppleEventFrame(reinterpret_cast<const unsigned char*>(answer.data()), answer.size(), reply) != noErr)
                return errAEReplyNotValid;
            if (!Platform::IsStillWorkingFrame(*reply, nullptr)) {
                if (!written) {
                    ::close(fd);
                    clients.byPath.erase(path);
                }
                return noErr;
            }
            AEDisposeDesc(reply);
            errno = 0;
        }
        bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
        ::close(fd);
        clients.byPath.erase(path);
        if (timedOut)
            return errAETimeout;
        if (fresh || heard)
            return errAEEventFailed;
    }
    return errAEEventFailed;
}

}  // namespace Platform::detail
