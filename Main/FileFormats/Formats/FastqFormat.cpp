// The FASTQ reader: a streaming record parser, the quality encoding chosen over the whole file and
// the import with the project's item limit.
#include "Main/FileFormats/Formats/FastqFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/ItemLimit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace {

// Reads FASTQ text piece by piece and turns each record into a fragment with confidences. Feed
// passes the text to Parser, which cuts it into lines and takes each through the states header,
// sequence and quality; EndRecord stores the fragment in the owner's fItems and its raw qualities
// beside it. The numeric meaning of the quality characters depends on the extremes of the whole
// file, so they are converted in Finish, after the last Feed. The import appends to the data list
// only once Finish has succeeded.
enum class CharClass : std::uint8_t { kOther, kBase, kGap };

// Builds the lookup table at compile time. Value initialisation leaves the other bytes at kOther,
// whose value is 0.
constexpr std::array<CharClass, 256> MakeClasses()
{
    std::array<CharClass, 256> classes{};
    for (const char* p = "ACGTUSWRYKMBDHVNXacgtuswrykmbdhvnx"; *p; ++p)
        classes[std::uint8_t(*p)] = CharClass::kBase;
    for (const char* p = ".:-"; *p; ++p)
        classes[std::uint8_t(*p)] = CharClass::kGap;
    return classes;
}
constexpr std::array<CharClass, 256> kClasses = MakeClasses();

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Puts a comma before each group of three digits counted from the right: 32700 has five digits, so
// the comma falls before index 2 and gives "32,700". Meant for values that are not negative, since
// a sign would be counted as a digit.
std::string Grouped(std::int32_t value)
{
    std::string digits = std::to_string(value), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace

std::function<std::int32_t()>& ProjectItemCapacity()
{
    // The function object is never deleted, so the returned reference stays valid even while
    // static objects are destroyed at exit. Callers assign through it to replace the default.
    static auto* capacity = new std::function<std::int32_t()>([] { return kProjectItemLimit; });
    return *capacity;
}

void LogFastqImportMessage(const std::string& fileName, const std::string& message)
{
    // One line per call: the window cuts each line at 255 characters, so a long file name or
    // message does not take the lines after it along.
    ShowUserNotice("");
    ShowUserNotice(std::string(30, '*'));
    ShowUserNotice("FASTQ File:  " + fileName);
    ShowUserNotice("");
    ShowUserNotice(message);
    ShowUserNotice("");
}

// The record parser works on whole lines; a line split between two pieces waits in `partial`.
struct FastqData::Parser {
    enum class State { kHeader, kSequence, kQuality };

    CHXNeoDatabase* database;
    // The number of records to keep; later ones are still parsed and checked, but only counted.
    std::int32_t limit;
    std::string sourceName;
    FastqData* owner = nullptr;

    State state = State::kHeader;
    std::string partial;
    // Set when a piece ended in a carriage return, whose line feed may be the first byte of the
    // next piece.
    bool pendingCarriageReturn = false;
    std::int64_t lineNumber = 0;
    // The line of the current record's header, used for errors found only at the end of the text,
    // where no later line can be blamed.
    std::int64_t recordLine = 0;

    std::string name, description;
    std::string letters;      // letters of the record, gaps as ':'
    std::string qualityText;  // quality characters (or number text) of the record
    // Counts values, not characters; number text such as "40 38" adds 2.
    std::int32_t qualityCount = 0;
    bool sawPlus = false;
    bool sawQualityLine = false;

    // Decided once, on the first quality line of a record that has letters, and kept for the rest
    // of the file.
    enum class Mode { kUnknown, kEncoded, kNumeric } mode = Mode::kUnknown;
    // The extremes of the quality characters seen so far, starting outside the byte range so that
    // the first character replaces both. Numeric qualities leave them unchanged.
    int lowest = 999, highest = -999;
    // Runs parallel to the owner's fItems: entry i belongs to item i, and an empty entry means a
    // record without qualities.
    std::vector<std::string> rawQualities; // per kept item, converted in Finish
    bool anyRecord = false;

    [[noreturn]] void Fail(const std::string& what, std::int64_t line)
    {
        ThrowFormatError(FormatCodes::kNotThisFormat, sourceName, line,
                         "The format of the FASTQ file is invalid. No sequence data was imported. " + what);
    }

    // Accepts line feed, carriage return or both as a line end, wherever the piece is cut.
    // Complete lines are parsed straight from the caller's buffer; only an unfinished line is
    // copied.
    void FeedText(const char* first, const char* last)
    {
        const char* p = first;
        // Skips the second half of a line end split between pieces. Without this the line feed
        // would count as an empty line, shifting the line numbers and failing as an empty quality
        // line. An empty piece leaves the flag set.
        if (pendingCarriageReturn && p < last) {
            if (*p == '\n')
                ++p;
            pendingCarriageReturn = false;
        }
        while (p < last) {
            // The line end: the first line feed, or a carriage return before it.
            const char* end = static_cast<const char*>(std::memchr(p, '\n', std::size_t(last - p)));
            if (!end)
                end = last;
            // The search stops at the line feed found above, so a carriage return belonging to a
            // later line is not taken.
            if (const void* cr = std::memchr(p, '\r', std::size_t(end - p)))
                end = static_cast<const char*>(cr);
            if (end == last) {
                partial.append(p, end);
                return;
            }
            if (partial.empty()) {
                Line(p, end);
            } else {
                partial.append(p, end);
                Line(partial.data(), partial.data() + partial.size());
                partial.clear();
            }
            if (*end == '\r') {
                if (end + 1 < last) {
                    if (end[1] == '\n')
                        ++end;
                } else {
                    pendingCarriageReturn = true;
                }
            }
            p = end + 1;
        }
    }

    void Line(const char* first, const char* last)
    {
        ++lineNumber;
        switch (state) {
        case State::kHeader:
            if (first == last)
                return; // blank lines between records and at the end
            Header(first, last);
            return;
        case State::kSequence:
            // "+" is not a sequence letter, so it ends the sequence even when no sequence line
            // came before it. Text after it on the line is ignored.
            if (first < last && *first == '+') {
                sawPlus = true;
                state = State::kQuality;
                if (letters.empty())
                    qualityCount = 0;
                return;
            }
            SequenceLine(first, last);
            return;
        case State::kQuality:
            QualityLine(first, last);
            return;
        }
    }

    void Header(const char* first, const char* last)
    {
        // Reading the first character is valid because Line does not pass empty lines on to this
        // method.
        if (*first != '@')
            Fail("A record does not start with \"@\".", lineNumber);
        const char* p = first + 1;
        while (p < last && IsBlank(*p))
            ++p;
        const char* nameStart = p;
        // The name ends at the first character outside 33 to 126; after any blanks, the rest of
        // the line becomes the description.
        while (p < last && static_cast<unsigned char>(*p) >= 33 && static_cast<unsigned char>(*p) <= 126)
            ++p;
        if (p == nameStart)
            Fail("A record header has no name.", lineNumber);
        name.assign(nameStart, p);
        while (p < last && IsBlank(*p))
            ++p;
        description.assign(p, last);
        letters.clear();
        qualityText.clear();
        qualityCount = 0;
        sawPlus = false;
        sawQualityLine = false;
        recordLine = lineNumber;
        state = State::kSequence;
        anyRecord = true;
    }

    void SequenceLine(const char* first, const char* last)
    {
        // Lines of base letters alone, by far the most common, are appended whole.
        const char* p = first;
        while (p < last && kClasses[static_cast<unsigned char>(*p)] == CharClass::kBase)
            ++p;
        letters.append(first, p);
        for (; p < last; ++p) {
            const CharClass kind = kClasses[static_cast<unsigned char>(*p)];
            if (kind == CharClass::kBase)
                letters.push_back(*p);
            else if (kind == CharClass::kGap)
                letters.push_back(':');
            else if (!IsWhite(*p))
                Fail(std::string("A sequence line holds the character \"") + *p + "\".", lineNumber);
        }
    }

    // Number text needs digits and white space only, and either a blank or more characters than
    // the record has letters. For one letter, "40" is numeric; for four letters, "40 38 30 12" is
    // numeric but "4030" is four encoded characters.
    void DecideMode(const char* first, const char* last)
    {
        bool white = false, digits = true;
        for (const char* p = first; p < last; ++p) {
            white = white || IsWhite(*p);
            digits = digits && (IsWhite(*p) || (*p >= '0' && *p <= '9'));
        }
        const bool tooLong = std::int64_t(last - first) > std::int64_t(letters.size());
        mode = digits && (white || tooLong) ? Mode::kNumeric : Mode::kEncoded;
    }

    // The record ends when the count of values reaches the count of letters, not at a marker, so a
    // quality line may begin with "@" or "+" and qualities may span several lines.
    void QualityLine(const char* first, const char* last)
    {
        const std::int32_t wanted = std::int32_t(letters.size());
        if (wanted == 0) {
            // A record without letters has one empty quality line; a header may follow at once.
            if (first == last) {
                EndRecord();
                return;
            }
            EndRecord();
            // The state is kHeader again after EndRecord, so the same line can be parsed a second
            // time as the next record's header.
            --lineNumber; // the line is counted again as a header
            Line(first, last);
            return;
        }
        if (mode == Mode::kUnknown)
            DecideMode(first, last);
        sawQualityLine = true;
        if (mode == Mode::kEncoded) {
            if (first == last)
                Fail("A quality line is empty.", lineNumber);
            int low = lowest, high = highest;
            for (const char* p = first; p < last; ++p) {
                const int c = static_cast<unsigned char>(*p);
                low = std::min(low, c);
                high = std::max(high, c);
            }
            // Checked before the extremes are stored. A blank, character 32, is refused here, so
            // encoded qualities cannot contain white space.
            if (low < 33 || high > 126)
                Fail("A quality line holds a character outside \"!\" to \"~\".", lineNumber);
            lowest = low;
            highest = high;
            qualityCount += std::int32_t(last - first);
            if (qualityCount > wanted)
                Fail("A record has more quality values than bases.", lineNumber);
            qualityText.append(first, last);
        } else {
            for (const char* p = first; p < last;) {
                if (IsWhite(*p)) {
                    ++p;
                    continue;
                }
                int value = 0, digitCount = 0;
                // Reads at most four digits: the fourth only shows that the number is too long,
                // and the limit keeps value from overflowing.
                while (p < last && *p >= '0' && *p <= '9' && digitCount < 4) {
                    value = value * 10 + (*p - '0');
                    ++digitCount;
                    ++p;
                }
                if (digitCount == 0 || digitCount > 3 || value > 255 || (p < last && !IsWhite(*p)))
                    Fail("A quality value is not a number from 0 to 255.", lineNumber);
                // Values above 127 may turn negative as char; Finish casts them back to
                // std::uint8_t, which restores them.
                qualityText.push_back(static_cast<char>(value));
                ++qualityCount;
            }
            if (qualityCount > wanted)
                Fail("A record has more quality values than bases.", lineNumber);
        }
        if (qualityCount == wanted)
            EndRecord();
    }

    void EndRecord()
    {
        // Asked once per record, before anything is stored, so a cancel takes effect during a long
        // import.
        ThrowIfImportCancelled();
        state = State::kHeader;
        if (std::int32_t(owner->fItems.size()) < limit) {
            ItemData item = NewFragmentData(database);
            SetItemName(*item, name);
            SetItemNotes(*item, description);
            if (!letters.empty()) {
                CAmbiguityMgr& codes = *CAmbiguityMgr::Instance();
                std::vector<std::uint8_t> bases(letters.begin(), letters.end());
                (void)codes.EncodeLetters(bases.data(), std::int32_t(bases.size()));
                item->GetDBRecord()->SetBases(std::int32_t(bases.size()), bases.data());
                item->GetDBRecord()->SetTrimStart(0);
                item->GetDBRecord()->SetTrimmedLength(std::int32_t(bases.size()));
                EnsureOriginalData(*item, codes);
            }
            owner->fItems.push_back(std::move(item));
            // Must go along with the push to fItems above, because Finish pairs the two lists by
            // index.
            rawQualities.push_back(qualityText);
        } else {
            // Quality characters of such a record have already entered lowest and highest, so the
            // encoding is chosen from the whole file, not only from the records kept.
            ++owner->fOverLimit;
        }
        name.clear();
        description.clear();
        letters.clear();
        qualityText.clear();
        qualityCount = 0;
    }

    void EndText()
    {
        // The last line may lack a line end, so what waits in partial is parsed as a line before
        // the state is judged.
        if (!partial.empty()) {
            std::string last = std::move(partial);
            partial.clear();
            Line(last.data(), last.data() + last.size());
        }
        if (!anyRecord)
            Fail("The file holds no record.", 1);
        if (state == State::kSequence)
            Fail("The last record ends without its \"+\" line.", recordLine);
        // Complete records have already returned the state to kHeader, so this one is either
        // without letters, without qualities, or cut short.
        if (state == State::kQuality) {
            // A last record whose "+" line is followed by nothing has bases and no qualities.
            if (qualityCount != 0 && !letters.empty())
                Fail("The last record has fewer quality values than bases.", recordLine);
            EndRecord();
        }
    }

    // Picks the conversion after the whole text is read; each test relies on the earlier ones
    // having failed. Without any quality characters the starting extremes select c - 33, which is
    // then applied to nothing.
    std::uint8_t (*Conversion())(std::uint8_t)
    {
        if (mode == Mode::kNumeric)
            return [](std::uint8_t value) { return value; };
        // For example '#' is 35 and gives 2.
        if (lowest <= 58)
            return [](std::uint8_t c) { return std::uint8_t(c - 33); };
        // Characters up to 64 give 0, which keeps the subtraction from wrapping around: ';' (59)
        // becomes 0 and 'h' (104) becomes 40.
        if (lowest <= 63)
            return [](std::uint8_t c) { return std::uint8_t(c > 64 ? c - 64 : 0); };
        // With characters from '@' (64) to 'J' (74), this gives 31 to 41; the line below would
        // give 0 to 10.
        if (highest <= 'J')
            return [](std::uint8_t c) { return std::uint8_t(c - 33); };
        return [](std::uint8_t c) { return std::uint8_t(c - 64); };
    }
};

FastqData::FastqData(CHXNeoDatabase* database, std::int32_t limit, std::string sourceName)
    : fParser(std::make_unique<Parser>())
{
    fParser->database = database;
    fParser->limit = limit;
    fParser->sourceName = std::move(sourceName);
    // The parser writes into this object's fItems and fOverLimit, so the object must stay where it
    // is. Its declared destructor and unique_ptr member leave it neither copyable nor movable.
    fParser->owner = this;
}

FastqData::FastqData(const char* first, const char* last, std::int32_t limit, CHXNeoDatabase* database)
    : FastqData(database, limit, "FASTQ text")
{
    Feed(first, last);
    Finish();
}

// Defined here because the unique_ptr needs the complete Parser type to destroy it.
FastqData::~FastqData() = default;

void FastqData::Feed(const char* first, const char* last)
{
    fParser->FeedText(first, last);
}

// Call it once, after the last Feed and before MoveItemsTo: it sets the confidences on the items
// still held in fItems.
void FastqData::Finish()
{
    fParser->EndText();
    std::uint8_t (*convert)(std::uint8_t) = fParser->Conversion();
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        std::string& raw = fParser->rawQualities[i];
        if (raw.empty())
            continue;
        // One value per base or gap, since a record with qualities ends only when both counts
        // agree.
        std::vector<std::uint8_t> values(raw.size());
        std::transform(raw.begin(), raw.end(), values.begin(),
                       [convert](char c) { return convert(static_cast<std::uint8_t>(c)); });
        // Frees each raw string as soon as it is converted, so that raw and converted qualities of
        // the whole file are not held together; clear() may keep the memory.
        std::string().swap(raw);
        SetItemConfidences(*fItems[i], values, *CAmbiguityMgr::Instance());
    }
    fParser->rawQualities.clear();
}

void FastqData::MoveItemsTo(std::vector<ItemData>& items)
{
    for (ItemData& item : fItems)
        items.push_back(std::move(item));
    fItems.clear();
}

namespace {

class FastqFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    std::uint32_t RecognizeContents(StdFile& input) override
    {
        const int first = input.ReadChar();
        // Puts the position back to the start, so the look at the first character does not consume
        // it.
        input.Seek(0);
        return first == '@' ? FourCC("fast") : 0;
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const std::string fileName = input.GetFileName();
        // Items already in the list count against the capacity too: with 32,700 allowed and 32,699
        // listed, one more record is kept.
        const std::int32_t capacity = ProjectItemCapacity()() - items.GetCount();
        if (capacity <= 0) {
            LogFastqImportMessage(fileName, "Exceeded the project limit of 32,700 items. No sequence data was imported.");
            return;
        }
        // The error names the file by its name only: the block's heading gives the same name.
        FastqData data(database, capacity, fileName);
        try {
            // The text is fed in blocks of 1 MiB; the parser carries unfinished lines and records
            // from one to the next.
            input.Seek(0);
            std::vector<char> block(1 << 20);
            for (;;) {
                const std::size_t got = input.Read(block.data(), block.size());
                if (got == 0)
                    break;
                data.Feed(block.data(), block.data() + got);
            }
            data.Finish();
        } catch (const CException& error) {
            // An unreadable record ends the import with nothing added; the user is told in the
            // notice window, not by an alert. Read errors, a cancel and lack of memory go on to
            // the import driver.
            if (error.code != FormatCodes::kNotThisFormat)
                throw;
            LogFastqImportMessage(fileName, error.what());
            return;
        } catch (const std::runtime_error& error) {
            LogFastqImportMessage(fileName, error.what());
            return;
        }
        if (data.Items().empty()) {
            LogFastqImportMessage(fileName, "No usable sequence data was found.");
            return;
        }
        // Records over the limit are not an error: those within it are added first, and the notice
        // follows with their number.
        const std::int32_t overLimit = data.OverLimit();
        std::vector<ItemData> made;
        data.MoveItemsTo(made);
        for (ItemData& item : made)
            items.Append(item.Get());
        if (overLimit > 0)
            LogFastqImportMessage(fileName, capacity == 1 ? "Exceeded the project limit of 32,700 items. Only the first "
                                                            "sequence was imported."
                                                          : "Exceeded the project limit of 32,700 items. The first " +
                                                                Grouped(capacity) + " sequences were imported.");
    }
};

} // namespace

RW_FORMAT_FACTORY(FastqFileFormat) { return std::make_unique<FastqFileFormat>(answers); }
