// Reading one framed packet, asynchronously with a time-out or synchronously.
#include "DeroraraduvGUI/Packets/SocketPacketReader.h"

#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <boost/asio/read.hpp>

#include <algorithm>

SocketPacketReader::SocketPacketReader(std::shared_ptr<boost::asio::ip::tcp::socket> socket, std::int32_t maximumLength)
    : socket(std::move(socket))
    , maximumLength(maximumLength > 0 ? maximumLength : DeroraraduvPacket::defaultMaximumLength)
{
}

SocketPacketReader::SocketPacketReader(std::shared_ptr<boost::asio::ip::tcp::socket> socket,
    PacketCallback packetCallback, FailureCallback failureCallback, std::chrono::milliseconds timeout,
    std::int32_t maximumLength)
    : socket(std::move(socket))
    , packetCallback(std::move(packetCallback))
    , failureCallback(std::move(failureCallback))
    , maximumLength(maximumLength > 0 ? maximumLength : DeroraraduvPacket::defaultMaximumLength)
    , timeout(timeout)
{
}

SocketPacketReader::~SocketPacketReader() = default;

void SocketPacketReader::start()
{
    timer = std::make_unique<boost::asio::steady_timer>(socket->get_executor());
    timer->expires_after(timeout);
    timer->async_wait([self = shared_from_this()](const boost::system::error_code& error) { self->readTimeout(error); });
    readLength();
}

void SocketPacketReader::cancelTimeout()
{
    if (timer)
        timer->cancel();
}

void SocketPacketReader::detach()
{
    packetCallback = nullptr;
    failureCallback = nullptr;
    cancelTimeout();
}

void SocketPacketReader::readLength()
{
    boost::asio::async_read(*socket, boost::asio::buffer(lengthField),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
            if (error) {
                self->cancelTimeout();
                self->readFailure();
                return;
            }
            try {
                self->expectedLength = DeroraraduvPacket::decodeLength(self->lengthField.data(), self->maximumLength);
            } catch (const DeroraraduvPacket::PacketLengthError&) {
                // A length no packet can have: the client is broken or hostile, so the connection
                // goes at once instead of waiting out the time-out.
                self->cancelTimeout();
                self->readFailure();
                return;
            }
            self->readPayload();
        });
}

namespace {

// The payload grows by at most this much a read. A length field is only a claim: a bare header
// announcing the largest packet must not allocate all of it at once, before a byte of it has
// arrived.
constexpr std::size_t payloadStep = 1 << 20;

} // namespace

void SocketPacketReader::readPayload()
{
    const std::size_t expected = std::size_t(expectedLength);
    const std::size_t have = payload.size();
    if (have < expected) {
        const std::size_t step = std::min(payloadStep, expected - have);
        payload.resize(have + step);
        boost::asio::async_read(*socket, boost::asio::buffer(payload.data() + have, step),
            [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                if (error) {
                    self->cancelTimeout();
                    self->readFailure();
                    return;
                }
                self->readPayload();
            });
        return;
    }
    cancelTimeout();
    deliverPayload();
}

void SocketPacketReader::deliverPayload()
{
    // Held while the callback runs: it may destroy the server's hold on this reader.
    const auto self = shared_from_this();
    // Copy the callback first, for the same reason.
    if (auto callback = packetCallback) {
        // The payload is let go as soon as its wide text is made, and the text is moved on: no
        // stage holds a second copy of a large packet.
        std::wstring text = DeroraraduvPacket::widen(payload.data(), payload.size());
        std::vector<char>().swap(payload);
        callback(std::move(text));
    }
}

void SocketPacketReader::readTimeout(const boost::system::error_code& error)
{
    if (error == boost::asio::error::operation_aborted)
        return;
    // Ending the pending read makes it finish with an error, which reports the failure.
    boost::system::error_code ignored;
    socket->cancel(ignored);
}

void SocketPacketReader::readFailure()
{
    if (auto callback = failureCallback)
        callback();
}

std::string SocketPacketReader::blockingReadPacket()
{
    boost::system::error_code error;
    boost::asio::read(*socket, boost::asio::buffer(lengthField), error);
    if (error)
        return {};
    try {
        expectedLength = DeroraraduvPacket::decodeLength(lengthField.data(), maximumLength);
    } catch (const DeroraraduvPacket::PacketLengthError&) {
        return {};
    }
    if (expectedLength == 0)
        return {};
    std::string text;
    while (text.size() < std::size_t(expectedLength)) {
        const std::size_t have = text.size();
        const std::size_t step = std::min(payloadStep, std::size_t(expectedLength) - have);
        text.resize(have + step);
        boost::asio::read(*socket, boost::asio::buffer(text.data() + have, step), error);
        if (error)
            return {};
    }
    return text;
}
