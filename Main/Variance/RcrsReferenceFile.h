// Reads the revised Cambridge Reference Sequence (rCRS) that the mtDNA profile validation compares
// against from a file the user keeps: the program ships no copy of it.
//
// Accepted: a FASTA file (header lines starting with '>' are skipped) or bare sequence text, in
// upper or lower case, with any line breaks and spaces. The sequence must be 16,569 characters of
// A, C, G and T with exactly one placeholder, '-' or 'N' (the position kept for the historical
// numbering), and must begin and end with the rCRS's own first and last twenty bases. The text
// returned has the placeholder as '-', position 1 first.
//
// Not supported: multi-record files (a second '>' header ends the sequence and is refused),
// ambiguity letters other than the one placeholder.
#pragma once

#include <string>

// The preference that remembers where the user's rCRS file is.
inline constexpr const char* kRcrsFilePreference = "MitoValidationRcrsFile";

// Throws std::string with the user's message when the file cannot be read or is not the rCRS;
// `shownName` is the name the message gives the file.
std::string ParseRcrsText(const std::string& contents, const std::string& shownName);
std::string ReadRcrsFile(const std::string& path);
