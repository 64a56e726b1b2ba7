#include "UI/Cluster/ArrivalGate.h"

#include "BridgeGateWay/BridgeItems.h"
#include "Model/Contig.h"
#include "UI/Cluster/BridgeEvents.h"
#include "Utilities/Assert.h"

#include <QEvent>

#include <boost/asio/ip/tcp.hpp>

#include <sys/socket.h>

#include <exception>
#include <string>

void ArrivalGateLink::post(QEvent* event)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (stopped) {
        delete event;
        return;
    }
    deliver(event);
}

bool ArrivalGateLink::adoptSocket(int descriptor)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (stopped)
        return false;
    socketDescriptor = descriptor;
    return true;
}

void ArrivalGateLink::releaseSocket()
{
    std::lock_guard<std::mutex> lock(mutex);
    socketDescriptor = -1;
}

void ArrivalGateLink::stop()
{
    std::lock_guard<std::mutex> lock(mutex);
    stopped = true;
    // Shutting down, not closing: the descriptor stays the gate's until it closes the stream,
    // so it cannot be reused under the gate's feet.
    if (socketDescriptor >= 0)
        ::shutdown(socketDescriptor, SHUT_RDWR);
}

BridgeEvent* makeBridgeEvent(BridgeItem& item)
{
    if (auto* editor = dynamic_cast<AdvancedOptionsEditorBridgeItem*>(&item))
        return new AdvancedOptionsEditorBridgeEvent(static_cast<std::int32_t>(editor->type()));
    // Also a trim-ends item: its contig is inserted as it came.
    if (auto* insert = dynamic_cast<ContigInsertBridgeItem*>(&item)) {
        std::unique_ptr<HXModel::Contig> contig = insert->takeContig();
        return new ContigInsertBridgeEvent(contig);
    }
    if (dynamic_cast<ExitServerBridgeItem*>(&item))
        return new ExitServerBridgeEvent;
    if (auto* browser = dynamic_cast<ExternalDataBrowserBridgeItem*>(&item))
        return new ExternalDataBrowserBridgeEvent(browser->folder());
    if (auto* companion = dynamic_cast<ExternalDataBrowserAsCompanionBridgeItem*>(&item))
        return new ExternalDataBrowserAsCompanionBridgeEvent(companion->folder(), companion->delayMilliseconds());
    if (dynamic_cast<OpenAmbiguityHelperBridgeItem*>(&item))
        return new OpenAmbiguityHelperBridgeEvent;
    if (auto* fastQc = dynamic_cast<FastQcResultsViewerBridgeItem*>(&item)) {
        std::vector<std::string> paths;
        for (const auto& path : fastQc->resultsPaths())
            paths.push_back(path.string());
        return new FastQcResultsViewerBridgeEvent(fastQc->verifyLargeSelection(), std::move(paths));
    }
    return nullptr;
}

namespace {

using boost::asio::ip::tcp;

// Connects to the first resolved address that accepts. Only numeric forms resolve: a host name
// throws here (no name service is asked). A connection nobody accepts leaves the stream failed.
void connect(tcp::iostream& stream, const AddressAndPort& address)
{
    boost::asio::io_context context;
    tcp::resolver resolver(context);
    const auto endpoints = resolver.resolve(address.host, std::to_string(address.port),
                                            tcp::resolver::numeric_host | tcp::resolver::numeric_service);
    stream.setstate(std::ios::failbit);
    for (const auto& entry : endpoints) {
        stream.clear();
        stream.connect(entry.endpoint());
        if (stream)
            return;
    }
    stream.setstate(std::ios::failbit);
}

void readItems(tcp::iostream& stream, ArrivalGateLink& link)
{
    for (;;) {
        if (stream.fail()) {
            link.post(new ExitServerBridgeEvent);
            return;
        }
        // The reporter of this thread only logs a failed check and returns, so an item whose
        // reading failed one (a contig breaking its bases' invariant) would go on into the open
        // project and take edits: it is refused here, and the items after it still come.
        const unsigned long failuresBefore = HXUtilities::assertFailuresOnThisThread();
        std::unique_ptr<BridgeItem> item = readBridgeItem(stream, arrivalItemByteLimit, arrivalItemCountLimit);
        if (!item)
            throw std::runtime_error("bridge item without an object");
        const bool more = item->more();
        std::unique_ptr<BridgeEvent> event(makeBridgeEvent(*item));
        if (!event)
            throw std::runtime_error("bridge item of an unknown kind");
        if (HXUtilities::assertFailuresOnThisThread() != failuresBefore) {
            const auto* contig = dynamic_cast<ContigInsertBridgeEvent*>(event.get());
            link.post(new RefusedItemBridgeEvent(contig && contig->peekContig() ? contig->peekContig()->name() : ""));
        } else
            link.post(event.release());
        if (!more)
            return;
    }
}

} // namespace

void runArrivalGate(AddressAndPort address, std::shared_ptr<ArrivalGateLink> link)
{
    tcp::iostream stream;
    try {
        connect(stream, address);
    } catch (const std::exception& error) {
        link->post(new ArrivalGateExceptionBridgeEvent(error.what()));
        return;
    }
    if (stream && !link->adoptSocket(stream.socket().native_handle()))
        return;
    try {
        readItems(stream, *link);
    } catch (const std::exception& error) {
        link->post(new ArrivalGateExceptionBridgeEvent(error.what()));
    }
    link->releaseSocket();
    stream.close();
}
