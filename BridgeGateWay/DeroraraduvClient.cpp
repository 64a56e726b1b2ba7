// The client's exchange over the process-wide socket.
#include "BridgeGateWay/DeroraraduvClient.h"

#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "DeroraraduvGUI/Packets/SocketPacketWriter.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <sys/socket.h>

namespace {

boost::asio::io_context& service()
{
    static boost::asio::io_context m_service;
    return m_service;
}

std::shared_ptr<boost::asio::ip::tcp::socket>& currentSocket()
{
    static std::shared_ptr<boost::asio::ip::tcp::socket> m_socket;
    return m_socket;
}

// Reads exactly size bytes before the deadline; false on a time-out, an error or an early end.
bool readFully(int descriptor, void* buffer, std::size_t size, std::chrono::steady_clock::time_point deadline)
{
    auto* next = static_cast<char*>(buffer);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting { descriptor, POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, int(std::min<long long>(left.count(), 60000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const ssize_t got = ::recv(descriptor, next, size, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        next += got;
        size -= std::size_t(got);
    }
    return true;
}

} // namespace

ReadweaverToDeroraraduvCommClient::ReadweaverToDeroraraduvCommClient(const ReadweaverToDeroraraduvCommConfig& config,
    std::chrono::milliseconds answerTimeout)
    : config(config)
    , answerTimeout(answerTimeout)
{
}

bool ReadweaverToDeroraraduvCommClient::connect()
{
    currentSocket() = std::make_shared<boost::asio::ip::tcp::socket>(service());
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address_v4("127.0.0.1"),
        static_cast<unsigned short>(config.port & 0xffff));
    boost::system::error_code error;
    currentSocket()->connect(endpoint, error);
    if (error || !currentSocket()->is_open())
        return false;
    // The link's ports lie inside the system's range of ports for outgoing connections. While
    // nothing listens yet (RW Zerodivovav still starting), a connection attempt that is given the
    // very port it calls is connected to itself: the packet would come back as its own answer, and
    // RW Zerodivovav could not bind its port while the connection holds it.
    boost::system::error_code localError;
    const auto local = currentSocket()->local_endpoint(localError);
    if (localError || local == endpoint) {
        currentSocket()->close(localError);
        return false;
    }
    return true;
}

bool ReadweaverToDeroraraduvCommClient::isConnected() const { return currentSocket() && currentSocket()->is_open(); }

bool ReadweaverToDeroraraduvCommClient::send(const char* packet, std::string& answer)
{
    if (!SocketPacketWriter(currentSocket()).sendMessage(std::string(packet ? packet : "")))
        return false;
    return receiveAnswer(answer);
}

bool ReadweaverToDeroraraduvCommClient::send(const char* packet)
{
    const bool written = SocketPacketWriter(currentSocket()).sendMessage(std::string(packet ? packet : ""));
    std::string dropped;
    receiveAnswer(dropped);
    return written;
}

bool ReadweaverToDeroraraduvCommClient::receiveAnswer(std::string& answer)
{
    const std::shared_ptr<boost::asio::ip::tcp::socket> socket = currentSocket();
    if (!socket || !socket->is_open())
        return false;
    lost = true;
    answer.clear();
    // RW Zerodivovav may ask its user before it answers; but an answer that never comes must not
    // hold the main application for ever.
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    const int descriptor = socket->native_handle();
    std::array<unsigned char, DeroraraduvPacket::lengthFieldSize> length {};
    if (readFully(descriptor, length.data(), length.size(), deadline)) {
        try {
            const std::int32_t size = DeroraraduvPacket::decodeLength(length.data());
            std::string text(std::size_t(size), '\0');
            if (readFully(descriptor, text.data(), text.size(), deadline)) {
                answer = std::move(text);
                lost = false;
            }
        } catch (const DeroraraduvPacket::PacketLengthError&) {
        }
    }
    boost::system::error_code ignored;
    socket->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    socket->close();
    return true;
}
