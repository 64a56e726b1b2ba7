// Report XML: the markup builders every report writer of the application appends to its file, the
// text escaping of user text, the page break and the naming of report files; and the one writer
// that puts a report on disk.
//
// Format facts the viewer relies on: the prolog declares ISO-8859-1; elements are ReadweaverReportXML
// (optionally noTableSplit="true"), title, table (border, width, cellpadding, cellspacing, optional
// precedeWithHr and title), tr, td (optional style, align, colspan, forceWrapWidth, width), br,
// footer and the payload elements FrequencyHistogram and ChromatogramData. A cell spanning n
// columns is followed by n - 1 empty cells "<td/>". Inside cell text the writers use the
// references "&#0010;" (line break in the cell), "&#160;", "&#8226;" and "&#8594;".
//
// The builders never escape their arguments: a writer passes user text (item, project and sample
// names, notes) through EncodeXmlText first and markup as it is. Their output is byte for byte the
// same on every platform; numbers use the classic decimal stream form (no grouping).
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <string>

std::string ReportXmlDocumentStart(const std::string& title, std::int32_t noTableSplit);
std::string ReportXmlDocumentEnd();
std::string ReportXmlLineBreaks(std::int32_t count);
std::string ReportXmlTableStart(std::int32_t border, const std::string& width, bool precedeWithHr, const std::string& title);
std::string ReportXmlTableEnd();
std::string ReportXmlRowTag(bool closing);
std::string ReportXmlCell(const std::string& text, const std::string& style, bool centered, std::int32_t colspan,
                          std::int32_t forceWrapWidth, const std::string& width);
std::string ReportXmlAlignedCell(const std::string& text, const std::string& style, const std::string& align,
                                 std::int32_t colspan, std::int32_t forceWrapWidth, const std::string& width);
std::string ReportXmlNumberCell(std::int32_t value, const std::string& style, bool centered, std::int32_t colspan,
                                std::int32_t forceWrapWidth, const std::string& width);
std::string ReportXmlNumberCell(long value, const std::string& style, bool centered, std::int32_t colspan,
                                std::int32_t forceWrapWidth, const std::string& width);
std::string ReportXmlAlignedNumberCell(std::int32_t value, const std::string& style, const std::string& align,
                                       std::int32_t colspan, std::int32_t forceWrapWidth, const std::string& width);
// Fixed notation with exactly precision digits after the point, rounded as the stream rounds.
std::string ReportXmlDecimalCell(double value, std::int32_t precision, const std::string& style, const std::string& align,
                                 std::int32_t colspan, std::int32_t forceWrapWidth, const std::string& width);
std::string ReportXmlNewline();
std::string ReportXmlRightArrow();
std::string ReportXmlPageBreak();

// The temporary folder (TMPDIR, TMP, TEMP, TEMPDIR, else /tmp), "/", prefix, the local time as
// YYMMDD-HHmmss and ".xml". Raises the file system error when the folder is not a directory. Two
// reports of one kind within one second get the same path; the second replaces the first.
Path ReportXmlFilePath(const std::string& prefix);

// Replaces " & ' < > and the Mac OS Roman right single quote (0xD5) and bullet (0xA5); every other
// byte is copied.
std::string EncodeXmlText(const std::string& text);
std::string EncodeXmlChar(unsigned char byte);

// The bytes a report file holds for a document built as Mac OS Roman text: ASCII bytes unchanged,
// every other byte as its ISO-8859-1 byte when it has one, else as a decimal character reference,
// so that the ISO-8859-1 declaration of the prolog is true and every reader sees the characters the
// user typed; the escape "&bull;", which XML does not declare, as "&#8226;".
std::string ReportXmlFileBytes(const std::string& macRomanDocument);

// Writes a whole report under path: a temporary file beside it, synced, then renamed over it, so a
// failed write never leaves half a report under the final name. Answers noErr or the file system's
// result (the old file, if any, is then untouched).
[[nodiscard]] OSErr WriteReportXmlFile(const Path& path, const std::string& macRomanDocument);
