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

#include <cstddef>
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

// What the gate accepts of one item. Contigs are the only large items: one of 10^5 reads of 1 kb is
// about 0.8 GB of archive text. Counts and string lengths are bounded apart from the size, since
// the reader allocates a collection before its elements arrive: 2^24 elements (a read or consensus
// of 16 M columns, 16 M reads) is far beyond a real contig, and a damaged or hostile count claims
// at most 2^24 elements of the widest kind before the item is refused.
inline constexpr std::size_t arrivalItemByteLimit = std::size_t(1) << 30;
inline constexpr std::size_t arrivalItemCountLimit = std::size_t(1) << 24;

// The thread's body; never throws.
void runArrivalGate(AddressAndPort address, std::shared_ptr<ArrivalGateLink> link);

// The event for one item; null for an item of no known kind. The item's contig moves into the
// event.
BridgeEvent* makeBridgeEvent(BridgeItem& item);
