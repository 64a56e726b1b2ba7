// What the trimming, vector and reference tests share: bases typed as letters turned into base
// codes, a named fragment over typed bases built as the project builds one, repeated text, the
// reverse complement of letters and of codes, and the sample reference's letters.
#pragma once

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> Encode(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

inline HXCounted<CPersistentAlignment> Fragment(const std::string& name, const std::string& letters)
{
    const std::vector<std::uint8_t> codes = Encode(letters);
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
    item->Rename(name, false);
    return item;
}

inline std::string Repeat(const std::string& unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// Of plain letters A, C, G and T; any other letter stays as it is.
inline std::string ReverseComplement(const std::string& letters)
{
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

inline std::vector<std::uint8_t> ReverseComplement(std::vector<std::uint8_t> codes)
{
    CAmbiguityMgr::Instance()->ComplementCodes(codes.data(), std::int32_t(codes.size()));
    std::reverse(codes.begin(), codes.end());
    return codes;
}

inline std::string SampleReference()
{
    std::ifstream in(std::string(RW_SOURCE_DIR) + "/samples/reference.fasta");
    std::string line, letters;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            letters += line;
    return letters;
}
