// Readweaver's contig editor, model side: the 99th percentile of one keystroke (a typed base with
// its edited flag and the consensus recomputed over the columns it changed, long gap runs
// included) on 1 Mb with 10^4 reads and on 100 kb with 10^5 reads, by consensus method; the full
// recomputation an editor runs when it opens; and the resident memory the contig takes. Redrawing
// the visible rows is not included. Prints one line per figure.
//
//   build-release/bench/ContigEditor/ConsensusKeystrokeBench
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Item = HXCounted<CPersistentAlignment>;

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Reads sampled from a random reference with 2% substitutions, 1% gaps and a run of 8 to 12 gaps
// in every tenth read, each with confidences.
Item MakeContig(int contigLength, int readCount, int readLength)
{
    CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
    std::mt19937 random(2026);
    std::vector<std::uint8_t> reference(static_cast<std::size_t>(contigLength));
    for (auto& code : reference)
        code = std::uint8_t(1u << (random() % 4));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    for (int index = 0; index < readCount; ++index) {
        const int offset = static_cast<int>(random() % static_cast<unsigned>(contigLength - readLength));
        std::vector<std::uint8_t> codes(reference.begin() + offset, reference.begin() + offset + readLength);
        for (std::size_t position = 1; position + 1 < codes.size(); ++position) {
            const unsigned roll = random() % 100;
            if (roll < 2)
                codes[position] = std::uint8_t(1u << (random() % 4));
            else if (roll < 3)
                codes[position] = 16;
        }
        if (index % 10 == 0) {
            const std::size_t start = 20 + random() % std::size_t(readLength - 40);
            std::fill_n(codes.begin() + std::ptrdiff_t(start), 8 + random() % 5, std::uint8_t(16));
        }
        Item fragment = Item::Adopt(new CPersistentAlignment(nullptr, 3, false));
        CDBAlignment& record = *fragment->GetRecord();
        record.SetBases(readLength, codes.data());
        record.SetTrimmedLength(readLength);
        std::vector<std::uint8_t> confidences(static_cast<std::size_t>(readLength));
        for (auto& value : confidences)
            value = std::uint8_t(10 + random() % 50);
        record.SetConfidences(confidences.data(), readLength);
        record.SetContigOffset(offset);
        contig->AppendChild(fragment.Get(), false, false);
    }
    contig->GetData()->RenumberChildren();
    (void)contig->GetChildExtent();
    return contig;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void Run(int contigLength, int readCount, int readLength)
{
    const long before = ResidentKilobytes();
    Item contig = MakeContig(contigLength, readCount, readLength);
    const long after = ResidentKilobytes();
    CPersistentAlignmentData& data = *contig->GetData();
    const double dataMegabytes = double(readCount) * readLength * 2 / 1e6; // bases and confidences
    std::printf("%d bases, %d reads of %d: contig data %.1f MB, resident growth %.1f MB\n", contigLength, readCount, readLength,
                dataMegabytes, double(after - before) / 1024);
    for (const std::int16_t method : {ConsensusMethod::kConfidence, ConsensusMethod::kPlurality}) {
        SetProjectConsensusMethod(method);
        const std::int32_t length = data.GetStoredLength(false);
        const long beforeFull = ResidentKilobytes();
        const Clock::time_point start = Clock::now();
        data.RecomputeConsensus(0, length);
        const double full = Milliseconds(Clock::now() - start);
        const long afterFull = ResidentKilobytes();
        std::mt19937 random(7);
        std::vector<double> keystrokes;
        for (int stroke = 0; stroke < 2000; ++stroke) {
            CPersistentAlignment* fragment = contig->GetChild(1 + int(random() % unsigned(contig->CountChildren())));
            const std::int32_t index = std::int32_t(random() % unsigned(readLength));
            const std::uint8_t code = std::uint8_t((random() % 5 == 0 ? 16 : 1u << (random() % 4)) | 0x80);
            const Clock::time_point typed = Clock::now();
            (void)fragment->GetData()->SetBaseAt(index, code);
            data.RecomputeConsensus(fragment->GetData()->GetOffset() + index, 1);
            keystrokes.push_back(Milliseconds(Clock::now() - typed));
        }
        std::sort(keystrokes.begin(), keystrokes.end());
        std::printf("  method %d: full recomputation %.1f ms (resident +%.1f MB), keystroke median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                    method, full, double(afterFull - beforeFull) / 1024, keystrokes[keystrokes.size() / 2],
                    keystrokes[keystrokes.size() * 99 / 100], keystrokes.back());
    }
    SetProjectConsensusMethod(0);
}

} // namespace

int main()
{
    // One line per figure as soon as it is known: the large contig takes minutes to build.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Run(1000000, 10000, 1000);
    Run(100000, 100000, 500);
    return 0;
}
