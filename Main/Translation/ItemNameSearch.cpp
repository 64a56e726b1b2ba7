// Finding an item by name (see the header).
#include "Main/Translation/ItemNameSearch.h"

#include "Platform/TextUtils.h"

#include <algorithm>
#include <cstring>

namespace ItemSearch {

namespace {

// A length-prefixed copy for EqualString and CompareString: byte 0 holds the length and the
// characters follow. The cut at 255 keeps the length within that one byte.
struct PascalText {
    explicit PascalText(const std::string& text)
    {
        const std::size_t length = std::min<std::size_t>(text.size(), 255);
        bytes[0] = static_cast<unsigned char>(length);
        std::memcpy(bytes + 1, text.data(), length);
    }
    Str255 bytes{};
};

} // namespace

// The equal-length tests run from strict to loose, so the result is the strictest pass the name
// meets: "Abc" against "abc" fails the first two and gives 3. Lengths are compared after the cut,
// so longer texts that share their first 255 characters count as equal.
int NameMatchPass(const std::string& fullName, const std::string& fullText)
{
    const PascalText name(fullName), text(fullText);
    const unsigned nameLength = name.bytes[0], textLength = text.bytes[0];
    if (nameLength == textLength) {
        if (EqualString(name.bytes, text.bytes, true, true))
            return 1;
        if (EqualString(name.bytes, text.bytes, true, false))
            return 2;
        if (EqualString(name.bytes, text.bytes, false, false))
            return 3;
        return 0;
    }
    // An empty text is the beginning of any name that is not empty, so it gives 4.
    if (textLength < nameLength) {
        PascalText start(fullName.substr(0, textLength));
        if (EqualString(start.bytes, text.bytes, false, false))
            return 4;
    }
    return 0;
}

std::int32_t FindNameByPasses(const std::vector<std::string>& names, std::size_t first, const std::string& text)
{
    // The passes form the outer loop, so a strict match late in the list beats a loose one before
    // it: "abc" finds index 1 in {"ABC", "abc"}.
    for (int pass = 1; pass <= 4; ++pass)
        for (std::size_t index = first; index < names.size(); ++index)
            if (NameMatchPass(names[index], text) == pass)
                return std::int32_t(index);
    return -1;
}

bool TypedPrefix::Feed(char character, std::uint32_t now, std::uint32_t doubleClickTicks)
{
    if (character == 3 || character == 13) {
        text_.clear();
        return false;
    }
    // The unsigned difference stays right when the tick counter wraps around. A pause of exactly
    // two intervals still continues the prefix.
    if (now - last_ > 2 * doubleClickTicks)
        text_.clear();
    // Set even for a key that adds nothing, such as one past the limit, so steady typing keeps the
    // prefix alive.
    last_ = now;
    if (character == 8 || character == 127) {
        if (!text_.empty())
            text_.pop_back();
    } else if (text_.size() < kLimit) {
        text_ += character;
    }
    return !text_.empty();
}

std::int32_t TypeToSelectChoice(const std::vector<std::string>& names, const std::string& prefix, bool iconOrder)
{
    if (prefix.empty())
        return -1;
    std::int32_t chosen = -1;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string name = names[index].substr(0, 255);
        if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (chosen < 0) {
            chosen = std::int32_t(index);
            if (!iconOrder)
                return chosen;
            continue;
        }
        const PascalText candidate(name), current(names[std::size_t(chosen)]);
        // A match as long as the prefix is the prefix itself, so it replaces a longer choice
        // without consulting the sort order.
        if (name.size() == prefix.size() || CompareString(candidate.bytes, current.bytes, nullptr) < 0)
            chosen = std::int32_t(index);
    }
    return chosen;
}

bool NamesEqual(const std::string& a, const std::string& b, bool caseSensitive)
{
    const PascalText first(a), second(b);
    return EqualString(first.bytes, second.bytes, caseSensitive, true);
}

bool FieldContains(const std::string& field, const std::string& text, bool ignoreCase)
{
    if (field.empty())
        return false;
    if (text.size() > field.size())
        return false;
    auto fold = [ignoreCase](char c) {
        return ignoreCase && c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
    };
    return std::search(field.begin(), field.end(), text.begin(), text.end(),
                       [&](char a, char b) { return fold(a) == fold(b); }) != field.end();
}

bool BaseCodeMatches(std::uint8_t base, std::uint8_t pattern, long criterion)
{
    constexpr std::uint8_t kNucleotides = 0x0F;
    switch (criterion) {
    case kBasesTyped:
        return (base & 0x3F) == (pattern & 0x3F);
    case kBasesByPattern:
        // The first test is needed because a gap has no nucleotide bits and would otherwise pass
        // as a subset of any pattern. With R (5) as the pattern, A gives 1 & ~5 = 0 and matches,
        // while N gives 15 & ~5 = 10 and does not.
        return (base & kNucleotides) != 0 && (base & kNucleotides & ~pattern) == 0;
    case kBasesSharingAny:
        return (base & pattern & kNucleotides) != 0;
    default:
        return false;
    }
}

bool BasesContainPattern(const std::vector<std::uint8_t>& bases, const std::vector<std::uint8_t>& pattern,
                         long criterion)
{
    // Answered before the search: with no bases either, std::search would return the end, which
    // reads as no match.
    if (pattern.empty())
        return true;
    if (pattern.size() > bases.size())
        return false;
    return std::search(bases.begin(), bases.end(), pattern.begin(), pattern.end(),
                       [criterion](std::uint8_t base, std::uint8_t code) {
                           return BaseCodeMatches(base, code, criterion);
                       }) != bases.end();
}

} // namespace ItemSearch
