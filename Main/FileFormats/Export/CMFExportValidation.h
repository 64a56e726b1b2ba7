// What the CMF 4.1 export dialog asks of the mtDNA profile validation behind it: its rows, its
// reference and verdict, its time stamp and profiles, and the CODISmp import file itself. The file's
// layout belongs to the validation's side (the mitochondrial profile export), which this layer
// cannot link; the dialog only hands it the record the user filled in and puts the file in place.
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
    // Writes the whole import file of the profile with the record and time stamp into the stream;
    // the export's own failures are raised as exceptions.
    virtual void WriteImportFile(std::ostream& out, std::int32_t profileIndex, const CMF41MetaData& metadata,
                                 const DateTimeFields& timeStamp) const = 0;
};
