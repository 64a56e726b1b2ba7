// The base highlighter and its settings' text form.
#include "Main/Features/Highlighter.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

// A hand-written reader of the settings' one sequence of key-value pairs.
class SettingsScanner {
public:
    explicit SettingsScanner(const std::string& text) : text_(text) {}

    bool Key(const char* key)
    {
        SkipSpace();
        const std::size_t size = std::char_traits<char>::length(key);
        if (text_.compare(at_, size, key) != 0)
            return false;
        at_ += size;
        return true;
    }

    bool Flag(bool& value)
    {
        SkipSpace();
        if (text_.compare(at_, 4, "True") == 0) {
            at_ += 4;
            value = true;
            return true;
        }
        if (text_.compare(at_, 5, "False") == 0) {
            at_ += 5;
            value = false;
            return true;
        }
        return false;
    }

    bool Modifier(std::int32_t& value)
    {
        SkipSpace();
        if (text_.compare(at_, 3, "Any") == 0 || text_.compare(at_, 3, "All") == 0) {
            value = text_[at_ + 1] == 'n' ? 0 : 1;
            at_ += 3;
            return true;
        }
        return false;
    }

    bool Number(std::int32_t& value)
    {
        SkipSpace();
        std::size_t at = at_;
        bool negative = false;
        if (at < text_.size() && (text_[at] == '+' || text_[at] == '-'))
            negative = text_[at++] == '-';
        if (at >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at])))
            return false;
        std::int64_t number = 0;
        while (at < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at]))) {
            number = number * 10 + (text_[at++] - '0');
            if (number > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
                return false;
        }
        if (negative)
            number = -number;
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
            return false;
        value = std::int32_t(number);
        at_ = at;
        return true;
    }

private:
    void SkipSpace()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

} // namespace

bool HighlighterSettings::IsActive() const
{
    return applyHighlighter_ && (includeAmbiguous_ || includeUnambiguous_ || includeConfidence_);
}

std::string HighlighterSettings::ToString() const
{
    return std::string("ApplyHighlighter=") + Flag(applyHighlighter_) + " ColorRed=" + std::to_string(color_.red) +
           " ColorGreen=" + std::to_string(color_.green) + " ColorBlue=" + std::to_string(color_.blue) +
           " MatchModifier=" + (matchModifier_ == 0 ? "Any" : "All") + " IncludeAmbiguousBases=" +
           Flag(includeAmbiguous_) + " IncludeUnAmbiguousBases=" + Flag(includeUnambiguous_) +
           " IncludeConfidenceThreshold=" + Flag(includeConfidence_) + " ConfidenceLowerBound=" +
           std::to_string(lowerBound_) + " ConfidenceUpperBound=" + std::to_string(upperBound_) +
           " OverridesOtherDisplays=" + Flag(overrides_);
}

void HighlighterSettings::FromString(const std::string& text)
{
    SettingsScanner in(text);
    std::int32_t number = 0;
    // Each value is stored as soon as it is read; the first mismatch ends reading.
    if (!in.Key("ApplyHighlighter=") || !in.Flag(applyHighlighter_))
        return;
    if (!in.Key("ColorRed=") || !in.Number(number))
        return;
    color_.red = std::uint16_t(number);
    if (!in.Key("ColorGreen=") || !in.Number(number))
        return;
    color_.green = std::uint16_t(number);
    if (!in.Key("ColorBlue=") || !in.Number(number))
        return;
    color_.blue = std::uint16_t(number);
    if (!in.Key("MatchModifier=") || !in.Modifier(matchModifier_))
        return;
    if (!in.Key("IncludeAmbiguousBases=") || !in.Flag(includeAmbiguous_))
        return;
    if (!in.Key("IncludeUnAmbiguousBases=") || !in.Flag(includeUnambiguous_))
        return;
    if (!in.Key("IncludeConfidenceThreshold=") || !in.Flag(includeConfidence_))
        return;
    if (!in.Key("ConfidenceLowerBound=") || !in.Number(lowerBound_))
        return;
    if (!in.Key("ConfidenceUpperBound=") || !in.Number(upperBound_))
        return;
    if (!in.Key("OverridesOtherDisplays=") || !in.Flag(overrides_))
        return;
}

bool HighlighterSettings::operator==(const HighlighterSettings& other) const
{
    return applyHighlighter_ == other.applyHighlighter_ && color_.red == other.color_.red &&
           color_.green == other.color_.green && color_.blue == other.color_.blue &&
           matchModifier_ == other.matchModifier_ && includeAmbiguous_ == other.includeAmbiguous_ &&
           includeUnambiguous_ == other.includeUnambiguous_ && includeConfidence_ == other.includeConfidence_ &&
           lowerBound_ == other.lowerBound_ && upperBound_ == other.upperBound_ && overrides_ == other.overrides_;
}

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
    if ((baseCode & 0x90) != 0 || confidence == 0)
        return false;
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
        const std::int32_t position = testFirst + i;
        if (Matches(bases[position - basesFirst], confidenceAt(position)))
            attributes[std::size_t(i)] |= mark;
    }
}
