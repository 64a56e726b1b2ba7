// A load packet with one item of 15 M bases sent over 127.0.0.1 to the packet server, then read as the
// router reads it: the time from the first byte sent to the packet handed to the callback, the time
// to decode the items, and the peak memory of each of the two stages.
//
// The peak of a stage is VmHWM after the peak was reset to the current RSS at the stage's start, so
// the client's own copies made before (the packet text and its frame, which in use live in the main
// application) count only as far as they are still held. The packet is kept as the router's event
// keeps it (moved out of the callback), handed to the reader, and let go once the reader holds the
// parsed text, as the router does. Blocks of 1 MiB and more are mapped on their own (a fixed mmap
// threshold), so a freed copy leaves the resident size at once and the figures count live copies.
#include "BenchSupport.h"
#include "DeroraraduvGUI/Packets/DeroraraduvLoadPacket.h"
#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <condition_variable>
#include <malloc.h>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const std::size_t bases = argc > 1 ? std::stoul(argv[1]) : 15'000'000;
    std::string sequence(bases, 'A');
    for (std::size_t i = 0; i < bases; ++i)
        sequence[i] = "ACGT"[(i * 7 + i / 13) % 4];
    std::string packet = DeroraraduvLoadPacketWriter::write(DeroraraduvLoadPacketWriter::LoadDataCommand, "/tmp/runs",
        "0123456789abcdef", {}, "Genome.rwp", { { 1, "chromosome", sequence } });
    std::string frame = DeroraraduvPacket::encodeFrame(packet);
    const std::size_t packetSize = packet.size();
    sequence = std::string();
    packet = std::string();
    const double writerPeak = peakResidentMiB();

    ReadweaverToDeroraraduvCommConfig config;
    auto server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<std::wstring> held;
    std::chrono::steady_clock::time_point start;
    double receiveSeconds = 0;
    server->listen([&](std::wstring text) {
        std::lock_guard lock(mutex);
        receiveSeconds = secondsSince(start);
        held = std::move(text);
        server->setReturnMessage("");
        arrived.notify_all();
    });
    server->start();

    boost::asio::io_context context;
    boost::asio::ip::tcp::socket socket(context);
    socket.connect({ boost::asio::ip::address_v4::loopback(), std::uint16_t(server->boundPort()) });
    const double receiveBase = resetPeakResidentMiB();
    start = std::chrono::steady_clock::now();
    boost::asio::write(socket, boost::asio::buffer(frame));
    {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return held.has_value(); });
    }
    frame = std::string();
    // The I/O thread lets go of its temporaries after the callback has returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double receivePeak = peakResidentMiB();
    const std::size_t received = held->size();

    const double decodeBase = resetPeakResidentMiB();
    const auto decodeStart = std::chrono::steady_clock::now();
    std::vector<DeroraraduvPacketProjectItem> items;
    {
        const DeroraraduvLoadPacketReader reader(*held);
        held.reset();
        items = reader.selectedItems();
    }
    const double decodeSeconds = secondsSince(decodeStart);
    const double decodePeak = peakResidentMiB();

    std::printf("packet %zu bytes (%zu bases): received in %.3f s (%.1f MB/s); decoded %zu item(s) in %.3f s\n", packetSize,
        bases, receiveSeconds, double(packetSize) / 1e6 / receiveSeconds, items.size(), decodeSeconds);
    std::printf("peak resident memory: writing the packet %.1f MiB; receiving %.1f MiB (from %.1f); "
                "decoding %.1f MiB (from %.1f)\n",
        writerPeak, receivePeak, receiveBase, decodePeak, decodeBase);
    socket.close();
    server->shutdown();
    return received == packetSize && items.size() == 1 && items[0].bases.size() == bases ? 0 : 1;
}
