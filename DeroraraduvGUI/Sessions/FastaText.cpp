// The FASTA event reader (grammar in the header).
#include "DeroraraduvGUI/Sessions/FastaText.h"

#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 33 && static_cast<unsigned char>(c) <= 126; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return isWhite(c) || isDigit(c); }
// strchr also finds the string's closing zero, so without the first test a zero byte would count
// as a base.
bool isBase(char c) { return c != '\0' && std::strchr("ACGTUSWRYKMBDHVNXacgtuswrykmbdhvnx", c) != nullptr; }
bool isOther(char c) { return isPrintable(c) && !isBase(c) && c != '>' && !isDigit(c); }
bool startsRun(char c) { return isBase(c) || isOther(c); }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

} // namespace

void parseFasta(const char* first, const char* last, const std::function<void(const std::string&)>& onName,
    const std::function<void(const std::string&)>& onDescription, const std::function<void(FastaByteRange)>& onBases,
    const std::function<void(int)>& onOtherCharacters, const std::function<void()>& onRecordEnd)
{
    const char* at = first;
    // Tests for the end before each read, so the text needs no closing zero.
    auto skip = [&](bool (*predicate)(char)) {
        while (at != last && predicate(*at))
            ++at;
    };
    while (at != last && *at == '>') {
        ++at;
        skip(isBlank);
        const char* nameStart = at;
        skip(isPrintable);
        // A header without a name ends the parse: "> " followed by a line end makes no callback at
        // all.
        if (at == nameStart)
            return;
        onName(std::string(nameStart, at));
        skip(isBlank);
        if (at != last && !isLineEnd(*at)) {
            const char* descriptionStart = at;
            while (at != last && !isLineEnd(*at))
                ++at;
            // For ">p1  left arm" the name is "p1" and the description "left arm"; blanks before
            // it are dropped, blanks at its end stay.
            onDescription(std::string(descriptionStart, at));
        }
        if (at == last)
            return; // the header's end of line is required
        if (*at == '\r' && at + 1 != last && at[1] == '\n')
            at += 2;
        else
            ++at;
        skip(isSeparator);
        while (at != last && startsRun(*at)) {
            // "AC-GT 10 NN" reports bases "AC", one other character, bases "GT" and, after the
            // separators, bases "NN". One sequence can thus arrive in several ranges, which the
            // caller must join. startsRun guarantees that each round moves on by at least one
            // byte.
            while (at != last && startsRun(*at)) {
                const char* runStart = at;
                if (isBase(*at)) {
                    skip(isBase);
                    onBases(FastaByteRange(runStart, at));
                } else {
                    skip(isOther);
                    onOtherCharacters(int(at - runStart));
                }
            }
            skip(isSeparator);
        }
        // Also reached when the body is empty or stops at a byte that fits no rule; in the latter
        // case the outer loop then ends.
        onRecordEnd();
        skip(isSeparator);
    }
}
