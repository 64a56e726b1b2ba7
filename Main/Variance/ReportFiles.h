// What every variance report and export shares: text escaping for XML and HTML, and writing a
// report file so that a failed write never leaves a half file under the final name.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

// Escapes a record's Mac OS Roman text for XML and HTML: & < > " and the apostrophe (with the
// Mac OS Roman right single quotation mark, byte 213) become entity references ("&amp;", "&lt;",
// "&gt;", "&quot;", "&#039;"). The rest is converted to UTF-8, the files' declared encoding; the
// Mac OS Roman bullet (byte 165) becomes "&#8226;", and control characters other than tab, line
// feed and carriage return, which XML cannot carry at all, become U+FFFD.
std::string EscapeXmlText(const std::string& macRoman);

// Writes the file through `write` under a scratch name in the target's folder, flushes it to disk
// and renames it over the target. On any failure (the stream fails, `write` throws, the target
// exists and is not a regular file) the scratch file is removed, an existing target is left as it
// was, and std::runtime_error (or the exception `write` threw) is raised.
void WriteReportFile(const std::filesystem::path& target, const std::function<void(std::ostream&)>& write);
