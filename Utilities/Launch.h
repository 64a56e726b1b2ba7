// Handing a file, a folder or a web address to the desktop, which opens it with the application
// the user chose for it. The opener ("/usr/bin/xdg-open", or $READWEAVER_OPENER) is started as a
// child process with exactly one argument, never through a shell, and is not waited for; a
// background thread collects it when it ends, so no finished child is left behind. An opener that
// ends with a status other than 0 found no application to show its item (xdg-open's 3 or 4): that
// item is kept for takeUnshownItems, so that the program which asked can say so.
#pragma once

#include <boost/filesystem/path.hpp>

#include <exception>
#include <string>
#include <vector>

namespace HXUtilities {

// The family of failures to start a process. None carries a message of its own.
class ProcessError : public std::exception {
public:
    const char* what() const noexcept override { return "process error"; }
};

// The program could not be started: missing, not executable, or not a program.
class ProcessNotFound : public ProcessError {
public:
    const char* what() const noexcept override { return "the program could not be started"; }
};

// The system could not create the process at all (no process slots or memory).
class ProcessFailed : public ProcessError {
public:
    const char* what() const noexcept override { return "the process could not be created"; }
};

// The item to open does not exist, or its status cannot be read.
class ProcessLaunchItemNotFound : public ProcessError {
public:
    const char* what() const noexcept override { return "the item to open does not exist"; }
};

// The item is refused: a program (or what begins as one) rather than a document, or text that is
// neither an address nor a path. Nothing is started.
class ProcessItemRefused : public ProcessError {
public:
    const char* what() const noexcept override { return "the item is not a document or an address"; }
};

// The opener started for launchFile and openWithOs.
boost::filesystem::path openerPath();

// Opens the document or folder at path under the desktop opener's rules (Platform/DesktopOpener.h).
// It is handed over as an absolute path, so that it means the same in the opener (which runs in
// its own folder) and cannot be read as an option. Throws ProcessLaunchItemNotFound or
// ProcessItemRefused (nothing is started), ProcessNotFound or ProcessFailed.
void launchFile(const boost::filesystem::path& path);

// Hands text to the opener: an address (a "file:" one names a document) or, without a scheme, the
// path of a document, each under the same rules; a path is handed over absolute, never as an
// option. Throws as launchFile does.
void openWithOs(const std::string& text);

// The items (as handed to the opener) whose opener has ended without showing them since the last
// call, oldest first; each is given out once. Only the newest 32 are kept. Safe from any thread.
std::vector<std::string> takeUnshownItems();

} // namespace HXUtilities
