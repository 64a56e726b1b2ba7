// The direct ClustalW run of the project window's "Clustal" item: without the bridge library, one
// job aligns the selected sequences on the main thread. The job writes the sequences as FASTA into
// the job folder with the argument file "ClustalArgs.txt", starts ClustalW there as a child
// process (an argument list, never a shell; its console output goes to the job's messages file),
// polls once a second under a progress note until it ends or the user cancels, applies the aligned
// output to the items and gathers them into a new contig. The summary of the run is a
// `ClustalResults`.
//
// A job's files, "Clustal" + kind + id in the job folder (id: the last six digits of the start
// time in seconds, or the next free one when another job already holds it): the input, the output
// and the guide tree ("Clustal" + "Input" + id + ".dnd"), the messages, and the finished marker
// "CLUSTAL_FINISHED__" + id written when ClustalW has ended. All of them go when the run is over,
// the input last; "ClustalArgs.txt" stays until the next job.
//
// In assemble-by-name mode the selection is grouped by the active name handle and each group of
// two or more sequences is one job; the first group that does not complete ends the road.
#pragma once

#include "Main/Assembly/CChunker.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ToolFrontEnds/Services/AlignmentNameTable.h"
#include "Main/UIExtensions/Path.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPersistentAlignment;

// The ClustalW program: "clustalw2" in the tool folder, else Debian's "clustalw" there.
Path ClustalWProgramPath();
bool IsClustalWInstalled();
// Documents / "Brindle Works" / "Readweaver" / "Temp", made when missing.
Path ClustalTempFolder();

struct ClustalJob {
    // Takes the id by creating its (empty) input file in the folder: a job started in the same
    // second by another program of the user takes another id, so no two jobs share a file.
    ClustalJob(const Path& folder, const std::string& baseName);
    Path ArgumentsFilePath() const { return folder / "ClustalArgs.txt"; }
    Path MarkerPath(const std::string& name) const { return folder / (name + id); }
    Path TextFilePath(const std::string& name) const { return folder / (baseName + name + id + ".txt"); }
    Path TreeFilePath(const std::string& name) const { return folder / (baseName + name + id + ".dnd"); }

    Path folder;
    std::string baseName;
    // The start time in whole seconds, its last six digits (counted on while another job holds them).
    std::string id;
};

void WriteClustalInput(const ClustalJob& job, const AlignmentNameTable& table, const std::vector<CPersistentAlignment*>& items);
void RemoveClustalInput(const ClustalJob& job);

// "hh:mm:ss", hours not reduced modulo 24, each part at least two digits.
std::string ElapsedTimeText(std::chrono::microseconds elapsed);

class ClustalJobTimer {
public:
    explicit ClustalJobTimer(const ClustalJob& job);
    std::chrono::microseconds Elapsed() const;
    std::string ElapsedText() const { return ElapsedTimeText(Elapsed()); }
    const ClustalJob& Job() const { return fJob; }

private:
    const ClustalJob& fJob;
    std::chrono::system_clock::time_point fStart;
};

// Writes the argument file and starts ClustalW in the job folder; throws CException with the
// system's error when it cannot be started.
void LaunchClustal(const ClustalJob& job);
// False once ClustalW has ended (the finished marker then exists).
bool ClustalStillRunning(const ClustalJob& job);
void StopClustal(const ClustalJob& job);
void RemoveClustalMarkers(const ClustalJob& job);
// True when ClustalW finished, false when the user cancelled (Command-period).
bool RunClustalAndWait(ClustalJobTimer& timer);
// The messages file's last line; empty when the file ends with a line break or cannot be read.
std::string LastClustalMessage(const ClustalJob& job);
void RemoveClustalMessages(const ClustalJob& job);

// Applies the job's output to the items the name table names; deletes the output and the guide
// tree when it goes. An output that cannot be read throws CException -108; one that is not whole
// (a record of an item sent missing, cut short or given twice, or text the reader stops at)
// throws -39 before any item changes.
class ClustalWResults {
public:
    ClustalWResults(const ClustalJob& job, AlignmentNameTable& table);
    ~ClustalWResults();
    ClustalWResults(const ClustalWResults&) = delete;
    ClustalWResults& operator=(const ClustalWResults&) = delete;

private:
    const ClustalJob& fJob;
};

class ClustalResults {
public:
    virtual ~ClustalResults() = default;
    // "Alignment Completed" (or Failed / Cancelled), the time and the counts, one per line.
    virtual std::string Summary() const;
    std::string ErrorText() const;
    std::string ElapsedText() const { return ElapsedTimeText(elapsed); }

    std::int32_t status = 0; // 0 completed, 1 failed, 2 cancelled
    std::chrono::microseconds elapsed{0};
    std::int32_t selected = 0;
    std::int32_t aligned = 0;
    std::string message;
    std::int16_t errorCode = 0;
    std::int32_t contigCount = 1;
};

// One job over the items; when it finished, `items` holds only the new contig (not yet in the
// project: the caller places it). A failure of ours (CException) is recorded in the results; a
// cancelled or failed run leaves the items as they were.
ClustalResults AlignWithClustalW(const Path& folder, std::vector<CPersistentAlignment*>& items,
                                 HXCounted<CPersistentAlignment>& contig);

class ClustalByNameResults : public ClustalResults {
public:
    // The plain summary, then " in " the contig count " Contigs" and the grouping's method.
    std::string Summary() const override;
    // One group's run: the first status other than completed is kept with its message and code;
    // times and aligned counts add up.
    void Add(const ClustalResults& group);

    std::string methodName;
};

// The selection grouped by name with the active assemble-by-name handle (or the one given), and
// the items the by-name road hands back: the new contigs and what was passed over.
class ClustalByNameGroups {
public:
    explicit ClustalByNameGroups(const std::vector<CPersistentAlignment*>& selection);
    ClustalByNameGroups(const std::vector<CPersistentAlignment*>& selection, std::int32_t handleNumber);
    ~ClustalByNameGroups();
    ClustalByNameGroups(const ClustalByNameGroups&) = delete;
    ClustalByNameGroups& operator=(const ClustalByNameGroups&) = delete;

    CChunker& Grouping() const { return *fGrouping; }
    HXCounted<CChunker> SharedGrouping() const { return fGrouping; }
    std::int32_t HandleNumber() const { return fHandleNumber; }

    std::vector<CPersistentAlignment*> items;

private:
    HXCounted<CChunker> fGrouping;
    std::int32_t fHandleNumber = 0;
};

// One job per group in `folder`; `placeContig` puts each group's new contig into the project as
// soon as it is made, so the groups done before a failure keep theirs.
ClustalByNameResults AlignByNameWithClustalW(ClustalByNameGroups& groups, const Path& folder,
                                             const std::function<void(CPersistentAlignment&)>& placeContig);
