// The base highlighter and its settings' text form.
#include "Main/Features/Highlighter.h"

#include <algorithm>
#include <cctype>
#include <limits>


// Decides which bases get the user's highlight and ORs a mark into their attribute bytes. The
// constructor picks one of three tests from the settings, and MarkRun puts each base code and its
// confidence through it by way of Matches. The any and all tests share this function, which takes
// a gap (0x10) as not ambiguous and code 0 as ambiguous.
bool IsHighlighterAmbiguous(std::uint8_t baseCode)
{
    if (baseCode & 0x10)
        return false;
    const std::uint8_t code = baseCode & 63;
    return code != 1 && code != 2 && code != 4 && code != 8;
}

Highlighter::Highlighter(const HighlighterSettings& settings) : settings_(settings)
{
    using namespace std::placeholders;
    // The lambdas call the virtual tests only when Matches runs, so an override in a derived class
    // takes effect.
    if (!settings_.IsActive())
        predicate_ = [this](std::uint8_t code, std::uint8_t confidence) { return NeverMatches(code, confidence); };
    else if (settings_.GetMatchModifier() == 0)
        predicate_ = [this](std::uint8_t code, std::uint8_t confidence) { return MatchesAny(code, confidence); };
    else
        predicate_ = [this](std::uint8_t code, std::uint8_t confidence) { return MatchesAll(code, confidence); };
}

bool Highlighter::NeverMatches(std::uint8_t, std::uint8_t) const
{
    return false;
}

bool Highlighter::InConfidenceRange(std::uint8_t baseCode, std::uint8_t confidence) const
{
    // Confidence 0 fails even when the range begins at 0, as does a code with bit 0x10 or 0x80
    // set.
    if ((baseCode & 0x90) != 0 || confidence == 0)
        return false;
    // The bounds may come in either order: 40 and 20 accept 20 to 40.
    const std::int64_t low = std::min(settings_.GetConfidenceLowerBound(), settings_.GetConfidenceUpperBound());
    const std::int64_t high = std::max(settings_.GetConfidenceLowerBound(), settings_.GetConfidenceUpperBound());
    return confidence >= low && confidence <= high;
}

bool Highlighter::MatchesAny(std::uint8_t code, std::uint8_t confidence) const
{
    const bool ambiguous = IsHighlighterAmbiguous(code);
    return (settings_.GetIncludeAmbiguousBases() && ambiguous) ||
           (settings_.GetIncludeUnAmbiguousBases() && !ambiguous) ||
           (settings_.GetIncludeConfidenceThreshold() && InConfidenceRange(code, confidence));
}

bool Highlighter::MatchesAll(std::uint8_t code, std::uint8_t confidence) const
{
    const bool ambiguous = IsHighlighterAmbiguous(code);
    // Each chosen option must hold, so choosing both ambiguous and unambiguous lets no base
    // through.
    if (settings_.GetIncludeAmbiguousBases() && !ambiguous)
        return false;
    if (settings_.GetIncludeUnAmbiguousBases() && ambiguous)
        return false;
    if (settings_.GetIncludeConfidenceThreshold() && !InConfidenceRange(code, confidence))
        return false;
    return true;
}

void Highlighter::MarkRun(const std::uint8_t* bases, std::int32_t basesFirst, std::int32_t testFirst,
                          std::int32_t count, const std::function<std::uint8_t(std::int32_t)>& confidenceAt,
                          std::vector<std::uint8_t>& attributes) const
{
    if (!settings_.IsActive() || count <= 0)
        return;
    if (attributes.empty())
        attributes.assign(std::size_t(count), 0);
    const std::uint8_t mark = settings_.GetOverridesOtherDisplays() ? 0x20 : 0x10;
    for (std::int32_t i = 0; i < count && std::size_t(i) < attributes.size(); ++i) {
        // With basesFirst 100 and testFirst 105, i = 2 tests position 107, read from bases[7].
        const std::int32_t position = testFirst + i;
        if (Matches(bases[position - basesFirst], confidenceAt(position)))
            attributes[std::size_t(i)] |= mark;
    }
}
