// Readweaver's side of the data-exchange folder through which RW Zerodivovav hands sequences
// back: every pass looks for "DONE" + N markers, imports the data file N of each and removes both,
// or, when the data file is missing, answers with an empty "FAILED" + N and removes the marker.
//
// The folder is <temporary directory>/data_exchange-<user id>/<port>, the one RW Zerodivovav writes
// (one per user, mode 0700). Since whatever a marker names is imported into the open project, a
// pass reads nothing from a folder that is a symbolic link, not the user's own or open to others,
// and follows no links: a marker or a data file that is not a regular file of its own is no
// hand-over.
//
// A data file is imported only when it was complete before its marker was made: the writer closes
// it and then creates the marker, so a data file changed after its marker is still being written
// (or replaced) and is left for a later pass; it is never imported half written.
//
// A file-system error anywhere in a pass (the import function's included) ends the pass without
// its removals, so the same markers are found again next time. Files without the "DONE" prefix,
// FAILED markers and data files without a marker are left alone.
//
// The monitor is a cooperative process with an event-loop timer of its own: StartTimer(3) makes it
// poll every 3 seconds on the main thread, whenever that thread waits for events, in the run loop
// and inside modal windows alike, so a hand-over is taken while a tool's dialog is open.
#pragma once

#include "Main/Framework/CProcess.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/EventLoopTimers.h"

#include <functional>
#include <string>

class FileSystemMonitor : public CProcess {
public:
    using ImportFunction = std::function<void(const Path& dataFile)>;

    // Does not create the folder and starts no timer.
    FileSystemMonitor(CApplication* owner, int port, ImportFunction import);
    // Removes the timer, then the folder and everything left in it.
    ~FileSystemMonitor() override;

    // <temporary directory>/data_exchange-<user id>/<port>.
    static Path DataExchangeFolder(int port);

    // Polls every `seconds` from now on (the first pass at the next wait for events), replacing a
    // timer that runs; the interval is kept as the process's period, in ticks.
    void StartTimer(double seconds);
    // Removes the timer, if any.
    void StopTimer();
    bool HasTimer() const { return fTimer != nullptr; }

    // The periodic step is the pass over the folder.
    void Step() override { Poll(); }
    // The monitor steps from a timer of its own, not from the list of started processes.
    virtual bool IsTimerDriven() const { return true; }

    void Poll();
    void WriteFailedMarker(const std::string& name);
    // std::bad_function_call without an import function.
    void ImportFile(const Path& dataFile);
    const Path& Folder() const { return fFolder; }

private:
    static void TimerFired(EventLoopTimerRef timer, void* monitor);

    ImportFunction fImport;
    Path fFolder;
    EventLoopTimerUPP fTimerProc = nullptr;
    EventLoopTimerRef fTimer = nullptr;
};

// Raised by tool commands for a selection the tool cannot use; not a VXRException.
class InvalidSelectionException {
public:
    InvalidSelectionException(std::string before, std::string after) : fBefore(std::move(before)), fAfter(std::move(after)) {}
    virtual ~InvalidSelectionException() = default;
    std::string messageFor(const std::string& name) const { return fBefore + name + fAfter; }

private:
    std::string fBefore;
    std::string fAfter;
};
