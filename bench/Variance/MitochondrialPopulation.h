// The population both variance timings run over: 1,000 samples of a 16,569-base mitochondrial
// genome, each the whole genome with 20 to 60 substitutions and a few deletions drawn from 400
// polymorphic sites (as a real population shares its variants), in one contig with the genome as
// its reference sequence. The same seed every run, so that runs compare.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace VarianceBench {

using Item = HXCounted<CPersistentAlignment>;
constexpr int kGenomeLength = 16569;
constexpr int kSamples = 1000;

inline Item Fragment(const std::vector<std::uint8_t>& codes, const std::string& name)
{
    Item item = Item::Adopt(new CPersistentAlignment(nullptr, 3, false));
    CPersistentAlignmentData& data = *item->GetData();
    data.GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    data.GetDBRecord()->SetTrimStart(0);
    data.GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    item->Rename(name, false);
    return item;
}

struct Population {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item reference;
    std::vector<Item> held;
    CAlignmentList samples;

    // An empty contigName leaves the contig unnamed.
    explicit Population(const std::string& contigName = {})
    {
        CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
        if (!contigName.empty())
            contig->Rename(contigName, false);
        std::mt19937 random(16569);
        std::vector<std::uint8_t> genome(kGenomeLength);
        for (auto& code : genome)
            code = std::uint8_t(1u << (random() % 4));
        reference = Fragment(genome, "rCRS");
        contig->AddChild(reference.Get(), 100000, false);
        reference->SetAsReference(true);
        std::vector<int> sites(400);
        for (int& site : sites)
            site = int(random() % kGenomeLength);
        for (int s = 0; s < kSamples; ++s) {
            std::vector<std::uint8_t> sample = genome;
            const int variants = 20 + int(random() % 41);
            for (int v = 0; v < variants; ++v) {
                const int site = sites[random() % sites.size()];
                sample[std::size_t(site)] =
                    v % 15 == 0 ? 16 : std::uint8_t(1u << ((random() % 3 + 1 + __builtin_ctz(genome[std::size_t(site)])) % 4));
            }
            held.push_back(Fragment(sample, "sample " + std::to_string(s + 1)));
            contig->AddChild(held.back().Get(), 100000, false);
            samples.Append(held.back().Get());
        }
        (void)contig->GetChildExtent();
    }
};

} // namespace VarianceBench
