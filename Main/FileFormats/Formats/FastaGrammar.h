// The one parser of FASTA-style text (ParseFastaText) and its standard consumer (FastaData), which
// turns each record into a fragment whose leading gap columns become its offset and whose inner gap
// columns become gaps: how the rows of an aligned FASTA file become the members of a contig.
//
// Events, per record in text order: onName, onDescription (when the header has more after the
// name), one onBases per maximal run of base letters "ACGTUSWRYKMBDHVNX" (either case) as a range
// into the caller's text, one onOther per maximal run of other graphic characters ('-', '.', '*',
// protein letters ...) with its length, then onRecordEnd. White space and digits separate runs and
// give no event; a '>' anywhere starts the next record. The text must begin with '>'; a header
// needs a name (graphic characters) and a line end.
//
// The parse stops at the first byte no rule takes (a control character, a byte above 127, a header
// without a name or line end); the record in progress still ends. ParseFastaText answers where it
// stopped, so that a caller can refuse a partial read.
#pragma once

#include "Main/FileFormats/Formats/FormatItems.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CHXNeoDatabase;

struct FastaCallbacks {
    std::function<void(const std::string&)> onName;
    std::function<void(const std::string&)> onDescription;
    std::function<void(std::pair<const char*, const char*>)> onBases;
    std::function<void(int)> onOther;
    std::function<void()> onRecordEnd;
};

// Answers the first byte the parse did not take (last when it took everything).
const char* ParseFastaText(const char* first, const char* last, const FastaCallbacks& callbacks);

class FastaData {
public:
    FastaData(const char* first, const char* last, CHXNeoDatabase* database = nullptr);
    // Null for no record, the fragment for one, else a new contig of all of them in file order,
    // named contigName and as long as its furthest row end.
    ItemData MakeResult(const std::string& contigName);
    std::vector<ItemData> TakeItems() { return std::move(fItems); }
    // Where the parse stopped.
    const char* StoppedAt() const { return fStoppedAt; }

private:
    void HandleRecordEnd();

    CHXNeoDatabase* fDatabase;
    std::vector<ItemData> fItems;
    std::string fName, fDescription;
    std::vector<char> fLetters;
    std::int32_t fOffset = 0;
    std::int32_t fLength = 0;
    const char* fStoppedAt = nullptr;
};
