/*
 * Edits and converts text in three forms: Pascal strings with a length byte, zero-terminated C
 * strings and std::string. A length byte cannot exceed 255, so lengths are clamped before they are
 * stored, or checked first where a replacement could make a text too long. Matching without case
 * goes through Lower, which knows only A to Z. The cancel functions near the end share a poll time
 * and a replaceable test: ThrowIfUserCancelled asks UserRequestedCancel, which asks the
 * replacement or, if none is set, the event queue.
 */
#include "Main/UIExtensions/TextUtilities.h"

#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr unsigned char kNonBreakingSpace = 0xCA;
constexpr unsigned char kBullet = 0xA5;

bool IsWhite(unsigned char c) { return c == '\t' || c == ' ' || c == kNonBreakingSpace; }
// Only ASCII letters change case, so an accented letter matches only its identical byte in the
// comparisons built on this.
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// A negative maximum becomes 0 and a large one 255, so -5 gives an empty string and 300 gives 255.
// The result can therefore be cast to an unsigned size.
std::int32_t Clamp255(std::int32_t maximum) { return std::clamp<std::int32_t>(maximum, 0, 255); }

void SetPString(StringPtr destination, const unsigned char* bytes, std::size_t length)
{
    const std::size_t n = std::min<std::size_t>(length, 255);
    // Source and destination may overlap, as when StripBulletPrefix moves a tail forward, so this
    // is memmove. The length byte is written last because a source starting at destination[0]
    // would otherwise lose its first character before it is moved.
    std::memmove(destination + 1, bytes, n);
    destination[0] = static_cast<unsigned char>(n);
}

// Borrowed, not copied: the table must outlive its use here and needs an entry for each of the 256
// byte values.
const bool* gAmbiguityTable = nullptr;
// Tick count before which UserPressedCancelKey answers false without looking at the queue.
UInt32 gNextCancelPoll = 0;
UserCancelLook gUserCancelLook = nullptr;

} // namespace

void CopyCToPString(const char* source, Str255 destination) { CopyCToPStringLimited(source, destination, 255); }

void CopyCToPStringLimited(const char* source, StringPtr destination, std::int32_t maximum)
{
    const std::size_t limit = std::size_t(Clamp255(maximum));
    // strnlen stops at the limit, so a source with at least that many characters needs no
    // terminator. A null source gives an empty string.
    const std::size_t length = source ? strnlen(source, limit) : 0;
    SetPString(destination, reinterpret_cast<const unsigned char*>(source ? source : ""), length);
}

// The destination needs room for the length plus the terminator, 256 bytes at worst. A zero byte
// inside the Pascal text is copied too, so the returned count can be larger than what strlen would
// find.
std::int32_t CopyPToCString(ConstStr255Param source, char* destination)
{
    const std::size_t n = source[0];
    std::memmove(destination, source + 1, n);
    destination[n] = '\0';
    return std::int32_t(n);
}

void PToCStringInPlace(unsigned char* buffer)
{
    // The length is read before the move overwrites it. Both forms take n + 1 bytes, so the buffer
    // needs no extra room.
    const std::size_t n = buffer[0];
    std::memmove(buffer, buffer + 1, n);
    buffer[n] = '\0';
}

void CToPStringInPlace(unsigned char* buffer)
{
    // The length must be measured before the move, which writes the last character over the
    // terminator. Text beyond 255 characters is dropped.
    const std::size_t n = std::min<std::size_t>(std::strlen(reinterpret_cast<char*>(buffer)), 255);
    std::memmove(buffer + 1, buffer, n);
    buffer[0] = static_cast<unsigned char>(n);
}

void CopyPStringLimited(ConstStr255Param source, StringPtr destination, std::int32_t maximum)
{
    SetPString(destination, source + 1, std::min<std::size_t>(source[0], std::size_t(Clamp255(maximum))));
}

void CopyPStringB(ConstStr255Param source, Str255 destination) { std::memmove(destination, source, source[0] + 1u); }

void AppendPStringTo(Str255 destination, ConstStr255Param source) { AppendPString(destination, source); }

std::string PStringToString(ConstStr255Param text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void StringToPString(const std::string& text, StringPtr destination, std::int32_t maximum)
{
    // The length comes from the string's size, so zero bytes inside the text are kept.
    SetPString(destination, reinterpret_cast<const unsigned char*>(text.data()),
               std::min<std::size_t>(text.size(), std::size_t(Clamp255(maximum))));
}

void CopyCStringLimited(const char* source, char* buffer, std::int32_t size)
{
    if (!buffer || size <= 0)
        return;
    // The size includes the terminator: a buffer of 10 takes at most 9 characters.
    const std::size_t n = source ? strnlen(source, std::size_t(size - 1)) : 0;
    std::memmove(buffer, source, n);
    buffer[n] = '\0';
}

void UppercaseInPlace(char* text)
{
    for (; text && *text; ++text)
        *text = char(Upper(static_cast<unsigned char>(*text)));
}

void ConcatPStrings(std::int32_t maximum, StringPtr destination, ConstStr255Param a, ConstStr255Param b,
                    ConstStr255Param c)
{
    // Parts are added behind what the destination already holds, so its length byte must be valid
    // on entry, and the limit covers the total. With a limit of 10 and 6 characters present, a
    // part of 3 goes in whole and a following part of 4 gives only its first character.
    const std::int32_t limit = Clamp255(maximum);
    for (ConstStr255Param part : {a, b, c}) {
        if (!part || part[0] == 0)
            continue;
        const std::int32_t room = limit - destination[0];
        if (room <= 0)
            return;
        const std::int32_t n = std::min<std::int32_t>(part[0], room);
        std::memmove(destination + 1 + destination[0], part + 1, std::size_t(n));
        destination[0] = static_cast<unsigned char>(destination[0] + n);
    }
}

void ConcatNumberPString(std::int32_t maximum, StringPtr destination, ConstStr255Param prefix, std::int32_t number,
                         bool grouped, ConstStr255Param suffix)
{
    Str255 digits;
    if (grouped)
        FormatGroupedInteger(number, digits);
    else
        StringToPString(std::to_string(number), digits);
    // This appends as well: the caller sets the destination's length to 0 first if it wants only
    // the number and its surroundings.
    ConcatPStrings(maximum, destination, prefix, digits, suffix);
}

void FormatRecordCounter(std::int32_t n, std::int32_t m, Str255 out)
{
    StringToPString("< #" + std::to_string(n) + " of " + std::to_string(m) + " >", out);
}

void TrimTrailingSpaces(Str255 text) { TrimTrailingChar(text, ' '); }

void TrimTrailingChar(Str255 text, unsigned char character)
{
    // Trailing zero bytes go along with the requested character, in whatever order they are mixed.
    // A text made up of nothing else ends with length 0.
    while (text[0] > 0 && (text[text[0]] == character || text[text[0]] == 0))
        --text[0];
}

void TrimTrailingWhitespace(Str255 text)
{
    // A carriage return is not in the set and stops the trimming.
    while (text[0] > 0 && (IsWhite(text[text[0]]) || text[text[0]] == '\n'))
        --text[0];
}

void CollapseRepeatedWhitespace(Str255 text)
{
    std::size_t kept = 0;
    for (std::size_t i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        const bool white = IsWhite(c) || c == '\n';
        // A whitespace character is dropped only when it equals the one kept just before it: two
        // spaces become one, but a space followed by a tab stays as it is.
        if (white && kept > 0 && text[kept] == c)
            continue;
        text[++kept] = c;
    }
    // The loop reads text[0] as its bound, so the new length is stored only afterwards. Writing in
    // place works because kept does not overtake the read position.
    text[0] = static_cast<unsigned char>(kept);
}

bool TruncateAfterLastChar(Str255 text, unsigned char character)
{
    // The character itself is kept: with ':' the text "Disk:Folder:File" becomes "Disk:Folder:".
    // The text is unchanged when there is no match.
    for (std::size_t i = text[0]; i >= 1; --i)
        if (text[i] == character) {
            text[0] = static_cast<unsigned char>(i);
            return true;
        }
    return false;
}

void StripBulletPrefix(Str255 text)
{
    if (text[0] < 2)
        return;
    // Starting one short of the end keeps text[i + 1] inside the string. The search runs
    // backwards, so the last bullet and space decide, and everything up to and including that
    // space goes. In 9 characters with the bullet at 3, cut is 4 and the last 5 remain.
    for (std::size_t i = text[0] - 1u; i >= 1; --i)
        if (text[i] == kBullet && text[i + 1] == ' ') {
            const std::size_t cut = i + 1; // characters removed
            SetPString(text, text + 1 + cut, text[0] - cut);
            return;
        }
}

bool ReplaceParenthesised(Str255 text, ConstStr255Param replacement)
{
    std::size_t open = 0;
    for (std::size_t i = 1; i <= text[0]; ++i) {
        // A later '(' replaces an earlier one, so the innermost pair that closes first is used,
        // and a ')' before any '(' is passed over.
        if (text[i] == '(')
            open = i;
        else if (text[i] == ')' && open != 0) {
            // Only the inside is replaced. For "f(ab)" and "xyz", open is 2, i is 5 and inner is
            // 2, so the result is "f(", "xyz" and ")". If the result would exceed 255 characters,
            // the text is left as it was.
            const std::size_t inner = i - open - 1;
            if (text[0] - inner + replacement[0] > 255)
                return false;
            std::string result(reinterpret_cast<const char*>(text + 1), open);
            result.append(reinterpret_cast<const char*>(replacement + 1), replacement[0]);
            result.append(reinterpret_cast<const char*>(text + i), text[0] - i + 1);
            StringToPString(result, text);
            return true;
        }
    }
    return false;
}

bool ReplaceInPString(Str255 text, ConstStr255Param find, ConstStr255Param replacement, bool ignoreCase)
{
    if (text[0] == 0 || find[0] == 0 || find[0] > text[0])
        return false;
    const auto same = [ignoreCase](unsigned char x, unsigned char y) {
        return ignoreCase ? Lower(x) == Lower(y) : x == y;
    };
    // The last start tried is where the pattern still ends inside the text: for length 7 and a
    // pattern of 3 that is 5. Only the first match is replaced.
    for (std::size_t start = 1; start + find[0] <= text[0] + 1u; ++start) {
        if (!std::equal(find + 1, find + 1 + find[0], text + start, same))
            continue;
        // The new length is checked before anything is written, so false leaves the text
        // untouched, both here and when nothing matches.
        if (text[0] - find[0] + replacement[0] > 255)
            return false;
        std::string result(reinterpret_cast<const char*>(text + 1), start - 1);
        result.append(reinterpret_cast<const char*>(replacement + 1), replacement[0]);
        result.append(reinterpret_cast<const char*>(text + start + find[0]), text[0] + 1u - start - find[0]);
        StringToPString(result, text);
        return true;
    }
    return false;
}

bool ReplacePlaceholders(Str255 text, ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
                         ConstStr255Param p3)
{
    try {
        std::string result = PStringToString(text);
        const ConstStr255Param values[4] = {p0, p1, p2, p3};
        // The markers are handled in order on the growing result, the first occurrence of each
        // only. A value put in for ^0 that itself contains "^1" can therefore have that part
        // filled by p1. A null value leaves its marker standing.
        for (int k = 0; k < 4; ++k) {
            if (!values[k])
                continue;
            const std::string marker = {'^', char('0' + k)};
            const std::size_t at = result.find(marker);
            if (at != std::string::npos)
                result.replace(at, 2, PStringToString(values[k]));
        }
        // A result of exactly 255 characters is kept whole; a longer one is cut to 247 and ends at
        // 250 with the periods.
        if (result.size() >= 256)
            result = result.substr(0, 247) + "...";
        // The text is written only once the result is complete, so running out of memory returns
        // false with the original still there.
        StringToPString(result, text);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ContainsPattern(const unsigned char* buffer, std::int32_t length, ConstStr255Param pattern, bool caseSensitive)
{
    // The buffer needs no terminator, as just the given length is searched. An empty pattern is
    // found in a non-empty buffer.
    if (!buffer || length <= 0 || pattern[0] > length)
        return false;
    const auto same = [caseSensitive](unsigned char x, unsigned char y) {
        return caseSensitive ? x == y : Lower(x) == Lower(y);
    };
    return std::search(buffer, buffer + length, pattern + 1, pattern + 1 + pattern[0], same) != buffer + length ||
           pattern[0] == 0;
}

std::int32_t RemoveCharacter(unsigned char* buffer, std::int32_t length, unsigned char character)
{
    if (!buffer || length <= 0)
        return 0;
    // The remaining bytes close up in their old order and the return value is the new length.
    // Bytes beyond it are left over and no terminator is added, so the caller must use the
    // returned length.
    return std::int32_t(std::remove(buffer, buffer + length, character) - buffer);
}

void SetAmbiguityCodeTable(const bool* accepted) { gAmbiguityTable = accepted; }

std::int32_t KeepAmbiguityLetters(unsigned char* buffer, std::int32_t length)
{
    if (!buffer || length <= 0)
        return length > 0 ? length : 0;
    // Without a table the filter is off and everything stays. With one, 'u' and 'U' are kept
    // whatever their entries say.
    if (!gAmbiguityTable)
        return length;
    return std::int32_t(std::remove_if(buffer, buffer + length, [](unsigned char c) {
                            return c != 'u' && c != 'U' && !gAmbiguityTable[c];
                        }) -
                        buffer);
}

std::int32_t KeepPrintable(unsigned char* buffer, std::int32_t length)
{
    if (!buffer || length <= 0)
        return 0;
    // Keeps codes 32 to 126, so tabs, line ends and accented characters are removed as well.
    return std::int32_t(
        std::remove_if(buffer, buffer + length, [](unsigned char c) { return c < 32 || c > 126; }) - buffer);
}

void LineFeedsToReturns(unsigned char* buffer, std::int32_t length)
{
    // One byte is exchanged for one, so the length stays the same; a return and line feed pair
    // becomes two returns.
    if (buffer && length > 0)
        std::replace(buffer, buffer + length, '\n', '\r');
}

void ReturnsToLineFeeds(unsigned char* buffer, std::int32_t length)
{
    if (buffer && length > 0)
        std::replace(buffer, buffer + length, '\r', '\n');
}

// The largest size_t acts as no limit, leaving the terminator to end the comparison.
int CompareNoCase(const char* a, const char* b) { return CompareNoCaseN(a, b, std::size_t(-1)); }

int CompareNoCaseN(const char* a, const char* b, std::size_t n)
{
    if (!a || !b)
        return 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int x = Lower(static_cast<unsigned char>(a[i]));
        const int y = Lower(static_cast<unsigned char>(b[i]));
        // Stopping when x is 0 keeps the loop from reading past the end of equal strings. If only
        // one string has ended, x and y differ and the shorter one sorts first.
        if (x != y || x == 0)
            return x - y;
    }
    return 0;
}

std::int32_t FindNoCase(const char* pattern, const char* text)
{
    if (!pattern || !text)
        return -1;
    const std::size_t patternLength = std::strlen(pattern);
    const std::size_t textLength = std::strlen(text);
    const auto same = [](char x, char y) {
        return Lower(static_cast<unsigned char>(x)) == Lower(static_cast<unsigned char>(y));
    };
    const char* found = std::search(text, text + textLength, pattern, pattern + patternLength, same);
    // std::search returns the end when it finds nothing. An empty pattern can match there too, in
    // an empty text, so it is excepted and gives 0.
    return found == text + textLength && patternLength > 0 ? -1 : std::int32_t(found - text);
}

// Takes the text first, while FindNoCase takes the pattern first; both are plain C strings, so the
// compiler would not notice a swap.
bool ContainsNoCase(const char* text, const char* pattern) { return FindNoCase(pattern, text) >= 0; }

bool EndsWithNoCase(const char* text, const char* suffix)
{
    const std::int32_t at = FindNoCase(suffix, text);
    return at >= 0 && std::size_t(at) + std::strlen(suffix) == std::strlen(text);
}

bool EndsWithNoCasePString(ConstStr255Param text, ConstStr255Param suffix)
{
    return EndsWithNoCase(PStringToString(text).c_str(), PStringToString(suffix).c_str());
}

std::int32_t FindChar(const unsigned char* buffer, unsigned char character, std::int32_t length)
{
    if (!buffer || length <= 0)
        return -1;
    // Exactly length bytes are searched, so a zero byte does not end the search and can itself be
    // looked for.
    const void* found = std::memchr(buffer, character, std::size_t(length));
    return found ? std::int32_t(static_cast<const unsigned char*>(found) - buffer) : -1;
}

void FormatGroupedInteger(std::int64_t value, Str255 out) { StringToPString(GroupedIntegerString(value), out); }

void AppendGroupedInteger(std::int64_t value, std::string& text) { text += GroupedIntegerString(value); }

std::string GroupedIntegerString(std::int64_t value) { return GroupThousands(std::to_string(value)); }

void InsertThousandsCommas(char* text)
{
    if (!text)
        return;
    // The buffer must have room for the added commas, which cannot be checked here: "1234567"
    // grows from 8 bytes to 10 with its terminator. GroupThousands returns at most 255 characters,
    // so 256 bytes are enough.
    const std::string grouped = GroupThousands(text);
    std::memcpy(text, grouped.c_str(), grouped.size() + 1);
}

std::string GroupThousands(const std::string& text)
{
    // Through a 256-byte buffer: a longer text is first cut to what that buffer held.
    std::string number = text.substr(0, 255);
    const std::size_t sign = (!number.empty() && number[0] == '-') ? 1 : 0;
    std::size_t point = number.find('.');
    if (point == std::string::npos)
        point = number.size();
    // With at most one character before the decimal point there is nothing to group.
    if (point < 2)
        return number;
    std::string result = number.substr(0, sign);
    const std::size_t digits = point - sign;
    for (std::size_t i = 0; i < digits; ++i) {
        // A comma goes in where a multiple of three digits is still to come. For "-1234567.5"
        // there are 7 digits, so commas come before the digits at i = 1 and i = 4, giving
        // "-1,234,567.5". The characters are not checked for being digits.
        if (i > 0 && (digits - i) % 3 == 0)
            result += ',';
        result += number[sign + i];
    }
    result += number.substr(point);
    return result.substr(0, 255);
}

bool IsNumeric(const char* text)
{
    if (!text)
        return false;
    if (*text == '-')
        ++text;
    int periods = 0;
    for (; *text; ++text) {
        if (*text == '.')
            ++periods;
        else if (*text < '0' || *text > '9')
            return false;
    }
    // "-12.5" passes, while "1.2.3" has two periods and fails. A plus sign or a space fails in the
    // loop.
    return periods <= 1;
}

std::string FormatPaddedInteger(std::int64_t value, std::int32_t width, char fill)
{
    std::string digits = std::to_string(value);
    // The width is a minimum: 7 in width 2 with '0' becomes "07", and 123 in width 2 stays whole.
    if (width > 0 && digits.size() < std::size_t(width))
        digits.insert(0, std::size_t(width) - digits.size(), fill);
    return digits;
}

std::string FormatDuration(std::int64_t seconds)
{
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "01:02:05". Hours are not
    // wrapped at 24 and may take more than two digits.
    return FormatPaddedInteger(seconds / 3600, 2, '0') + ":" + FormatPaddedInteger(seconds / 60 % 60, 2, '0') + ":" +
           FormatPaddedInteger(seconds % 60, 2, '0');
}

std::int64_t ParseInteger(const std::string& text, std::int64_t defaultValue)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // At least one digit must follow the optional sign. Leading spaces are not skipped, so " 12"
    // gives the default, while "12abc" gives 12 because reading stops at the first other
    // character.
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return defaultValue;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Tested before multiplying, so that value * 10 + 9 still fits and the signed arithmetic
        // cannot overflow.
        if (value > (INT64_MAX - 9) / 10)
            return defaultValue; // out of range is not a number we can give back
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string IndexedStringToString(std::int16_t listId, std::int16_t index)
{
    Str255 text;
    // An empty string is set up first, so the result is empty if the call leaves the buffer alone.
    text[0] = 0;
    GetIndString(text, listId, index);
    return PStringToString(text);
}

std::string ConcatIndexedStrings(std::int16_t listId, std::int16_t first, std::int16_t last)
{
    std::string result;
    // Both ends are included, and a first above last gives an empty string. The wider index lets
    // the loop end when last is 32767, where a 16-bit counter could not pass it.
    for (std::int32_t index = first; index <= last; ++index)
        result += IndexedStringToString(listId, std::int16_t(index));
    return result;
}

void LoadDefaultStatusText(char* buffer256)
{
    // The buffer must hold 256 bytes. Clearing all of it leaves zeros behind the text as well, not
    // just one terminator.
    std::memset(buffer256, 0, 256);
    CopyCStringLimited(LoadDefaultStatusText().c_str(), buffer256, 256);
}

std::string LoadDefaultStatusText() { return IndexedStringToString(132, 1); }

std::int32_t SplitByPattern(const std::string& text, std::string* out, std::int32_t count, const std::string& pattern)
{
    if (!out || count <= 0)
        return 0;
    for (std::int32_t i = 0; i < count; ++i)
        out[i].clear();
    if (text.empty())
        return 0;
    // An empty pattern would match at start each time without advancing and fill the output with
    // empty pieces.
    if (pattern.empty()) {
        out[0] = text;
        return 1;
    }
    std::int32_t pieces = 0;
    std::size_t start = 0;
    while (pieces < count) {
        const std::size_t at = text.find(pattern, start);
        // A pattern at the very end adds no empty last piece: "a,b," gives 2, while "a,,b" gives 3
        // with an empty middle. Once count pieces are stored, the rest of the text is dropped.
        if (at == std::string::npos) {
            if (start < text.size())
                out[pieces++] = text.substr(start);
            break;
        }
        out[pieces++] = text.substr(start, at - start);
        start = at + pattern.size();
    }
    return pieces;
}

std::int32_t SplitGrid(const char* text, std::string* grid, std::int32_t columns, std::int32_t rows,
                       bool wholeRowsOnly, char columnSeparator, char rowSeparator)
{
    if (!text || !grid || columns <= 0 || rows <= 0)
        return 0;
    // Cells are stored row by row, so the grid must hold rows * columns strings. Clearing them
    // first leaves cells empty where a line is too short.
    for (std::int32_t i = 0; i < rows * columns; ++i)
        grid[i].clear();
    const std::vector<std::string> lines = SplitString(text, rowSeparator);
    std::int32_t found = 0;
    std::int32_t stored = 0;
    for (const std::string& line : lines) {
        if (found == rows)
            break;
        // found counts lines read and stored counts rows written. A line skipped for having too
        // few cells still counts towards the row limit and the returned number, but leaves no gap
        // in the grid. Cells beyond the last column are dropped.
        ++found;
        std::vector<std::string> cells = SplitString(line, columnSeparator);
        if (wholeRowsOnly && cells.size() < std::size_t(columns))
            continue;
        for (std::int32_t column = 0; column < columns && std::size_t(column) < cells.size(); ++column)
            grid[stored * columns + column] = cells[std::size_t(column)];
        ++stored;
    }
    return std::min(rows, found);
}

std::vector<std::string> SplitString(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // Empty pieces are kept, so n separators give n + 1 pieces: "a," gives "a" and an empty
        // one, and an empty text gives one empty piece. SplitByPattern differs in both cases.
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 1;
    }
}

bool UserRequestedCancel() { return gUserCancelLook ? gUserCancelLook() : UserPressedCancelKey(); }

// Hands back the previous test so that a caller can restore it later; null returns to the keyboard
// check.
UserCancelLook SetUserCancelLook(UserCancelLook look) { return std::exchange(gUserCancelLook, look); }

bool UserPressedCancelKey()
{
    const UInt32 now = TickCount();
    // Long operations can call this in a tight loop, since the event queue is looked at no more
    // than once in 10 ticks, about a sixth of a second. A false answer may thus mean only that it
    // is too soon.
    if (now < gNextCancelPoll)
        return false;
    gNextCancelPoll = now + 10;
    EventRecord event;
    // EventAvail leaves the event in the queue, so a key that is not a cancel key stays there for
    // the normal event handling.
    if (!EventAvail(keyDownMask | autoKeyMask, &event))
        return false;
    const bool escape = (event.message & charCodeMask) == 0x1B;
    if (!escape && !IsCommandPeriod(&event))
        return false;
    // The cancel key is the user's answer to this operation; it must not also reach a window.
    FlushEvents(keyDownMask | autoKeyMask, 0);
    return true;
}

void ThrowIfUserCancelled()
{
    // Leaves by exception, so the calling operation must be able to unwind at each point where it
    // asks.
    if (UserRequestedCancel())
        throw UserAbortedException();
}

void FlushInputEvents() { FlushEvents(62, 0); }

bool MouseDownPending()
{
    EventRecord event;
    // Only peeks: the click stays in the queue for whoever handles it.
    return EventAvail(mDownMask, &event);
}

// The tick count is unsigned and cannot be below 0, so the next UserPressedCancelKey looks at the
// queue at once.
void ResetCancelPolling() { gNextCancelPoll = 0; }
