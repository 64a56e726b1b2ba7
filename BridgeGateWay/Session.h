// The one companion link of the library: a state machine whose state is one object, replaced as a
// whole on every transition.
//
//   not started (3) --start ok--> running (0) --send fails--> failed (5)
//        |  ^                         |
//        |  +--------- stop ----------+   (stop from any state gives "not started")
//        +--start fails--> failed (2, 4 or 6)
// start is allowed only when not started ("Process already started!" otherwise). Used from
// Readweaver's main thread only.
#pragma once

#include "BridgeGateWay/PortInterval.h"

#include <chrono>
#include <memory>
#include <string>

class BridgeItem;
class ChildProcess;
class DepartureGate;

class CommunicationProcessBase {
public:
    virtual ~CommunicationProcessBase() = default;
    virtual void send(const BridgeItem&) { }
    virtual int failedState() const = 0;
};

class CommunicationProcessNotStarted : public CommunicationProcessBase {
public:
    int failedState() const override { return 3; }
};

class CommunicationProcessFailed : public CommunicationProcessBase {
public:
    explicit CommunicationProcessFailed(int code) : code(code) { }
    int failedState() const override { return code; }

private:
    int code;
};

// CorvantServer running and connected. Exists only fully connected: construction returns after
// the launched program has connected, or raises.
class CommunicationProcess : public CommunicationProcessBase {
public:
    // Throws SocketCreationFailure (no port, or no connection from the launched program) or
    // LaunchFailure. A launched program that does not connect is stopped before the throw.
    CommunicationProcess(const std::string& folder, const std::string& name, const std::string& host, const PortInterval& ports);
    ~CommunicationProcess() override;
    // Throws SocketCommFailure; the connection is then closed.
    void send(const BridgeItem& item) override;
    int failedState() const override { return 0; }

    // How long start() waits for CorvantServer to connect (30 s unless changed).
    static void setConnectTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds connectTimeout();

    pid_t companionProcessId() const;
    AddressAndPort listeningOn() const;

private:
    std::shared_ptr<DepartureGate> gate;
    std::shared_ptr<ChildProcess> child;
};

class Session {
public:
    Session();
    ~Session();
    void start(const char* folder, const char* name);
    void stop();
    // Failures of the bridge's kinds become the failed state; nothing is raised.
    void send(const BridgeItem& item);
    void setFailed(const VXRException& failure);
    int failedState() const;
    // The running state, or null (tests look at the companion through it).
    const CommunicationProcess* running() const;

    static Session& instance();

private:
    std::shared_ptr<CommunicationProcessBase> state;
};
