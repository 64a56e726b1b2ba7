// The packet server's accept cycle (see the header for its states).
#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"

#include "DeroraraduvGUI/Packets/SocketPacketReader.h"
#include "DeroraraduvGUI/Packets/SocketPacketWriter.h"

#include <boost/asio/ip/address_v4.hpp>

using boost::asio::ip::tcp;

ReadweaverToDeroraraduvCommServer::ReadweaverToDeroraraduvCommServer(const ReadweaverToDeroraraduvCommConfig& config)
    : config(config)
    , acceptor(ioService)
    , answerPollTimer(ioService)
    , closeTimer(ioService)
{
    const tcp::endpoint endpoint(boost::asio::ip::address_v4::loopback(), std::uint16_t(config.port));
    acceptor.open(endpoint.protocol());
    // Has to come between open and bind, since the option needs an open socket and affects the
    // bind itself.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    // From here on the system queues incoming connections, but none is served until listen()
    // starts an accept and start() runs the I/O thread.
    acceptor.listen();
}

ReadweaverToDeroraraduvCommServer::~ReadweaverToDeroraraduvCommServer()
{
    boost::system::error_code ignored;
    acceptor.cancel(ignored);
    acceptor.close(ignored);
    answerPollTimer.cancel();
    closeTimer.cancel();
    ioService.stop();
    // The I/O thread's lambda holds a share of the server, so the last share can be released on
    // that very thread. A thread cannot join itself, and destroying a joinable std::thread ends
    // the program, hence the detach.
    if (ioThread.joinable()) {
        if (ioThread.get_id() == std::this_thread::get_id())
            ioThread.detach();
        else
            ioThread.join();
    }
}

// Call listen() first: run() returns as soon as nothing is pending. The server must be owned by a
// shared_ptr, or shared_from_this() throws.
void ReadweaverToDeroraraduvCommServer::start()
{
    if (ioThread.joinable())
        return;
    ioThread = std::thread([self = shared_from_this()] { self->ioService.run(); });
}

// Starts one accept only; each path that ends a connection calls this again for the next client.
// The result says that the accept was started, while its own failure reaches
// newLocalSocketConnection.
bool ReadweaverToDeroraraduvCommServer::listen(PacketCallback callback)
{
    if (stopping)
        return false;
    try {
        packetCallback = std::move(callback);
        // Each accept gets a new socket object; handlers reach the current one through this
        // member.
        socket = std::make_shared<tcp::socket>(ioService);
        acceptor.async_accept(*socket, [self = shared_from_this()](const boost::system::error_code& error) {
            self->newLocalSocketConnection(error);
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ReadweaverToDeroraraduvCommServer::stopListening()
{
    // Posted so that the acceptor is touched on the I/O thread, where the handlers use it. It
    // stays open, so listen() can start another accept later.
    boost::asio::post(ioService, [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->acceptor.cancel(ignored);
    });
}

// The separate flag lets an empty text count as an answer. returnToClient picks the text up at its
// next poll; a second call before that replaces the first.
void ReadweaverToDeroraraduvCommServer::setReturnMessage(const std::string& text)
{
    std::lock_guard lock(answerMutex);
    answer = text;
    answerReady = true;
}

void ReadweaverToDeroraraduvCommServer::shutdown()
{
    auto stopAll = [this] {
        // Set before anything is cancelled, so that handlers running afterwards return early and
        // listen() refuses to start a new accept.
        stopping = true;
        boost::system::error_code ignored;
        acceptor.cancel(ignored);
        acceptor.close(ignored);
        answerPollTimer.cancel();
        closeTimer.cancel();
        if (reader)
            reader->detach();
        reader.reset();
        if (socket)
            socket->close(ignored);
    };
    if (ioThread.joinable() && ioThread.get_id() != std::this_thread::get_id()) {
        // The bare this in stopAll is enough here, because the caller waits in join() until it has
        // run.
        boost::asio::post(ioService, stopAll);
        ioThread.join();
    } else {
        stopAll();
        // Without a running thread the aborted handlers (each holding a share of the server) would
        // never run and never let go: run them here.
        ioService.restart();
        ioService.poll();
    }
    packetCallback = nullptr;
}

// With a configured port of 0 this is how to learn the port the system chose. Gives -1 once the
// acceptor is closed.
int ReadweaverToDeroraraduvCommServer::boundPort() const
{
    boost::system::error_code error;
    const auto endpoint = acceptor.local_endpoint(error);
    return error ? -1 : endpoint.port();
}

void ReadweaverToDeroraraduvCommServer::newLocalSocketConnection(const boost::system::error_code& error)
{
    if (error || stopping)
        return; // cancelled by stopListening or shutdown: the server stops accepting

    boost::system::error_code peerError;
    const auto peer = socket->remote_endpoint(peerError);
    if (peerError || !peer.address().is_loopback()) {
        // Only the bridge on this machine may talk to us.
        dropConnectionAndListen();
        return;
    }

    {
        // Cleared before the reader starts, so an answer left over from the previous client cannot
        // be sent to this one.
        std::lock_guard lock(answerMutex);
        answerReady = false;
        answer.clear();
    }
    // The server owns the reader, so a strong share in the reader's failure callback would form a
    // cycle that keeps both alive.
    std::weak_ptr<ReadweaverToDeroraraduvCommServer> weakSelf = shared_from_this();
    if (reader)
        reader->detach();
    reader = std::make_shared<SocketPacketReader>(socket, packetCallback,
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->packetReaderFailed();
        },
        config.readTimeout, config.maximumPacketLength);
    reader->start();
    // Polling runs alongside the reading, not after it. With the default interval of 1000 ms, an
    // answer set 2300 ms after the accept goes out at about 3000 ms.
    answerPollTimer.expires_after(config.answerPollInterval);
    answerPollTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) { self->returnToClient(error); });
}

void ReadweaverToDeroraraduvCommServer::returnToClient(const boost::system::error_code& error)
{
    if (error == boost::asio::error::operation_aborted || stopping)
        return;
    std::string text;
    {
        std::lock_guard lock(answerMutex);
        if (!answerReady) {
            answerPollTimer.expires_after(config.answerPollInterval);
            answerPollTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) { self->returnToClient(error); });
            return;
        }
        // Copied so that the lock is released before the network write and setReturnMessage never
        // waits for a client.
        text = answer;
    }
    try {
        SocketPacketWriter(socket).sendMessage(text);
    } catch (const boost::system::system_error&) {
        // The client has gone: drop it and serve the next one.
        dropConnectionAndListen();
        return;
    }
    if (reader)
        reader->detach();
    reader.reset();
    // The timer and the receive below are armed together: the receive notices the client's close,
    // and the timer ends that receive if the client stays silent.
    closeTimer.expires_after(config.closeTimeout);
    closeTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        if (error == boost::asio::error::operation_aborted || self->stopping)
            return;
        boost::system::error_code ignored;
        self->socket->cancel(ignored); // the pending receive ends with an error and drops the client
    });
    socket->async_receive(boost::asio::buffer(receiveBuffer),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t) { self->expectingSocketClose(error); });
}

void ReadweaverToDeroraraduvCommServer::expectingSocketClose(const boost::system::error_code& error)
{
    closeTimer.cancel();
    if (stopping)
        return;
    // Both an orderly close and a reset mean that the client has gone after its answer was
    // written.
    if (error == boost::asio::error::eof || error == boost::asio::error::connection_reset) {
        packetReaderSuccessful();
        return;
    }
    // Further bytes after the answer, a failed receive or the close time-out: the exchange is over
    // either way, so the connection is closed and the next client served.
    dropConnectionAndListen();
}

void ReadweaverToDeroraraduvCommServer::packetReaderSuccessful()
{
    reader.reset();
    boost::system::error_code ignored;
    socket->close(ignored);
    acceptor.cancel(ignored);
    // listen() takes its parameter by value, so it gets a copy of the member and can move that
    // back into it.
    listen(packetCallback);
}

void ReadweaverToDeroraraduvCommServer::packetReaderFailed()
{
    // Without this the poll armed for the failed connection would go on and run beside the one
    // armed for the next client.
    answerPollTimer.cancel();
    dropConnectionAndListen();
}

// Shared end of the failure paths: a refused peer, a failed read, a failed answer write, or
// anything but a close after the answer.
void ReadweaverToDeroraraduvCommServer::dropConnectionAndListen()
{
    if (reader)
        reader->detach();
    reader.reset();
    boost::system::error_code ignored;
    if (socket)
        socket->close(ignored);
    // A closed acceptor means that the server is shutting down, so no new accept is started.
    if (!acceptor.is_open())
        return;
    acceptor.cancel(ignored);
    listen(packetCallback);
}

// The answer holds only for the moment of the probe: another program can take the port before the
// server binds it, and the constructor then throws.
bool ReadweaverToDeroraraduvCommServer::isLocalPortAvailable(std::uint16_t port)
{
    boost::asio::io_context context;
    tcp::socket probe(context);
    boost::system::error_code error;
    probe.open(tcp::v4(), error);
    if (error)
        return false;
    probe.bind(tcp::endpoint(boost::asio::ip::address_v4::loopback(), port), error);
    // Closing reports into its own variable, so the result of the bind survives for the return.
    boost::system::error_code ignored;
    probe.close(ignored);
    return !error;
}

// Tries the ports in ascending order, both ends included: with 56840 taken and 56841 free it
// returns 56841.
int ReadweaverToDeroraraduvCommServer::findAvailableDeroraraduvPort()
{
    for (int port = firstDeroraraduvPort; port <= lastDeroraraduvPort; ++port) {
        if (isLocalPortAvailable(std::uint16_t(port)))
            return port;
    }
    return -1;
}
