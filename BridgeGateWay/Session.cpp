// The bridge session and its running state, CommunicationProcess.
#include "BridgeGateWay/Session.h"

#include "BridgeGateWay/BridgeItems.h"
#include "BridgeGateWay/DepartureGate.h"
#include "BridgeGateWay/Services/PlatformHelpers.h"
#include "Utilities/Assert.h"

#include <atomic>
#include <boost/system/system_error.hpp>

namespace {

// Keeps one companion process connected through a local socket and records how that went in a
// replaceable state object. Session starts in the not-started state; start swaps in a
// CommunicationProcess, and a VXRException from starting or sending swaps in a failed state that
// keeps the exception's type. CommunicationProcess owns the gate and the child, and its destructor
// asks the companion to exit. This timeout is shared by all of them and is atomic, so it can be
// changed from another thread.
std::atomic<long> connectTimeoutMilliseconds { 30000 };

} // namespace

// Read once per launch, so a change affects only processes constructed afterwards.
void CommunicationProcess::setConnectTimeout(std::chrono::milliseconds timeout)
{
    connectTimeoutMilliseconds = long(timeout.count());
}

std::chrono::milliseconds CommunicationProcess::connectTimeout()
{
    return std::chrono::milliseconds(connectTimeoutMilliseconds.load());
}

CommunicationProcess::CommunicationProcess(const std::string& folder, const std::string& name, const std::string& host,
    const PortInterval& ports)
{
    try {
        // The gate comes first because the child's command line carries the address and port it
        // listens on.
        gate = std::make_shared<DepartureGate>(AddressAndPortRange(host, ports));
    } catch (const boost::system::system_error&) {
        throw SocketCreationFailure();
    }
    try {
        const std::string exe = folder + "/" + name;
        // Launch errors are std::system_error, while the gate's are boost::system::system_error.
        // The types are unrelated, so each step needs its own handler.
        child = std::make_shared<ChildProcess>(exe, AddressAndPortArg(gate->addressAndPort()).cmdLineArg());
    } catch (const std::system_error&) {
        gate.reset();
        child.reset();
        throw LaunchFailure();
    }
    try {
        gate->start(*child, connectTimeout());
    } catch (const boost::system::system_error&) {
        // A companion that never connected is of no use and must not linger.
        gate.reset();
        // The destructor does not run when a constructor throws, so the child has to be stopped
        // here. A failure to stop it is dropped so that the caller still gets
        // SocketCreationFailure.
        try {
            child->stop();
        } catch (const std::system_error&) {
        }
        child.reset();
        throw SocketCreationFailure();
    }
}

CommunicationProcess::~CommunicationProcess()
{
    // The gate is already gone if an earlier send failed, and then no exit message is tried.
    if (gate) {
        try {
            gate->send(ExitServerBridgeItem());
        } catch (const SocketCommFailure&) {
            gate.reset();
            if (child)
                child->stop();
        }
    }
    gate.reset();
    child.reset();
}

void CommunicationProcess::send(const BridgeItem& item)
{
    try {
        gate->send(item);
    } catch (const SocketCommFailure&) {
        // Dropping the gate keeps the destructor from sending over the broken connection again.
        gate.reset();
        throw;
    }
}

pid_t CommunicationProcess::companionProcessId() const
{
    // The child outlives a failed send, so this can still give an id when listeningOn has only a
    // default address.
    return child ? child->processId() : -1;
}

AddressAndPort CommunicationProcess::listeningOn() const
{
    return gate ? gate->addressAndPort() : AddressAndPort();
}

Session::Session() : state(std::make_shared<CommunicationProcessNotStarted>()) { }

Session::~Session()
{
    try {
        stop();
    } catch (...) {
        // At unload nothing is left to report a failed kill to.
    }
}

Session& Session::instance()
{
    static Session session;
    return session;
}

void Session::start(const char* folder, const char* name)
{
    // Code 3 is the only state from which a start is accepted; stop leads back to the not-started
    // state.
    HXASSERT(state->failedState() == 3, "Process already started!");
    const std::string folderText = folder ? folder : "";
    const std::string nameText = name ? name : "";
    const std::string host = "127.0.0.1";
    try {
        const PortInterval ports = CommunicationPreferences::portInterval();
        // The state is assigned only after the constructor has succeeded, so a failed launch never
        // leaves a half-built process in it.
        state = std::make_shared<CommunicationProcess>(folderText, nameText, host, ports);
    } catch (const VXRException& failure) {
        setFailed(failure);
    }
}

void Session::stop()
{
    // The not-started state is in place before the old process is destroyed, so the session
    // already has a valid state while the companion shuts down.
    std::shared_ptr<CommunicationProcessBase> previous = std::move(state);
    state = std::make_shared<CommunicationProcessNotStarted>();
    previous.reset();
}

void Session::send(const BridgeItem& item)
{
    try {
        state->send(item);
    } catch (const VXRException& failure) {
        setFailed(failure);
    }
}

void Session::setFailed(const VXRException& failure)
{
    state = std::make_shared<CommunicationProcessFailed>(failure.type());
}

int Session::failedState() const
{
    return state->failedState();
}

const CommunicationProcess* Session::running() const
{
    // Null unless a process is running. The session keeps ownership, and the pointer is good only
    // until stop or a failed send replaces the state.
    return dynamic_cast<const CommunicationProcess*>(state.get());
}
