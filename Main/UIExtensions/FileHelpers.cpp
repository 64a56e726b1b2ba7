/*
 * Turns names, record lists and paths into the forms the classic file system expects. The name
 * helpers work on plain or Pascal strings. The list helpers share one block layout, a count
 * followed by FSSpec records, and both reading and appending go through the checked count of
 * SpecificationListCount. The folder and open helpers start from an FSSpec or a Path and report
 * failure through their return codes. Nothing here keeps state between calls except the constant
 * set of extensions.
 */
#include "Main/UIExtensions/FileHelpers.h"

#include "Main/ObjectStore/UI/SaveDialog.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace {

const std::set<std::string>& KnownExtensions()
{
    static const std::set<std::string> extensions = {"txt", "scf", "rwp", "caf", "abi", "ab1", "abd", "phd",
                                                     "alf", "alx", "esd", "mcv", "seq", "ace", "mtf", "rst",
                                                     "vct", "amb", "cep", "fastq", "fq", "ma4"};
    return extensions;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string Lowered(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

constexpr std::size_t kSpecificationSize = sizeof(FSSpec);
constexpr std::size_t kListHeader = 4;

} // namespace

std::string ReplaceColons(const std::string& name)
{
    std::string result = name;
    std::replace(result.begin(), result.end(), ':', '_');
    return result;
}

void ReplaceSlashes(std::string& name) { std::replace(name.begin(), name.end(), '/', '_'); }

// The text after the last period decides: "a.b.TXT" gives "a.b", while "notes.v2" comes back whole
// because "v2" is not in the set.
std::string StripKnownExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || !KnownExtensions().count(Lowered(name.substr(dot + 1))))
        return name;
    return name.substr(0, dot);
}

// The counter is wider than the length byte so that it can run down to 0, which ends the loop for
// a name without a period or an empty one.
std::int32_t FindLastDot(ConstStr255Param name)
{
    for (std::int32_t i = name[0]; i >= 1; --i)
        if (name[i] == '.')
            return i;
    return 0;
}

void ShortenFileName(Str255 name)
{
    if (name[0] < MaxFileNameLength())
        return;
    const std::int32_t dot = FindLastDot(name);
    std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    // A period at position 1 starts a hidden name rather than an extension, so such a name is cut
    // as plain text.
    if (dot > 1) {
        const std::string extension = text.substr(std::size_t(dot - 1));
        // The extension includes its period. For 40 characters ending in ".fastq" the extension
        // takes 6, so 25 of the stem stay and the result has 31. An extension of 31 or more leaves
        // no stem and is itself cut.
        const std::size_t keep = extension.size() < 31 ? 31 - extension.size() : 0;
        std::string stem = text.substr(0, keep);
        // Periods left at the cut are dropped so that the stem does not run into the extension's
        // own period; the result may then be shorter than 31.
        while (!stem.empty() && stem.back() == '.')
            stem.pop_back();
        text = (stem + extension).substr(0, 31);
    } else {
        text = text.substr(0, text[30] == '.' ? 30 : 31);
    }
    name[0] = static_cast<unsigned char>(text.size());
    std::memcpy(name + 1, text.data(), text.size());
}

std::int32_t SpecificationListCount(Handle list)
{
    if (!list || GetHandleSize(list) < Size(kListHeader))
        return 0;
    std::int32_t count = 0;
    std::memcpy(&count, *list, sizeof count);
    // The stored count is not relied on alone: a block of 146 bytes has room for (146 - 4) / 70 =
    // 2 records, so a stored 5 is read as 2 and a negative count as 0.
    const Size room = (GetHandleSize(list) - Size(kListHeader)) / Size(kSpecificationSize);
    return std::clamp<std::int32_t>(count, 0, std::int32_t(room));
}

// An index outside the list gives a zeroed record, not an error, so callers that need to tell the
// two apart check the count first.
FSSpec SpecificationListEntry(Handle list, std::int32_t index)
{
    FSSpec spec{};
    if (index >= 0 && index < SpecificationListCount(list))
        std::memcpy(&spec, *list + kListHeader + std::size_t(index) * kSpecificationSize, sizeof spec);
    return spec;
}

bool AppendToSpecificationList(Handle list, SInt16 volume, SInt32 folderId, ConstStr255Param name)
{
    if (!list)
        return false;
    const std::int32_t count = SpecificationListCount(list);
    // For an empty list this asks for 146 bytes. The new record ends at byte 74, so space for one
    // more record is already there.
    const Size needed = Size(146 + kSpecificationSize * std::size_t(count));
    if (GetHandleSize(list) < needed) {
        SetHandleSize(list, needed);
        if (MemError() != noErr)
            return false;
    }
    FSSpec spec{};
    spec.vRefNum = volume;
    spec.parID = folderId;
    const std::size_t length = std::min<std::size_t>(name[0], 31);
    spec.name[0] = static_cast<unsigned char>(length);
    std::memcpy(spec.name + 1, name + 1, length);
    // The record is written before the count, and both after the block may have moved in
    // SetHandleSize, which is why *list is read afresh here.
    std::memcpy(*list + kListHeader + std::size_t(count) * kSpecificationSize, &spec, sizeof spec);
    const std::int32_t newCount = count + 1;
    std::memcpy(*list, &newCount, sizeof newCount);
    return true;
}

Handle MakeNavTypeList(OSType signature, std::int16_t count, const OSType* types, std::int16_t openResourceId)
{
    if (!types && openResourceId >= 128) {
        Handle resource = GetResource(FOUR_CHAR_CODE("open"), openResourceId);
        if (!resource || GetHandleSize(resource) < 8)
            return nullptr;
        // Resources are stored big-endian; the block handed out is in the layout the lists made
        // here have, so one reader serves both. A count the resource cannot hold is cut to what
        // it holds.
        const auto* bytes = reinterpret_cast<const unsigned char*>(*resource);
        const auto word = [&](std::size_t at) { return std::uint16_t(bytes[at] << 8 | bytes[at + 1]); };
        const auto longWord = [&](std::size_t at) { return OSType(word(at)) << 16 | word(at + 2); };
        const std::size_t room = std::size_t(GetHandleSize(resource) - 8) / 4;
        // A count word of 5 in a 20-byte resource is cut to (20 - 8) / 4 = 3, so the loop stays
        // inside the block.
        const std::int16_t stored = std::int16_t(std::min<std::size_t>(word(6), room));
        std::vector<OSType> listed;
        for (std::int16_t i = 0; i < stored; ++i)
            listed.push_back(longWord(8 + 4 * std::size_t(i)));
        // The types were copied out first, because the bytes of the resource may not be read after
        // this release.
        ReleaseResource(resource);
        Handle list = NewHandleClear(Size(8 + 4 * listed.size()));
        if (!list)
            return nullptr;
        std::memcpy(*list, &signature, 4);
        std::memcpy(*list + 6, &stored, 2);
        if (!listed.empty())
            std::memcpy(*list + 8, listed.data(), 4 * listed.size());
        return list;
    }
    if (!types || count <= 0)
        return nullptr;
    // The cleared block leaves the reserved word at offset 4 zero; signature, count and types go
    // to offsets 0, 6 and 8, where the reader in the panels expects them.
    Handle list = NewHandleClear(Size(8 + 4 * std::size_t(count)));
    if (!list)
        return nullptr;
    std::memcpy(*list, &signature, 4);
    std::memcpy(*list + 6, &count, 2);
    std::memcpy(*list + 8, types, 4 * std::size_t(count));
    return list;
}

OSErr GetFolderItemInfo(const FSSpec& folder, std::int32_t index, FolderItemInfo* info)
{
    if (index < 1)
        return fnfErr;
    std::string folderPath;
    if (const OSErr error = FSSpecToPOSIXPath(&folder, &folderPath); error != noErr)
        return error;
    std::error_code error;
    std::vector<std::filesystem::path> items;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath, error))
        items.push_back(entry.path());
    if (error)
        return dirNFErr;
    // Directory iteration has no defined order, so without the sort the same index could name
    // different items from call to call.
    std::sort(items.begin(), items.end());
    if (std::size_t(index) > items.size())
        return fnfErr;
    // A null info makes the call a mere test of whether the index exists.
    if (!info)
        return noErr;
    const Path item(items[std::size_t(index) - 1].string());
    *info = FolderItemInfo{};
    // A failure here does not stop the call: the fields taken from the path are still filled, the
    // catalog fields stay zero, and the error is returned at the end.
    const OSErr locateError = FSSpecFromPOSIXPath(item.utf8(), &info->location);
    info->isFolder = item.isDirectory();
    if (!info->isFolder) {
        FInfo finder{};
        if (FSpGetFInfo(&info->location, &finder) == noErr) {
            info->creator = finder.fdCreator;
            info->type = finder.fdType;
        }
        info->dataLength = item.fileSize();
    }
    info->modificationDate = item.lastWriteTime();
    FSRef ref{};
    FSCatalogInfo catalog{};
    if (locateError == noErr && FSpMakeFSRef(&info->location, &ref) == noErr &&
        FSGetCatalogInfo(&ref, kFSCatInfoGettableInfo, &catalog, nullptr, nullptr, nullptr) == noErr) {
        info->creationDate = catalog.createDate.lowSeconds;
        info->resourceLength = catalog.rsrcLogicalSize;
        std::memcpy(info->finderInfo, catalog.finderInfo, sizeof info->finderInfo);
        if (info->isFolder)
            info->folderId = std::int32_t(catalog.nodeID);
    }
    return locateError;
}

std::int32_t OpenFileWithType(const Path& path, OSType fileType, const char* mode, std::FILE** file,
                              OSType textCreator)
{
    // "rb+" counts as writing because of the plus sign, "rb" does not. Type and creator are left
    // alone for files opened just to read.
    const bool writing = std::strpbrk(mode, "aw+") != nullptr;
    *file = std::fopen(path.utf8().c_str(), mode);
    if (!*file)
        return writing ? kOpenForWritingFailed : kOpenForReadingFailed;
    if (writing) {
        path.setFileType(fileType);
        path.setFileCreator(fileType == FOUR_CHAR_CODE("TEXT") ? textCreator : kApplicationCreator);
    }
    return 0;
}

bool LegacySaveFilePrompt(FSSpec* spec, const std::string& name)
{
    if (!spec)
        return false;
    Str255 prompt{};
    GetIndString(prompt, 1500, 1);
    Str255 defaultName{};
    // A Pascal string holds its length in one byte, so the name is cut to 255 before it is copied.
    // The caller's spec is written only once a file was chosen.
    const std::string cleaned = ReplaceColons(name).substr(0, 255);
    defaultName[0] = static_cast<unsigned char>(cleaned.size());
    std::memcpy(defaultName + 1, cleaned.data(), cleaned.size());
    StandardFileReply reply{};
    PutFileDialog(prompt, defaultName, &reply);
    if (!reply.sfGood)
        return false;
    *spec = reply.sfFile;
    return true;
}
