// RW Zerodivovav' end of the packet link: a TCP server on 127.0.0.1 that serves one connection at a
// time. Per connection: accept -> read one packet (SocketPacketReader) -> hand it, as wide text, to the
// packet callback -> poll until the program has set the answer -> write the answer -> wait for the
// client's close -> accept the next connection.
//
//   listen ─▶ newLocalSocketConnection ─▶ returnToClient (polls) ─▶ expectingSocketClose ─▶ packetReaderSuccessful ─▶ listen
//                  │                            (answer written)            │ other data, error or time-out
//                  └─ read error / time-out ─▶ packetReaderFailed ─▶ listen ◀┘
//
// All network work, the packet callback included, runs on the server's one I/O thread; the answer is
// set from the GUI thread (setReturnMessage) and handed over under a mutex. Every pending operation
// holds a share of the server, so it lives while any is pending; shutdown() ends them all.
//
// Beyond the original design: only loopback peers are served (a connection from elsewhere is closed
// at once), a frame length above the bound or below 0 ends the connection at once, a failed answer
// write drops the connection, and a client that neither closes nor sends after its answer is dropped
// after closeTimeout.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "DeroraraduvGUI/Packets/PacketFrame.h"

class SocketPacketReader;

struct ReadweaverToDeroraraduvCommConfig {
    int port = 0;
    // How often the server looks whether the answer has been set.
    std::chrono::milliseconds answerPollInterval { 1000 };
    // From the accept to the packet's last byte.
    std::chrono::milliseconds readTimeout { 30000 };
    // From the answer's last byte to the client's close.
    std::chrono::milliseconds closeTimeout { 30000 };
    std::int32_t maximumPacketLength = DeroraraduvPacket::defaultMaximumLength;
};

class ReadweaverToDeroraraduvCommServer : public std::enable_shared_from_this<ReadweaverToDeroraraduvCommServer> {
public:
    // Takes the packet by value: the receiver may keep it without a copy (a 15 M-base packet is
    // 60 MB of wide text). Callbacks taking a const reference fit as well.
    using PacketCallback = std::function<void(std::wstring)>;

    // Opens the acceptor on 127.0.0.1:port (the low 16 bits of port; 0 lets the system choose), with
    // address reuse, and puts it into listening state. Raises boost::system::system_error on failure.
    explicit ReadweaverToDeroraraduvCommServer(const ReadweaverToDeroraraduvCommConfig& config);
    ~ReadweaverToDeroraraduvCommServer();

    ReadweaverToDeroraraduvCommServer(const ReadweaverToDeroraraduvCommServer&) = delete;
    ReadweaverToDeroraraduvCommServer& operator=(const ReadweaverToDeroraraduvCommServer&) = delete;

    // Starts the I/O thread, which runs until the server has no more work.
    void start();
    // Stores the callback and starts one accept; false when that raised an error.
    bool listen(PacketCallback callback);
    // Cancels the pending accept: the server stops accepting.
    void stopListening();
    // Stores the answer for the current connection.
    void setReturnMessage(const std::string& answer);
    // Cancels everything pending, closes the acceptor and waits for the I/O thread to end.
    void shutdown();

    // The port the acceptor is bound to.
    int boundPort() const;

    // True when a socket can bind 127.0.0.1:port without address reuse.
    static bool isLocalPortAvailable(std::uint16_t port);
    // The first free port of 56840..56850, or -1 when all are taken.
    static int findAvailableDeroraraduvPort();
    static constexpr int firstDeroraraduvPort = 56840;
    static constexpr int lastDeroraraduvPort = 56850;

private:
    void newLocalSocketConnection(const boost::system::error_code& error);
    void returnToClient(const boost::system::error_code& error);
    void expectingSocketClose(const boost::system::error_code& error);
    void packetReaderSuccessful();
    void packetReaderFailed();
    void dropConnectionAndListen();
    void handleError() {}

    PacketCallback packetCallback;
    ReadweaverToDeroraraduvCommConfig config;
    std::shared_ptr<SocketPacketReader> reader;
    boost::asio::io_context ioService;
    std::thread ioThread;
    std::shared_ptr<boost::asio::ip::tcp::socket> socket;
    boost::asio::ip::tcp::acceptor acceptor;
    std::mutex answerMutex;
    std::string answer;
    bool answerReady = false;
    // Set on the I/O thread when shutdown begins. A handler already queued when the timers and
    // sockets were cancelled still runs with a success code; without this it would arm the answer
    // poll again and the I/O thread would never run out of work to join on.
    std::atomic<bool> stopping = false;
    boost::asio::steady_timer answerPollTimer;
    boost::asio::steady_timer closeTimer;
    std::array<char, 1000> receiveBuffer {};
};
