// Text and number helpers shared by the whole application: Pascal strings (length byte, at most
// 255 Mac Roman characters), zero-terminated strings and std::string; copying, concatenating within
// a limit, trimming, searching, case-insensitive comparison, grouped numbers, splitting, and the
// polling for a user's request to cancel a long operation.
//
// Characters are Mac Roman bytes: 0xCA is the non-breaking space, 0xA5 the bullet. "Whitespace"
// is tab, space and 0xCA unless a function says otherwise; case folding touches ASCII letters only.
// Every function that writes a Pascal string keeps it within its maximum (255 unless given).
// Not supported: multi-byte encodings; callers convert to Mac Roman first.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CStaticText;

// Thrown by value when the user cancels a long operation; callers of those operations catch it.
class UserAbortedException {
public:
    virtual ~UserAbortedException() = default;
};

// Conversions and copies.
void CopyCToPString(const char* source, Str255 destination);
void CopyCToPStringLimited(const char* source, StringPtr destination, std::int32_t maximum);
std::int32_t CopyPToCString(ConstStr255Param source, char* destination);
void PToCStringInPlace(unsigned char* buffer);
void CToPStringInPlace(unsigned char* buffer);
void CopyPStringLimited(ConstStr255Param source, StringPtr destination, std::int32_t maximum);
void CopyPStringB(ConstStr255Param source, Str255 destination);
void AppendPStringTo(Str255 destination, ConstStr255Param source);
std::string PStringToString(ConstStr255Param text);
void StringToPString(const std::string& text, StringPtr destination, std::int32_t maximum = 255);
void CopyCStringLimited(const char* source, char* buffer, std::int32_t size);
void UppercaseInPlace(char* text);

// Concatenation: each given, non-empty part is appended as far as it fits within maximum.
void ConcatPStrings(std::int32_t maximum, StringPtr destination, ConstStr255Param a, ConstStr255Param b = nullptr,
                    ConstStr255Param c = nullptr);
void ConcatNumberPString(std::int32_t maximum, StringPtr destination, ConstStr255Param prefix, std::int32_t number,
                         bool grouped, ConstStr255Param suffix);
// "< #n of m >".
void FormatRecordCounter(std::int32_t n, std::int32_t m, Str255 out);

// Trimming and editing of Pascal strings.
void TrimTrailingSpaces(Str255 text);
void TrimTrailingChar(Str255 text, unsigned char character);
void TrimTrailingWhitespace(Str255 text);
void CollapseRepeatedWhitespace(Str255 text);
bool TruncateAfterLastChar(Str255 text, unsigned char character);
void StripBulletPrefix(Str255 text);
bool ReplaceParenthesised(Str255 text, ConstStr255Param replacement);
// A replacement that would pass 255 characters is refused: false, text unchanged.
bool ReplaceInPString(Str255 text, ConstStr255Param find, ConstStr255Param replacement, bool ignoreCase);
bool ReplacePlaceholders(Str255 text, ConstStr255Param p0, ConstStr255Param p1 = nullptr,
                         ConstStr255Param p2 = nullptr, ConstStr255Param p3 = nullptr);

// Buffers and zero-terminated strings.
bool ContainsPattern(const unsigned char* buffer, std::int32_t length, ConstStr255Param pattern, bool caseSensitive);
std::int32_t RemoveCharacter(unsigned char* buffer, std::int32_t length, unsigned char character);
// The characters the current ambiguity code set accepts (256 entries by unsigned byte); null
// means no code set is installed, and KeepAmbiguityLetters then leaves the buffer alone.
void SetAmbiguityCodeTable(const bool* accepted);
std::int32_t KeepAmbiguityLetters(unsigned char* buffer, std::int32_t length);
std::int32_t KeepPrintable(unsigned char* buffer, std::int32_t length);
void LineFeedsToReturns(unsigned char* buffer, std::int32_t length);
void ReturnsToLineFeeds(unsigned char* buffer, std::int32_t length);
int CompareNoCase(const char* a, const char* b);
int CompareNoCaseN(const char* a, const char* b, std::size_t n);
// Offset of the first case-insensitive occurrence, or -1 (also when either text is missing).
std::int32_t FindNoCase(const char* pattern, const char* text);
bool ContainsNoCase(const char* text, const char* pattern);
bool EndsWithNoCase(const char* text, const char* suffix);
bool EndsWithNoCasePString(ConstStr255Param text, ConstStr255Param suffix);
// Offset of the character in the first length bytes, or -1.
std::int32_t FindChar(const unsigned char* buffer, unsigned char character, std::int32_t length);

// Numbers.
void FormatGroupedInteger(std::int64_t value, Str255 out);
void AppendGroupedInteger(std::int64_t value, std::string& text);
std::string GroupedIntegerString(std::int64_t value);
void InsertThousandsCommas(char* text);
std::string GroupThousands(const std::string& text);
bool IsNumeric(const char* text);
std::string FormatPaddedInteger(std::int64_t value, std::int32_t width, char fill);
std::string FormatDuration(std::int64_t seconds);
std::int64_t ParseInteger(const std::string& text, std::int64_t defaultValue = 0);

// Indexed strings ('STR#').
std::string IndexedStringToString(std::int16_t listId, std::int16_t index);
std::string ConcatIndexedStrings(std::int16_t listId, std::int16_t first, std::int16_t last);
void LoadDefaultStatusText(char* buffer256);
std::string LoadDefaultStatusText();

// Splitting.
std::int32_t SplitByPattern(const std::string& text, std::string* out, std::int32_t count, const std::string& pattern);
// grid is rows x columns, row-major; answers min(rows asked, rows found).
std::int32_t SplitGrid(const char* text, std::string* grid, std::int32_t columns, std::int32_t rows,
                       bool wholeRowsOnly, char columnSeparator, char rowSeparator);
std::vector<std::string> SplitString(const std::string& text, char separator);

// Cancel polling: at most one look at the event queue every 10 ticks. While a long pass of the
// main thread has installed its look (SetUserCancelLook), the look is asked instead.
bool UserRequestedCancel();
// Escape or Command-period waiting in the queue, which is looked at no more than every 10 ticks,
// whatever look is installed; a cancel key found is taken from the queue.
bool UserPressedCancelKey();
// What a long pass of the main thread installs while it runs (Main/Application/LongPassWait.h:
// a batch of imports, a variance table's comparison): every loop that asks UserRequestedCancel
// then also answers the scripts and lets the windows paint, a few times a second, and the look
// answers true once the person has cancelled. Answers the look it replaces.
using UserCancelLook = bool (*)();
UserCancelLook SetUserCancelLook(UserCancelLook look);
void ThrowIfUserCancelled();
void FlushInputEvents();
bool MouseDownPending();
// Forgets the poll time, so that the next UserRequestedCancel looks at the queue.
void ResetCancelPolling();
