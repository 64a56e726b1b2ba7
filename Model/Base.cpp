// Text forms of base codes and bases.
#include "Model/Base.h"

#include <ostream>

namespace HXModel {

namespace {
// The position of a letter is its code: A (1) with G (4) gives 5, which is R.
constexpr char kDisplayLetters[] = "-ACMGRSVTWYHKDBN";
}

char BaseCode::letter() const noexcept
{
    // The mask keeps the index within the sixteen letters.
    return kDisplayLetters[code & 0x0F];
}

std::ostream& operator<<(std::ostream& stream, BaseCode code)
{
    return stream << code.letter();
}

std::ostream& operator<<(std::ostream& stream, IndexedBaseCode const& indexed)
{
    return stream << '[' << indexed.index << ", " << indexed.code.letter() << ']';
}

void Base::BaseBits::toStream(std::ostream& stream) const
{
    for (int bit = 7; bit >= 0; --bit)
        stream << (((value >> bit) & 1) ? '1' : '0');
}

void Base::toStream(std::ostream& stream) const
{
    bits.toStream(stream);
    // The confidence is widened because a stream would write an 8-bit value as a character.
    stream << ", " << unsigned(confidence) << ", " << peakIndex;
}

} // namespace HXModel
