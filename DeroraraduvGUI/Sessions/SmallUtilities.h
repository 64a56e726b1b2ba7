// Small free functions that several parts of RW Zerodivovav use; none holds state.
#pragma once

#include <iosfwd>
#include <string>

// Deletes the folder's files (hidden ones included), then its sub-folders that are not hidden, then
// the folder itself; true when the folder no longer exists. A hidden sub-folder is kept, so the
// folder stays and the result is false. Symbolic links are removed as links and never followed, so
// nothing outside the folder is touched.
bool removeFolderTree(const std::string& path);

// Sets the soft limit of open files, keeping the hard limit (and never above it). Raises
// std::runtime_error "getrlimit Failed!\n" or "setrlimit Failed!\n".
void setOpenFilesLimit(int limit);

// Makes a stream write Boost.Fusion sequences as web queries: no opening or closing text and "&"
// between the fields.
std::ostream& queryFieldFormat(std::ostream& stream);

// Reads a line ended by "\n", "\r" or "\r\n" (the ending is consumed, not stored). At the end of the
// input the stream reports end of file only when no character was read.
std::istream& getLineAnyEnding(std::istream& stream, std::string& line);

// The text unchanged, unless it is exactly ":" (a user name and password both missing): then "".
std::string credentialTextOrEmpty(const std::string& text);
