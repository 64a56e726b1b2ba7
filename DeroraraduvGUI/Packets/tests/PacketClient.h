// A packet client for the tests: a real TCP connection to 127.0.0.1 that sends raw bytes or whole
// frames and reads the framed answer, as the bridge library's client does.
#pragma once

#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "DeroraraduvGUI/Packets/SocketPacketReader.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstring>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class PacketClient {
public:
    explicit PacketClient(int port)
        : socket(std::make_shared<boost::asio::ip::tcp::socket>(context))
    {
        socket->connect({ boost::asio::ip::address_v4::loopback(), std::uint16_t(port) });
    }

    void sendRaw(const std::string& bytes) { boost::asio::write(*socket, boost::asio::buffer(bytes)); }
    void sendPacket(const std::string& text) { sendRaw(DeroraraduvPacket::encodeFrame(text)); }

    // The answer's payload; empty when the server closed without one.
    std::string readAnswer() { return SocketPacketReader(socket).blockingReadPacket(); }

    // The raw bytes of the answer frame, or nothing when the server closed first.
    std::optional<std::string> readAnswerFrame()
    {
        std::string frame(4, '\0');
        boost::system::error_code error;
        boost::asio::read(*socket, boost::asio::buffer(frame.data(), 4), error);
        if (error)
            return std::nullopt;
        std::int32_t length;
        std::memcpy(&length, frame.data(), 4);
        std::string payload(std::size_t(length), '\0');
        boost::asio::read(*socket, boost::asio::buffer(payload.data(), payload.size()), error);
        if (error)
            return std::nullopt;
        return frame + payload;
    }

    // True when the server has closed the connection (a read ends with end of stream or reset).
    bool serverClosed()
    {
        char byte;
        boost::system::error_code error;
        socket->read_some(boost::asio::buffer(&byte, 1), error);
        return error == boost::asio::error::eof || error == boost::asio::error::connection_reset;
    }

    void close()
    {
        boost::system::error_code ignored;
        socket->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        socket->close(ignored);
    }

    std::string exchange(const std::string& text)
    {
        sendPacket(text);
        std::string answer = readAnswer();
        close();
        return answer;
    }

private:
    boost::asio::io_context context;
    std::shared_ptr<boost::asio::ip::tcp::socket> socket;
};
