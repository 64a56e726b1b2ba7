// GenBank and EMBL feature tables and their locations.
#include "Main/Features/FeatureTable.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>

namespace {

// Reads GenBank and EMBL text into records of features with parsed locations. ReadFeatureTables
// cuts the text into entries and settles each length first, because locations are checked against
// it. ParseFeature then gathers a feature's location text and qualifiers, and LocationParser turns
// that text into parts. Bad locations throw FeatureLocationError, which the reader catches per
// feature, so the other features still load. The text counts bases from 1; parts are zero-based
// with an exclusive end.
constexpr std::size_t kMaximumLocationLength = 100000;
// Bounds the recursion of ParseLocation, so a long run of opening groups ends in an error and not
// in an exhausted stack.
constexpr int kMaximumNesting = 64;

// A recursive descent parser for one location. It keeps a reference to the text, which must
// outlive it, and a position that only moves forward.
class LocationParser {
public:
    LocationParser(const std::string& text, std::int64_t length, bool circular)
        : text_(text), length_(length), circular_(circular)
    {
    }

    FeatureLocation Parse()
    {
        if (text_.size() > kMaximumLocationLength)
            Fail("the location is longer than " + std::to_string(kMaximumLocationLength) + " characters");
        FeatureLocation location;
        // Only the outermost group is reported: "complement(join(1..5,8..10))" gives "join", and a
        // plain range leaves the operator empty.
        location.parts = ParseLocation(0, &location.groupOperator);
        SkipBlanks();
        // Without this check a valid beginning would be accepted with anything behind it, such as
        // "1..5)".
        if (at_ != text_.size())
            Fail("unexpected text at character " + std::to_string(at_ + 1));
        return location;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const
    {
        throw FeatureLocationError("The location \"" + Shortened() + "\" cannot be used: " + why + ".");
    }

    std::string Shortened() const { return text_.size() > 80 ? text_.substr(0, 77) + "..." : text_; }

    void SkipBlanks()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    // Takes the whole word or none of it, but skips leading blanks either way; ParseRange relies
    // on that when it looks at the next character after a failed Accept. The position never passes
    // the end of the text, so compare cannot throw.
    bool Accept(const char* word)
    {
        SkipBlanks();
        const std::size_t size = std::char_traits<char>::length(word);
        if (text_.compare(at_, size, word) != 0)
            return false;
        at_ += size;
        return true;
    }

    void Expect(char c)
    {
        SkipBlanks();
        if (at_ >= text_.size() || text_[at_] != c)
            Fail(std::string("\"") + c + "\" expected at character " + std::to_string(at_ + 1));
        ++at_;
    }

    std::int64_t Number()
    {
        SkipBlanks();
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_])))
            Fail("a number expected at character " + std::to_string(at_ + 1));
        std::int64_t value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            value = value * 10 + (text_[at_] - '0');
            // Tested after each digit, so the value stays within 32 bits before the next
            // multiplication and the 64-bit arithmetic cannot overflow.
            if (value > std::numeric_limits<std::int32_t>::max())
                Fail("a position beyond " + std::to_string(std::numeric_limits<std::int32_t>::max()));
            ++at_;
        }
        return value;
    }

    // One end; `isStart` picks the lower of a one-of or (n.m) set, else the higher.
    std::int64_t Position(bool isStart, bool& fuzzy)
    {
        SkipBlanks();
        fuzzy = false;
        if (Accept("<") || Accept(">")) {
            fuzzy = true;
            return Number();
        }
        if (Accept("one-of(")) {
            fuzzy = true;
            std::int64_t low = Number(), high = low;
            // The choices may come in any order: "one-of(3,7,5)" is 3 as a start and 7 as an end,
            // the widest reading.
            while (Accept(",")) {
                const std::int64_t next = Number();
                low = std::min(low, next);
                high = std::max(high, next);
            }
            Expect(')');
            return isStart ? low : high;
        }
        if (Accept("(")) {
            fuzzy = true;
            const std::int64_t low = Number();
            Expect('.');
            const std::int64_t high = Number();
            Expect(')');
            return isStart ? std::min(low, high) : std::max(low, high);
        }
        return Number();
    }

    std::vector<FeatureLocationPart> ParseLocation(int depth, std::string* groupOperator)
    {
        if (depth > kMaximumNesting)
            Fail("nested more than " + std::to_string(kMaximumNesting) + " deep");
        if (Accept("complement(")) {
            std::string inner;
            std::vector<FeatureLocationPart> parts = ParseLocation(depth + 1, &inner);
            Expect(')');
            if (groupOperator)
                *groupOperator = inner;
            // The opposite strand is read from the far end, so the order of the parts turns round
            // along with their direction: "complement(join(1..5,8..10))" gives 8..10 and then
            // 1..5, both reverse. Flipping and not setting the flag lets a complement within a
            // complement cancel out.
            std::reverse(parts.begin(), parts.end());
            for (FeatureLocationPart& part : parts)
                part.reverse = !part.reverse;
            return parts;
        }
        for (const char* group : {"join(", "order(", "bond("}) {
            if (!Accept(group))
                continue;
            if (groupOperator)
                *groupOperator = std::string(group, std::char_traits<char>::length(group) - 1);
            std::vector<FeatureLocationPart> parts;
            do {
                // Members get no operator to fill in, so a nested group cannot replace the name of
                // the outer one. Its parts are joined flat to the others.
                std::vector<FeatureLocationPart> more = ParseLocation(depth + 1, nullptr);
                parts.insert(parts.end(), more.begin(), more.end());
            } while (Accept(","));
            Expect(')');
            return parts;
        }
        if (Accept("gap("))
            Fail("gap() locations are not features of bases");
        return ParseRange();
    }

    std::vector<FeatureLocationPart> ParseRange()
    {
        SkipBlanks();
        FeatureLocationPart part;
        // A part on another entry: an accession (letters, digits, "_" and ".") and a colon.
        const std::size_t colon = text_.find(':', at_);
        // The search for the colon covers the rest of the text, so it may find one of a later
        // part. In "1..5,AB1.1:3..9" the comma before it fails the character test, and the first
        // range stays local.
        if (colon != std::string::npos && colon > at_ &&
            std::all_of(text_.begin() + std::ptrdiff_t(at_), text_.begin() + std::ptrdiff_t(colon), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
            }) &&
            std::isalpha(static_cast<unsigned char>(text_[at_]))) {
            part.remote = text_.substr(at_, colon - at_);
            at_ = colon + 1;
        }
        const std::int64_t first = Position(true, part.fuzzyStart);
        std::int64_t last = first;
        bool site = false;
        if (Accept("..")) {
            last = Position(false, part.fuzzyEnd);
        } else if (Accept("^")) {
            last = Number();
            site = true;
        } else if (at_ < text_.size() && text_[at_] == '.') {
            // The double dot was tried above, so a dot here stands alone.
            Fail("the single-base form \"n.m\" is not supported");
        } else {
            // A single position is both ends: "<5" is one base, start 4 and end 5, fuzzy on both
            // sides.
            part.fuzzyEnd = part.fuzzyStart;
        }
        if (first < 1 && part.remote.empty())
            Fail("position " + std::to_string(first) + " lies before the first base");
        if (site) {
            // Between two bases: an empty part after the first.
            if (!(last == first + 1 || (first == length_ && last == 1)))
                Fail("a site between bases must name two neighbours");
            // "12^13" gives start 12 and end 12, the gap after the twelfth base.
            part.start = first;
            part.end = first;
        } else {
            // Only the start moves: "3..7" becomes 2 to 7, five bases.
            part.start = first - 1;
            part.end = last;
        }
        // The length and shape known here belong to this entry, so positions on another entry are
        // returned before the checks against them.
        if (!part.remote.empty())
            return {part};
        // The start is tested as well because a backward range can have a small end: "200..10" on
        // 100 bases is stopped by its start.
        if (part.end > length_ || part.start > length_)
            Fail("position " + std::to_string(std::max(part.end, part.start)) + " lies beyond the last base (" +
                 std::to_string(length_) + ")");
        if (!site && first > last) {
            if (!circular_)
                Fail("it runs backwards on a linear sequence");
            // Across the origin of a circular sequence: to the end, then from the start.
            FeatureLocationPart tail = part;
            // On a circle of 100 bases "90..10" becomes 89 to 100 and 0 to 10, 11 and 10 bases.
            // The tail is copied before the end changes and so keeps the strand and fuzzy flags.
            part.end = length_;
            tail.start = 0;
            tail.end = last;
            return {part, tail};
        }
        return {part};
    }

    const std::string& text_;
    std::int64_t length_;
    bool circular_;
    std::size_t at_ = 0;
};

bool StartsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::size_t CountOf(const std::string& text, char c) { return std::size_t(std::count(text.begin(), text.end(), c)); }

// The key, location and qualifiers from the lines of one feature (its first line's content and
// its continuation lines, each trimmed).
FeatureTableEntry ParseFeature(const std::string& key, const std::vector<std::string>& lines)
{
    FeatureTableEntry entry;
    entry.key = key;
    std::size_t i = 0;
    // Hands out the next line that is not empty, or null at the end. The pointers lead into the
    // caller's lines, which stay unchanged here.
    auto next = [&]() -> const std::string* {
        while (i < lines.size() && lines[i].empty())
            ++i;
        return i < lines.size() ? &lines[i++] : nullptr;
    };
    const std::string* line = next();
    if (!line)
        return entry;
    std::string location = *line;
    // A location goes on while it ends in a comma or has open parentheses: "join(1..5," takes in
    // "8..10)". The lines are joined without a blank.
    while ((!location.empty() && location.back() == ',') || CountOf(location, '(') > CountOf(location, ')')) {
        // A line starting with a slash is a qualifier, so an unclosed location ends here and does
        // not swallow the qualifiers; the parser then reports it.
        if (i < lines.size() && !lines[i].empty() && lines[i][0] == '/')
            break;
        const std::string* more = next();
        if (!more)
            break;
        location += *more;
    }
    entry.locationText = location;
    struct Pending {
        std::string name;
        std::string value;
        bool hasValue = false;
    };
    std::vector<Pending> pending;
    bool first = true;
    while ((line = next())) {
        // A closing parenthesis alone on the line right after the location still belongs to it;
        // this is tried for the first such line only.
        if (first && (*line)[0] == ')' && pending.empty()) {
            entry.locationText += *line;
            first = false;
            continue;
        }
        first = false;
        if ((*line)[0] == '/') {
            Pending qualifier;
            const std::size_t equals = line->find('=');
            if (equals == std::string::npos) {
                // A qualifier without an equals sign, such as "/pseudo", has just a name, and
                // lines after it are not added to it.
                qualifier.name = line->substr(1);
            } else {
                qualifier.name = line->substr(1, equals - 1);
                qualifier.value = TrimBlanks(line->substr(equals + 1));
                qualifier.hasValue = true;
                if (qualifier.value.size() > 1 && qualifier.value[0] == '"') {
                    const std::string glue = qualifier.name == "translation" ? "" : " ";
                    // Inside an open quote lines are taken whatever they begin with, so wrapped
                    // text starting with a slash does not become a qualifier. Translations are
                    // joined without a blank to keep the residues unbroken, other values with one.
                    while (qualifier.value.back() != '"' && i < lines.size()) {
                        const std::string* more = next();
                        if (!more)
                            break;
                        qualifier.value += glue + *more;
                    }
                }
            }
            pending.push_back(std::move(qualifier));
        } else if (!pending.empty() && pending.back().hasValue) {
            // Continues values that the quote loop did not take further, such as unquoted ones
            // over several lines, with the same joining rule.
            pending.back().value += (pending.back().name == "translation" ? "" : " ") + *line;
        }
    }
    for (Pending& qualifier : pending) {
        std::string value = qualifier.value;
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() > 1 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (std::size_t k = 0; k < value.size(); ++k) {
            unescaped += value[k];
            // A doubled quote stands for one quote in the value, so the second is skipped: a ""b""
            // reads as a "b".
            if (value[k] == '"' && k + 1 < value.size() && value[k + 1] == '"')
                ++k;
        }
        if (qualifier.name == "translation")
            unescaped.erase(std::remove_if(unescaped.begin(), unescaped.end(),
                                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                            unescaped.end());
        entry.qualifiers.emplace_back(qualifier.name, unescaped);
    }
    return entry;
}

std::int64_t CountBases(const std::vector<std::string>& lines, std::size_t from, std::size_t to)
{
    // Line numbers and blanks between blocks are left out: "1 gatc ctag" counts 8. Gap and stop
    // characters count as positions.
    std::int64_t count = 0;
    for (std::size_t i = from; i < to; ++i)
        for (char c : lines[i])
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '*')
                ++count;
    return count;
}

// The length an entry's first line states ("... 5028 bp ...", "... 1859 BP.", or reads "rc"), for entries
// whose bases are not given (CONTIG and CO entries); 0 when it states none.
std::int64_t StatedLength(const std::string& line)
{
    std::istringstream words(line);
    std::string previous, word;
    while (words >> word) {
        // The unit is compared without trailing punctuation and case, so "1859 BP." matches. The
        // number is the word just before it.
        std::string unit = word;
        while (!unit.empty() && (unit.back() == '.' || unit.back() == ';'))
            unit.pop_back();
        std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if ((unit == "bp" || unit == "aa" || unit == "rc") && !previous.empty() &&
            std::all_of(previous.begin(), previous.end(), [](unsigned char c) { return std::isdigit(c); }) &&
            previous.size() <= 10) {
            // At most ten digits get here, so stoll cannot go out of range; a value beyond 32 bits
            // counts as not stated.
            const std::int64_t value = std::stoll(previous);
            return value <= std::numeric_limits<std::int32_t>::max() ? value : 0;
        }
        previous = word;
    }
    return 0;
}

} // namespace

bool FeatureLocation::IsReverse() const
{
    // Without the test for parts, all_of would call an empty location reverse.
    return !parts.empty() && std::all_of(parts.begin(), parts.end(), [](const auto& p) { return p.reverse; });
}

bool FeatureLocation::LocalExtent(std::int64_t& first, std::int64_t& last) const
{
    bool any = false;
    for (const FeatureLocationPart& part : parts) {
        if (!part.remote.empty())
            continue;
        // An empty part, a site between bases, has its end at its start, and max keeps the last
        // position from falling before the first: 12 to 12 gives 12, while 2 to 7 gives 6. With no
        // local part both outputs stay untouched.
        const std::int64_t partLast = std::max(part.start, part.end - 1);
        first = any ? std::min(first, part.start) : part.start;
        last = any ? std::max(last, partLast) : partLast;
        any = true;
    }
    return any;
}

FeatureLocation ParseFeatureLocation(const std::string& text, std::int64_t length, bool circular)
{
    return LocationParser(text, length, circular).Parse();
}

std::vector<FeatureTableRecord> ReadFeatureTables(const std::string& text, FeatureTableFormat format)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // Drops the carriage return left when the text has CRLF line ends, which would
            // otherwise stick to keys and values.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
        }
    }
    const bool embl = format == FeatureTableFormat::kEmbl;
    const char* recordStart = embl ? "ID" : "LOCUS";
    // Both forms are 21 characters wide, so the content starts at offset 21 in either format.
    const std::string continuation = embl ? "FT" + std::string(19, ' ') : std::string(21, ' ');
    std::vector<FeatureTableRecord> records;
    std::size_t i = 0;
    while (i < lines.size()) {
        while (i < lines.size() && !StartsWith(lines[i], recordStart))
            ++i;
        if (i >= lines.size())
            break;
        FeatureTableRecord record;
        {
            std::istringstream words(lines[i].substr(embl ? 2 : 5));
            words >> record.name;
            if (!record.name.empty() && record.name.back() == ';')
                record.name.pop_back();
            std::string lower = lines[i];
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            record.circular = lower.find("circular") != std::string::npos;
        }
        ++i;
        std::size_t end = i;
        // The next entry's first line ends this one too, so an entry without its "//" does not
        // absorb the one behind it.
        while (end < lines.size() && !StartsWith(lines[end], "//") && !StartsWith(lines[end], recordStart))
            ++end;
        // The bases: after ORIGIN (GenBank) or the SQ line (EMBL), up to the end of the entry.
        std::size_t sequenceStart = end;
        for (std::size_t k = i; k < end; ++k)
            if (embl ? StartsWith(lines[k], "SQ") : StartsWith(lines[k], "ORIGIN")) {
                // The line after the marker; when there is no marker the start stays at the end of
                // the entry, and the count below is 0.
                sequenceStart = k + 1;
                break;
            }
        record.length = CountBases(lines, sequenceStart, end);
        // The index has already moved on, so the entry's first line is one back.
        if (record.length == 0)
            record.length = StatedLength(lines[i - 1]);
        // The feature lines.
        std::size_t k = i;
        if (!embl) {
            while (k < sequenceStart && !StartsWith(lines[k], "FEATURES"))
                ++k;
            // Steps over the FEATURES line itself. When there is none, the index lands past the
            // limit and the loop below does not run.
            ++k;
        }
        auto isHeader = [&](const std::string& line) {
            if (embl)
                return StartsWith(line, "SQ") || StartsWith(line, "CO") || StartsWith(line, "XX");
            const std::string head = line.substr(0, std::min<std::size_t>(12, line.size()));
            // For an all-blank head find_last_not_of returns npos, and adding 1 wraps to 0, so the
            // name is empty and a blank line does not end the table.
            const std::string name = head.substr(0, head.find_last_not_of(' ') + 1);
            return name == "CONTIG" || name == "ORIGIN" || name == "BASE COUNT" || name == "WGS" || name == "TSA" ||
                   name == "TLS" || (!name.empty() && name[0] != ' ');
        };
        bool seenFeature = false;
        for (; k < sequenceStart; ++k) {
            const std::string& line = lines[k];
            if (embl && !StartsWith(line, "FT")) {
                // A spacer line ends the EMBL table only once a feature has been read; those
                // before the table are passed over.
                if (seenFeature && StartsWith(line, "XX"))
                    break;
                continue;
            }
            if (!embl && isHeader(line))
                break;
            // The key occupies offsets 2 to 20. The size test also keeps substr(21) below within
            // the line, giving empty text when the line ends there.
            if (line.size() < 21 || line.compare(2, 19, std::string(19, ' ')) == 0)
                continue; // no key: nothing starts here
            const std::string key = TrimBlanks(line.substr(2, 19));
            std::vector<std::string> featureLines{TrimBlanks(line.substr(21))};
            // Blank lines are taken along, so one in the middle of a feature does not cut off its
            // qualifiers. Advancing the outer index here keeps the outer loop from seeing these
            // lines again.
            while (k + 1 < sequenceStart &&
                   (lines[k + 1].compare(0, continuation.size(), continuation) == 0 ||
                    TrimBlanks(lines[k + 1]).empty())) {
                ++k;
                featureLines.push_back(TrimBlanks(lines[k].size() > 21 ? lines[k].substr(21) : std::string()));
            }
            seenFeature = true;
            FeatureTableEntry entry = ParseFeature(key, featureLines);
            try {
                entry.location = ParseFeatureLocation(entry.locationText, record.length, record.circular);
            } catch (const FeatureLocationError& error) {
                // The entry is kept with its key, text and qualifiers; the message says why its
                // location has no parts.
                entry.problem = error.what();
            }
            record.features.push_back(std::move(entry));
        }
        records.push_back(std::move(record));
        // This is the "//" line or the next entry's first line; the search at the top of the loop
        // skips the former and starts on the latter.
        i = end;
    }
    return records;
}
