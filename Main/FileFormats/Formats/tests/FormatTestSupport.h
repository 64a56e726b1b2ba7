// Helpers of the format tests: a scratch folder, files written from text, fragments made from
// letters and read back as letters under the default ambiguity set.
#pragma once

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/CFileFormat.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace FormatTest {

// Owns a fresh directory for the life of one fixture and deletes it with its contents at the end,
// so tests can reuse file names without meeting each other's files.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rwformats.XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in the buffer itself, so the string must
        // be writable and holds the real path afterwards.
        fPath = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() { std::filesystem::remove_all(fPath); }
    std::string operator/(const std::string& name) const { return fPath + "/" + name; }
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes can be read back on
    // the next line. Binary mode keeps CR LF and zero bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::uint8_t> Encode(const std::string& letters)
{
    // The letters are replaced by their codes in place, one code for one letter.
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

// A fragment (kind 3) of the letters, all kept, outside any database.
inline HXCounted<CPersistentAlignmentData> Fragment(const std::string& letters, const std::string& name = "")
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    const std::vector<std::uint8_t> codes = Encode(letters);
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
    // Starting the kept range at 0 with the full length makes Letters return all the bases.
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    // Builds a Pascal string, length byte first, so a name may have at most 255 bytes.
    unsigned char pascal[256] = {static_cast<unsigned char>(name.size())};
    std::copy(name.begin(), name.end(), pascal + 1);
    data->SetName(pascal);
    return data;
}

// The kept bases as letters of the default set (gaps ':').
inline std::string Letters(const CPersistentAlignmentData& data)
{
    // Decodes a copy, so the fragment keeps its codes.
    std::vector<std::uint8_t> codes = data.GetKeptBases();
    CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
    return std::string(codes.begin(), codes.end());
}

inline std::vector<int> Confidences(const CPersistentAlignmentData& data)
{
    // Sized by the stored length. An item without confidences gives an empty list, which tests can
    // tell from zeros.
    std::vector<std::uint8_t> values(std::size_t(data.GetStoredLength(true)));
    if (!data.HasConfidences())
        return {};
    data.ReadConfidences(0, std::int32_t(values.size()), values.data(), true);
    return std::vector<int>(values.begin(), values.end());
}

} // namespace FormatTest
