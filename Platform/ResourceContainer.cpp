// The resource container's reader and writer, and the compiler of readable resource sources.
#include "Platform/ResourceContainer.h"

#include "Platform/Endian.h"
#include "Platform/MacRoman.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>

namespace Platform {

namespace {

// Turns resource entries into container bytes and back, and compiles readable source text into the
// same entries. The compiler works line by line: a LineReader cuts a line into tokens, and the
// tokens either open a resource, add to its data or close it. Numbers and text become big-endian,
// Mac OS Roman payload bytes on the way. Faults in a source are thrown with file and line, while a
// malformed container gives an empty result and a reason.
constexpr char kMagic[4] = {'R', 'W', 'R', 'F'};
constexpr UInt16 kVersion = 1;
constexpr std::size_t kHeaderSize = 12;
// 4 + 2 + 1 + 1 + 4 + 4 + 4 bytes. The writer's sequence of puts and the parser's fixed offsets
// both depend on this sum, so a new field means changing all three, and the version.
constexpr std::size_t kEntrySize = 20;

// High byte first whatever the host's byte order: 0x1234 is appended as 12 34. put32 builds on it,
// high half first.
void put16(std::string& out, UInt16 value)
{
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}
void put32(std::string& out, UInt32 value)
{
    put16(out, static_cast<UInt16>(value >> 16));
    put16(out, static_cast<UInt16>(value));
}

}  // namespace

// Offsets are absolute, so the sizes of the entry table and of all names must be known before the
// first entry is written. Two entries named "Hi" and "" with 3 and 5 data bytes put the names at
// 12 + 40 = 52 and the data at 54; the second entry's data then starts at 57. A name must fit the
// one-byte length, at most 255 bytes, which CompileResourceSource enforces.
std::string WriteResourceContainer(const std::vector<ResourceEntry>& entries)
{
    std::string names, data;
    std::string out(kMagic, 4);
    put16(out, kVersion);
    put16(out, 0);
    put32(out, static_cast<UInt32>(entries.size()));
    std::size_t namesStart = kHeaderSize + kEntrySize * entries.size();
    std::size_t namesSize = 0;
    for (const ResourceEntry& e : entries)
        namesSize += e.name.size();
    std::size_t dataStart = namesStart + namesSize;
    for (const ResourceEntry& e : entries) {
        put32(out, e.type);
        put16(out, static_cast<UInt16>(e.id));
        out.push_back(static_cast<char>(e.attributes));
        out.push_back(static_cast<char>(e.name.size()));
        // names and data hold only the earlier entries here, so their present sizes are this
        // entry's offsets. Appending before these lines would shift every offset by the entry's
        // own length.
        put32(out, static_cast<UInt32>(namesStart + names.size()));
        put32(out, static_cast<UInt32>(dataStart + data.size()));
        put32(out, static_cast<UInt32>(e.data.size()));
        names += e.name;
        data += e.data;
    }
    return out + names + data;
}

std::optional<std::vector<ResourceEntry>> ParseResourceContainer(std::string_view bytes, std::string* problem)
{
    // Returns the empty result itself, so that a check can report and leave in one statement;
    // problem may be null.
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ResourceEntry>> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize || bytes.compare(0, 4, std::string_view(kMagic, 4)) != 0)
        return fail("not a resource container (bad magic)");
    if (LoadBigEndian16(bytes.data() + 4) != kVersion)
        return fail("resource container version " + std::to_string(LoadBigEndian16(bytes.data() + 4)) + " is not supported");
    UInt64 count = LoadBigEndian32(bytes.data() + 8);
    // Must come before the reserve below: it limits count to what the file can hold, so a huge
    // count in a tiny file allocates nothing. In 64 bits the product of a 32-bit count and 20
    // cannot wrap. A file of 32 bytes has room for exactly one entry.
    if (kHeaderSize + count * kEntrySize > bytes.size())
        return fail("entry table of " + std::to_string(count) + " entries runs past the end of the file");
    std::vector<ResourceEntry> entries;
    entries.reserve(std::size_t(count));
    std::set<std::pair<ResType, SInt16>> seen;
    for (UInt64 i = 0; i < count; ++i) {
        const char* p = bytes.data() + kHeaderSize + i * kEntrySize;
        ResourceEntry e;
        e.type = LoadBigEndian32(p);
        // The stored 16 bits are read as signed: FFFF is id -1.
        e.id = static_cast<SInt16>(LoadBigEndian16(p + 4));
        e.attributes = static_cast<UInt8>(p[6]);
        UInt64 nameLength = static_cast<UInt8>(p[7]);
        UInt64 nameOffset = LoadBigEndian32(p + 8);
        UInt64 dataOffset = LoadBigEndian32(p + 12);
        UInt64 dataLength = LoadBigEndian32(p + 16);
        // The fields are widened to 64 bits, so the sum of two 32-bit values cannot wrap round and
        // slip under the size. An empty name or payload may have an offset equal to the file's
        // size, as the writer gives a last entry without data.
        if (nameOffset + nameLength > bytes.size() || dataOffset + dataLength > bytes.size())
            return fail("entry " + std::to_string(i) + " points past the end of the file");
        if (!seen.insert({e.type, e.id}).second)
            return fail("entry " + std::to_string(i) + " repeats a type and id");
        e.name.assign(bytes.data() + nameOffset, std::size_t(nameLength));
        e.data.assign(bytes.data() + dataOffset, std::size_t(dataLength));
        entries.push_back(std::move(e));
    }
    return entries;
}

ResourceSourceError::ResourceSourceError(const std::string& fileName, int lineNumber, const std::string& message)
    : std::runtime_error(fileName + ":" + std::to_string(lineNumber) + ": " + message), file(fileName), line(lineNumber)
{
}

// ---------------------------------------------------------------------------------------------
// The compiler.

namespace {

enum class TokenKind { Word, Number, String, Code };

// A number keeps its literal beside its value, because the hex directive joins the text of its
// tokens and ignores the value. Elsewhere number may be used only after isValidNumber has been
// checked.
struct Token {
    TokenKind kind;
    std::string text;    // word, the literal of a number, or the bytes of a string or code
    long long number = 0;
    bool isValidNumber = false;  // hex digits such as 0FF0 read as a number literal too
};

// Ties a file name and line number to the work on one source line. The helper functions below take
// a reader just to be able to call fail, which throws with that place; since it never returns, the
// code after a failed check needs no else.
class LineReader {
public:
    LineReader(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const { throw ResourceSourceError(file_, line_, message); }

    // Spaces, tabs and a carriage return left by a CRLF line end all separate tokens. A # starts a
    // comment only outside quotes, since quoted consumes everything up to the closing quote and
    // moves i past it.
    std::vector<Token> tokenize(std::string_view text) const
    {
        std::vector<Token> tokens;
        std::size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"' || c == '\'') {
                Token t{c == '"' ? TokenKind::String : TokenKind::Code, quoted(text, i, c), 0};
                // Counted after conversion to Mac OS Roman, so an accented letter that takes two
                // bytes in UTF-8 counts as one character, and so does an escape.
                if (t.kind == TokenKind::Code && t.text.size() != 4)
                    fail("a four-character code must have exactly four characters, not " + std::to_string(t.text.size()));
                tokens.push_back(std::move(t));
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') {
                std::size_t start = i++;
                // Letters are taken too, which keeps 0x1F and 0FF0 whole. A sign is accepted only
                // as the first character, so 1-2 gives the two tokens 1 and -2.
                while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])))
                    ++i;
                std::string literal(text.substr(start, i - start));
                // Decimal, or hexadecimal after 0x; a leading zero does not mean octal here.
                std::string digits = literal;
                bool negative = !digits.empty() && digits[0] == '-';
                if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
                    digits.erase(0, 1);
                int base = 10;
                // A bare 0x stays in base 10, where the x stops the conversion and the token is
                // marked invalid.
                if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
                    base = 16;
                    digits.erase(0, 2);
                }
                char* end = nullptr;
                // strtoll sets errno on overflow but does not clear it on success, so an old value
                // would make a good number look bad.
                errno = 0;
                long long value = digits.empty() ? 0 : std::strtoll(digits.c_str(), &end, base);
                // The empty case, a lone sign, must be tested first: end is still null then. An
                // invalid literal is no error yet; 0FF0 is wrong for word but right for hex, so
                // the directive decides.
                bool valid = !digits.empty() && errno == 0 && *end == '\0';
                tokens.push_back({TokenKind::Number, literal, negative ? -value : value, valid});
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t start = i;
                while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                    ++i;
                tokens.push_back({TokenKind::Word, std::string(text.substr(start, i - start)), 0});
            } else {
                fail(std::string("unexpected character '") + c + "'");
            }
        }
        return tokens;
    }

private:
    // Reads a quoted text starting at text[i] (the quote); UTF-8 is converted to Mac OS Roman,
    // escapes give bytes: \r 0x0D, \n 0x0A, \t 0x09, \\, \", \', \xHH (a raw Mac OS Roman byte).
    std::string quoted(std::string_view text, std::size_t& i, char quote) const
    {
        // pending gathers plain UTF-8 bytes and out holds finished Mac OS Roman. Conversion waits
        // for a whole run because one character may span several bytes; converting byte by byte
        // would reject every non-ASCII character.
        std::string out, pending;
        auto flush = [&] {
            std::optional<std::string> roman = UTF8ToMacRomanExact(pending);
            if (!roman)
                fail("text has a character outside Mac OS Roman: \"" + pending + "\"");
            out += *roman;
            pending.clear();
        };
        ++i;
        while (true) {
            if (i >= text.size())
                fail("unterminated text");
            char c = text[i++];
            if (c == quote)
                break;
            if (c != '\\') {
                pending.push_back(c);
                continue;
            }
            if (i >= text.size())
                fail("unterminated text");
            char e = text[i++];
            // The text before the escape must reach out first, or the bytes would change order.
            // The escape's own byte then goes straight to out: a raw \x8E must not be taken for
            // UTF-8.
            flush();
            switch (e) {
            case 'r': out.push_back('\x0D'); break;
            case 'n': out.push_back('\x0A'); break;
            case 't': out.push_back('\x09'); break;
            case '\\': case '"': case '\'': out.push_back(e); break;
            case 'x': {
                if (i + 2 > text.size() || !std::isxdigit(static_cast<unsigned char>(text[i]))
                    || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
                    fail("\\x needs two hexadecimal digits");
                out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
                i += 2;
                break;
            }
            default: fail(std::string("unknown escape \\") + e);
            }
        }
        flush();
        return out;
    }

    std::string file_;
    int line_;
};

// Accepts the signed and the unsigned range of the width together: one byte takes -128 to 255, so
// -1 and 255 both give FF. The bytes go out high first, with negatives in two's complement: -2 as
// a word is FF FE.
void appendNumber(const LineReader& reader, std::string& data, const Token& token, int bytes)
{
    if (token.kind != TokenKind::Number)
        reader.fail("expected a number, found '" + token.text + "'");
    if (!token.isValidNumber)
        reader.fail("not a number: " + token.text);
    long long low = bytes == 4 ? -2147483648LL : -(1LL << (8 * bytes - 1));
    long long high = (1LL << (8 * bytes)) - 1;
    if (token.number < low || token.number > high)
        reader.fail(token.text + " does not fit in " + std::to_string(bytes) + " byte(s)");
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        data.push_back(static_cast<char>((static_cast<unsigned long long>(token.number) >> shift) & 0xFF));
}

// A length byte, then the text: "Hi" becomes 02 48 69, and an empty text a single zero byte. The
// limit is what one byte can count.
std::string pascal(const LineReader& reader, const std::string& text)
{
    if (text.size() > 255)
        reader.fail("a Pascal string holds at most 255 bytes, this one has " + std::to_string(text.size()));
    return std::string(1, static_cast<char>(text.size())) + text;
}

// Concatenates the string tokens of a line; anything else is an error.
std::string lineText(const LineReader& reader, const std::vector<Token>& tokens, std::size_t from)
{
    if (from >= tokens.size())
        reader.fail("expected a quoted text");
    std::string text;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::String)
            reader.fail("expected a quoted text, found '" + tokens[i].text + "'");
        text += tokens[i].text;
    }
    return text;
}

// Appends the bytes of one body line to the resource's data. Nothing is padded unless align asks
// for it, so a word after a single byte lands on an odd offset.
void genericDirective(const LineReader& reader, const std::vector<Token>& tokens, std::string& data)
{
    const Token& head = tokens.front();
    if (head.kind != TokenKind::Word)
        reader.fail("expected a directive (byte, word, long, type, pstring, cstring, text, hex, rect, point, align)");
    const std::string& d = head.text;
    // An expected count of 0 means one or more. Otherwise the line must hold exactly that many
    // numbers after the directive's name, so rect takes four words, in the order written.
    auto numbers = [&](int bytes, std::size_t expected) {
        if (tokens.size() < 2 || (expected && tokens.size() != expected + 1))
            reader.fail(d + " needs " + (expected ? std::to_string(expected) : std::string("at least one")) + " number(s)");
        for (std::size_t i = 1; i < tokens.size(); ++i)
            appendNumber(reader, data, tokens[i], bytes);
    };
    if (d == "byte") {
        numbers(1, 0);
    } else if (d == "word") {
        numbers(2, 0);
    } else if (d == "long") {
        numbers(4, 0);
    } else if (d == "rect") {
        numbers(2, 4);
    } else if (d == "point") {
        numbers(2, 2);
    } else if (d == "type") {
        if (tokens.size() != 2 || tokens[1].kind != TokenKind::Code)
            reader.fail("type needs one four-character code");
        data += tokens[1].text;
    } else if (d == "pstring") {
        data += pascal(reader, lineText(reader, tokens, 1));
    } else if (d == "cstring") {
        data += lineText(reader, tokens, 1);
        data.push_back('\0');
    } else if (d == "text") {
        data += lineText(reader, tokens, 1);
    } else if (d == "hex") {
        std::string digits;
        // The tokens are joined before pairing, so spaces may fall anywhere: hex 4 E75 gives 4E
        // 75. A 0x prefix is refused, as x is no hexadecimal digit.
        for (std::size_t i = 1; i < tokens.size(); ++i)
            digits += tokens[i].text;
        if (digits.empty() || digits.size() % 2 != 0)
            reader.fail("hex needs an even number of hexadecimal digits");
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            if (!std::isxdigit(static_cast<unsigned char>(digits[i])) || !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
                reader.fail("not hexadecimal: " + digits.substr(i, 2));
            data.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        }
    } else if (d == "align") {
        // The lower bound also keeps zero out of the remainder below.
        if (tokens.size() != 2 || tokens[1].kind != TokenKind::Number || !tokens[1].isValidNumber || tokens[1].number < 1
            || tokens[1].number > 64)
            reader.fail("align needs a number from 1 to 64");
        // Counted from the start of this resource's data: with 5 bytes so far, align 4 adds three
        // zeros; at 8 bytes it adds none.
        while (data.size() % std::size_t(tokens[1].number) != 0)
            data.push_back('\0');
    } else {
        reader.fail("unknown directive '" + d + "'");
    }
}

// The caller ORs the bit in, so naming an attribute twice changes nothing.
UInt8 attributeBit(const LineReader& reader, const std::string& word)
{
    static const std::map<std::string, UInt8> bits = {
        {"sysheap", 0x40}, {"purgeable", 0x20}, {"locked", 0x10}, {"protected", 0x08}, {"preload", 0x04}};
    auto it = bits.find(word);
    if (it == bits.end())
        reader.fail("unknown resource attribute '" + word + "'");
    return it->second;
}

}  // namespace

// A two-state loop over the lines: while open is empty, only a resource header is accepted; while
// it is set, a line is either end or part of the body. Entries come out in source order, and
// because faults are thrown, a caller never gets a partial list.
std::vector<ResourceEntry> CompileResourceSource(std::string_view text, const std::string& fileName)
{
    std::vector<ResourceEntry> entries;
    std::set<std::pair<ResType, SInt16>> seen;
    std::optional<ResourceEntry> open;
    std::vector<std::string> strings;  // 'STR#' and 'STR ' bodies
    int openedAt = 0;
    int lineNumber = 0;
    std::size_t position = 0;
    constexpr ResType kStringList = 0x53545223;  // 'STR#'
    constexpr ResType kString = 0x53545220;      // 'STR '

    while (position <= text.size()) {
        std::size_t end = text.find('\n', position);
        std::string_view line = text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
        // On the last line position is set one past the size, which ends the loop. A text ending
        // in a newline gets one more, empty pass; that does no harm, as lines without tokens are
        // skipped.
        position = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;
        LineReader reader(fileName, lineNumber);
        std::vector<Token> tokens = reader.tokenize(line);
        if (tokens.empty())
            continue;

        if (!open) {
            if (tokens[0].kind != TokenKind::Word || tokens[0].text != "resource")
                reader.fail("expected 'resource'");
            if (tokens.size() < 3 || tokens[1].kind != TokenKind::Code || tokens[2].kind != TokenKind::Number
                || !tokens[2].isValidNumber)
                reader.fail("expected: resource 'TYPE' id [\"name\"] [attributes]");
            ResourceEntry entry;
            // Safe to read four bytes, as tokenize refuses a code of any other length. 'STR#'
            // gives 0x53545223, the same value as kStringList.
            entry.type = LoadBigEndian32(tokens[1].text.data());
            // Checked before the cast, which would turn 40000 into -25536.
            if (tokens[2].number < -32768 || tokens[2].number > 32767)
                reader.fail("resource id " + tokens[2].text + " is outside -32768 to 32767");
            entry.id = static_cast<SInt16>(tokens[2].number);
            for (std::size_t i = 3; i < tokens.size(); ++i) {
                // A name counts only directly after the id; a quoted text after an attribute is
                // refused.
                if (tokens[i].kind == TokenKind::String && i == 3) {
                    if (tokens[i].text.size() > 255)
                        reader.fail("a resource name holds at most 255 bytes");
                    entry.name = tokens[i].text;
                } else if (tokens[i].kind == TokenKind::Word) {
                    entry.attributes |= attributeBit(reader, tokens[i].text);
                } else {
                    reader.fail("unexpected '" + tokens[i].text + "' after the resource id");
                }
            }
            if (!seen.insert({entry.type, entry.id}).second)
                reader.fail("resource '" + tokens[1].text + "' " + tokens[2].text + " is defined twice");
            open = std::move(entry);
            openedAt = lineNumber;
            // Without this, texts of the previous string resource would be carried into this one.
            strings.clear();
            continue;
        }

        // Only the bare word closes a resource; a quoted "end" is a String token and stays a text
        // of a string list.
        if (tokens.size() == 1 && tokens[0].kind == TokenKind::Word && tokens[0].text == "end") {
            // Strings are held back until now because their count comes first: "A" and "BC" give
            // 00 02 01 41 02 42 43. The limit of 32767 is the highest index that GetIndString's
            // short can name.
            if (open->type == kStringList) {
                if (strings.size() > 32767)
                    reader.fail("a string list holds at most 32767 strings");
                std::string data;
                put16(data, static_cast<UInt16>(strings.size()));
                for (const std::string& s : strings)
                    data += pascal(reader, s);
                open->data = data;
            } else if (open->type == kString) {
                if (strings.size() != 1)
                    reader.fail("a 'STR ' resource holds exactly one text");
                open->data = pascal(reader, strings.front());
            }
            entries.push_back(std::move(*open));
            // Moving from the entry leaves the optional set, so without the reset the next header
            // would be read as a body line.
            open.reset();
            continue;
        }
        if (open->type == kStringList || open->type == kString)
            strings.push_back(lineText(reader, tokens, 0));
        else
            genericDirective(reader, tokens, open->data);
    }
    // A missing end shows only after the last line, so the error names the line where the resource
    // was opened.
    if (open)
        throw ResourceSourceError(fileName, openedAt, "resource is not closed with 'end'");
    return entries;
}

}  // namespace Platform
