// The sending end of the companion link: a listening socket on the first free port of the range,
// then the one accepted connection on which every bridge item is written as its own archive.
//
//   construction   bind + listen (no address reuse, backlog 128) on the first port that binds
//   start(child)   waits for CorvantServer's connection: refuses connections from any other
//                  process, gives up when the child exits or the wait times out
//   send(item)     writes one archive and flushes it; any failure -> SocketCommFailure
// Writes never raise SIGPIPE: a closed peer is an error of the send.
#pragma once

#include "BridgeGateWay/PortInterval.h"

#include <chrono>
#include <memory>

class BridgeItem;
class ChildProcess;

class DepartureGate {
public:
    // Throws boost::system::system_error carrying the last bind error (0 for an empty range).
    explicit DepartureGate(const AddressAndPortRange& candidates);
    ~DepartureGate();
    DepartureGate(const DepartureGate&) = delete;
    DepartureGate& operator=(const DepartureGate&) = delete;

    // Accepts the connection of `companion` (the launched CorvantServer): a connection from any
    // other process is closed and the wait goes on. Throws boost::system::system_error when the
    // companion exits first (ECHILD), the wait lasts longer than `timeout` (ETIMEDOUT) or accept
    // fails.
    void start(ChildProcess& companion, std::chrono::milliseconds timeout);
    // Throws SocketCommFailure when the item cannot be written or flushed.
    void send(const BridgeItem& item);
    AddressAndPort addressAndPort() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl;
};
