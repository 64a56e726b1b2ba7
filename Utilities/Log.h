// The run log of an outside-tool run: a plain-text file in the run's results folder with a start
// line, section headers, the command lines and tool output, and a closing header; when it closes
// it leaves an empty marker file "SUCCESS" or "FAILED" beside itself.
//
//   constructed -> state Failed, "Start time: <local time>" written
//   completed() -> state Completed      canceled() -> state Canceled   (the last call wins)
//   destroyed   -> closing header "COMPLETED SUCCESSFULLY" / "FAILED" (none when cancelled or the
//                  stream has failed), then the marker "SUCCESS" (Completed) or "FAILED" (others)
//
// An earlier log at the same path is never truncated: a non-empty one is first moved aside to
// "<name>.1", "<name>.2", ... (the first free number), so that a run id used twice cannot wipe
// the record of the earlier run. A symbolic link at the path is moved aside the same way and never
// followed.
#pragma once

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/iostreams/device/file_descriptor.hpp>
#include <boost/iostreams/stream.hpp>

#include <ostream>
#include <string>

namespace HXUtilities {

namespace detail {

// The log file, opened for writing (permission bits 0666 less the file-creation mask).
class LogSink : public boost::iostreams::file_descriptor_sink {
public:
    explicit LogSink(const boost::filesystem::path& logPath);
};

// A buffered output stream onto the sink.
class LogStream : public LogSink, public boost::iostreams::stream<boost::iostreams::file_descriptor_sink> {
public:
    explicit LogStream(const boost::filesystem::path& logPath);
    ~LogStream() override;
};

} // namespace detail

class Log : public detail::LogStream {
public:
    enum State { Completed = 0, Canceled = 1, Failed = 2 };

    // A section header: two line feeds, "***** ", the title, " *****", a line feed and an empty line.
    class Header {
    public:
        explicit Header(std::string title) : title(std::move(title)) { }
        friend std::ostream& operator<<(std::ostream& stream, const Header& header);

    private:
        std::string title;
    };

    // Opens the log and writes the start line. A file that cannot be opened throws
    // std::ios_base::failure whose text begins "failed opening file"; afterwards every failed
    // write throws std::ios_base::failure.
    explicit Log(const boost::filesystem::path& logPath);
    // What the log's closing leaves in its folder: the run's SUCCESS or FAILED marker, or nothing
    // (the log of a step after the run, such as starting a viewer, whose failure is not the run's).
    enum class Marker { Run, None };
    Log(const boost::filesystem::path& logPath, Marker marker);
    ~Log() override;

    void completed() { state = Completed; }
    void canceled() { state = Canceled; }
    State currentState() const { return state; }

    // "COMPLETED SUCCESSFULLY" for Completed, "FAILED" otherwise.
    std::string closingHeader() const;
    // "SUCCESS" for Completed, "FAILED" otherwise.
    static std::string asString(State state);

    boost::posix_time::ptime startTime() const { return started; }
    boost::filesystem::path folder() const { return logFolder; }
    // The open file descriptor, to lend to a child process as its standard output or error.
    // Flush the log before the child starts, so that the two do not interleave mid-line.
    int fileDescriptor() const { return LogSink::handle(); }

private:
    State state = Failed;
    Marker marker = Marker::Run;
    boost::posix_time::ptime started;
    boost::filesystem::path logFolder;
};

// A scoped marker around a timed step of a tool run. Neither its construction nor its destruction
// writes anything to the log.
class TimingInstance {
public:
    TimingInstance(std::string name, Log& log);

    const std::string& name() const { return stepName; }
    Log& log() const { return runLog; }
    boost::posix_time::ptime startTime() const { return started; }

private:
    std::string stepName;
    Log& runLog;
    boost::posix_time::ptime started;
};

} // namespace HXUtilities
