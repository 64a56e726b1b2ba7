// Binning of multiplexed reads by barcode: the barcode file (one "MID<TAB>barcode" record a line,
// '#' comments) read and checked, and the reads (FASTA or FASTQ, single or paired files) split into
// one reads file (pair) per MID with the barcode cut off every read, so that a tool can run on each
// bin as on an ordinary reads file. Reads that match no barcode are counted and written nowhere.
//
// A read's bin is the barcode nearest the start of its sequence (Hamming distance, at most 4
// mismatches); a tie between barcodes leaves the read unmatched, as does a read no longer than its
// barcode. Every failure is a std::exception whose text the multiplex monitor shows the user.
//
// Not supported: paired reads inside one file ("single paired mid data not supported"), wrapped
// (multi-line) FASTA or FASTQ records.
#pragma once

#include "Main/ToolFrontEnds/Services/MappingOptions.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using BarcodeRecord = std::pair<std::string, std::string>; // MID, barcode

// The records of a barcode file's text as written, or an empty list when the text does not follow
// the file's grammar (never a partial list). Never throws on bad content.
std::vector<BarcodeRecord> readBarcodeFile(std::istream& in);

// The checks, in file order, then once with the number of records; each throws std::runtime_error
// with the user's text at the first failure. The barcode is upper-cased first (Check answers it).
class BarcodeFileChecker {
public:
    std::string Check(const BarcodeRecord& record);
    void Finish(std::size_t records) const;
    static void CheckNotEmpty(const std::vector<BarcodeRecord>& records);

private:
    std::size_t fBarcodeLength = 0;
    std::set<std::string> fBarcodes;
    std::set<std::string> fMids;
};

// The validated (MID, BARCODE) pairs of a barcode file, in file order.
std::vector<BarcodeRecord> loadBarcodes(const Path& barcodesFile);

struct BinSummary {
    std::string mid;
    std::string barcode;
    std::int32_t count = 0;
};

class Bins {
public:
    Bins() = default;
    Bins(const Path& binsFolder, const ReadsInput& reads, const std::string& extension, std::int32_t totalCount,
         std::vector<BinSummary> summaries);
    Bins(const Bins& other);
    Bins& operator=(const Bins& other);

    bool hasCurrent() const { return fCurrent < fSummaries.size(); }
    void next();
    std::size_t currentIndex() const { return fCurrent; }
    const BinSummary& current() const { return fSummaries.at(fCurrent); }
    // The binned reads with the current bin's files: F/1/MID+E and F/2/MID+E.
    ReadsInput currentReads() const;
    ReadsInput originalReads() const { return fReads; }
    std::int32_t totalCount() const { return fTotalCount; }
    std::int32_t unmatchedCount() const;
    // "Processing bin S03 (barcode 3 of 12)..."
    std::string progressText() const;
    const std::vector<BinSummary>& summaries() const { return fSummaries; }
    const Path& binsFolder() const { return fBinsFolder; }
    const std::string& extension() const { return fExtension; }

private:
    void SkipEmpty();

    Path fBinsFolder;
    ReadsInput fReads;
    std::string fExtension;
    std::int32_t fTotalCount = 0;
    std::vector<BinSummary> fSummaries;
    std::size_t fCurrent = 0;
};

// Splits the reads into bins below binsFolder. Stops early (keeping what was binned) when
// `cancelled` becomes true. A bin file that cannot be created fails the binning with its path:
// its reads would otherwise be counted and lost.
Bins binReadsByBarcode(const Path& binsFolder, const ReadsInput& reads, const Path& barcodesFile, const volatile bool& cancelled);

// The bin of a sequence part among the barcodes (index), or -1; exposed for the tests of the rule.
int FindBarcodeBin(const std::vector<BarcodeRecord>& barcodes, std::string_view sequencePart);
