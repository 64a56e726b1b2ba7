// Synchronous writer of one framed text.
#include "DeroraraduvGUI/Packets/SocketPacketWriter.h"

#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <boost/asio/write.hpp>

#include <array>

SocketPacketWriter::SocketPacketWriter(std::shared_ptr<boost::asio::ip::tcp::socket> socket)
    : socket(std::move(socket))
{
}

bool SocketPacketWriter::isConnected() const
{
    return socket && socket->is_open();
}

void SocketPacketWriter::sendSize(const std::string& text)
{
    if (!isConnected())
        return;
    boost::system::error_code ignored;
    boost::asio::write(*socket, boost::asio::buffer(DeroraraduvPacket::encodeLength(text.size())), ignored);
}

bool SocketPacketWriter::sendMessage(const std::string& text)
{
    if (!isConnected())
        return false;
    const std::string length = DeroraraduvPacket::encodeLength(text.size());
    // One gathered write, so the length and the text leave in one segment where they fit.
    std::array<boost::asio::const_buffer, 2> buffers { boost::asio::buffer(length), boost::asio::buffer(text) };
    boost::asio::write(*socket, buffers);
    return true;
}
