// The vector manager (see the header).
#include "Main/Trimming/CVectorMgr.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the one manager in a function-local static, empty until TheVectorMgr fills it. It returns
// the pointer by reference so the functions below can fill, test and reset the same one.
std::unique_ptr<CVectorMgr>& Instance()
{
    static std::unique_ptr<CVectorMgr> manager;
    return manager;
}

bool EndsWithVct(const std::string& path)
{
    // Without this check the subtraction below would wrap round for a short path and substr would
    // throw. A bare ".vct" is long enough and counts as ending in it.
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".vct";
}

} // namespace

CVectorMgr& TheVectorMgr()
{
    if (!Instance())
        Instance() = std::make_unique<CVectorMgr>();
    return *Instance();
}

// Only looks, where TheVectorMgr would create the manager, so callers can ask without bringing one
// into being.
bool VectorMgrExists()
{
    return Instance() != nullptr;
}

// Gives the name up to its last '@', so "a@b@c" is shown as "a@b". The result is empty when there
// is no manager or the number is outside the slots.
std::string ShownVectorName(std::int32_t number)
{
    std::string name;
    if (!VectorMgrExists() || !TheVectorMgr().GetVectorName(number, name))
        return {};
    if (const auto at = name.rfind('@'); at != std::string::npos)
        name.resize(at);
    return name;
}

// References got earlier from TheVectorMgr dangle after this; its next call builds a fresh
// manager.
void DeleteVectorMgr()
{
    Instance().reset();
}

CVectorMgr::CVectorMgr() = default;
CVectorMgr::~CVectorMgr() = default;

void CVectorMgr::GetScreenParams(std::int32_t out[5]) const
{
    out[0] = fParams.minMatchLength;
    out[1] = fParams.matchPercent;
    out[2] = fParams.exactMatchLength;
    out[3] = fParams.extra5Prime;
    out[4] = fParams.extra3Prime;
}

void CVectorMgr::SetScreenParams(const std::int32_t in[5])
{
    // Filled by position, so the array's order must follow the order in which the struct declares
    // its fields.
    fParams = {in[0], in[1], in[2], in[3], in[4]};
}

// Numbers count from 1, so number 1 reads element 0. Out of range, the name is cleared as well,
// leaving no earlier text in the caller's string.
bool CVectorMgr::GetVectorName(std::int32_t number, std::string& name) const
{
    if (number < 1 || number > kVectorSlotCount) {
        name.clear();
        return false;
    }
    name = fVectors[std::size_t(number - 1)].name;
    return true;
}

// Slots count from 0 here, unlike the numbers of GetVectorName; at() throws std::out_of_range for
// a bad one.
void CVectorMgr::SetVector(std::int32_t slot, const std::string& name, const std::uint8_t* codes, std::int32_t count)
{
    fVectors.at(std::size_t(slot)).Assign(name, codes, count);
}

bool CVectorMgr::GetFlanks(std::int32_t slot, std::vector<std::uint8_t>& flank5, std::vector<std::uint8_t>& flank3) const
{
    return fVectors.at(std::size_t(slot)).GetFlanks(flank5, flank3);
}

bool CVectorMgr::HasUsableVector() const
{
    return std::any_of(fVectors.begin(), fVectors.end(), [](const VectorEntry& v) { return v.IsUsable(); });
}

void CVectorMgr::ReadSitesData(const std::uint8_t* data, std::size_t size, std::uint32_t typeCode,
                               const std::function<void(const VectorEntry&)>& singleVector)
{
    // Parsed into a local first, so a throw from the parser leaves the parameters and vectors as
    // they were.
    VectorSitesData parsed = ParseVectorSitesFile(data, size);
    fParams = parsed.params;
    // A single-vector file replaces the parameters too, but its vector goes only to the callback
    // and the slots stay untouched.
    if (typeCode == kSingleVectorFileType) {
        if (singleVector)
            singleVector(parsed.single);
        return;
    }
    fVectors = std::move(parsed.vectors);
}

void CVectorMgr::ImportSitesFile(const std::string& path, std::uint32_t typeCode)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CException(-43);
    std::vector<std::uint8_t> bytes(kVectorSitesFileSize);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // The count really read is passed on, so the zeros left in the buffer after a short file are
    // not taken for data.
    const auto got = static_cast<std::size_t>(in.gcount());
    // A longer file is read as far as the sites reach, as the format's readers always have.
    ReadSitesData(bytes.data(), got, typeCode);
}

std::string CVectorMgr::SaveSitesFile(const std::string& requested) const
{
    const std::string path = EndsWithVct(requested) ? requested : requested + ".vct";
    struct stat info {};
    // lstat does not follow links, so an existing symbolic link is refused like a directory. A
    // path that does not exist yet passes.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw CException(-50);
    const std::string bytes = BuildVectorSitesFile(fParams, fVectors);
    // Written beside the target and renamed over it at the end, so an existing file keeps its old
    // contents until the new one is complete.
    const std::string temporary = path + ".saving";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        throw CException(errno == EACCES || errno == EROFS ? -54 : -43);
    // A short write counts as failure, and fsync runs only after a full one.
    const bool written = ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw CException(-34);
    }
    return path;
}

CVectorMgr::ScreenReport CVectorMgr::ScreenForVectors(const CAlignmentList& list, const std::function<bool()>& cancel)
{
    ScreenReport report;
    // Containers are expanded and contigs removed in this list, not in the caller's.
    CAlignmentList work(list);
    work.ExpandContainers();
    report.contigsRemoved = work.RemoveContigs() > 0;
    // Sorted before screening because marks are matched to items by position; the findings come
    // out in this order too.
    work.Sort([](CPersistentAlignment* a, CPersistentAlignment* b) { return int(CPersistentAlignment::CompareNames(*a, *b)); });

    const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
    const std::vector<ScreeningVector> vectors = PrepareScreeningVectors(
        std::vector<VectorEntry>(fVectors.begin(), fVectors.end()),
        [&](std::uint8_t code) { return complements.ComplementOf(code); });
    // Element i belongs to list item i + 1, as the list counts from 1.
    std::vector<VectorScreenMarks> marks(std::size_t(work.GetCount()));
    const VectorScreener screener(vectors, fParams);

    // Item by item, every vector in slot order: each item's marks are those of the vector-by-vector
    // screen, as items do not affect one another; the cancel is polled after each item.
    for (std::int32_t index = 0; index < work.GetCount() && !report.cancelled; ++index) {
        CPersistentAlignmentData& data = *work.GetAt(index + 1)->GetData();
        // The read's own orientation: the stored codes of a complemented item turned back in
        // memory, the item itself left as it is shown.
        std::vector<std::uint8_t> read = data.GetKeptBases();
        std::vector<std::uint8_t> reverse = read;
        // Complementing and then reversing gives the other strand: AACG becomes TTGC, then CGTT.
        complements.ComplementCodes(reverse.data(), std::int32_t(reverse.size()));
        std::reverse(reverse.begin(), reverse.end());
        // A complemented item's stored codes are already the turned strand, so the two copies
        // trade places and the screener gets the read's own orientation first.
        if (data.IsComplemented())
            std::swap(read, reverse);
        screener.Screen(read, reverse, marks[std::size_t(index)]);
        if (cancel && cancel())
            report.cancelled = true;
    }
    // Runs after a cancel too, so what was found up to then is still reported.
    for (std::int32_t index = 0; index < work.GetCount(); ++index) {
        const VectorScreenMarks& mark = marks[std::size_t(index)];
        if (!mark.Found())
            continue;
        CPersistentAlignment* item = work.GetAt(index + 1);
        const std::int32_t length = item->GetData()->GetLength(false);
        report.findings.push_back({item, mark.FivePrimeTrim(), mark.vectorNumber5, mark.ThreePrimeTrim(length), mark.vectorNumber3});
    }
    return report;
}
