// The link operations and the record of the launched RW Zerodivovav.
#include "BridgeGateWay/DeroraraduvLink.h"

#include "BridgeGateWay/ConnectToServer.h"
#include "BridgeGateWay/DeroraraduvClient.h"
#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"
#include "Utilities/Paths.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vxr::deroraraduv {

namespace {

// One launched process: a thread of its own waits for its end, marks it ended under the lock and
// only then collects it, so a kill made under the lock never reaches a process id the system has
// handed on.
struct Launched {
    pid_t id = -1;
    std::mutex mutex;
    bool ended = false;
};

void watch(const std::shared_ptr<Launched>& launched)
{
    std::thread([launched] {
        siginfo_t info {};
        while (::waitid(P_PID, id_t(launched->id), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        std::lock_guard lock(launched->mutex);
        launched->ended = true;
        int status = 0;
        while (::waitpid(launched->id, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// A port of the range that this program has chosen is held under a name of its own among the
// machine's abstract local sockets (the system lets go of the name when the program ends, however
// it ends), until the program chooses again. The bind test alone left a gap between the choice and
// the moment its RW Zerodivovav, seconds later, bound the port: two programs choosing in that gap
// both took the first free port, the RW Zerodivovav started second could not bind it and left, and
// its Readweaver handed its sequences to the other program's RW Zerodivovav, whose windows are on
// another person's screen. Held first and tested afterwards, a port is never taken twice.
class PortReservation {
public:
    PortReservation() = default;
    PortReservation(const PortReservation&) = delete;
    PortReservation& operator=(const PortReservation&) = delete;
    ~PortReservation() { release(); }

    // Whether this program now holds the port; false while another program holds it.
    bool take(int port)
    {
        release();
        const int socketNumber = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socketNumber < 0)
            return false;
        // An abstract name: a leading zero byte, then the name, not terminated.
        const std::string name = "readweaver-zerodivovav-port-" + std::to_string(port);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        name.copy(address.sun_path + 1, sizeof address.sun_path - 1);
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(socketNumber, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
            ::close(socketNumber);
            return false;
        }
        held = socketNumber;
        return true;
    }
    void release()
    {
        if (held >= 0)
            ::close(held);
        held = -1;
    }

private:
    int held = -1;
};

struct State {
    std::shared_ptr<Launched> child;
    PortReservation port;
    bool restartForbidden = false;
    bool running = false;
    std::chrono::milliseconds answerTimeout = ReadweaverToDeroraraduvCommClient::defaultAnswerTimeout;
};

State& state()
{
    static State link;
    return link;
}

bool runs(const std::shared_ptr<Launched>& launched)
{
    if (!launched)
        return false;
    std::lock_guard lock(launched->mutex);
    return !launched->ended;
}

// Whether the RW Zerodivovav this program started last has ended; false when none was started.
bool endedRecorded()
{
    const std::shared_ptr<Launched> launched = state().child;
    return launched && !runs(launched);
}

void killRecorded()
{
    const std::shared_ptr<Launched> launched = state().child;
    if (!launched)
        return;
    std::lock_guard lock(launched->mutex);
    if (!launched->ended)
        ::kill(-launched->id, SIGKILL);
}

// NotConnected: no connection was taken in all of connectToServer's attempts, so nothing was sent.
enum class Delivery { NotConnected, Failed, Answered, AnswerLost };

Delivery deliver(ReadweaverToDeroraraduvCommClient& client, const char* packet, std::string* answer)
{
    if (!vxr::connectToServer(client))
        return Delivery::NotConnected;
    if (answer) {
        if (!client.send(packet, *answer))
            return Delivery::Failed;
        return client.answerWasLost() ? Delivery::AnswerLost : Delivery::Answered;
    }
    return client.send(packet) ? Delivery::Answered : Delivery::Failed;
}

ReadweaverToDeroraraduvCommClient clientFor(int port)
{
    ReadweaverToDeroraraduvCommConfig config;
    config.port = port;
    return ReadweaverToDeroraraduvCommClient(config, state().answerTimeout);
}

// One delivery with the restart policy; answer is null for the form without an answer. Returns
// the text the caller gets.
std::string send(const char* packet, int port, std::string* answer)
{
    ReadweaverToDeroraraduvCommClient client = clientFor(port);
    try {
        // An RW Zerodivovav this program started and has seen end (it crashed, or someone ended
        // it) listens nowhere: the connection attempts would only spend their five and a half
        // seconds before the restart, with nothing on the person's screen all that while.
        const bool endedBefore = endedRecorded();
        Delivery outcome = endedBefore ? Delivery::Failed : deliver(client, packet, answer);
        if (outcome == Delivery::Failed || outcome == Delivery::NotConnected) {
            killRecorded();
            if (state().restartForbidden) {
                state().running = false;
                return "NotRunning";
            }
            // One that had to be ended here is given time to let go of the port; one already
            // collected has let go of it.
            if (!endedBefore)
                std::this_thread::sleep_for(std::chrono::seconds(2));
            start(port);
            outcome = deliver(client, packet, answer);
        }
        if (outcome == Delivery::Answered)
            return answer ? *answer : std::string();
        // Started again and still no connection in five and a half seconds: RW Zerodivovav runs
        // but does not listen (a broken installation, or one too busy to start). Nothing reached
        // it, which the person is told rather than "An unknown exception".
        if (outcome == Delivery::NotConnected) {
            storeOperationCode(DeroraraduvNotListening);
            return {};
        }
        // Delivered but unanswered: sending again would hand the same sequences over twice to an
        // RW Zerodivovav that may already have made a session of them, so the person is told
        // instead, and the next send starts it again if it has ended.
        storeOperationCode(outcome == Delivery::AnswerLost ? DeroraraduvAnswerLost : UnknownVXRException);
        return {};
    } catch (const std::bad_alloc&) {
        storeOperationCode(OutOfMemoryVXRException);
        try {
            deliver(client, "Failed", nullptr);
        } catch (...) {
        }
        return {};
    } catch (const std::exception&) {
        storeOperationCode(UnknownVXRException);
        return {};
    }
}

} // namespace

void setDontRestart() { state().restartForbidden = true; }
void setRestart() { state().restartForbidden = false; }
bool isRunning() { return state().running; }
void setAnswerTimeout(std::chrono::milliseconds timeout) { state().answerTimeout = timeout; }
bool recordedProcessRuns() { return runs(state().child); }

void start(int port)
{
    if (runs(state().child)) {
        // One RW Zerodivovav at a time: the one already running serves this port's caller.
        state().running = true;
        return;
    }
    try {
        namespace process = Services::process;
        const process::child started = process::executor().exec(process::paths(HXUtilities::Paths::deroraraduvExePath()),
            process::args { std::to_string(port), "c:\\data", "Individual" }, process::environment(),
            process::throw_on_launch_error<Services::ExternalProcessNotFound>());
        auto launched = std::make_shared<Launched>();
        launched->id = started.id();
        watch(launched);
        state().child = launched;
    } catch (const Services::ExternalProcessNotFound&) {
        storeOperationCode(ExecutableNotFound);
        return;
    } catch (const std::exception&) {
        storeOperationCode(UnknownVXRException);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state().running = true;
}

std::string sendWithResponse(const char* packet, int port)
{
    std::string answer;
    return send(packet, port, &answer);
}

void sendWithoutResponse(const char* packet, int port) { send(packet, port, nullptr); }

void quit(const char* packet, int port)
{
    sendWithoutResponse(packet, port);
    state().child.reset();
    state().running = false;
}

int findAvailablePort()
{
    // The first port of the range that no program holds and nothing has bound; the one this
    // program held before is let go of first, so that it may be chosen again.
    PortReservation& reservation = state().port;
    reservation.release();
    for (int port = ReadweaverToDeroraraduvCommServer::firstDeroraraduvPort; port <= ReadweaverToDeroraraduvCommServer::lastDeroraraduvPort;
         ++port) {
        if (!reservation.take(port))
            continue;
        if (ReadweaverToDeroraraduvCommServer::isLocalPortAvailable(std::uint16_t(port)))
            return port;
    }
    reservation.release();
    return -1;
}

} // namespace vxr::deroraraduv
