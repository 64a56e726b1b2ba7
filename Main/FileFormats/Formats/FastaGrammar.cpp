// The FASTA text parser, its fragment collector and the aligned FASTA import.
#include "Main/FileFormats/Formats/FastaGrammar.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cstring>

namespace {

// Scans FASTA text in one forward pass and turns its records into fragments, or into a contig for
// an aligned file. ParseFastaText reports each record through callbacks; FastaData's constructor
// supplies them, gathers name, description, offset and letters in its fields, and HandleRecordEnd
// turns these into an item and resets them. MakeResult then hands the items over as one result.
// The import accepts that result only when the parse stopped at the end of the text or at its very
// start.
enum class Kind : std::uint8_t { kNone, kBase, kSeparator, kOther, kHeader };

Kind KindOf(unsigned char c)
{
    if (c == '>')
        return Kind::kHeader;
    // Digits must be sorted out here, before the graphic characters: taken as kOther, a position
    // number in the text would count as gap columns and shift the row.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || (c >= '0' && c <= '9'))
        return Kind::kSeparator;
    // This test must come before strchr, which also finds the terminating zero of its string and
    // would report a zero byte as a base.
    if (c > 0x7E || c < 0x21)
        return Kind::kNone;
    if (std::strchr("ACGTUSWRYKMBDHVNXacgtuswrykmbdhvnx", c))
        return Kind::kBase;
    return Kind::kOther;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

const char* ParseFastaText(const char* first, const char* last, const FastaCallbacks& callbacks)
{
    // p moves only when a record is complete, so a return from inside a header answers the
    // position of that record's '>'.
    const char* p = first;
    while (p < last && *p == '>') {
        // Header: '>' blanks name blanks [description] line end.
        const char* q = p + 1;
        while (q < last && IsBlank(*q))
            ++q;
        const char* nameStart = q;
        while (q < last && static_cast<unsigned char>(*q) >= 0x21 && static_cast<unsigned char>(*q) <= 0x7E)
            ++q;
        // Returning here or at the missing line end below skips onRecordEnd, so a consumer gets no
        // item for a record with a broken header.
        if (q == nameStart)
            return p;
        callbacks.onName(std::string(nameStart, q));
        while (q < last && IsBlank(*q))
            ++q;
        const char* descriptionStart = q;
        while (q < last && *q != '\r' && *q != '\n')
            ++q;
        if (q > descriptionStart)
            callbacks.onDescription(std::string(descriptionStart, q));
        if (q == last)
            return p; // a header needs its line end
        // A carriage return with a line feed is one line end; either of them alone counts too.
        q += (*q == '\r' && q + 1 < last && q[1] == '\n') ? 2 : 1;
        // Sequence body: runs of bases or other characters, separators between them.
        while (q < last) {
            const Kind kind = KindOf(static_cast<unsigned char>(*q));
            if (kind == Kind::kSeparator) {
                ++q;
                continue;
            }
            if (kind == Kind::kBase || kind == Kind::kOther) {
                const char* runStart = q;
                while (q < last && KindOf(static_cast<unsigned char>(*q)) == kind)
                    ++q;
                if (kind == Kind::kBase)
                    callbacks.onBases({runStart, q});
                else
                    callbacks.onOther(int(q - runStart));
                continue;
            }
            // Only '>' and bytes of kind kNone get here. The record ends in both cases, and the
            // test after onRecordEnd tells a next header from a stop.
            break;
        }
        callbacks.onRecordEnd();
        p = q;
        if (p < last && *p != '>')
            return p;
    }
    return p;
}

FastaData::FastaData(const char* first, const char* last, CHXNeoDatabase* database) : fDatabase(database)
{
    FastaCallbacks callbacks;
    callbacks.onName = [this](const std::string& name) { fName = name; };
    callbacks.onDescription = [this](const std::string& description) { fDescription = description; };
    callbacks.onBases = [this](std::pair<const char*, const char*> run) {
        fLetters.insert(fLetters.end(), run.first, run.second);
        // The length is taken only after bases, so it ends at the last base and leaves trailing
        // gaps out. The row "--AC-GT--" gives offset 2, letters "AC:GT::" and length 5.
        fLength = std::int32_t(fLetters.size());
    };
    callbacks.onOther = [this](int count) {
        // Until the first base arrives, other characters move the row to the right; later ones
        // hold a column inside it.
        if (fLetters.empty())
            fOffset += count;
        else
            fLetters.insert(fLetters.end(), std::size_t(count), ':');
    };
    callbacks.onRecordEnd = [this] { HandleRecordEnd(); };
    fStoppedAt = ParseFastaText(first, last, callbacks);
}

void FastaData::HandleRecordEnd()
{
    ItemData item = NewFragmentData(fDatabase);
    SetItemName(*item, fName);
    SetItemNotes(*item, fDescription);
    item->SetOffset(fOffset);
    // A record without bases still becomes an item, with its name, notes and offset.
    if (fLength > 0) {
        CAmbiguityMgr& codes = *CAmbiguityMgr::Instance();
        std::vector<std::uint8_t> bases(fLetters.begin(), fLetters.begin() + fLength);
        (void)codes.EncodeLetters(bases.data(), fLength);
        item->GetDBRecord()->SetBases(fLength, bases.data());
        item->GetDBRecord()->SetTrimStart(0);
        item->GetDBRecord()->SetTrimmedLength(fLength);
        EnsureOriginalData(*item, codes);
    }
    fItems.push_back(std::move(item));
    // The fields must be emptied for each record: onDescription is not called for a header without
    // one, and the old text would pass to the next fragment.
    fName.clear();
    fDescription.clear();
    fLetters.clear();
    fOffset = 0;
    fLength = 0;
}

// Empties fItems, so a second call answers null. With a single record contigName is not used and
// the fragment keeps the name from its header.
ItemData FastaData::MakeResult(const std::string& contigName)
{
    if (fItems.empty())
        return {};
    if (fItems.size() == 1) {
        ItemData only = std::move(fItems.front());
        fItems.clear();
        return only;
    }
    ItemData contig = NewImportedContigData(fDatabase);
    for (ItemData& item : fItems)
        contig->AppendChild(item.Get(), false, true);
    fItems.clear();
    SetItemName(*contig, contigName);
    // The length depends on the children's offsets and lengths, so it is computed after all of
    // them are attached.
    contig->RecomputeContigLength();
    return contig;
}

namespace {

class FastaAlignedFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        // The text must outlive data, whose StoppedAt points into it and is compared with first
        // and last below.
        const std::vector<char> text = input.ReadWhole();
        const char* first = text.data();
        const char* last = first + text.size();
        FastaData data(first, last, database);
        std::string name = input.GetFileName();
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name.resize(dot);
        // A row the grammar cannot take must not end the import there without a word: the
        // file's rows are all imported or none is.
        if (data.StoppedAt() != last && data.StoppedAt() != first) {
            const long line = 1 + long(std::count(first, data.StoppedAt(), '\n'));
            ThrowFormatError(FormatCodes::kNotThisFormat, input.GetPath(), line,
                             "The aligned FASTA file holds a character that is not part of a row");
        }
        ItemData result = data.MakeResult(name);
        if (!result) {
            ShowUserNotice("The file \"" + name + "\" does not contain any usable sequence data.");
            return;
        }
        items.Append(result.Get());
    }
};

} // namespace

RW_FORMAT_FACTORY(FastaAlignedFileFormat) { return std::make_unique<FastaAlignedFileFormat>(answers); }
