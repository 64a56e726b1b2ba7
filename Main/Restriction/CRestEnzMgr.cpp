// The restriction enzyme manager: the enzyme table, its selection and enzyme files.
#include "Main/Restriction/CRestEnzMgr.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/SafeSaves.h"
#include "Platform/UI/Dialogs.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>

namespace {

// Keeps the enzyme table in memory as an array of fixed-size entries and moves it to and from
// files as the same entries with their 16-bit fields byte-swapped. Loading runs in one order:
// check the size, read, swap to host order, validate, then sort and re-index. The selection lives
// inside the entries as a mark plus a chain of indices, so whatever alters marks or order has to
// end in Reindex. Lookups halve the sorted table by upper-cased name, so they depend on
// SortAndReindex having run since names last changed.
constexpr long kSaveCommand = 5;

// The swap is its own inverse, so the same function serves reading and writing.
std::int16_t SwapToFromBigEndian(std::int16_t value)
{
    if constexpr (std::endian::native == std::endian::big)
        return value;
    // The work is done unsigned because shifting a negative value right would drag its sign bits
    // into the low byte. On a little-endian host 1 (0x0001) becomes 0x0100, while -1 stays -1.
    const auto bits = static_cast<std::uint16_t>(value);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((bits << 8) | (bits >> 8)));
}

// Only the four 16-bit fields change order between memory and file.
void SwapEntryFields(RestEnzEntry& entry)
{
    entry.topCut = SwapToFromBigEndian(entry.topCut);
    entry.bottomCut = SwapToFromBigEndian(entry.bottomCut);
    entry.nextSelected = SwapToFromBigEndian(entry.nextSelected);
    entry.position = SwapToFromBigEndian(entry.position);
}

// A name field as a string: up to its terminator, never past its 12 bytes.
std::string NameText(const char (&field)[12])
{
    return std::string(field, strnlen(field, sizeof field));
}

// Folds byte by byte. The cast to unsigned char matters because the C case functions are undefined
// for negative values other than EOF, which name bytes above 0x7F would give where char is signed.
std::string Folded(std::string text, int (*fold)(int))
{
    for (char& c : text)
        c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    return text;
}

// The order of the table: lower-cased names compared as unsigned bytes.
bool NameBefore(const std::string& a, const std::string& b)
{
    return Folded(a, std::tolower) < Folded(b, std::tolower);
}

std::string LastPathComponent(const std::string& path)
{
    return Path(path).fileName();
}

} // namespace

FileTypeFilter MakeEnzymeFileFilter()
{
    return FileTypeFilter("Restriction Enzymes", {"rst"}, {kRestrictionEnzymeFileType});
}

namespace {
// A non-owning pointer: the folder constructor sets it and the destructor clears it.
CRestEnzMgr* gApplicationManager = nullptr;
}

CRestEnzMgr* CRestEnzMgr::ApplicationManager()
{
    return gApplicationManager;
}

CRestEnzMgr::CRestEnzMgr(const std::string& folderPath)
{
    gApplicationManager = this;
    // The built-in table goes in first so that there is one to fall back on: a failed
    // LoadEnzymeFile restores what was there. The loop stops at the first file that loads, so an
    // unreadable first candidate still lets the second be tried.
    LoadBuiltInEnzymes();
    const Path folder(folderPath);
    for (const char* name : {"Default Enzymes.rst", "Default Enzymes"}) {
        const Path candidate = folder / name;
        if (candidate.exists() && LoadEnzymeFile(candidate.utf8()) == 0)
            break;
    }
}

// Does not register itself as the application manager, so a scratch manager can come and go
// without disturbing ApplicationManager.
CRestEnzMgr::CRestEnzMgr()
{
    LoadBuiltInEnzymes();
}

CRestEnzMgr::~CRestEnzMgr()
{
    // Only the registered manager clears the pointer; destroying an earlier one leaves a later one
    // registered.
    if (gApplicationManager == this)
        gApplicationManager = nullptr;
}

void CRestEnzMgr::RemoveDirector(CDirector* director)
{
    // The call names CDirectorOwner, so whatever CDocument would do at this point is passed over.
    CDirectorOwner::RemoveDirector(director);
}

bool CRestEnzMgr::RequestClose(bool quitting)
{
    return CDirectorOwner::RequestClose(quitting);
}

void CRestEnzMgr::LoadBuiltInEnzymes()
{
    try {
        // The table is sized before the loop, which then assigns by unchecked index:
        // kBuiltInEnzymeCount must be at least the number of rows.
        ResetEntries(static_cast<std::int16_t>(kBuiltInEnzymeCount));
        const auto& rows = BuiltInEnzymeRows();
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const BuiltInEnzymeRow& row = rows[k];
            entries[k] = MakeEnzymeEntry(row.name, row.site, row.level1, row.level2, row.level3, row.level4,
                                         row.topCut, row.bottomCut, row.selected);
        }
        SortAndReindex();
    } catch (const std::bad_alloc&) {
        // Out of memory while building: the table keeps what was built so far.
    }
}

// Leaves firstSelected as it was, so the chain is meaningless until Reindex runs. A count of 0
// gives an empty table.
void CRestEnzMgr::ResetEntries(std::int16_t count)
{
    if (count < 0)
        throw CException(kNeoErrParam);
    RestEnzEntry zero;
    std::memset(&zero, 0, sizeof zero);
    entries.assign(static_cast<std::size_t>(count), zero);
}

// Overwrites the entry as it stands, with no sorting or re-indexing. After a change of name or
// mark the caller has to run SortAndReindex before using lookups or the selection chain.
void CRestEnzMgr::ReplaceEntry(std::int16_t index, const RestEnzEntry& entry)
{
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        throw CException(kNeoErrParam);
    std::memcpy(&entries[static_cast<std::size_t>(index)], &entry, sizeof entry);
}

void CRestEnzMgr::RemoveEntry(std::int16_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        throw CException(kNeoErrParam);
    entries.erase(entries.begin() + index);
    // Removal keeps the remaining entries in order, so only positions and chain need rebuilding;
    // no sort is needed.
    Reindex();
}

void CRestEnzMgr::SortAndReindex()
{
    for (RestEnzEntry& entry : entries) {
        std::memset(entry.upperName, 0, sizeof entry.upperName);
        const std::string upper = Folded(NameText(entry.name), std::toupper);
        // At most one byte less than the field is copied over the zeroed field, so the terminator
        // FindEnzyme relies on is always there.
        std::memcpy(entry.upperName, upper.data(), std::min(upper.size(), sizeof entry.upperName - 1));
    }
    // The sort is not stable: names that differ only in case may end up in either order.
    std::sort(entries.begin(), entries.end(), [](const RestEnzEntry& a, const RestEnzEntry& b) {
        return NameBefore(NameText(a.name), NameText(b.name));
    });
    Reindex();
}

void CRestEnzMgr::Reindex()
{
    firstSelected = -1;
    // Walking backwards means firstSelected already holds the next selected index when an entry is
    // reached. With entries 0 and 2 of three selected, entry 2 gets -1, entry 1 gets -1, entry 0
    // gets 2, and firstSelected ends as 0. An empty table leaves it at -1.
    for (std::size_t k = entries.size(); k-- > 0;) {
        RestEnzEntry& entry = entries[k];
        entry.position = static_cast<std::int16_t>(k + 1);
        if (entry.selected) {
            entry.nextSelected = firstSelected;
            firstSelected = static_cast<std::int16_t>(k);
        } else {
            entry.nextSelected = -1;
        }
    }
}

void CRestEnzMgr::ValidateEntries() const
{
    for (const RestEnzEntry& entry : entries) {
        // The unsigned cast tests both ends at once: -1 becomes 65535 and fails, while 0 to 16
        // pass.
        const bool cutsInRange = static_cast<std::uint16_t>(entry.topCut) <= 16 &&
                                 static_cast<std::uint16_t>(entry.bottomCut) <= 16;
        const bool reservedClear = entry.reserved[0] == 0 && entry.reserved[1] == 0;
        const bool positionValid =
            entry.position == -1 || static_cast<std::uint16_t>(entry.position) <= entries.size();
        // A name without its terminator would make every later use read past the field; no file
        // this program writes holds one.
        const bool nameTerminated = std::memchr(entry.name, 0, sizeof entry.name) != nullptr;
        if (!cutsInRange || !reservedClear || !positionValid || !nameTerminated)
            throw CException(kBadEnzymeEntryError);
    }
}

std::int16_t CRestEnzMgr::LoadEnzymeFile(const std::string& path)
{
    // The copy is what makes a failed load harmless: the table is overwritten in place below, and
    // the handler puts both the entries and the head of the chain back.
    std::vector<RestEnzEntry> previous = entries;
    const std::int16_t previousFirst = firstSelected;
    try {
        std::error_code error;
        const std::filesystem::path file(path);
        if (!std::filesystem::exists(file, error))
            throw CException(kNeoErrNotFound);
        if (!std::filesystem::is_regular_file(file, error))
            throw CException(-36);
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error)
            throw CException(-36);
        // Positions are 16-bit: a table longer than they can number is as unreadable as a torn one.
        if (size % kEnzymeFileEntrySize != 0 ||
            size / kEnzymeFileEntrySize > static_cast<std::uintmax_t>(std::numeric_limits<std::int16_t>::max()))
            return kEnzymeFileSizeError;
        const auto count = static_cast<std::int16_t>(size / kEnzymeFileEntrySize);
        ResetEntries(count);
        if (count > 0) {
            std::ifstream in(file, std::ios::binary);
            in.read(reinterpret_cast<char*>(entries.data()), static_cast<std::streamsize>(size));
            if (!in || static_cast<std::uintmax_t>(in.gcount()) != size)
                throw CException(-36);
            for (RestEnzEntry& entry : entries)
                SwapEntryFields(entry);
        }
        // Must follow the swap, since the range checks need host order, and precede the sort,
        // which rewrites positions and would hide bad ones.
        ValidateEntries();
        SortAndReindex();
        SetChanged(false);
        fileName = LastPathComponent(path);
        return 0;
    } catch (const std::exception& exception) {
        entries = std::move(previous);
        firstSelected = previousFirst;
        return ErrorCodeFromException(&exception);
    }
}

bool CRestEnzMgr::SaveEnzymeFile(const std::string& path)
{
    try {
        // The file-order copy is made apart from the table, so the table is never in file order.
        std::string bytes(entries.size() * kEnzymeFileEntrySize, '\0');
        for (std::size_t k = 0; k < entries.size(); ++k) {
            RestEnzEntry entry = entries[k];
            SwapEntryFields(entry);
            std::memcpy(bytes.data() + k * kEnzymeFileEntrySize, &entry, kEnzymeFileEntrySize);
        }
        const OSErr error = WriteFileReplacing(Path(path), bytes, kRestrictionEnzymeFileType, kApplicationCreator);
        if (error != noErr)
            throw CException(error);
        if (gBartender)
            gBartender->DisableCommand(kSaveCommand);
        // The modified flag and file name change only once the write has succeeded, so after a
        // failure the document still counts as changed under its former name.
        SetChanged(false);
        fileName = LastPathComponent(path);
        return true;
    } catch (const std::exception& exception) {
        ReportErrorCode(ErrorCodeFromException(&exception));
        try {
            CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kEnzymeSaveFailedAlert);
        } catch (const CException&) {
            // A template that cannot be centred is shown where it is.
        }
        Alert(kEnzymeSaveFailedAlert, nullptr);
        return false;
    }
}

std::int16_t CRestEnzMgr::FindEnzyme(const char* name, RestEnzEntry* out) const
{
    if (entries.empty())
        return -1;
    char key[12] = {};
    for (std::size_t i = 0; i < sizeof key - 1 && name[i] != '\0'; ++i)
        key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    // Clearing comes before the search, so a miss on a non-empty table leaves a blank entry in
    // *out, which must not be null.
    std::memset(out, 0, sizeof *out);
    out->nextSelected = -1;
    out->position = -1;
    std::size_t low = 0;
    std::size_t high = entries.size();
    while (low < high) {
        // Takes the lower middle of the half-open range: for 0 to 4 it is 1. Since low < high,
        // high is at least 1 and the subtraction cannot wrap.
        const std::size_t middle = (low + high - 1) / 2;
        // Both fields hold a terminator within their 12 bytes: SortAndReindex writes upperName.
        const int order = std::strncmp(key, entries[middle].upperName, sizeof key);
        if (order < 0) {
            high = middle;
        } else if (order > 0) {
            low = middle + 1;
        } else {
            std::memcpy(out, &entries[middle], sizeof *out);
            return static_cast<std::int16_t>(middle);
        }
    }
    return -1;
}

EnzymeSet CRestEnzMgr::GetSelectedNames() const
{
    EnzymeSet set;
    // Set even when nothing is selected, so an empty selection is still handed out as a present
    // set.
    set.present = true;
    for (const RestEnzEntry& entry : entries)
        if (entry.selected)
            set.names.push_back(NameText(entry.name));
    return set;
}

// The set's present flag is not consulted: a set without names clears every mark.
void CRestEnzMgr::SelectEnzymes(const EnzymeSet& set)
{
    std::vector<std::string> wanted;
    wanted.reserve(set.names.size());
    for (const std::string& name : set.names)
        wanted.push_back(Folded(name.substr(0, 11), std::tolower));
    std::sort(wanted.begin(), wanted.end());
    for (RestEnzEntry& entry : entries)
        entry.selected = std::binary_search(wanted.begin(), wanted.end(), Folded(NameText(entry.name), std::tolower))
                             ? 1
                             : 0;
    Reindex();
}

bool CRestEnzMgr::FindSiteByName(const unsigned char* pascalName, std::uint8_t codes[16], std::int16_t* length) const
{
    char name[12] = {};
    // The first byte is the length, so a 14-character name copies 11 bytes and the zeroed twelfth
    // ends the string. When the name is not found, codes and *length are left untouched.
    std::memcpy(name, pascalName + 1, std::min<std::size_t>(pascalName[0], 11));
    RestEnzEntry entry;
    if (FindEnzyme(name, &entry) < 0)
        return false;
    UnpackRecognitionSite(entry.site, codes);
    *length = static_cast<std::int16_t>(RecognitionSiteLength(entry.site));
    return true;
}
