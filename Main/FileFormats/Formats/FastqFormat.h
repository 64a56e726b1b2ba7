// FASTQ: read files of sequencing reads, one fragment per record with its qualities. Import only;
// found by a name ending ".fq" or ".fastq" or by a first byte "@".
//
// The text is read in one forward pass, a block at a time, so memory follows the records kept,
// not the file's size. A record is a header "@name [description]", sequence lines of the letters
// "ACGTUSWRYKMBDHVNX" in either case and the gaps ".:-", a "+" line and quality lines that hold as
// many values as the record has letters and gaps. Qualities are characters 33-126 or, when the
// first quality line holds blanks (or more digits than the record has letters), decimal numbers
// 0-255 separated by white space.
//
// Character qualities are converted by the lowest character L of the whole file: L <= ':' is
// Phred+33; L in ';'..'?' is Solexa (c - 64, at least 0); L >= '@' is Phred+64 unless no character
// is above 'J' (74): such a file is Phred+33 data whose every quality is 31 or more, and reading it
// as Phred+64 would put every value 31 too low.
//
// The import is whole or nothing: the first record that cannot be read stops it with a message
// that names the file and line, and no item of the file is kept. Not supported: multi-line headers.
#pragma once

#include "Main/FileFormats/Formats/FormatItems.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHXNeoDatabase;

// How many items an import may still add to the open project; the application sets it to the
// project's remaining capacity. Without a setting: the project item limit, 32,700.
std::function<std::int32_t()>& ProjectItemCapacity();

class FastqData {
public:
    FastqData(CHXNeoDatabase* database, std::int32_t limit, std::string sourceName);
    // Reads the whole range at once.
    FastqData(const char* first, const char* last, std::int32_t limit, CHXNeoDatabase* database = nullptr);
    ~FastqData();

    // Feeds the next piece of text; records may span pieces.
    void Feed(const char* first, const char* last);
    // Ends the text: checks the last record and converts the qualities. Throws CException 10000 with
    // the file and line of the first unreadable record.
    void Finish();

    const std::vector<ItemData>& Items() const { return fItems; }
    std::int32_t OverLimit() const { return fOverLimit; }
    void MoveItemsTo(std::vector<ItemData>& items);

private:
    struct Parser;
    std::unique_ptr<Parser> fParser;
    std::vector<ItemData> fItems;
    std::int32_t fOverLimit = 0;
};

// The notice block of the FASTQ import: an empty line, thirty asterisks, "FASTQ File:  " and the
// file name, an empty line, the message, an empty line.
void LogFastqImportMessage(const std::string& fileName, const std::string& message);
