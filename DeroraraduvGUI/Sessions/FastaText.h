// An event-driven reader of FASTA text held in memory. It reports, in text order, each record's name,
// its description, each run of nucleotide letters (as a range into the caller's bytes, not copied), the
// length of each run of other printable characters, and the end of each complete record.
//
// The text it accepts (no skipping other than stated):
//   text        = record (separator* record)* separator*
//   record      = header separator* body?                    -> onRecordEnd
//   header      = ">" blank* name blank* description? end-of-line
//   name        = printable+ (bytes 33..126)                 -> onName
//   description = (any byte but an end of line)+             -> onDescription
//   body        = run+ (separator+ run+)*   with run = bases | others
//   bases       = "ACGTUSWRYKMBDHVNX" in either case, one or more      -> onBases
//   others      = printable but not a base letter, ">" or digit, one or more -> onOtherCharacters
//   separator   = white space or a digit (position numbers vanish)
// An end of line is "\r\n", "\n" or "\r". Parsing stops silently at the first byte that fits no rule
// in its place (text before the first ">", a control byte or a byte above 126 in a body, a header at
// the very end without its end of line); the callbacks already made stand. Letters are reported as
// they stand: no case change and no check against the sequence type.
#pragma once

#include <functional>
#include <string>
#include <utility>

using FastaByteRange = std::pair<const char*, const char*>;

void parseFasta(const char* first, const char* last, const std::function<void(const std::string&)>& onName,
    const std::function<void(const std::string&)>& onDescription, const std::function<void(FastaByteRange)>& onBases,
    const std::function<void(int)>& onOtherCharacters, const std::function<void()>& onRecordEnd);
