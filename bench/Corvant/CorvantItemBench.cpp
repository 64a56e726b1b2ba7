// The contig insert item CorvantServer reads from its bridge connection, with 10^4 and 10^5
// fragments: its size on the wire, the time to write it and to read it back, and the peak resident
// memory of a process that only reads it. Each read runs in a child process of its own (this
// program again, with "read <file>"), so the peak belongs to that read alone.
//   build/bench/Corvant/CorvantItemBench [fragment counts...]
#include "BridgeGateWay/BridgeItems.h"
#include "Model/Fragment.h"

#include <boost/filesystem.hpp>
#include <boost/process.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace bp = boost::process;
namespace fs = boost::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's own high-water mark (VmHWM): unlike getrusage's, it starts afresh at exec, so
// the reader does not inherit the peak of the process that made the item.
long peakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Reads of 100 random bases with a gap here and there, each starting a few columns after the
// previous one, as a mapping run's contig would hold them.
std::unique_ptr<HXModel::Contig> makeContig(int fragmentCount)
{
    std::mt19937 random(11);
    auto contig = std::make_unique<HXModel::Contig>();
    contig->setName("bench", true);
    for (int index = 0; index < fragmentCount; ++index) {
        std::string letters(100, 'A');
        for (std::size_t position = 0; position < letters.size(); ++position)
            letters[position] = position > 0 && position + 1 < letters.size() && random() % 50 == 0 ? '-' : "ACGT"[random() % 4];
        const int offset = index * 2;
        auto* fragment = new HXModel::Fragment(letters, index % 2 == 0, offset, false);
        fragment->setName("read" + std::to_string(index), true);
        contig->push_back(*fragment, offset);
    }
    contig->calculateConsensus();
    return contig;
}

int readItem(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const long before = peakResidentKilobytes();
    std::istringstream stream(text);
    const Clock::time_point start = Clock::now();
    std::unique_ptr<BridgeItem> item = readBridgeItem(stream, text.size() + 1);
    const double readTime = millisecondsSince(start);
    const auto* contigItem = dynamic_cast<ContigInsertBridgeItem*>(item.get());
    if (!contigItem || !contigItem->peekContig())
        return 2;
    std::printf("read %8.1f ms, %zu fragments back, peak RSS %ld MB (%ld MB before the read, text included)\n", readTime,
                contigItem->peekContig()->fragments().size(), peakResidentKilobytes() / 1024, before / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "read")
        return readItem(argv[2]);
    std::vector<int> counts;
    for (int index = 1; index < argc; ++index)
        counts.push_back(std::atoi(argv[index]));
    if (counts.empty())
        counts = {10000, 100000};
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("corvant-item-bench-%%%%");
    fs::create_directories(folder);
    for (int count : counts) {
        std::unique_ptr<HXModel::Contig> contig = makeContig(count);
        const ContigInsertBridgeItem item(contig);
        const Clock::time_point start = Clock::now();
        const std::string text = bridgeItemText(item);
        const double writeTime = millisecondsSince(start);
        const fs::path path = folder / ("contig" + std::to_string(count) + ".item");
        std::ofstream(path.string(), std::ios::binary) << text;
        std::printf("%7d fragments: item %7.1f MB (the reader's default limit is %zu MB%s), write %8.1f ms, ", count,
                    double(text.size()) / (1 << 20), defaultBridgeItemLimit >> 20,
                    text.size() > defaultBridgeItemLimit ? ", exceeded" : "", writeTime);
        std::fflush(stdout);
        bp::child reader(bp::exe = argv[0], bp::args = {"read", path.string()});
        reader.wait();
        if (reader.exit_code() != 0)
            std::printf("the read failed (%d)\n", reader.exit_code());
    }
    fs::remove_all(folder);
    return 0;
}
