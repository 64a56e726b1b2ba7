// Small helpers of the contig model tests: items made from letters (also as read from a
// chromatogram), and their bases read back as letters, under the default ambiguity set.
#pragma once

#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Translation/Codons.h"
#include "Main/Translation/GeneticCode.h"

#include <array>
#include <string>
#include <vector>

namespace ContigTest {

inline CAmbiguityMgr& Codes()
{
    static CAmbiguityMgr manager(nullptr, 1001);
    return manager;
}

inline std::vector<std::uint8_t> Encode(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)Codes().EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

inline std::string Decode(std::vector<std::uint8_t> codes)
{
    Codes().DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    return std::string(codes.begin(), codes.end());
}

// A fragment (kind 3) holding the letters, all kept, at an offset.
inline HXCounted<CPersistentAlignmentData> Fragment(CHXNeoDatabase* database, const std::string& letters, std::int32_t offset = 0)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(database, 3, false));
    const std::vector<std::uint8_t> codes = Encode(letters);
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    data->SetOffset(offset);
    return data;
}

// An item over a fragment holding the letters, with confidences when given.
inline HXCounted<CPersistentAlignment> ItemOf(const std::string& letters, std::int32_t offset = 0,
                                              std::vector<std::uint8_t> confidences = {})
{
    auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(Fragment(nullptr, letters, offset).Get()));
    if (!confidences.empty())
        item->GetRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
    return item;
}

inline std::string Kept(const CPersistentAlignmentData& data)
{
    return Decode(data.GetKeptBases());
}

inline std::string AllBases(const CPersistentAlignmentData& data)
{
    std::vector<std::uint8_t> codes(std::size_t(data.GetStoredLength(true)));
    if (!codes.empty())
        (void)data.ReadBases(codes.data(), 0, std::int32_t(codes.size()), true);
    return Decode(codes);
}

// The genetic code in force while the scope lasts; the standard code again after it.
struct CodeScope {
    explicit CodeScope(std::int16_t id) { SelectGeneticCode(id); }
    ~CodeScope() { SelectGeneticCode(1604); }
};

inline std::string Ungapped(const std::string& kept)
{
    std::string letters;
    for (char c : kept)
        if (c != ':')
            letters.push_back(c);
    return letters;
}

// A fragment read from a chromatogram: 4 samples per base, each base's peak in its own channel.
inline HXCounted<CPersistentAlignment> ChromatogramItem(const std::string& letters)
{
    HXCounted<CPersistentAlignment> item = ItemOf(letters);
    COriginalData& original = *item->GetData()->GetOrCreateOriginalData();
    CDBOriginalData& record = *original.GetDBRecord();
    record.SetDataKind(DataKind::kChromatogram);
    const std::vector<std::uint8_t> codes = Encode(letters);
    original.WriteBases(codes.data(), std::int32_t(codes.size()));
    const auto samples = std::int32_t(4 * letters.size());
    std::vector<std::uint16_t> positions;
    std::array<std::vector<std::uint16_t>, 4> channels;
    for (auto& channel : channels)
        channel.assign(std::size_t(samples), 0);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        positions.push_back(std::uint16_t(4 * i + 2));
        const std::size_t channel = std::string("ACGT").find(letters[i]);
        channels[channel == std::string::npos ? 0 : channel][4 * i + 2] = 1000;
    }
    record.WritePeakPositions(positions.data(), std::int32_t(positions.size()));
    record.SetTraceByteCount(samples * 8);
    for (int channel = 0; channel < 4; ++channel)
        record.WriteTrace(channel, samples, channels[std::size_t(channel)].data());
    item->GetData()->SetTracePositions(positions.data(), std::int32_t(positions.size()), true);
    return item;
}

// The project's consensus method for one test; the default comes back when the test ends, so a
// failing test cannot leave its method to the next one.
struct ConsensusMethodScope {
    explicit ConsensusMethodScope(std::int16_t method) { SetProjectConsensusMethod(method); }
    ~ConsensusMethodScope() { SetProjectConsensusMethod(0); }
    ConsensusMethodScope(const ConsensusMethodScope&) = delete;
    ConsensusMethodScope& operator=(const ConsensusMethodScope&) = delete;
};

} // namespace ContigTest

namespace ContigTest {

// What the program installs at start-up: amino acids written to a text follow the preference
// record's name style, and codons spell their bases through the ambiguity set.
inline const bool kTranslationReadersInstalled = [] {
    InstallAminoAcidNameStyleReader([] { return GetAminoAcidNameStyle(); });
    InstallCodonLetterDecoder([](std::uint8_t* codes, std::int32_t count) {
        CAmbiguityMgr::Instance()->DecodeToLetters(codes, count, true, false);
    });
    return true;
}();

} // namespace ContigTest
