// Helpers of the assembly tests: base codes from letters, random bases from a fixed seed, reads
// cut from the sample reference, and a cancel switch.
#pragma once

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/Assembly/AssemblyEngine.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <string>
#include <vector>


namespace AssemblyTest {

// Letters as base codes; '-' is a gap.
inline std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (letters[i] == '-')
            codes[i] = BaseCode::kGap;
    return codes;
}

// Base codes as letters; gaps (marked or not) as '-'.
inline std::string Letters(std::vector<std::uint8_t> codes)
{
    const std::vector<std::uint8_t> original = codes;
    CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    std::string letters(codes.begin(), codes.end());
    for (std::size_t i = 0; i < original.size(); ++i)
        if ((original[i] & 0x1F) == BaseCode::kGap)
            letters[i] = '-';
    return letters;
}

inline std::string RandomBases(std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        out.push_back("ACGT"[random() % 4]);
    return out;
}

inline std::string ReverseComplement(const std::string& letters)
{
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

// A fragment item in memory holding the letters, named.
inline HXCounted<CPersistentAlignment> FragmentItem(const std::string& name, const std::string& letters)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    const std::vector<std::uint8_t> codes = Codes(letters);
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    item->Rename(name, false);
    return item;
}

// Every user cancel check answers yes while it lives.
struct ScopedCancel {
    ScopedCancel() { SetAssemblyCancelCheck([] { return true; }); }
    ~ScopedCancel() { SetAssemblyCancelCheck(nullptr); }
};

} // namespace AssemblyTest

namespace AssemblyTest {

// The first record of a FASTA file, upper-cased.
inline std::string ReadFastaSequence(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::string sequence;
    bool inRecord = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '>') {
            if (inRecord)
                break;
            inRecord = true;
            continue;
        }
        for (char c : line)
            if (std::isalpha(static_cast<unsigned char>(c)))
                sequence.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    }
    return sequence;
}

// A Sanger-like read: its bases as sequenced and where it came from.
struct SimulatedRead {
    std::string name;
    std::string bases;
    std::int32_t start = 0;
    std::int32_t length = 0;
    bool reverse = false;
};

// Reads of 500-900 bases tiling the genome at about `coverage`, both strands, with substitution
// errors that rise towards the read ends (about `errorPercent` on average) and a few Ns.
inline std::vector<SimulatedRead> SimulateReads(const std::string& genome, double coverage, double errorPercent, unsigned seed)
{
    std::mt19937 random(seed);
    auto uniform = [&](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
    std::vector<SimulatedRead> reads;
    const int genomeLength = int(genome.size());
    const int count = int(coverage * genomeLength / 700.0) + 1;
    for (int r = 0; r < count; ++r) {
        SimulatedRead read;
        read.length = std::min(uniform(500, 900), genomeLength);
        // Evenly spread starts with some jitter, so that the genome is covered end to end.
        const int slot = count > 1 ? r * (genomeLength - read.length) / (count - 1) : 0;
        read.start = std::clamp(slot + uniform(-60, 60), 0, genomeLength - read.length);
        std::string bases = genome.substr(std::size_t(read.start), std::size_t(read.length));
        for (int i = 0; i < read.length; ++i) {
            const double edge = std::min(i, read.length - 1 - i);
            const double rate = errorPercent / 100.0 * (edge < 50 ? 3.0 : 0.6);
            if (double(random() % 100000) / 100000.0 < rate)
                bases[std::size_t(i)] = (random() % 10 == 0) ? 'N' : "ACGT"[random() % 4];
        }
        read.reverse = random() % 2 == 1;
        read.bases = read.reverse ? ReverseComplement(bases) : bases;
        read.name = "read" + std::to_string(1000 + r);
        reads.push_back(read);
    }
    return reads;
}

inline std::string SampleReference()
{
    return ReadFastaSequence(std::string(RW_SOURCE_DIR) + "/samples/reference.fasta");
}

// A project root in memory, current for the assembly while it lives.
struct ScratchProject {
    HXCounted<CPersistentAlignment> root = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(nullptr, 1, false));
    ScratchProject() { SetAssemblyProjectRoot(root.Get()); }
    ~ScratchProject()
    {
        SetAssemblyProjectRoot(nullptr);
        root->ReleaseTree();
    }
    ItemList Add(const std::vector<SimulatedRead>& reads)
    {
        ItemList items;
        for (const SimulatedRead& read : reads) {
            HXCounted<CPersistentAlignment> item = FragmentItem(read.name, read.bases);
            root->AddChild(item.Get(), 100000, false);
            items.push_back(item);
        }
        return items;
    }
};

// The engine's parameters for a test, put back to the defaults afterwards.
struct EngineParameters {
    explicit EngineParameters(std::int16_t algorithm, bool realign = false)
    {
        SetProjectAssemblyAlgorithm(algorithm);
        SetProjectMinOverlap(20);
        SetProjectMinMatchPercentage(85);
        SetProjectMaxLoopSize(2);
        SetProjectUseRealigner(realign);
    }
    ~EngineParameters()
    {
        SetProjectAssemblyAlgorithm(0);
        SetProjectUseRealigner(false);
    }
};

} // namespace AssemblyTest

namespace AssemblyTest {

// A named project root in memory with the default parameters, current for the assembly while it
// lives; Add puts a fragment at its end.
struct Project {
    using Item = HXCounted<CPersistentAlignment>;
    Item root = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    Project()
    {
        root->Rename("Plate 7", false);
        SetAssemblyProjectRoot(root.Get());
        SetProjectAssemblyAlgorithm(0);
        SetProjectMinOverlap(20);
        SetProjectMinMatchPercentage(85);
        SetProjectUseRealigner(false);
    }
    ~Project()
    {
        SetAssemblyProjectRoot(nullptr);
        root->ReleaseTree();
    }
    Item Add(const std::string& name, const std::string& bases)
    {
        Item item = FragmentItem(name, bases);
        root->AddChild(item.Get(), 100000, false);
        return item;
    }
};

// Three overlapping reads of one stretch of the sample reference, named <prefix>_<n>.
inline void AddClone(Project& project, ItemList& selection, const std::string& prefix, std::size_t at)
{
    const std::string genome = SampleReference();
    selection.push_back(project.Add(prefix + "_1", genome.substr(at, 600)));
    selection.push_back(project.Add(prefix + "_2", ReverseComplement(genome.substr(at + 350, 600))));
    selection.push_back(project.Add(prefix + "_3", genome.substr(at + 700, 500)));
}

} // namespace AssemblyTest
