// Showing a web address or a document with the application the user chose for its kind: the item
// is handed to the desktop's opener (`xdg-open`, found on PATH) as the one argument of an
// argument vector, never inside a shell command, and the opener is reaped in the background.
//
// Nothing is run through here. A document that is a program is refused rather than handed over,
// because the desktop may start it instead of showing it: a regular file with an execute
// permission, a desktop launcher entry (".desktop"), or a file that begins as a program does (an
// ELF or Windows executable header, or a "#!" line). A "file:" address is held to the same rules
// as the document it names.
#pragma once

#include <string>

namespace Platform {

enum class OpenOutcome {
    Opened,   // the opener was started with the item
    Refused,  // the item is a program, or not an address or a path at all; nothing started
    NotFound, // the document (or the file an address names) does not exist
    NoOpener, // the opener could not be started
};

// An absolute address with a scheme ("https://...", "mailto:...", "file:///..."), passed as it is.
OpenOutcome OpenUrlWithDesktop(const std::string& url);
// A file or folder; a relative path is taken from the current folder and handed over absolute, so
// that it can never be read as one of the opener's options. The opener's process id goes to
// openerProcess when it was started.
OpenOutcome OpenDocumentWithDesktop(const std::string& path, int* openerProcess = nullptr);

// The same rules for a program that starts an opener of its own: nothing is started; Opened means
// the item may be handed over, and item receives it as it must be handed over (a checked address,
// or the absolute path of the document, also for a "file:" address).
OpenOutcome CheckUrlForDesktop(const std::string& url, std::string* item);
OpenOutcome CheckDocumentForDesktop(const std::string& path, std::string* item);

} // namespace Platform
