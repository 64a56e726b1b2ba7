// Small helpers the readers share to fill new items: new fragments in the import's database, names
// and notes from text, confidences and trace positions written to the item and to its original
// data, and the user notices of problems that do not stop an import.
#pragma once

#include "Main/ProjectRecords/HXSwizzlerObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CAmbiguityMgr;
class CHXNeoDatabase;
class CPersistentAlignmentData;

using ItemData = HXCounted<CPersistentAlignmentData>;

// A new fragment (kind 3) over a new record of the database, not yet added to it.
ItemData NewFragmentData(CHXNeoDatabase* database);
// A new contig (kind 2), not yet added to the database. Named apart from the item factory's
// NewContigData, which a program may link beside this one.
ItemData NewImportedContigData(CHXNeoDatabase* database);

// The name, cut to 255 bytes.
void SetItemName(CPersistentAlignmentData& item, const std::string& name);
void SetItemNotes(CPersistentAlignmentData& item, const std::string& notes);

// Keeps the item's bases as its original data of kind 'BASE' when it has none.
void EnsureOriginalData(CPersistentAlignmentData& item, const CAmbiguityMgr& codes);
// Values for every stored base, on the item and on its original data (made when missing).
void SetItemConfidences(CPersistentAlignmentData& item, const std::vector<std::uint8_t>& values,
                        const CAmbiguityMgr& codes);
void SetItemTracePositions(CPersistentAlignmentData& item, const std::vector<std::uint16_t>& positions,
                           const CAmbiguityMgr& codes);

// The name as text formats write it: blanks, ':' and ';' become '_', cut to 128 characters and
// ended at the first remaining white space.
std::string SafeRecordName(const CPersistentAlignmentData& item);

// Problems that do not stop an import go to the user notification window, one line per call (the
// window adds the line end, cuts a line at 255 characters and stops taking text past 30,000), in
// blocks headed by a line of thirty asterisks and "File:  " with the file name, then fifteen
// hyphens and "Sequence:  " with the item name.
//
// The window lives in a library above this one (Main/UIExtensions/ModelBound), which cannot be
// called from here; it installs a sink when it is linked into a program. Without a sink (the
// format tool, the fuzzers, this folder's tests), or when the sink cannot show a line (no
// application to make the window under), the lines are kept in order for TakeUserNotices, so
// nothing is lost.
void ShowUserNotice(const std::string& line);

// Shows one line in the window; false when it could not be shown there.
using UserNoticeSink = bool (*)(const std::string& line);
// Returns the sink it replaces; null removes it.
UserNoticeSink SetUserNoticeSink(UserNoticeSink sink);
UserNoticeSink GetUserNoticeSink();
// Whether the window is there now, asked of the window's library through the query it installs
// beside its sink; false without a query (no window can exist then). Some warnings go to the
// window only when it already exists, so that they never open it on their own.
using UserNoticeWindowQuery = bool (*)();
UserNoticeWindowQuery SetUserNoticeWindowQuery(UserNoticeWindowQuery query);
bool UserNoticeWindowExists();

// Raises CException -128 when the user has pressed Command-period or Escape (the queue is looked
// at no more than every 10 ticks, so a check per line or record costs a clock read). Readers call
// it per line or record, writers per item; what was read so far is dropped by the import driver.
// While an import poll is installed, it is asked instead of the cancel keys alone.
void ThrowIfImportCancelled();
// What a long pass of the main thread installs while it runs (Main/Application/LongPassWait.h: a
// batch of imports): asked from the readers' checks, it answers the scripts and lets the windows
// paint between two records, and answers true once the person has cancelled. Answers the poll it
// replaces.
using ImportCancelPoll = bool (*)();
ImportCancelPoll SetImportCancelPoll(ImportCancelPoll poll);
// A block for one item of a file: the file heading (an empty line, thirty asterisks, "File:  "
// and the name), the item heading (an empty line, fifteen hyphens, "Sequence:  " and the name),
// then the text, each its own line.
void ShowFileNotice(const std::string& fileName, const std::string& itemName, const std::string& text);
// The lines no sink took, oldest first; the list is emptied.
std::vector<std::string> TakeUserNotices();
