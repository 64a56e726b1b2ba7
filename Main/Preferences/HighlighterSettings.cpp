// The highlighter settings and their text form.
#include "Main/Preferences/HighlighterSettings.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// These two words are what SettingsScanner::Flag accepts, capitals included; a change to one needs
// the same change to the other.
const char* Flag(bool value) { return value ? "True" : "False"; }

// A hand-written reader of the settings' one sequence of key-value pairs.
class SettingsScanner {
public:
    explicit SettingsScanner(const std::string& text) : text_(text) {}

    // Skips white space, then moves past the key only if it matches exactly, case included. The
    // keys carry their own equals sign. On a mismatch only the white space has been passed.
    bool Key(const char* key)
    {
        SkipSpace();
        const std::size_t size = std::char_traits<char>::length(key);
        if (text_.compare(at_, size, key) != 0)
            return false;
        at_ += size;
        return true;
    }

    // Matches the word and does not look at what follows it: "Truely" gives true and leaves "ly",
    // at which the next Key fails.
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
            // The second letter tells the words apart: n in Any gives 0, l in All gives 1.
            value = text_[at_ + 1] == 'n' ? 0 : 1;
            at_ += 3;
            return true;
        }
        return false;
    }

    // Reads a decimal number with an optional sign. It works on a copy of the position, so on
    // failure neither the value nor at_ has changed, apart from the skipped space.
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
            // One more than the 32-bit maximum is let through because -2147483648 is valid; the
            // range test after the sign is applied rejects 2147483648 itself. Leaving the loop
            // this early also keeps the 64-bit sum from overflowing.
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

    // Held by reference, so the text has to outlive the scanner, as the parameter of FromString
    // does.
    const std::string& text_;
    std::size_t at_ = 0;
};

} // namespace

bool HighlighterSettings::IsActive() const
{
    return applyHighlighter_ && (includeAmbiguous_ || includeUnambiguous_ || includeConfidence_);
}

// The keys and their order must stay in step with FromString, which reads them in this one
// sequence. A modifier other than 0 is written as All.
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
    // The colour parts are 16 bits wide and Number fills 32, so they pass through this local; the
    // two confidence bounds are read straight into their members.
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

// Compares every stored setting. A new setting has to be added here as well as in ToString and
// FromString, or two objects that differ only in it would count as equal.
bool HighlighterSettings::operator==(const HighlighterSettings& other) const
{
    return applyHighlighter_ == other.applyHighlighter_ && color_.red == other.color_.red &&
           color_.green == other.color_.green && color_.blue == other.color_.blue &&
           matchModifier_ == other.matchModifier_ && includeAmbiguous_ == other.includeAmbiguous_ &&
           includeUnambiguous_ == other.includeUnambiguous_ && includeConfidence_ == other.includeConfidence_ &&
           lowerBound_ == other.lowerBound_ && upperBound_ == other.upperBound_ && overrides_ == other.overrides_;
}
