#include "Main/ContigModel/Positions/CPosition.h"

#include <cstdio>
#include <cstdlib>

std::int32_t CPosition::GetWrappedBase() const
{
    if (wrapLength <= 0)
        return baseIndex;
    // In 64 bits: the negative case adds a multiple of the length that may exceed 32 bits.
    std::int64_t n = baseIndex;
    const std::int64_t length = wrapLength;
    if (n < 0)
        n += length * ((-n) / length + 1) + 1;
    const std::int64_t remainder = n % length;
    return std::int32_t(remainder == 0 ? length : remainder);
}

void CPosition::ComparableBases(const CPosition& p, const CPosition& q, std::int64_t& pBase, std::int64_t& qBase)
{
    if (p.wrapLength != 0 && q.wrapLength != 0) {
        pBase = p.baseIndex;
        qBase = q.baseIndex;
        return;
    }
    pBase = p.GetWrappedBase();
    qBase = q.GetWrappedBase();
}

bool CPosition::operator<(const CPosition& other) const
{
    std::int64_t mine = 0;
    std::int64_t theirs = 0;
    ComparableBases(*this, other, mine, theirs);
    if (mine != theirs)
        return mine < theirs;
    // Gap indexes of negative bases are stored negated, so they count the other way.
    if (mine >= 0 || wrapLength != 0)
        return gapIndex < other.gapIndex;
    return gapIndex > other.gapIndex;
}

bool CPosition::operator==(const CPosition& other) const
{
    std::int64_t mine = 0;
    std::int64_t theirs = 0;
    ComparableBases(*this, other, mine, theirs);
    return mine == theirs && gapIndex == other.gapIndex;
}

std::string InsertThousandsSeparators(const std::string& number)
{
    std::size_t begin = (!number.empty() && number[0] == '-') ? 1 : 0;
    std::size_t end = number.find('.');
    if (end == std::string::npos)
        end = number.size();
    std::string out = number.substr(0, begin);
    const std::size_t digits = end - begin;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0)
            out.push_back(',');
        out.push_back(number[begin + i]);
    }
    out += number.substr(end);
    return out;
}

std::string FormatBasePosition(const CPosition& position, bool useSeparators)
{
    char text[256];
    const long base = position.GetWrappedBase();
    if (position.gapIndex == 0)
        std::snprintf(text, sizeof text, "%ld", base);
    else
        // The gap index of a negative base is stored negated; printing its size keeps "-5.2"
        // reading back as the same position.
        std::snprintf(text, sizeof text, "%ld.%ld", base, std::labs(long(position.gapIndex)));
    return useSeparators ? InsertThousandsSeparators(text) : std::string(text);
}

std::ostream& CPosition::Print(std::ostream& stream, const CPosition& position)
{
    return stream << FormatBasePosition(position, false);
}
