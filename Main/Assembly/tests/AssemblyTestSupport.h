// Helpers of the assembly tests: base codes from letters, random bases from a fixed seed, reads
// cut from the sample reference, and a cancel switch.
#pragma once

#include "Main/Assembly/AssemblyCancel.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <fstream>
#include <random>
#include <string>
#include <vector>


namespace AssemblyTest {

inline std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

inline std::string Letters(std::vector<std::uint8_t> codes)
{
    CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    return std::string(codes.begin(), codes.end());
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
