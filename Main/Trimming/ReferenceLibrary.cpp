// The reference library (see the header).
#include "Main/Trimming/ReferenceLibrary.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/FileFormats/Formats/FastaGrammar.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Path.h"

#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

// Path comparison that ignores a leading "/private" on either side (the same folder reached
// through the system's link).
std::string WithoutPrivate(const std::string& path)
{
    // Dropping eight characters keeps the second slash, so "/private/var/x" becomes "/var/x". The
    // slash in the prefix test keeps a folder such as "/privateer" from matching.
    return path.rfind("/private/", 0) == 0 ? path.substr(8) : path;
}

} // namespace

ReferenceLibraryItem::ReferenceLibraryItem(const char* begin, const char* end, CHXNeoDatabase* database)
    : fDatabase(database)
{
    // The callbacks gather the record's parts in members, and EndRecord builds the fragment from
    // them. Parsing is finished when the constructor returns, so the text need not outlive it, and
    // a bad record surfaces as an exception from the constructor.
    FastaCallbacks callbacks;
    callbacks.onName = [this](const std::string& name) { fName = name; };
    callbacks.onDescription = [this](const std::string& description) { fDescription = description; };
    callbacks.onBases = [this](std::pair<const char*, const char*> run) { fLetters.insert(fLetters.end(), run.first, run.second); };
    callbacks.onOther = [this](int count) { fLetters.insert(fLetters.end(), std::size_t(std::max(0, count)), ':'); };
    callbacks.onRecordEnd = [this] { EndRecord(); };
    (void)ParseFastaText(begin, end, callbacks);
}

void ReferenceLibraryItem::EndRecord()
{
    // The item made by the first record marks a second one, which is refused when its end is
    // reached.
    if (fItem)
        throw std::runtime_error("More than one sequence found");
    if (fLetters.empty())
        throw std::runtime_error("No sequence data found");
    // Made only after both checks, so a record without letters creates no fragment.
    fItem = NewFragmentHandle(fDatabase);
    fItem->Rename(fName, false);
    fItem->GetData()->SetNotes(fDescription.data(), std::int32_t(fDescription.size()));
    fItem->SetAsReference(true, false);
    std::vector<std::uint8_t> codes(fLetters.begin(), fLetters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    CPersistentAlignmentData& data = *fItem->GetData();
    data.GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    // The trim bounds span all the codes, so a reference starts out with nothing trimmed.
    data.GetDBRecord()->SetTrimStart(0);
    data.GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
}

HXCounted<CPersistentAlignment> ReferenceLibraryItem::TakeItem()
{
    // Text without any record never reaches EndRecord, so its absence shows only here.
    if (!fItem)
        throw std::runtime_error("No sequence found");
    return fItem;
}

QrvReferenceLibrary::QrvReferenceLibrary(CHXNeoDatabase* database, std::string folder)
    : fDatabase(database), fFolder(std::move(folder))
{
}

QrvReferenceLibrary::~QrvReferenceLibrary() = default;

std::string QrvReferenceLibrary::GetLibraryFolder() const
{
    return fFolder.empty() ? (ApplicationFolderPath() / "ReferenceLibrary").utf8() : fFolder;
}

char QrvReferenceLibrary::GetSegmentId(const std::string& name)
{
    char id = 0;
    // "211716c1_9_2-f3f.24-30" has a 2 before its first hyphen and belongs to segment 2;
    // "2111716c1_2" has no hyphen and takes the 2 after its last underscore. A hyphen anywhere in
    // the name means that the underscores are not looked at.
    const std::size_t hyphen = name.find('-');
    if (hyphen != std::string::npos) {
        if (hyphen == 0)
            throw NoSegmentInNameException(name);
        id = name[hyphen - 1];
    } else {
        const std::size_t underscore = name.rfind('_');
        if (underscore == std::string::npos || underscore + 1 == name.size())
            throw NoSegmentInNameException(name);
        id = name[underscore + 1];
    }
    if (id < '1' || id > '8')
        throw IllegalSegmentException(name);
    return id;
}

std::string QrvReferenceLibrary::GetSegmentFolder(const std::string& name) const
{
    return (Path(GetLibraryFolder()) / std::string(1, GetSegmentId(name))).utf8();
}

void QrvReferenceLibrary::LoadSegmentFor(const std::string& name)
{
    // Throws for a name without a valid segment before anything is changed, so the references
    // already loaded stay.
    const std::string folder = GetSegmentFolder(name);
    if (!fLoadedFolder.empty() && WithoutPrivate(folder) == WithoutPrivate(fLoadedFolder))
        return;
    LoadFolder(folder);
}

void QrvReferenceLibrary::LoadFolder(const std::string& folder)
{
    // Noted before the folder is checked, so after a failure a further candidate of the same
    // segment does not read the disk again and meets the list as the failed load left it.
    fLoadedFolder = folder;
    ++fLoadCount;
    fReferences.RemoveAll();
    fFailedFiles.clear();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::runtime_error("Folder does not exist");
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        throw std::runtime_error("The folder " + folder + " cannot be listed");
    // The names are gathered and the listing closed before the first file is loaded, so an
    // exception from LoadFile cannot leave the directory open.
    std::vector<std::string> entries;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            entries.push_back(name);
    }
    ::closedir(listing);
    for (const std::string& name : entries)
        LoadFile((Path(folder) / name).utf8());
    CursorAnimator::ShowArrow();
}

void QrvReferenceLibrary::LoadFile(const std::string& path)
{
    (void)CursorAnimator::LoadAnimation(600, 5);
    // Names that begin with a dot are passed over without being listed as failed.
    const std::string name = Path(path).fileName();
    if (!name.empty() && name[0] == '.')
        return;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw CException(-43);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            throw CException(-36);
        ReferenceLibraryItem record(text.data(), text.data() + text.size(), fDatabase);
        fReferences.Append(record.TakeItem().Get());
    } catch (const CException&) {
        throw; // a file that cannot be read ends the load
    } catch (const std::exception&) {
        fFailedFiles.push_back(name);
    }
}
