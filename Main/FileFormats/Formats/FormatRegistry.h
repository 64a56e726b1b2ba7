// The registry of file formats: the constant answers of all 48 formats, in registry order, and
// BuildFileFormatRegistry, which makes one object per format and registers it with the import
// driver, so that every list keeps this order. The order decides lookups: a ".caf" file goes to
// the first CAF entry, a text file no Finder type or name claims is offered to the ContigExpress
// test, then to the readseq recognizer, and only then to FASTQ.
//
// A format class derives from CTableFileFormat, which answers the constants from its row, and
// overrides only its reader, writer and tests. Each row names the factory that makes its object.
#pragma once

#include "Main/FileFormats/Formats/CFileFormat.h"

#include <array>
#include <memory>

struct FormatAnswers;
using FormatFactory = std::unique_ptr<CFileFormat> (*)(const FormatAnswers&);

struct FormatAnswers {
    const char* className;
    std::uint32_t type;
    std::uint32_t signature;
    // File name test, letters compared without regard to case: a name ending in nameEnd (or in
    // nameEnd2), or containing nameContains. Null where there is none.
    const char* nameEnd;
    const char* nameEnd2;
    const char* nameContains;
    bool canImport, canExport, isText, byFinderType, byExtension, ownContentTest;
    std::int16_t ambiguitySetId;
    std::uint32_t exportFileType;
    bool ignoresExportOptions;
    bool keepsFileDates;
    bool reservedFlagA;
    bool canExportRange;
    bool writesGapsAsDash;
    bool reservedFlagB;
    FormatFactory make;
};

constexpr int kRegisteredFormatCount = 48;
const std::array<FormatAnswers, kRegisteredFormatCount>& RegisteredFormats();
// The row of a class name, null when none.
const FormatAnswers* FindFormatAnswers(const char* className);
// The registry's name of a format type: its class name ("CGenBankFileFormat"); the first row of
// the type when two share it; empty for none.
std::string FormatDisplayName(std::uint32_t type);

class CTableFileFormat : public CFileFormat {
public:
    explicit CTableFileFormat(const FormatAnswers& answers) : fAnswers(answers) {}
    const FormatAnswers& Answers() const { return fAnswers; }

    std::int16_t GetAmbiguitySetID() const override { return fAnswers.ambiguitySetId; }
    std::uint32_t GetExportFileType() const override { return fAnswers.exportFileType; }
    bool IgnoresExportOptions() const override { return fAnswers.ignoresExportOptions; }
    bool KeepsFileDates() const override { return fAnswers.keepsFileDates; }
    bool ReservedFlagA() const override { return fAnswers.reservedFlagA; }
    bool CanExportRange() const override { return fAnswers.canExportRange; }
    bool WritesGapsAsDash() const override { return fAnswers.writesGapsAsDash; }
    bool CanImport() const override { return fAnswers.canImport; }
    bool CanExport() const override { return fAnswers.canExport; }
    bool IsText() const override { return fAnswers.isText; }
    bool ByFinderType() const override { return fAnswers.byFinderType; }
    std::uint32_t GetFileType() const override { return fAnswers.type; }
    std::uint32_t RecognizeContents(StdFile&) override { return 0; }
    bool ByExtension() const override { return fAnswers.byExtension; }
    std::uint32_t GetSignature() const override { return fAnswers.signature; }
    bool RecognizesExtension(const std::string& fileName) const override;
    bool ReservedFlagB() const override { return fAnswers.reservedFlagB; }

private:
    const FormatAnswers& fAnswers;
};

// A format whose reader and writer are not in this build: it is registered with its answers, so
// that lookups keep their order, and refuses to read (10020) or write (10022) with a message.
class CPendingFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& file, CAlignmentDataList& items) override;
    void WriteItem(StdFile& file, CPersistentAlignmentData& item) override;
};

// Makes the 48 format objects in registry order and registers each with the import driver. Called
// once, by the application object's constructor; a second call first empties the lists.
void BuildFileFormatRegistry();
