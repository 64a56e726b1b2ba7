// What several of the restriction tests make their cases from: recognition codes typed as letters,
// and a project item over typed bases with its stored enzyme set, built as the project builds one.
#pragma once

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Restriction/RestEnzEntry.h"
#include "Main/Restriction/CRestEnzMgr.h"

#include <cstdint>
#include <string>
#include <vector>

// Recognition codes of the letters; '*' stands for code 16 (no base matches it).
inline std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes;
    for (char letter : letters)
        codes.push_back(letter == '*' ? 16 : RecognitionCodeForLetter(letter));
    return codes;
}

// An item whose kept bases are the letters, with the enzyme set stored when one is given.
inline HXCounted<CPersistentAlignment> ItemOf(const std::string& letters, const EnzymeSet* set = nullptr)
{
    std::vector<std::uint8_t> bases(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(bases.data(), static_cast<std::int32_t>(bases.size()));
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    data->GetDBRecord()->SetBases(static_cast<std::int32_t>(bases.size()), bases.empty() ? nullptr : bases.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(static_cast<std::int32_t>(bases.size()));
    if (set)
        data->GetDBRecord()->SetEnzymeSelection(*set);
    return HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
}

inline HXCounted<CPersistentAlignment> ItemOf(const std::string& letters, const EnzymeSet& set)
{
    return ItemOf(letters, &set);
}
