// The base64 coder of the attribute store: byte values and whole stored attribute documents are
// written as base64 text in lines of 60 characters, and read back from that form or from MIME text.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// Writes every byte of `input` as base64 (RFC 2045 alphabet) onto `output`: lines of exactly 60
// characters, each followed by a line feed, then the last, shorter line (padding included) and a
// line feed. An empty input writes nothing at all.
void Base64Encode(std::istream& input, std::ostream& output);

// Decodes base64 text from `input` onto `output`. MIME header lines before the body are read and
// skipped; when a header announces a transfer encoding other than base64 the base64 lines that
// follow are skipped too. The body ends at the first character that is neither in the alphabet nor
// a line end ("=" padding, a MIME boundary's hyphen, anything else); bits that do not make a whole
// byte are dropped. Lines may end in LF or CR LF and may be of any length.
void MimeBase64Decode(std::istream& input, std::ostream& output);

// The same two operations over strings.
std::string Base64EncodeText(std::string_view bytes);
std::string MimeBase64DecodeText(std::string_view text);
