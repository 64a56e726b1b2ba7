// Small conversions on the program's byte strings (Mac Roman or ASCII): trimming, case mapping,
// character replacement, integer formatting and Mac Roman to UTF-8. Free functions without state.
//
// The default blank set is space, tab, line feed and carriage return. A character set argument is
// a string whose characters form the set. Case mapping changes ASCII letters only: Mac Roman
// letters above 0x7F are left as they are.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kBlankCharacters = " \t\n\r";

std::string TrimLeft(const std::string& text, const std::string& characters = kBlankCharacters);
std::string TrimRight(const std::string& text, const std::string& characters = kBlankCharacters);
std::string Trim(const std::string& text, const std::string& characters = kBlankCharacters);
// Removes the leading blanks, but leaves a text made only of blanks unchanged.
void TrimLeftInPlace(std::string& text);
// A text of blanks only becomes empty; otherwise trailing, then leading blanks go.
std::string& TrimInPlace(std::string& text);
std::string ToUpperCopy(const std::string& text);
std::string ToLowerCopy(const std::string& text);
std::string& ToLowerInPlace(std::string& text);
// Every character of the set becomes the replacement; an empty set changes nothing.
std::string ReplaceChars(const std::string& text, const std::string& characters, char replacement);
std::string IntToString(std::int32_t value);
// The text up to its first NUL, read as Mac Roman; every byte has a meaning, so this cannot fail.
std::string MacRomanToUtf8(const std::string& text);
