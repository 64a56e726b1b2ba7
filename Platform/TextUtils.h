// Text utilities on Mac OS Roman text: number <-> string, equality with case and diacritic
// flags, and the Roman script's sort order (CompareText, CompareString, RelString).
//
// Sort order. Letters compare first by their base letter in upper case ("a", "A", "ä", "Ä" all
// weigh as "A"; the ligatures and "ß" weigh as their first letter), every other character by
// its Mac OS Roman byte; a text that is a prefix of another sorts first. When two texts agree
// at that level, the first accent difference decides (plain before accented), then the first
// case difference (upper case before lower case), then the bytes themselves. CompareText and
// CompareString therefore answer 0 only for identical texts; RelString and EqualString first
// fold away what their flags say to ignore.
#pragma once

#include "Platform/MacTypes.h"

// The decimal form of a number ("-12"); the toolbox's long is 32 bits, so the value is taken
// modulo 2^32 as a signed number.
void NumToString(long theNum, Str255 theString);
// Reads an optional sign and decimal digits; reading stops at the first other character. The
// result wraps modulo 2^32 like the toolbox's.
void StringToNum(ConstStr255Param theString, long* theNum);

// Equality of two Pascal strings; caseSens and diacSens say whether case and accents count.
// With diacSens false a ligature (Æ æ Œ œ ﬁ ﬂ) equals its two letters ("ﬁle" equals "file"),
// and "ß" stays itself.
Boolean EqualString(ConstStr255Param a, ConstStr255Param b, Boolean caseSens, Boolean diacSens);
// Ordering -1, 0, 1 of two Pascal strings under the same flags.
short RelString(ConstStr255Param a, ConstStr255Param b, Boolean caseSens, Boolean diacSens);
// 0 when the two strings are byte for byte identical, else 1.
short IdenticalString(ConstStr255Param a, ConstStr255Param b, Handle itl2Handle);
// Ordering of two texts by the sort order above: -1, 0, 1. The handle of a sorting table is
// accepted and not used.
short CompareText(const void* aPtr, const void* bPtr, short aLen, short bLen, Handle itl2Handle);
short CompareString(ConstStr255Param a, ConstStr255Param b, Handle itl2Handle);

// Upper-cases a Pascal string in place; with diacSens false also strips accents. The length
// never changes: ligatures stay single characters.
void UpperString(Str255 theString, Boolean diacSens);
// Upper- and lower-cases a run of text in place (accents kept).
void UppercaseText(Ptr textPtr, short len, ScriptCode script);
void LowercaseText(Ptr textPtr, short len, ScriptCode script);
