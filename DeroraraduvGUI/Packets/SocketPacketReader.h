// Reads one framed packet (PacketFrame.h) from a TCP socket: asynchronously for the server, which
// hands the packet to a callback, or synchronously for a client that waits for its answer.
//
// The reader never takes more than 4 + length bytes from the socket, so bytes that follow the packet
// stay there. It reads the length field and then the payload in reads of up to 1 MiB, not byte by byte.
// A length that is negative or above the bound is refused at once, before anything is allocated.
//
// Asynchronous states: reading length -> reading payload -> delivered (packet callback) or failed
// (failure callback, after a read error, an early end of stream, a refused length or the time-out).
// The time-out runs from construction to the last byte; nothing re-arms it.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SocketPacketReader : public std::enable_shared_from_this<SocketPacketReader> {
public:
    using PacketCallback = std::function<void(std::wstring)>;
    using FailureCallback = std::function<void()>;

    // For blocking use: no callbacks, no timer, nothing started.
    explicit SocketPacketReader(std::shared_ptr<boost::asio::ip::tcp::socket> socket,
        std::int32_t maximumLength = 0);
    // For asynchronous use; call start() once the reader is owned by a shared pointer.
    SocketPacketReader(std::shared_ptr<boost::asio::ip::tcp::socket> socket, PacketCallback packetCallback,
        FailureCallback failureCallback, std::chrono::milliseconds timeout, std::int32_t maximumLength = 0);
    ~SocketPacketReader();

    // Arms the time-out and starts reading.
    void start();
    void cancelTimeout();
    // Drops both callbacks: the owner no longer wants to hear from this reader.
    void detach();

    // Reads one packet synchronously; the payload, or the empty text when the read failed, the
    // connection closed before a whole packet, or the length was 0 or refused. No time-out.
    std::string blockingReadPacket();

private:
    void readLength();
    void readPayload();
    void deliverPayload();
    void readTimeout(const boost::system::error_code& error);
    void readFailure();

    std::shared_ptr<boost::asio::ip::tcp::socket> socket;
    PacketCallback packetCallback;
    FailureCallback failureCallback;
    std::array<unsigned char, 4> lengthField {};
    // Grows as the bytes arrive, never ahead of them by more than one read's step.
    std::vector<char> payload;
    std::int32_t expectedLength = -1;
    std::int32_t maximumLength;
    std::chrono::milliseconds timeout { 0 };
    std::unique_ptr<boost::asio::steady_timer> timer;
};
