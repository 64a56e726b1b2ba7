// Helpers the readers share to fill new items.
#include "Main/FileFormats/Formats/FormatItems.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>
#include <utility>

namespace {

// The list is made on first use and never destroyed, so a notice raised during another file's
// static initialisation or at program exit still finds a live vector.
std::vector<std::string>& Notices()
{
    static auto* notices = new std::vector<std::string>;
    return *notices;
}

// Constant-initialised, so a sink installed by another file's static initialiser is never undone
// by this file's initialisation running later.
UserNoticeSink gUserNoticeSink = nullptr;
// Null until the window's library installs a query, which UserNoticeWindowExists reads as no
// window.
UserNoticeWindowQuery gUserNoticeWindowQuery = nullptr;

} // namespace

ItemData NewFragmentData(CHXNeoDatabase* database)
{
    return ItemData::Adopt(CPersistentAlignmentData::NewForKind(database, 3, false));
}

ItemData NewImportedContigData(CHXNeoDatabase* database)
{
    return ItemData::Adopt(CPersistentAlignmentData::NewForKind(database, 2, false));
}

void SetItemName(CPersistentAlignmentData& item, const std::string& name)
{
    // A Pascal string: one length byte, then at most 255 bytes of text. A name of 300 bytes stores
    // 255 in pascal[0] and drops the last 45; an empty name stores just a zero length.
    unsigned char pascal[256];
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    pascal[0] = static_cast<unsigned char>(length);
    std::memcpy(pascal + 1, name.data(), length);
    item.SetName(pascal);
}

void SetItemNotes(CPersistentAlignmentData& item, const std::string& notes)
{
    item.SetNotes(notes.data(), std::int32_t(notes.size()));
}

void EnsureOriginalData(CPersistentAlignmentData& item, const CAmbiguityMgr& codes)
{
    // Original data that already exists is left alone, so a second call changes nothing. A contig
    // never gets any here, which is why the two setters below test GetOriginalData for null.
    if (!item.HasOriginalData() && !item.IsContig())
        item.SaveOriginalData(DataKind::kBases, codes);
}

void SetItemConfidences(CPersistentAlignmentData& item, const std::vector<std::uint8_t>& values,
                        const CAmbiguityMgr& codes)
{
    // Must come first: it gives a fragment the original data that receives the second copy of the
    // values below. The count is the vector's own size and is not compared with the number of
    // bases.
    EnsureOriginalData(item, codes);
    const std::int32_t count = std::int32_t(values.size());
    item.GetDBRecord()->SetConfidences(values.data(), count);
    if (COriginalData* original = item.GetOriginalData())
        original->GetDBRecord()->SetConfidences(values.data(), count);
}

void SetItemTracePositions(CPersistentAlignmentData& item, const std::vector<std::uint16_t>& positions,
                           const CAmbiguityMgr& codes)
{
    EnsureOriginalData(item, codes);
    const std::int32_t count = std::int32_t(positions.size());
    item.SetTracePositions(positions.data(), count, true);
    // The same positions go to the original's record, so that item and original agree after the
    // import.
    if (COriginalData* original = item.GetOriginalData())
        original->GetDBRecord()->WritePeakPositions(positions.data(), count);
}

std::string SafeRecordName(const CPersistentAlignmentData& item)
{
    std::string name = item.GetFileSafeName();
    if (name.size() > 128)
        name.resize(128);
    // The cut to 128 comes before this search, so white space further along has no effect. The
    // lambda takes unsigned char because isspace is undefined for negative values. Without white
    // space the search gives end() and the erase removes nothing; a name that starts with a tab,
    // say, comes out empty.
    const auto space = std::find_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
    name.erase(space, name.end());
    return name;
}

namespace {
ImportCancelPoll gImportCancelPoll = nullptr;
}

void ThrowIfImportCancelled()
{
    if (gImportCancelPoll ? gImportCancelPoll() : UserRequestedCancel())
        throw CException(FormatCodes::kUserCancelled);
}

// Answers the previous poll so that a caller can put it back when its pass ends.
ImportCancelPoll SetImportCancelPoll(ImportCancelPoll poll) { return std::exchange(gImportCancelPoll, poll); }

void ShowUserNotice(const std::string& line)
{
    // A sink that answers false has not shown the line, so the line falls through to the kept
    // list.
    if (gUserNoticeSink && gUserNoticeSink(line))
        return;
    Notices().push_back(line);
}

UserNoticeSink SetUserNoticeSink(UserNoticeSink sink) { return std::exchange(gUserNoticeSink, sink); }

UserNoticeSink GetUserNoticeSink() { return gUserNoticeSink; }

UserNoticeWindowQuery SetUserNoticeWindowQuery(UserNoticeWindowQuery query)
{
    return std::exchange(gUserNoticeWindowQuery, query);
}

bool UserNoticeWindowExists() { return gUserNoticeWindowQuery && gUserNoticeWindowQuery(); }

void ShowFileNotice(const std::string& fileName, const std::string& itemName, const std::string& text)
{
    ShowUserNotice("");
    ShowUserNotice(std::string(30, '*'));
    ShowUserNotice("File:  " + fileName);
    ShowUserNotice("");
    ShowUserNotice(std::string(15, '-'));
    ShowUserNotice("Sequence:  " + itemName);
    ShowUserNotice(text);
}

std::vector<std::string> TakeUserNotices()
{
    // Moves the lines out and leaves an empty list, so each kept line is handed over once.
    return std::exchange(Notices(), {});
}
