// Feature import records, the text of base range lists and the feature import log.
#include "Main/FileFormats/Formats/FeatureImport.h"

#include "Main/FileFormats/Formats/FormatItems.h"

#include <algorithm>

// Turns the text of feature locations and qualifiers into record fields, and writes range lists
// and import problems back out as text. SetLocation keeps the original location beside the range
// pieces it cuts out, so that the log can quote it for features with complex ranges. BaseRangeList
// carries a reversed flag that ReverseRangeListOrder flips and FormatPositionRangesText applies
// when writing. LogFeatureImportProblems uses that text for features with unrecognised keys.
void FeatureImportRecord::SetLocation(const std::string& text)
{
    location = text;
    std::string working = text;
    complement = false;
    // The prefix is 11 characters long, and at least one must follow. The last ')' is taken as its
    // partner, so "complement(join(1..5,8..9))" leaves "join(1..5,8..9)"; without any ')' the rest
    // of the text is used.
    if (working.size() >= 12 && working.rfind("complement(", 0) == 0) {
        const std::size_t close = working.rfind(')');
        working = working.substr(11, close == std::string::npos || close < 11 ? std::string::npos : close - 11);
        complement = true;
    }
    std::size_t prefix = 0;
    // Tested after the outer complement is removed, so both forms can be combined. A bare "join("
    // with nothing behind it is kept as a range text of its own.
    if (working.size() > 5 && working.rfind("join(", 0) == 0)
        prefix = 5;
    else if (working.size() > 6 && working.rfind("order(", 0) == 0)
        prefix = 6;
    if (prefix == 0) {
        ranges.push_back(working);
        return;
    }
    const std::size_t close = working.rfind(')');
    const std::string inner =
        working.substr(prefix, close == std::string::npos || close < prefix ? std::string::npos : close - prefix);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = inner.find(',', start);
        // Pieces stay plain text: "join(complement(1..5),8..9)" gives "complement(1..5)" and
        // "8..9", with the complement flag false. An empty piece between or after commas is kept.
        pieces.push_back(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    ranges = std::move(pieces);
}

// Splits "/name=value" at the first '=', so the value may contain more of them. Without '=' the
// whole body is the name and the value is empty.
void AddQualifierText(FeatureImportRecord& record, const std::string& text)
{
    std::string body = text.rfind('/', 0) == 0 ? text.substr(1) : text;
    const std::size_t equals = body.find('=');
    std::string name = body.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : body.substr(equals + 1);
    // Removes the enclosing quotes; the size test keeps a lone quote from serving as both. A value
    // with only an opening quote loses just that one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    else if (!value.empty() && value.front() == '"')
        value = value.substr(1);
    std::string unquoted;
    for (std::size_t i = 0; i < value.size(); ++i) {
        unquoted.push_back(value[i]);
        // A doubled quote stands for one: the first is copied and the second skipped, so a ""b"" c
        // becomes a "b" c.
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"')
            ++i;
    }
    record.AddQualifier(name, unquoted);
}

// Style 1 gives "5 to 10, 20 to 30", other styles "5..10 20..30". A reversed list is walked from
// its end with each range turned round: "30 to 20, 10 to 5". A range of one position is written as
// a single number.
std::string FormatPositionRangesText(const BaseRangeList& list, int style, bool thousands)
{
    if (list.ranges.empty())
        return "Empty Range";
    const char* between = style == 1 ? " to " : "..";
    const char* separator = style == 1 ? ", " : " ";
    std::string text;
    auto add = [&](const ImportedPositionRange& range) {
        const CPosition& first = list.reversed ? range.end : range.start;
        const CPosition& second = list.reversed ? range.start : range.end;
        if (first == second)
            text += FormatBasePosition(first, false);
        else
            text += FormatBasePosition(first, thousands) + between + FormatBasePosition(second, thousands);
        text += separator;
    };
    if (list.reversed)
        std::for_each(list.ranges.rbegin(), list.ranges.rend(), add);
    else
        std::for_each(list.ranges.begin(), list.ranges.end(), add);
    // Each range added a separator, so the last one is cut off. The list is not empty here, so
    // there is one to cut.
    text.resize(text.size() - std::string(separator).size());
    return text;
}

void ReverseRangeListOrder(BaseRangeList& list)
{
    // The stored ranges keep their order and direction; only the flag changes, so a second call
    // restores the first state.
    list.reversed = !list.reversed;
}

// Joins neighbours in the vector where one starts right after the other ends; the segments must
// therefore be in ascending order. Overlapping segments are left as they are.
void MergeAdjacentSegments(std::vector<Segment>& segments)
{
    // Going from the back lets merges chain and erase shift only segments already handled: 1-3,
    // 4-6, 7-9 becomes 1-3, 4-9 and then 1-9. With fewer than two segments the loop does not run.
    for (std::size_t i = segments.size(); i-- > 1;)
        if (segments[i].first == segments[i - 1].last + 1) {
            segments[i - 1].last = segments[i].last;
            segments.erase(segments.begin() + std::ptrdiff_t(i));
        }
}

// Writes nothing when both problem lists are empty. The heading flags are passed by value, so a
// caller logging several items must itself remember which headings are out.
void LogFeatureImportProblems(const std::string& fileName, const std::string& itemName,
                              const FeatureImportProblems& problems, bool fileHeadingWritten,
                              bool itemHeadingWritten)
{
    // Called by both sections below, but the flags it sets make the headings appear once, above
    // whichever section comes first.
    auto headings = [&] {
        if (!fileHeadingWritten) {
            ShowUserNotice("");
            ShowUserNotice(std::string(30, '*'));
            ShowUserNotice("File:  " + fileName);
            fileHeadingWritten = true;
        }
        if (!itemHeadingWritten) {
            ShowUserNotice("");
            ShowUserNotice(std::string(15, '-'));
            ShowUserNotice("Sequence:  " + itemName);
            itemHeadingWritten = true;
        }
    };
    if (!problems.complexRanges.empty()) {
        headings();
        ShowUserNotice("");
        ShowUserNotice("Readweaver doesn't handle features that have complex range expressions.  Elements of the "
                       "following features WERE NOT IMPORTED because they have complex ranges:");
        ShowUserNotice("");
        for (const FeatureImportRecord& record : problems.complexRanges) {
            ShowUserNotice("KEY:    " + record.key);
            ShowUserNotice("RANGE:  " + record.location);
            ShowUserNotice("");
        }
    }
    if (!problems.unrecognisedKeys.empty()) {
        headings();
        ShowUserNotice("");
        ShowUserNotice("The file contained some feature keys that Readweaver doesn't handle.  Readweaver will IMPORT "
                       "and DISPLAY the following features.  However, they will be associated with the "
                       "\"Unrecognized\" Feature Key Display Style:");
        ShowUserNotice("");
        for (const auto& [name, range] : problems.unrecognisedKeys) {
            ShowUserNotice("KEY:     " + name);
            ShowUserNotice("RANGE:   " + FormatPositionRangesText(range, 1, false));
            ShowUserNotice("");
        }
    }
}
