// The labels, stacking and texts of a linear restriction map (see the header).
#include "Main/Restriction/RestrictionMapLayout.h"

#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/CRestSiteList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kLabelTextLimit = 23;
constexpr std::size_t kMostLabels = 32768;
constexpr int kRowSlots = 800;

// Counts bytes, and returns a text within the limit unchanged.
std::string Cut(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

// The table's spelling of a name, or empty for a name the table lacks.
std::string TableName(const CRestEnzMgr& manager, const std::string& name)
{
    // A negative result from FindEnzyme means the name is unknown; callers take the empty string
    // as the sign to skip that enzyme. The strnlen bound keeps the read inside the 12-byte field
    // even if it holds no NUL.
    RestEnzEntry entry;
    if (manager.FindEnzyme(name.c_str(), &entry) < 0)
        return {};
    return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

// Three names give "A, B & C", two give "A & B", one stands alone and an empty list gives an empty
// text.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            text += k + 1 == names.size() ? " & " : ", ";
        text += names[k];
    }
    return text;
}

} // namespace

// Values out of range stick at the nearest limit instead of wrapping to the other side. The 64-bit
// parameter lets callers do their sums before the value is narrowed.
std::int16_t Clamp16(std::int64_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
}

std::string PlainPositionText(std::int32_t baseIndex, bool withSeparators)
{
    // Widened before the addition, so the largest 32-bit index does not overflow.
    const std::string number = std::to_string(std::int64_t(baseIndex) + 1);
    return withSeparators ? InsertThousandsSeparators(number) : number;
}

// Works in passes: collect one label per cut, sort, then give each label its text, rectangle and
// anchor. The order matters because a fragment's size comes from its neighbour in position order.
// tooLarge is only ever set here, so the caller must clear it beforehand.
std::int16_t MakeMapLabels(const CRestSiteList& sites, const CRestEnzMgr& manager, std::int32_t entryIndex,
                           std::vector<MapLabel>& labels, const Rect& row, const MapLabelOptions& options,
                           const TextMeasure& measure, const PositionText& positionText, bool& tooLarge)
{
    std::int16_t result = row.right;
    const std::int16_t lineHeight = measure.LineHeight();
    try {
        labels.clear();
        // The marker stands at position 0 and acts as a cut there, so the first fragment runs from
        // the start of the sequence to the first real cut. It counts towards the label limit.
        if (options.fragmentMode) {
            MapLabel marker;
            marker.flags = kLabelNotClickable;
            marker.name = "xxxx";
            labels.push_back(marker);
        }
        const auto& entries = sites.Entries();
        const bool all = entryIndex < 0;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (!all && std::int32_t(k) != entryIndex)
                continue;
            // Entries whose enzyme the table lacks, or that carry no position list, yield no
            // labels.
            const std::string name = TableName(manager, entries[k].name);
            if (name.empty() || !entries[k].positions)
                continue;
            for (const std::int32_t position : *entries[k].positions) {
                MapLabel label;
                label.name = entries[k].name;
                label.kind = kCutLabel;
                label.position = position;
                // Only the prefix is set here; the number in parentheses is appended once the
                // order is final.
                label.text = options.withNames && !options.fragmentMode ? name + " " : "";
                labels.push_back(label);
                // Tested after the push, so at most 32767 labels get through. The list is emptied
                // rather than left partly filled.
                if (labels.size() >= kMostLabels) {
                    labels.clear();
                    tooLarge = true;
                    return 0;
                }
            }
        }
        // A single entry keeps the order of its position list. Here all labels, the marker
        // included, are cut labels, so the comparison comes down to position, and the stable sort
        // keeps the marker ahead of a cut at 0.
        if (all)
            std::stable_sort(labels.begin(), labels.end(), [](const MapLabel& a, const MapLabel& b) {
                return (a.kind != kCutLabel) < (b.kind != kCutLabel) ||
                       ((a.kind != kCutLabel) == (b.kind != kCutLabel) && a.position < b.position);
            });
        // An empty sequence counts as one base, which keeps the division for x below from dividing
        // by zero.
        const std::int32_t length = std::max(1, options.sequenceLength);
        // Looks at the following label, so it gives a fragment's end only while the labels are in
        // position order; the last fragment ends at the sequence length.
        auto nextPosition = [&](std::size_t k) { return k + 1 < labels.size() ? labels[k + 1].position : length; };
        // Sizes are stored before the sort because sorting by size loses the neighbours. Cuts at
        // 300 and 1000 in 1500 bases give fragments of 300, 700 and 500, listed as 300, 500, 700.
        if (options.fragmentMode && options.textListStyle) {
            for (std::size_t k = 0; k < labels.size(); ++k)
                labels[k].fragmentLength = nextPosition(k) - labels[k].position;
            std::stable_sort(labels.begin(), labels.end(),
                             [](const MapLabel& a, const MapLabel& b) { return a.fragmentLength < b.fragmentLength; });
        }
        for (std::size_t k = 0; k < labels.size(); ++k) {
            MapLabel& label = labels[k];
            std::int32_t standing = label.position;
            std::string shown;
            if (options.fragmentMode) {
                // After sorting by size the end is rebuilt from the stored length, since the next
                // label is no longer the neighbour on the sequence. The label then stands at the
                // fragment's middle.
                const std::int32_t next = options.textListStyle ? label.position + label.fragmentLength : nextPosition(k);
                standing = (label.position + next) / 2;
                shown = std::to_string(next - label.position);
            } else {
                // The position counts the bases before the cut, so the last of them has the
                // 0-based index one less.
                shown = positionText(label.position - 1, true);
            }
            label.text = Cut(label.text + "(" + shown + ")", kLabelTextLimit);
            // Maps bases to pixels in proportion: with a row from 0 to 600 and 3000 bases, a cut
            // at 500 gives x 100, and the label's text starts at 102.
            const std::int16_t x =
                Clamp16(row.left + std::int64_t(double(row.right - row.left) * standing / length));
            // This is the lowest level, with the bottom 15 pixels above the row. StackMapLabels
            // takes the label height from it and raises labels that do not fit there.
            label.rect = {Clamp16(row.top - 15 - lineHeight), Clamp16(x + 2), Clamp16(row.top - 15),
                          Clamp16(std::int64_t(x) + 2 + measure.Width(label.text))};
            result = std::max(result, label.rect.right);
            if (options.fragmentMode) {
                label.flags |= kLabelNotClickable;
                label.anchor = {row.top, x};
            } else {
                label.flags &= std::uint8_t(~kLabelNotClickable);
                label.anchor = {Clamp16(row.bottom - 1), x};
            }
        }
        return result;
    } catch (...) {
        // A failure leaves the same state as a list that is too long, empty with tooLarge set, so
        // no half-built labels are drawn; the exception still reaches the caller.
        labels.clear();
        tooLarge = true;
        throw;
    }
}

// Expects the rectangles made by MakeMapLabels, with labels in position order. Going from right to
// left, a slot needs to remember only the left edge of the label last put there, because the next
// one has to end to the left of it.
std::int16_t StackMapLabels(std::vector<MapLabel>& labels, const Rect& row, Rect& labelBounds)
{
    labelBounds = Rect{};
    if (labels.empty())
        return row.top;
    labelBounds = labels.front().rect;
    // Every label is taken to be as high as the first one; 3 pixels separate the raised levels.
    const std::int32_t step = labels.front().rect.bottom - labels.front().rect.top + 3;
    // 32000 marks a level that is still empty, as a left edge far to the right.
    std::vector<std::int32_t> slots(kRowSlots, 32000);
    // The leader lines of the labels placed so far: each runs from the row straight up to its
    // label and crosses every row below that label's. A label whose width covers a leader's x
    // therefore goes above that leader's label, or the line would run through its text (on
    // paper, where the map is narrower, through many).
    struct Leader {
        std::int32_t x;
        int slot;
    };
    std::vector<Leader> leaders;
    leaders.reserve(labels.size());
    std::int32_t topmost = row.top;
    for (std::size_t k = labels.size(); k-- > 0;) {
        Rect& rect = labels[k].rect;
        int lowest = 0;
        for (const Leader& leader : leaders)
            if (leader.x >= rect.left - 1 && leader.x <= rect.right + 1)
                lowest = std::max(lowest, leader.slot + 1);
        // The search stops short of the last slot, which is therefore the result when no other has
        // room.
        int slot = kRowSlots - 1;
        for (int i = std::min(lowest, kRowSlots - 1); i < kRowSlots - 1; ++i)
            if (slots[std::size_t(i)] >= rect.right + 5) {
                slot = i;
                break;
            }
        // Slot 0 keeps the rectangle it came with. With height 12 the step is 15, so for a row top
        // of 200 slot 1 starts at 200 - 15 - 30 = 155.
        if (slot >= 1) {
            const std::int32_t height = rect.bottom - rect.top;
            rect.top = Clamp16(std::int64_t(row.top) - 15 - std::int64_t(slot + 1) * step);
            rect.bottom = Clamp16(std::int64_t(rect.top) + height);
        }
        slots[std::size_t(slot)] = rect.left;
        if (labels[k].kind == kCutLabel)
            leaders.push_back(Leader{labels[k].anchor.h, slot});
        labelBounds.top = std::min(labelBounds.top, rect.top);
        labelBounds.left = std::min(labelBounds.left, rect.left);
        labelBounds.bottom = std::max(labelBounds.bottom, rect.bottom);
        labelBounds.right = std::max(labelBounds.right, rect.right);
        topmost = std::min<std::int32_t>(topmost, rect.top);
    }
    return Clamp16(topmost);
}

// An unknown enzyme leaves the label untouched. The label keeps the name as it was passed in,
// while its text uses the table's spelling.
bool MakeNameLabel(const std::string& enzymeName, std::int32_t cutCount, const CRestEnzMgr& manager,
                   std::int16_t baseline, const TextMeasure& measure, MapLabel& label)
{
    const std::string name = TableName(manager, enzymeName);
    if (name.empty())
        return false;
    label = MapLabel{};
    label.kind = kNameLabel;
    label.name = enzymeName;
    label.text = Cut(name + " (" + std::to_string(cutCount) + ")", kLabelTextLimit);
    label.rect = {Clamp16(baseline - measure.LineHeight()), 5, baseline, Clamp16(5 + std::int64_t(measure.Width(label.text)))};
    return true;
}

std::string PositionListText(const std::vector<MapLabel>& rowLabels, bool fragmentMode, const PositionText& positionText)
{
    std::string text;
    const char* separator = fragmentMode ? " + " : ", ";
    for (std::size_t k = 0; k < rowLabels.size(); ++k) {
        const MapLabel& label = rowLabels[k];
        // Two cuts at the same position enclose a fragment of length 0. Lengths 300, 0, 700 give
        // "300 + 700".
        if (fragmentMode && label.fragmentLength == 0)
            continue;
        text += fragmentMode ? std::to_string(label.fragmentLength) : positionText(label.position - 1, false);
        if (k + 1 < rowLabels.size())
            text += separator;
    }
    // A zero-length fragment at the end leaves its separator behind.
    while (text.size() >= 3 && text.compare(text.size() - 3, 3, " + ") == 0)
        text.erase(text.size() - 3);
    return text;
}

// Bits 0 to 3 of the class mask stand for enzymes cutting once, twice, three times, and four times
// or more; 15 means that all classes are mapped.
std::string SummaryText(const CRestSiteList& sites, const CRestEnzMgr& manager, bool fragmentMode, std::int32_t style)
{
    const std::int32_t mask = sites.CutterClasses();
    std::string text;
    if (mask == 15) {
        text = "Mapping all cutsites.";
    } else {
        static const char* const kWords[] = {" unique", " two", " three", " four or more"};
        text = "Mapping";
        bool first = true;
        for (int bit = 0; bit < 4; ++bit) {
            const std::int32_t value = 1 << bit;
            if (!(mask & value))
                continue;
            // Clears this bit and those below it to see whether another class follows. Mask 11 (1
            // + 2 + 8) gives "Mapping unique, two, and four or more cutters."
            const bool moreAfter = (mask & ~((value << 1) - 1) & 15) != 0;
            if (!first && !moreAfter && mask > value)
                text += " and";
            text += kWords[bit];
            if (moreAfter)
                text += ",";
            first = false;
        }
        text += " cutters.";
    }
    text += "\r";
    if (fragmentMode)
        text += "Fragment sizes displayed in base pairs.\r";
    // Names the table lacks are dropped before joining, so the separators match the names that are
    // written.
    auto list = [&](const char* heading, const std::vector<std::string>& raw) {
        std::vector<std::string> names;
        for (const std::string& name : raw) {
            const std::string spelled = TableName(manager, name);
            if (!spelled.empty())
                names.push_back(Cut(spelled, 32));
        }
        text += std::string(heading) + JoinNames(names) + "\r";
    };
    // With all four classes mapped there is nothing to list as left out.
    if (mask != 15 && !sites.NotMapped().names.empty())
        list("Cutters that are not mapped: ", sites.NotMapped().names);
    if (style == 0 && !sites.Entries().empty()) {
        std::vector<std::string> mapped;
        for (const RestSiteEntry& entry : sites.Entries())
            mapped.push_back(entry.name);
        list("Cutters : ", mapped);
    }
    if (!sites.NonCutters().names.empty())
        list("Non-Cutters : ", sites.NonCutters().names);
    return text;
}
