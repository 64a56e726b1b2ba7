// A load packet with one item of 15 M bases sent over 127.0.0.1 to the packet server: the time from
// the first byte sent to the packet handed to the callback, and the peak memory of the process.
#include "BenchSupport.h"
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <condition_variable>
#include <cstdio>
#include <mutex>

int main(int argc, char** argv)
{
    const std::size_t bases = argc > 1 ? std::stoul(argv[1]) : 15'000'000;
    std::string sequence(bases, 'A');
    for (std::size_t i = 0; i < bases; ++i)
        sequence[i] = "ACGT"[(i * 7 + i / 13) % 4];
    const std::string packet = DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::LoadDataCommand, "/tmp/runs",
        "0123456789abcdef", {}, "Genome.rwp", { { 1, "chromosome", sequence } });
    const std::string frame = DeroraraduvPacket::encodeFrame(packet);
    sequence.clear();
    sequence.shrink_to_fit();
    const double before = peakResidentMiB();

    ReadweaverToDeroraraduvCommConfig config;
    auto server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);
    std::mutex mutex;
    std::condition_variable arrived;
    std::size_t received = 0;
    std::chrono::steady_clock::time_point start;
    double receiveSeconds = 0;
    server->listen([&](const std::wstring& text) {
        std::lock_guard lock(mutex);
        receiveSeconds = secondsSince(start);
        received = text.size();
        server->setReturnMessage("");
        arrived.notify_all();
    });
    server->start();

    boost::asio::io_context context;
    boost::asio::ip::tcp::socket socket(context);
    socket.connect({ boost::asio::ip::address_v4::loopback(), std::uint16_t(server->boundPort()) });
    start = std::chrono::steady_clock::now();
    boost::asio::write(socket, boost::asio::buffer(frame));
    {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return received != 0; });
    }
    // The items are decoded as the router would.
    const auto decodeStart = std::chrono::steady_clock::now();
    std::wstring copy(packet.begin(), packet.end());
    const auto items = DeroraraduvLoadPacketReader(copy).selectedItems();
    const double decodeSeconds = secondsSince(decodeStart);
    std::printf("packet %zu bytes (%zu bases): received in %.3f s (%.1f MB/s); decoded %zu item(s) in %.3f s\n", packet.size(),
        bases, receiveSeconds, double(packet.size()) / 1e6 / receiveSeconds, items.size(), decodeSeconds);
    std::printf("peak resident memory: %.1f MiB before the server, %.1f MiB after\n", before, peakResidentMiB());
    socket.close();
    server->shutdown();
    return received == packet.size() && items.size() == 1 && items[0].bases.size() == bases ? 0 : 1;
}
