// Writes one framed text (PacketFrame.h) to a connected TCP socket, synchronously.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <string>

class SocketPacketWriter {
public:
    explicit SocketPacketWriter(std::shared_ptr<boost::asio::ip::tcp::socket> socket);

    // True when a socket is held and open.
    bool isConnected() const;
    // Writes the text's length field only; write errors are ignored.
    void sendSize(const std::string& text);
    // False at once when the socket is not open; otherwise writes the length field and every byte of
    // the text and returns true. A write error raises boost::system::system_error.
    bool sendMessage(const std::string& text);

private:
    std::shared_ptr<boost::asio::ip::tcp::socket> socket;
};
