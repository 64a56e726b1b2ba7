// The import driver: format lists, format lookup, MacBinary unwrapping, import and stamping, export
// by type.
#include "Main/FileFormats/Formats/ImportDriver.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Platform/Aliases.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"
#include "Platform/Folders.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FormatLists {
    FormatList text, binary, finderType, extension, exporting;
};

FormatLists& Lists()
{
    static FormatLists lists;
    return lists;
}

FormatHandle FirstWithKey(const FormatList& list, std::uint32_t key)
{
    for (const FormatListEntry& entry : list)
        if (entry.key == key)
            return entry.format;
    return nullptr;
}

// Asks each format of the list for the file's contents; the first answer decides.
FormatHandle ByContents(const FormatList& list, StdFile& file)
{
    for (const FormatListEntry& entry : list) {
        const std::uint32_t answer = entry.format->RecognizeContents(file);
        file.Seek(0);
        if (answer != 0)
            return FirstWithKey(list, answer);
    }
    return nullptr;
}

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

// Key codes of the modifier keys.
constexpr UInt16 kCommandKey = 55;
constexpr UInt16 kShiftKey = 56;
constexpr UInt16 kControlKey = 59;

void ReadModifierKeys(ImportExportState& state, std::uint32_t& type)
{
    state.forceGenentech = false;
    state.noGenentechGuess = false;
    if (IsKeyPressed(kControlKey) && IsKeyPressed(kShiftKey))
        state.forceGenentech = true;
    if (IsKeyPressed(kCommandKey) && IsKeyPressed(kShiftKey)) {
        state.forceGenentech = false;
        state.noGenentechGuess = true;
    } else if (state.forceGenentech) {
        type = FourCC("GTCH");
    }
}

FormatHandle ChooseFormat(ImportExportState& state, StdFile& file, std::uint32_t type)
{
    FormatHandle format = type != 0 ? FindImportFormat(type) : FindFormatForFile(file);
    state.forceGenentech = false;
    state.noGenentechGuess = false;
    if (!format) {
        if (type != 0)
            ThrowFormatError(FormatCodes::kNoImportFormat, file.GetPath(), 0, "No import format of the requested type");
        if (file.GetSize() == 0)
            ThrowFormatError(FormatCodes::kNotRecognised, file.GetPath(), 0, "The file is empty");
        ThrowFormatError(FormatCodes::kNotRecognised, file.GetPath(), 0, "The file is not in a format Readweaver reads");
    }
    file.Seek(0);
    return format;
}

// Removes an unwrapped file and the folder made for it.
void RemoveUnwrapped(const std::string& path)
{
    std::remove(path.c_str());
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        ::rmdir(path.substr(0, slash).c_str());
}

// Removes the unwrapped temporary file on every way out.
struct TemporaryFile {
    std::string path;
    ~TemporaryFile()
    {
        if (!path.empty())
            RemoveUnwrapped(path);
    }
};

struct DepthGuard {
    std::int32_t& depth;
    explicit DepthGuard(std::int32_t& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

struct FileOrigin {
    std::string path;
    std::string fileName;
    std::uint32_t created = 0;
    std::uint32_t modified = 0;
    std::uint32_t sourceTag = 0;
    std::string alias; // the alias record's bytes; empty when none could be made
};

FileOrigin ReadOrigin(const std::string& path)
{
    FileOrigin origin;
    origin.path = path;
    const std::size_t slash = path.rfind('/');
    origin.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        // No creation time is kept by every file system here: the change time stands in for it.
        origin.created = Platform::MacLocalSecondsFromUnixTime(std::min(status.st_ctime, status.st_mtime));
        origin.modified = Platform::MacLocalSecondsFromUnixTime(status.st_mtime);
    }
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) == noErr) {
        const ResFileRefNum saved = CurResFile();
        const ResFileRefNum refNum = FSpOpenResFile(&spec, fsRdPerm);
        if (refNum > 0) {
            Handle tag = Get1Resource(kApplicationCreator, 128);
            if (tag && GetHandleSize(tag) == 4)
                origin.sourceTag = BigEndian32(reinterpret_cast<const unsigned char*>(*tag));
            CloseResFile(refNum);
        }
        UseResFile(saved);
        // The alias record lets the item find its source file again after it moved.
        AliasHandle alias = nullptr;
        if (NewAlias(nullptr, &spec, &alias) == noErr && alias) {
            HLock(alias);
            origin.alias.assign(*alias, std::size_t(GetHandleSize(alias)));
            HUnlock(alias);
            DisposeHandle(alias);
        }
    }
    return origin;
}

std::string ItemName(CPersistentAlignmentData& item)
{
    return item.GetNameString();
}

void SetItemName(CPersistentAlignmentData& item, CPersistentAlignment* owner, const std::string& name)
{
    if (owner) {
        owner->Rename(name, false);
        return;
    }
    unsigned char pascalName[256];
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    pascalName[0] = static_cast<unsigned char>(length);
    std::memcpy(pascalName + 1, name.data(), length);
    item.SetName(pascalName);
}

void SetSourceFile(CDBAlignment& record, const std::string& path)
{
    const std::size_t length = std::min<std::size_t>(path.size(), 255);
    unsigned char pascalName[256];
    pascalName[0] = static_cast<unsigned char>(length);
    std::memcpy(pascalName + 1, path.data(), length);
    record.SetSourceFileName(std::int32_t(length + 1), pascalName);
}

void StampItem(CPersistentAlignmentData& item, CPersistentAlignment* owner, const FileOrigin& origin,
               std::size_t index, std::size_t count, const CFileFormat& format)
{
    CDBAlignment& record = *item.GetDBRecord();
    if (origin.sourceTag != 0)
        record.SetSourceTag(origin.sourceTag);
    // A source alias already there (an item a format took from another file) is kept.
    if (!origin.alias.empty() && record.GetSourceAliasLength() == 0)
        record.SetSourceAlias(std::int32_t(origin.alias.size()), origin.alias.data());
    if (ItemName(item).empty() || FileFormatSettings::Instance().GetNameItemsAfterFile()) {
        std::string name = StripSequenceFileExtension(origin.fileName);
        if (!owner && name.size() > 63)
            name.resize(63);
        if (count > 1)
            name += " #" + std::to_string(index);
        SetItemName(item, owner, name);
    }
    SetSourceFile(record, origin.path);
    record.SetSourceKind(item.IsContig() ? 6 : 4);
    if (format.KeepsFileDates()) {
        record.SetCreationDate(origin.created);
        record.SetModificationDate(origin.modified);
    }
    if (item.HasOriginalData()) {
        if (COriginalData* original = item.GetOriginalData()) {
            original->GetDBRecord()->SetCreationDate(record.GetCreationDate());
            original->GetDBRecord()->SetModificationDate(record.GetModificationDate());
        }
    } else if (item.GetLength(true) > 0 && !item.IsContig() && !item.IsFolder()) {
        item.SaveOriginalData(DataKind::kBases, CFileFormat::CurrentAmbiguityMgr());
    }
    if (owner)
        owner->ComputeIconID();
    if (item.IsContig()) {
        for (std::int32_t i = 1; i <= item.GetChildCount(); ++i) {
            CPersistentAlignmentData* child = item.GetChildData(i);
            if (!child || child->GetDBRecord()->GetSourceKind() >= 2)
                continue;
            SetSourceFile(*child->GetDBRecord(), origin.path);
            child->GetDBRecord()->SetSourceKind(4);
            child->GetDBRecord()->SetCreationDate(origin.created);
            child->GetDBRecord()->SetModificationDate(origin.modified);
            if (!origin.alias.empty())
                child->GetDBRecord()->SetSourceAlias(std::int32_t(origin.alias.size()), origin.alias.data());
        }
    }
}

// Opening a file by its type identifies it (IdentifyFileType) and then imports it, and the
// import looked for its unwrapping and its format all over again: for a thousand traces, a tenth
// of the main thread's import. The identification of the last file identified is kept for the
// import that follows, which takes it once, and only while the file is the one identified: the
// same file (device and inode), size and times of change (contents and attributes, the Finder
// type among them) and modification. A MacBinary file, identified from its unwrapped copy, is
// not kept.
struct Identified {
    std::string path;
    FormatHandle format;
    struct stat status {};
};

std::optional<Identified>& LastIdentified()
{
    static std::optional<Identified> identified;
    return identified;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The format identified for `path` just before, when the file has not changed since; the kept
// identification is used up either way.
FormatHandle TakeIdentifiedFormat(const std::string& path)
{
    std::optional<Identified> identified = std::move(LastIdentified());
    LastIdentified().reset();
    if (!identified || identified->path != path)
        return nullptr;
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0 || !SameFile(now, identified->status))
        return nullptr;
    return identified->format;
}

void DissolveContigs(const std::vector<CPersistentAlignmentData*>& items)
{
    for (CPersistentAlignmentData* item : items) {
        if (!item || !item->IsContig())
            continue;
        while (item->GetChildCount() > 0) {
            CPersistentAlignmentData* child = item->GetChildData(1);
            if (!child)
                break;
            item->DetachChild(child);
        }
    }
}

} // namespace

ImportExportState& GetImportExportState()
{
    static ImportExportState state;
    return state;
}

void RegisterFormat(std::unique_ptr<CFileFormat> owned)
{
    FormatHandle format(std::move(owned));
    const FormatListEntry entry{format->GetFileType(), format};
    FormatLists& lists = Lists();
    LastIdentified().reset(); // another format may now answer first
    if (format->CanImport()) {
        if (format->ByFinderType())
            lists.finderType.push_back(entry);
        (format->IsText() ? lists.text : lists.binary).push_back(entry);
        if (format->ByExtension())
            lists.extension.push_back(entry);
    }
    if (format->CanExport())
        lists.exporting.push_back(entry);
}

void ClearFormatLists()
{
    Lists() = FormatLists{};
    LastIdentified().reset();
}

const FormatList& TextImportList() { return Lists().text; }
const FormatList& BinaryImportList() { return Lists().binary; }
const FormatList& FinderTypeList() { return Lists().finderType; }
const FormatList& ExtensionList() { return Lists().extension; }
const FormatList& ExportList() { return Lists().exporting; }

FormatHandle FindFormatForFile(StdFile& file)
{
    // An empty file holds no sequence, whatever its name or type says: the formats used to take it
    // and make an item of no bases, or nothing, without a word. A format chosen by type still
    // reads it and says what it makes of it.
    if (file.GetSize() == 0)
        return nullptr;
    const FormatLists& lists = Lists();
    if (const std::uint32_t finderType = GetFinderFileType(file.GetPath()); finderType != 0)
        if (FormatHandle format = FirstWithKey(lists.finderType, finderType))
            return format;
    const bool binary = file.IsBinary();
    if (binary) {
        if (const std::uint32_t magic = file.GetFirstFourBytes(); magic != 0)
            for (const FormatListEntry& entry : lists.binary)
                if (entry.format->GetSignature() == magic)
                    return entry.format;
        for (const FormatListEntry& entry : lists.binary) {
            const std::uint32_t answer = entry.format->RecognizeContents(file);
            file.Seek(0);
            if (answer != 0)
                return FirstWithKey(lists.binary, answer);
        }
    }
    const std::string name = file.GetFileName();
    for (const FormatListEntry& entry : lists.extension)
        if (entry.format->RecognizesExtension(name))
            return entry.format;
    if (!binary)
        return ByContents(lists.text, file);
    return nullptr;
}

FormatHandle FindImportFormat(std::uint32_t type)
{
    const FormatLists& lists = Lists();
    if (FormatHandle format = FirstWithKey(lists.text, type))
        return format;
    if (FormatHandle format = FirstWithKey(lists.binary, type))
        return format;
    return FirstWithKey(lists.finderType, type);
}

FormatHandle FindExportFormat(std::uint32_t type)
{
    FormatHandle format = FirstWithKey(Lists().exporting, type);
    if (format && !format->IgnoresExportOptions()) {
        const FileFormatSettings& settings = FileFormatSettings::Instance();
        format->originalOrientation = !settings.GetExportStrand();
        format->upperCase = !settings.GetLowerCaseLetters();
        format->ambiguitiesAsN = settings.GetAmbiguitiesAsN();
        format->removeGaps = settings.GetRemoveGaps();
    }
    return format;
}

bool CanImportType(std::uint32_t type)
{
    FormatHandle format = FindImportFormat(type);
    return format && format->CanImport();
}

std::uint32_t IdentifyFileType(const std::string& path)
{
    LastIdentified().reset();
    // Taken before anything is read: a change while the file is identified shows at the import.
    struct stat before {};
    const bool known = ::stat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    TemporaryFile unwrapped;
    std::string workPath;
    if (UnwrapMacBinary(path, workPath))
        unwrapped.path = workPath;
    StdFile file(workPath);
    FormatHandle format = FindFormatForFile(file);
    if (format && known && unwrapped.path.empty())
        LastIdentified() = Identified{path, format, before};
    return format ? format->GetFileType() : 0;
}

template <class List, class Run, class Stamp, class Fail>
static void ImportOneFile(ImportExportState& state, const std::string& path, std::uint32_t type, Run run,
                          Stamp stamp, Fail fail)
{
    ReadModifierKeys(state, type);
    // The keys change what the formats' contents checks answer: the identification made without
    // them does not stand.
    FormatHandle identified = TakeIdentifiedFormat(path);
    if (type != 0 || state.forceGenentech || state.noGenentechGuess)
        identified = nullptr;
    TemporaryFile unwrapped;
    std::string workPath = path;
    try {
        if (!identified && UnwrapMacBinary(path, workPath))
            unwrapped.path = workPath;
    } catch (...) {
        state.forceGenentech = state.noGenentechGuess = false;
        throw;
    }
    StdFile file(workPath);
    FormatHandle format = identified ? identified : ChooseFormat(state, file, type);
    try {
        DepthGuard depth(state.depth);
        run(*format, file);
        if (state.depth == 1) {
            // The items came from the user's file: its path, dates, tag and alias are what they
            // keep, not those of the unwrapped copy, which is gone once the import ends. Only the
            // name stored inside a MacBinary file (the file's own name) names the items.
            FileOrigin origin = ReadOrigin(path);
            if (workPath != path)
                origin.fileName = ReadOrigin(workPath).fileName;
            stamp(*format, origin);
        }
    } catch (...) {
        fail();
        throw;
    }
}

void ImportFileIntoList(ImportExportState& state, const std::string& path, CAlignmentList& items,
                        CHXNeoDatabase* db, CAmbiguityMgr*, std::uint32_t type)
{
    ImportOneFile<CAlignmentList>(
        state, path, type, [&](CFileFormat& format, StdFile& file) { format.ImportFile(file, items, db); },
        [&](CFileFormat& format, const FileOrigin& origin) {
            for (std::size_t i = 0; i < items.size(); ++i)
                StampItem(*items[i]->GetData(), items[i].Get(), origin, i + 1, items.size(), format);
        },
        [&] {
            std::vector<CPersistentAlignmentData*> data;
            for (const auto& item : items)
                data.push_back(item ? item->GetData() : nullptr);
            DissolveContigs(data);
            items.clear();
        });
}

void ImportFileIntoDataList(ImportExportState& state, const std::string& path, CAlignmentDataList& items,
                            CHXNeoDatabase* db, CAmbiguityMgr*, std::uint32_t type)
{
    ImportOneFile<CAlignmentDataList>(
        state, path, type, [&](CFileFormat& format, StdFile& file) { format.ImportFileToDataList(file, items, db); },
        [&](CFileFormat& format, const FileOrigin& origin) {
            const std::size_t count = std::size_t(items.GetCount());
            for (std::size_t i = 0; i < count; ++i)
                StampItem(*items.GetAt(std::int32_t(i + 1)), nullptr, origin, i + 1, count, format);
        },
        [&] {
            DissolveContigs(items.Items());
            items.RemoveAll();
        });
}

void ExportItemsAs(ImportExportState&, const std::string& destination, const CAlignmentList& items, std::uint32_t type)
{
    FormatHandle format = FindExportFormat(type);
    if (!format)
        ThrowFormatError(FormatCodes::kNoExportFormat, destination, 0, "No export format of the requested type");
    format->ExportItems(destination, items);
}

void ExportItemRangeAs(ImportExportState&, const std::string& destination, CPersistentAlignment& item,
                       std::uint32_t type, std::int32_t first, std::int32_t count)
{
    FormatHandle format = FindExportFormat(type);
    if (!format)
        ThrowFormatError(FormatCodes::kNoExportFormat, destination, 0, "No export format of the requested type");
    format->ExportRange(destination, item, first, count);
}

std::string UnwrapFolderPath()
{
    if (std::optional<std::string> folder = Platform::StandardFolderPath(kTemporaryFolderType))
        return *folder;
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string StripSequenceFileExtension(const std::string& fileName)
{
    static constexpr std::array<const char*, 26> kExtensions = {
        ".fasta", ".fas", ".fa", ".fna", ".ffn", ".seq", ".txt", ".fastq", ".fq", ".qual", ".gb", ".gbk",
        ".genbank", ".embl", ".gcg", ".msf", ".phd", ".ab1", ".abi", ".scf", ".caf", ".ace", ".afa", ".ma4",
        ".mcv", ".fil"};
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return fileName;
    std::string extension = fileName.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known : kExtensions)
        if (extension == known)
            return fileName.substr(0, dot);
    return fileName;
}

// Whether a regular file certainly holds no MacBinary header: every file opened is asked, twice
// when it is opened by its type, and a look at its first 128 bytes costs less than opening its
// stream. False when it cannot tell (a file that does not open, is not a regular file, or holds
// the header): the stream then answers, with its errors.
namespace {
bool PlainlyNotMacBinary(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    bool plain = false;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        unsigned char header[128];
        plain = status.st_size < 129
            || (::pread(descriptor, header, sizeof header, 0) == ssize_t(sizeof header)
                && std::memcmp(header + 102, "mBIN", 4) != 0);
    }
    ::close(descriptor);
    return plain;
}
} // namespace

bool UnwrapMacBinary(const std::string& in, std::string& out)
{
    out = in;
    if (PlainlyNotMacBinary(in))
        return false;
    StdFile file(in);
    const long size = file.GetSize();
    if (size < 129)
        return false;
    unsigned char header[128];
    if (file.Read(header, sizeof header) != sizeof header || std::memcmp(header + 102, "mBIN", 4) != 0)
        return false;
    // The stored name is outside input: keep only characters that cannot leave the folder, so that
    // "/" or ".." never make the unwrapped file land elsewhere.
    const std::size_t nameLength = std::min<std::size_t>(header[1], 63);
    std::string name;
    for (std::size_t i = 0; i < nameLength; ++i) {
        const unsigned char c = header[2 + i];
        name.push_back(c == '/' || c < 0x20 ? '_' : char(c));
    }
    while (!name.empty() && name.front() == '.')
        name.erase(name.begin());
    if (name.empty())
        name = "unwrapped";
    const std::uint32_t fileType = BigEndian32(header + 65);
    const std::uint32_t dataLength = BigEndian32(header + 83);
    if (std::int64_t(dataLength) > std::int64_t(size) - 128)
        ThrowFormatError(FormatCodes::kNotThisFormat, in, 0,
                         "The MacBinary file says its data is longer than the file");
    // A folder of our own for each unwrapped file keeps two imports of equally named files apart
    // while the file keeps its stored name, which names the imported items.
    std::string folder = UnwrapFolderPath() + "/rwunwrap.XXXXXX";
    if (!::mkdtemp(folder.data()))
        ThrowFormatError(FormatCodes::kCannotOpenForWriting, in, 0, "No temporary file could be made");
    const std::string target = folder + "/" + name;
    try {
        StdFile output(target, "wb", fileType);
        std::uint32_t left = dataLength;
        unsigned char block[1024];
        while (left > 0) {
            const std::size_t want = std::min<std::size_t>(left, sizeof block);
            const std::size_t got = file.Read(block, want);
            if (got != want)
                ThrowFormatError(FormatCodes::kReadError, in, 0, "The MacBinary file ends inside its data");
            output.Write(block, got);
            left -= std::uint32_t(got);
        }
        output.Close();
    } catch (...) {
        RemoveUnwrapped(target);
        throw;
    }
    out = target;
    return true;
}
