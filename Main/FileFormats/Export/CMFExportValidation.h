// The CODISmp import file of a CMF 4.1 export, and what the export asks of the mtDNA profile
// validation behind it.
//
// The file is UTF-8 XML: the header (destination laboratory, source laboratory, submitting user,
// the validation's time stamp), then one specimen with its laboratory, id, category, the optional
// source id, NCIC and ViCAP numbers and comment, and the mtDNA profile: its fragment owner with
// the date and time, the reference ranges it covers and its differences from the reference.
// A failed check of the reference against the revised Cambridge reference sequence is noted in
// the profile comment, so that the receiving laboratory sees it.
#pragma once

#include "Main/FileFormats/Export/CMF41MetaData.h"
#include "Main/FileFormats/Export/DateTimeFields.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CPersistentAlignment;

// One validated profile as the file carries it. Positions are 1-based reference positions.
struct CMFProfile {
    struct Range {
        std::int32_t first = 0;
        std::int32_t last = 0;
    };
    struct Difference {
        std::int32_t position = 0;
        std::int32_t insertIndex = 0; // 0 for a substitution or deletion, n for the n-th inserted base
        std::string base;             // the profile's base; "-" for a deletion
    };
    std::vector<Range> ranges;
    std::vector<Difference> differences;
};

// What the CMF export reads of a mitochondrial validation (its variance rows, its reference and
// its verdict); the validation of mtDNA profiles provides it.
class CMFExportValidation {
public:
    virtual ~CMFExportValidation() = default;
    virtual CPersistentAlignment* GetReferenceItem() const = 0;
    // The row kind of the variance table row: 0 a contig's consensus, 1 a sequence with a
    // circular genome size, 2 any other sequence.
    virtual std::int32_t GetRowKind(std::int32_t profileIndex) const = 0;
    // The sequence name of the row; empty for an index out of range.
    virtual std::string GetRowName(std::int32_t profileIndex) const = 0;
    virtual bool RcrsCheckPassed() const = 0;
    virtual DateTimeFields GetTimeStamp() const = 0;
    virtual CMFProfile GetProfile(std::int32_t profileIndex) const = 0;
};

class CodisImportFileWriter {
public:
    CodisImportFileWriter(const CMFExportValidation& validation, std::int32_t profileIndex,
                          const CMF41MetaData& metadata, const DateTimeFields& timeStamp);
    // Writes the whole file into the stream.
    void Write(std::ostream& out) const;

private:
    const CMFExportValidation& fValidation;
    std::int32_t fProfileIndex;
    CMF41MetaData fMetadata;
    DateTimeFields fTimeStamp;
};
