// Names, labels and dates of items, with the text matching of the find and select dialogs and the
// contig numbers of default contig names.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/TextUtils.h"

#include <cstring>

namespace {

char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// The text occurs in the subject; without case, ASCII letters match either case (nothing else is
// folded). An empty subject contains nothing.
bool ContainsText(const std::string& subject, const std::string& text, bool caseSensitive)
{
    // An empty text passes this test and matches at the first start, so it is found in a non-empty
    // subject but not in an empty one.
    if (subject.empty() || text.size() > subject.size())
        return false;
    for (std::size_t start = 0; start + text.size() <= subject.size(); ++start) {
        std::size_t i = 0;
        while (i < text.size()
               && (caseSensitive ? subject[start + i] == text[i] : FoldAscii(subject[start + i]) == FoldAscii(text[i])))
            ++i;
        if (i == text.size())
            return true;
    }
    return false;
}

// Breaks the moment into calendar fields, clears the time of day and converts back, so two moments
// of one day give the same number and days can be compared as plain integers.
std::uint32_t StartOfDay(std::uint32_t seconds)
{
    DateTimeRec date{};
    SecondsToDate(seconds, &date);
    date.hour = 0;
    date.minute = 0;
    date.second = 0;
    date.dayOfWeek = 0;
    UInt32 day = 0;
    DateToSeconds(&date, &day);
    return day;
}

} // namespace

// Reads the number out of a name built like the template, whose first star stands for the digits.
// With the template "Contig[*]" the name "Contig[12]" gives 12, while "Contig[1a]" and "Contig[]"
// give 0. Since 0 is the answer for no match, a name numbered 0 cannot be told from one that does
// not fit.
std::int32_t ContigNumberFromName(const std::string& name)
{
    std::string prefix = "Contig[";
    std::string suffix = "]";
    const std::string& pattern = LegacyPreferenceRecord().contigNameTemplate;
    // A template without a star cannot say where the number stands, so the built-in prefix and
    // suffix remain in force.
    if (const std::size_t star = pattern.find('*'); star != std::string::npos) {
        prefix = pattern.substr(0, star);
        suffix = pattern.substr(star + 1);
    }
    // The length test comes first: it keeps prefix and suffix from overlapping in a short name and
    // keeps the subtraction for the suffix from wrapping below zero.
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits reach at most 999999999, which fits 32 bits, so the conversion at the end cannot
    // overflow or throw.
    if (middle.empty() || middle.size() > 9)
        return 0;
    for (const char c : middle)
        if (static_cast<unsigned char>(c) > 127 || c < '0' || c > '9')
            return 0;
    return std::stoi(middle);
}

// A negative maximum sets no limit of its own. The result is false only when the maximum cut the
// name: appending "bc" to "a" with maximum 2 stores "ab" and answers false.
bool CPersistentAlignment::AppendToName(std::int32_t maximum, const std::string& text, bool notify)
{
    std::string name = GetName() + text;
    // 255 is the most that the length byte of a Pascal string can count.
    if (name.size() > 255)
        name.resize(255);
    bool whole = true;
    if (maximum >= 0 && std::int64_t(name.size()) > maximum) {
        name.resize(std::size_t(maximum));
        whole = false;
    }
    Rename(name, notify);
    return whole;
}

std::int16_t CPersistentAlignment::MeasureNameWidth(std::int16_t fontSize)
{
    UpdateNameWidth(fontSize);
    return fNameWidth;
}

// Without a name argument the stored name is measured. The width lands in fNameWidth, which
// MeasureNameWidth returns right after this call.
void CPersistentAlignment::UpdateNameWidth(std::int16_t fontSize, const unsigned char* name)
{
    unsigned char stored[256] = {};
    if (!name) {
        fData->GetName(255, stored);
        name = stored;
    }
    // Measured in the current port: its text settings are put back so that a caller drawing there
    // keeps its own.
    GrafPtr port = nullptr;
    GetPort(&port);
    const SInt16 font = port ? port->txFont : 0;
    const Style face = port ? port->txFace : Style(0);
    const SInt16 size = port ? port->txSize : 0;
    TextFont(1);
    TextFace(Style(0));
    TextSize(fontSize);
    fNameWidth = StringWidth(name);
    TextFont(font);
    TextFace(face);
    TextSize(size);
}

// With the preference on, a fragment is shown under the sample name of its original data, and kind
// becomes 2. An empty sample name or missing original data falls through to the item's own name
// with kind 0.
std::string CPersistentAlignment::GetDisplayName(std::int32_t& kind)
{
    kind = 0;
    if (LegacyPreferenceRecord().nameFragmentsAfterData && fData->IsFragment()) {
        if (COriginalData* original = fData->GetOriginalData()) {
            char sample[256] = {};
            original->GetDBRecord()->GetText(CDBOriginalData::Text::kSampleName, sample, sizeof sample);
            if (sample[0] != 0) {
                kind = 2;
                return sample;
            }
        }
    }
    return GetName();
}

// Either pointer may be null when the caller wants only the other half, as LabelContains does.
void CPersistentAlignment::GetLabel(std::string* text, std::int16_t* value) const
{
    if (text) {
        unsigned char label[256] = {};
        GetRecord()->GetLabelText(255, label);
        // Byte 0 holds the length and the characters follow it, so the text is taken by count and
        // not up to a zero byte.
        text->assign(reinterpret_cast<const char*>(label + 1), label[0]);
    }
    if (value)
        *value = GetRecord()->GetLabelColor();
}

void CPersistentAlignment::SetLabel(const std::string& text, std::int16_t value, bool notify)
{
    unsigned char label[256] = {};
    // Text beyond 255 bytes is dropped, because the length must fit the single byte in front; the
    // same count then bounds the copy.
    label[0] = std::uint8_t(std::min<std::size_t>(text.size(), 255));
    std::memcpy(label + 1, text.data(), label[0]);
    fData->SetLabel(label, value);
    if (notify)
        BroadcastChange(ChangeCode::kRenamed, nullptr);
}

bool CPersistentAlignment::NameContains(const std::string& text, bool caseSensitive) const
{
    return ContainsText(GetName(), text, caseSensitive);
}

bool CPersistentAlignment::LabelContains(const std::string& text, bool caseSensitive) const
{
    std::string label;
    GetLabel(&label, nullptr);
    return ContainsText(label, text, caseSensitive);
}

bool CPersistentAlignment::NotesContain(const std::string& text, bool caseSensitive) const
{
    return ContainsText(fData->GetNotes(), text, caseSensitive);
}

// Matches either a part of a child's name or the whole name, and stops at the first child that
// fits. Child indexes start at 1.
bool CPersistentAlignment::AnyChildNameMatches(const std::string& text, bool byContainment, bool caseSensitive)
{
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        const std::string name = GetChild(index)->GetName();
        if (byContainment ? ContainsText(name, text, caseSensitive)
                          : (caseSensitive ? name == text
                                           : name.size() == text.size()
                                                 && std::equal(name.begin(), name.end(), text.begin(),
                                                               [](char x, char y) { return FoldAscii(x) == FoldAscii(y); })))
            return true;
    }
    return false;
}

void CPersistentAlignment::StampModificationDate()
{
    UInt32 now = 0;
    GetDateTime(&now);
    GetRecord()->SetModificationDate(now);
}

// Compares whole days, so the time within the day plays no part. With neither flag only the same
// day fits; acceptEarlier adds the days before it and acceptLater those after it. With both flags
// no date can fail, and the answer comes without reading the record.
bool CPersistentAlignment::ModifiedOnDay(std::uint32_t seconds, bool acceptEarlier, bool acceptLater) const
{
    if (acceptEarlier && acceptLater)
        return true;
    const std::uint32_t given = StartOfDay(seconds);
    const std::uint32_t mine = StartOfDay(GetRecord()->GetModificationDate());
    return mine == given || (acceptEarlier && mine < given) || (acceptLater && mine > given);
}
