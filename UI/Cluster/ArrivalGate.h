// The receiving end of the bridge: a thread that connects once to the bridge's address and port,
// reads bridge items one after another and posts one bridge event per item to the GUI thread.
//
// States: connecting -> reading -> finished. Finished is reached exactly once and leaves exactly
// one final event behind: ExitServerBridgeEvent (the exit item, or a stream that is no longer good
// before an item: nothing listening, the peer gone) or ArrivalGateExceptionBridgeEvent (a reading
// error: a bad header, an unknown class, a damaged or truncated item, an item over the size
// limit). Either ends the server with status 0.
//
// Stopping: the link's owner calls ArrivalGateLink::stop before its receiver goes away. From then
// on nothing is posted (events are deleted instead) and the socket is shut down, which wakes a
// blocked read; the owner then joins the thread.
#pragma once

#include "BridgeGateWay/PortInterval.h"

#include <boost/function.hpp>

#include <memory>
#include <mutex>

class QEvent;
class BridgeItem;
class BridgeEvent;

class ArrivalGateLink {
public:
    // deliver takes ownership of each event (QCoreApplication::postEvent to the cluster).
    explicit ArrivalGateLink(boost::function<void(QEvent*)> deliver) : deliver(std::move(deliver)) { }

    // Hands the event on, or deletes it once the link has been stopped.
    void post(QEvent* event);
    // Registers the connected socket so that stop can shut it down; false when already stopped.
    bool adoptSocket(int socketDescriptor);
    void releaseSocket();
    void stop();

private:
    std::mutex mutex;
    boost::function<void(QEvent*)> deliver;
    int socketDescriptor = -1;
    bool stopped = false;
};

// The thread's body; never throws.
void runArrivalGate(AddressAndPort address, std::shared_ptr<ArrivalGateLink> link);

// The event for one item; null for an item of no known kind. The item's contig moves into the
// event.
BridgeEvent* makeBridgeEvent(BridgeItem& item);
