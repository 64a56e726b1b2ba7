// The link operations and the record of the launched RW Zerodivovav.
#include "BridgeGateWay/DeroraraduvLink.h"

#include "BridgeGateWay/ConnectToServer.h"
#include "BridgeGateWay/DeroraraduvClient.h"
#include "BridgeGateWay/FailureCodes.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "Utilities/Paths.h"

#include <csignal>
#include <memory>
#include <mutex>
#include <new>
#include <sys/wait.h>
#include <thread>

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

struct State {
    std::shared_ptr<Launched> child;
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

void killRecorded()
{
    const std::shared_ptr<Launched> launched = state().child;
    if (!launched)
        return;
    std::lock_guard lock(launched->mutex);
    if (!launched->ended)
        ::kill(-launched->id, SIGKILL);
}

enum class Delivery { Failed, Answered, AnswerLost };

Delivery deliver(ReadweaverToDeroraraduvCommClient& client, const char* packet, std::string* answer)
{
    if (!vxr::connectToServer(client))
        return Delivery::Failed;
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
        Delivery outcome = deliver(client, packet, answer);
        if (outcome == Delivery::Failed) {
            killRecorded();
            if (state().restartForbidden) {
                state().running = false;
                return "NotRunning";
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
            start(port);
            outcome = deliver(client, packet, answer);
        }
        if (outcome == Delivery::Answered)
            return answer ? *answer : std::string();
        storeOperationCode(UnknownVXRException);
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

int findAvailablePort() { return ReadweaverToDeroraraduvCommServer::findAvailableDeroraraduvPort(); }

} // namespace vxr::deroraraduv
