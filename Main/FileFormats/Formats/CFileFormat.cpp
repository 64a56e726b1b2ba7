// The format base: the import and export templates, letters prepared for writing, letters stored
// as bases, and the ambiguity manager of the running operation.
#include "Main/FileFormats/Formats/CFileFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Class-wide: the letter buffer of GetExportBases and the manager of the running operation.
std::vector<std::uint8_t>& LetterBuffer()
{
    // Never destroyed: format objects held by the registry may outlive any static of this file.
    static auto* buffer = new std::vector<std::uint8_t>;
    return *buffer;
}

// Null until the first use or reset, after which it points either at the shared default or at a
// manager made for one operation.
CAmbiguityMgr* gCurrentMgr = nullptr;
// True only for a manager made by PrepareAmbiguitySet. The shared instance must not be deleted, so
// this flag has to change together with the pointer.
bool gOwnsCurrentMgr = false;

// The two top bits are ignored, so 0x50 counts as a gap (0x50 & 0x3F is 16) while 0x30 does not.
bool IsGapCode(std::uint8_t code)
{
    return (code & 0x3F) == 16;
}

// Releases the current manager and restores the default also when an exception passes.
struct AmbiguityReset {
    ~AmbiguityReset() { CFileFormat::ResetAmbiguityMgr(); }
};

} // namespace

CFileFormat::~CFileFormat()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The buffer is shared, so destroying one format also ends pointers that another got from
    // GetExportBases.
    std::vector<std::uint8_t>().swap(LetterBuffer());
}

bool CFileFormat::RecognizesExtension(const std::string&) const
{
    return false;
}

CAmbiguityMgr& CFileFormat::CurrentAmbiguityMgr()
{
    if (!gCurrentMgr) {
        gCurrentMgr = CAmbiguityMgr::Instance();
        gOwnsCurrentMgr = false;
    }
    return *gCurrentMgr;
}

// Ends the life of an owned manager, so a reference taken from CurrentAmbiguityMgr must not be
// kept across this call.
void CFileFormat::ResetAmbiguityMgr()
{
    if (gOwnsCurrentMgr)
        delete gCurrentMgr;
    gCurrentMgr = CAmbiguityMgr::Instance();
    gOwnsCurrentMgr = false;
}

void CFileFormat::PrepareAmbiguitySet(CHXNeoDatabase* db)
{
    const std::int16_t id = GetAmbiguitySetID();
    // Resetting first frees a manager left by an outer operation and leaves the default current if
    // the constructor below throws.
    ResetAmbiguityMgr();
    if (id != 0) {
        gCurrentMgr = new CAmbiguityMgr(db, id);
        gOwnsCurrentMgr = true;
    }
}

template <class List, class Reader>
void CFileFormat::RunImport(StdFile& input, List& items, CHXNeoDatabase* db, Reader read)
{
    importing = true;
    file = &input;
    fCurrentPath = input.GetPath();
    database = db;
    // Declared before the set is prepared, so the default comes back whether the preparation or
    // the reader throws.
    AmbiguityReset reset;
    PrepareAmbiguitySet(db);
    (this->*read)(input, items);
}

void CFileFormat::ImportFile(StdFile& input, CAlignmentList& items, CHXNeoDatabase* db)
{
    // A pointer to a virtual member still dispatches virtually, so the reader of the derived
    // format runs.
    RunImport(input, items, db, &CFileFormat::ImportToAlignmentList);
}

void CFileFormat::ImportFileToDataList(StdFile& input, CAlignmentDataList& items, CHXNeoDatabase* db)
{
    RunImport(input, items, db, &CFileFormat::ImportToDataList);
}

void CFileFormat::ImportToAlignmentList(StdFile& input, CAlignmentList& items)
{
    // Emptied before reading, so the caller's old items are gone even when the reader throws.
    items.clear();
    CAlignmentDataList data;
    ImportToDataList(input, data);
    for (CPersistentAlignmentData* itemData : data.Items())
        items.push_back(HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(itemData)));
}

// Reads nothing: a format that overrides neither reader imports an empty list without an error.
void CFileFormat::ImportToDataList(StdFile&, CAlignmentDataList&) {}

void CFileFormat::ExportItems(const std::string& destination, const CAlignmentList& items)
{
    CAlignmentDataList data;
    for (const HXCounted<CPersistentAlignment>& item : items)
        data.Append(item->GetData());
    // Goes through the virtual ExportDataList, so a format that replaces that method also serves
    // this entry point.
    ExportDataList(destination, data);
}

void CFileFormat::ExportDataList(const std::string& destination, const CAlignmentDataList& items)
{
    std::uint32_t fileType = GetExportFileType();
    // A format without its own export type gets 'TEXT' if it is text, otherwise the type it reads.
    if (fileType == 0)
        fileType = IsText() ? FourCC("TEXT") : GetFileType();
    WriteItemsAtomically(destination, items, fileType, IsText() ? "w" : "wb");
}

void CFileFormat::WriteItemsAtomically(const std::string& destination, const CAlignmentDataList& items,
                                       std::uint32_t fileType, const char* mode)
{
    // Declared before the output file and so destroyed after it: on a failure the temporary file
    // goes first, then the ambiguity set.
    AmbiguityReset reset;
    // The list counts from 1, and the first item's database supplies the set for all items. An
    // empty list skips this but still commits a file with no items.
    if (items.GetCount() > 0)
        PrepareAmbiguitySet(items.GetAt(1)->GetDatabase());
    importing = false;
    file = nullptr;
    fCurrentPath.clear();
    destinationPath = destination;
    AtomicOutputFile output(destination, mode, fileType);
    file = &output.File();
    for (CPersistentAlignmentData* item : items.Items())
        WriteItem(output.File(), *item);
    // Cleared before the commit so that the format keeps no pointer to a file that dies with this
    // call.
    file = nullptr;
    output.Commit();
}

void CFileFormat::ExportItem(StdFile& output, CPersistentAlignment& item)
{
    HXCounted<CPersistentAlignmentData> data = HXCounted<CPersistentAlignmentData>::Share(item.GetData());
    WriteItem(output, *data);
}

void CFileFormat::WriteItem(StdFile&, CPersistentAlignmentData&) {}

void CFileFormat::ExportRange(const std::string& destination, CPersistentAlignment& item, std::int32_t first,
                              std::int32_t count)
{
    CAlignmentList list{HXCounted<CPersistentAlignment>::Share(&item)};
    first = std::max(first, 0);
    const std::int32_t length = item.GetData()->GetLength(false);
    // Cuts the range at the item's end: with length 100, first 90 and count 20 leave 10 bases, and
    // first 120 leaves none.
    if (length - first < count)
        count = std::max(length - first, 0);
    // The format object is shared, so the range must be switched off even after an exception, or a
    // later whole export would be cut to it.
    struct RangeGuard {
        bool& active;
        ~RangeGuard() { active = false; }
    } guard{rangeActive};
    rangeActive = true;
    rangeFirst = first;
    rangeCount = count;
    ExportItems(destination, list);
}

const char* CFileFormat::GetItemExportBases(CPersistentAlignmentData& item)
{
    if (CanExportRange() && rangeActive)
        return GetExportBases(item, rangeFirst, rangeCount);
    return GetExportBases(item, 0, item.GetLength(false));
}

// Works in place on codes (drop gaps, turn, reduce ambiguities) and decodes to letters last,
// because those steps test and change code values.
const char* CFileFormat::GetExportBases(CPersistentAlignmentData& item, std::int32_t first, std::int32_t count)
{
    std::vector<std::uint8_t>& buffer = LetterBuffer();
    count = std::max(count, 0);
    // The extra byte holds the terminator, so a count of zero or less gives an empty string.
    buffer.assign(std::size_t(count) + 1, 0);
    if (count > 0 && !item.ReadBases(buffer.data(), first, count, false))
        throw CException(FormatCodes::kOutOfMemory);
    auto end = buffer.begin() + count;
    if (removeGaps)
        end = std::remove_if(buffer.begin(), end, IsGapCode);
    std::int32_t kept = std::int32_t(end - buffer.begin());
    CAmbiguityMgr& codes = CurrentAmbiguityMgr();
    // Contigs are never turned. With originalOrientation set, wanted is false, so a complemented
    // item is turned back to its uncomplemented direction.
    if (!IgnoresExportOptions() && !FileFormatSettings::Instance().GetKeepShownOrientation() && !item.IsContig()) {
        const bool wanted = !originalOrientation;
        if (item.IsComplemented() != wanted) {
            // Both steps are needed to turn a strand: AACG complements to TTGC, which reversed
            // reads CGTT.
            codes.ComplementCodes(buffer.data(), kept);
            std::reverse(buffer.begin(), buffer.begin() + kept);
        }
    }
    if (ambiguitiesAsN)
        for (std::int32_t i = 0; i < kept; ++i) {
            // The test looks at the low five bits: a single base or a gap stays, and anything else
            // becomes 15, so code 5 (1 and 4 together) is replaced.
            const std::uint8_t low = buffer[std::size_t(i)] & 0x1F;
            if (low != 1 && low != 2 && low != 4 && low != 8 && low != 16)
                buffer[std::size_t(i)] = 15;
        }
    // The gap's letter depends on the set and the case, so it is decoded the same way to find gaps
    // once the buffer holds letters.
    std::uint8_t gapLetter = 16;
    codes.DecodeToLetters(&gapLetter, 1, upperCase, false);
    codes.DecodeToLetters(buffer.data(), kept, upperCase, false);
    // Removing gaps leaves old bytes behind the kept ones, and this terminator cuts them off.
    buffer[std::size_t(kept)] = 0;
    if (WritesGapsAsDash())
        std::replace(buffer.begin(), buffer.begin() + kept, gapLetter, std::uint8_t('-'));
    return reinterpret_cast<const char*>(buffer.data());
}

void CFileFormat::StoreBases(CPersistentAlignmentData* item, char* letters, std::int32_t count)
{
    // The caller's letters are overwritten even when there is no item to store them in.
    auto* codes = reinterpret_cast<std::uint8_t*>(letters);
    (void)CurrentAmbiguityMgr().EncodeLetters(codes, count);
    if (!item)
        return;
    item->SetLength(count, false);
    // The length is read back to learn whether the item could take that many bases before they are
    // written.
    if (item->GetLength(false) != count || (count > 0 && !item->WriteBases(codes, 0, count, false)))
        throw CException(FormatCodes::kOutOfMemory);
}

AtomicOutputFile::AtomicOutputFile(const std::string& destination, const char* mode, std::uint32_t fileType)
    : fDestination(destination), fFileType(fileType)
{
    const std::size_t slash = destination.rfind('/');
    // The slash stays with the folder, so "/a" gives "/", and a bare name gives an empty folder,
    // meaning the current directory.
    const std::string folder = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
    // A unique name beside the destination, so that the rename stays on one file system.
    for (int attempt = 0; attempt < 1000 && fTemporary.empty(); ++attempt) {
        // For "/data/a.txt", process 812 and the first attempt, this gives
        // "/data/.a.txt.part812_0".
        std::string candidate = folder + "." + name + ".part" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        if (::access(candidate.c_str(), F_OK) != 0)
            fTemporary = std::move(candidate);
    }
    if (fTemporary.empty())
        ThrowFormatError(FormatCodes::kCannotOpenForWriting, destination, 0, "The file cannot be created");
    try {
        fFile = std::make_unique<StdFile>(fTemporary, mode, fileType);
    } catch (const CException&) {
        // Thrown anew so that the message names the destination the user chose, not the temporary
        // file.
        ThrowFormatError(FormatCodes::kCannotOpenForWriting, destination, 0, "The file cannot be created");
    }
}

AtomicOutputFile::~AtomicOutputFile()
{
    // After a commit the temporary name no longer exists, so there is nothing to remove.
    if (!fCommitted) {
        fFile.reset();
        std::remove(fTemporary.c_str());
    }
}

void AtomicOutputFile::Commit()
{
    // Flushing hands the buffered bytes to the system and fsync puts them on disk. Both need the
    // open stream and must precede the rename, or a crash could leave incomplete data under the
    // final name.
    if (std::fflush(fFile->GetStream()) != 0 || ::fsync(::fileno(fFile->GetStream())) != 0)
        ThrowFormatError(FormatCodes::kWriteError, fDestination, 0, "The file could not be written");
    fFile->Close();
    struct stat status {};
    // lstat judges a symbolic link itself, so links are refused like folders instead of being
    // replaced. A destination that does not exist yet passes.
    if (::lstat(fDestination.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        ThrowFormatError(FormatCodes::kCannotOpenForWriting, fDestination, 0, "Only a plain file can be replaced");
    if (std::rename(fTemporary.c_str(), fDestination.c_str()) != 0)
        ThrowFormatError(FormatCodes::kWriteError, fDestination, 0, "The file could not be replaced");
    // Set right after the rename, since the new file is in place whatever happens to its type and
    // creator.
    fCommitted = true;
    // A type or creator requested on the file while it was written wins over the constructor's
    // type and the creator from the settings.
    const std::uint32_t type = fFile->GetRequestedFileType() ? fFile->GetRequestedFileType() : fFileType;
    const std::uint32_t creator = fFile->GetRequestedCreator() ? fFile->GetRequestedCreator()
                                                               : FileFormatSettings::Instance().CreatorForFileType(type);
    SetFileTypeAndCreator(fDestination, type, creator);
}
