// The registry table of the 48 formats and the registry's build.
#include "Main/FileFormats/Formats/FormatRegistry.h"

#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cstring>

namespace {

// Builders of a row, so that the table reads as its columns.
struct Row {
    // The finished answers. Each table entry ends in .a, so the array holds plain FormatAnswers
    // and no Row remains after compilation.
    FormatAnswers a;
    // The initialiser is positional and must follow the field order of FormatAnswers. A row with
    // no further calls gets no signature, no name tests, ambiguity set 0 and export type 0; it
    // ignores export options, keeps file dates, can export a range, and has the gap flag and both
    // reserved flags off. The char[5] parameter makes a type code that is not exactly four
    // characters a compile error.
    constexpr Row(const char* className, const char (&type)[5], bool imp, bool exp, bool text, bool byType,
                  bool byName, bool contents, FormatFactory make)
        : a{className, FourCC(type), 0, nullptr, nullptr, nullptr, imp, exp, text, byType, byName, contents, 0, 0,
            true, true, false, true, false, false, make}
    {
    }
    constexpr Row& Type(std::uint32_t type) { a.type = type; return *this; }
    constexpr Row& Magic(const char (&magic)[5]) { a.signature = FourCC(magic); return *this; }
    // One or two endings, each with its dot. Letter case is free here, since the comparison
    // ignores it on both sides.
    constexpr Row& Ends(const char* end, const char* end2 = nullptr) { a.nameEnd = end; a.nameEnd2 = end2; return *this; }
    // The text must be in lower case: ContainsIgnoringCase lowers the file name but not this text,
    // so a capital here would never match.
    constexpr Row& Contains(const char* text) { a.nameContains = text; return *this; }
    constexpr Row& AmbiguitySet(std::int16_t id) { a.ambiguitySetId = id; return *this; }
    // Separate from the format's own type: the SCF2 and SCF3 rows keep distinct types for lookup
    // while both answer ".scf" as the type for exported files.
    constexpr Row& ExportType(const char (&type)[5]) { a.exportFileType = FourCC(type); return *this; }
    // The flag is stored in the negative, so a row that honours the options has to switch it off.
    constexpr Row& UsesExportOptions() { a.ignoresExportOptions = false; return *this; }
    constexpr Row& NoFileDates() { a.keepsFileDates = false; return *this; }
    constexpr Row& FlagA() { a.reservedFlagA = true; return *this; }
    constexpr Row& NoRanges() { a.canExportRange = false; return *this; }
    constexpr Row& GapsAsDash() { a.writesGapsAsDash = true; return *this; }
    constexpr Row& FlagB() { a.reservedFlagB = true; return *this; }
};

// Three types share one factory and the ending ".rwp". The name alone cannot tell them apart,
// while the type can.
constexpr std::uint32_t kProject41 = 0xA4355072u; // '§5Pr'
constexpr std::uint32_t kProject40 = 0xA4345072u; // '§4Pr'
constexpr std::uint32_t kProject30 = 0xA4335072u; // '§3Pr'

// The chromatogram formats also claim their files by name: a file named as a trace that holds no
// trace's signature (text, say) goes to the trace reader, which refuses it, instead of reaching
// the text formats' loose content tests and coming in as a sequence of the text's letters.
//                 class                              type   Imp Exp Text ByType ByName Contents
constexpr std::array<FormatAnswers, kRegisteredFormatCount> kFormats = {
    Row("CABIFileFormat", "ABI1", 1, 0, 0, 0, 1, 0, MakeABIFileFormat).Magic("ABIF").Ends(".ab1", ".abi").a,
    Row("CAFDILFileFormat", "AFDL", 0, 1, 1, 0, 0, 0, MakeAFDILFileFormat).a,
    Row("CCAFFileFormat", "_CAF", 1, 0, 1, 0, 1, 0, MakeCAFFileFormat).Ends(".caf").FlagB().a,
    Row("CCAFFileFormat_SCF2", "CAF2", 1, 1, 1, 0, 1, 0, MakeCAFFileFormat_SCF2).Ends(".caf").FlagB().a,
    Row("CCAFFileFormat_SCF3", "CAF3", 1, 1, 1, 0, 1, 0, MakeCAFFileFormat_SCF3).Ends(".caf").FlagB().a,
    Row("CACEFileFormat", "_ACE", 1, 0, 1, 0, 1, 0, MakeACEFileFormat).Contains(".ace").FlagB().a,
    Row("CGeneJockeyFileFormat", "SEQ_", 1, 0, 1, 1, 0, 0, MakeGeneJockeyFileFormat).a,
    Row("CGenentechFileFormat", "GTCH", 1, 1, 1, 0, 0, 0, MakeGenentechFileFormat).a,
    Row("CGeneWorksFileFormat", "DNA ", 1, 0, 0, 1, 0, 0, MakeGeneWorksFileFormat).a,
    Row("CMacVectorFileFormat", "NUCL", 1, 0, 0, 1, 1, 0, MakeMacVectorFileFormat).Ends(".mcv").a,
    Row("CMegaBaceFileFormat", "ESD1", 1, 0, 0, 0, 0, 1, MakeMegaBaceFileFormat).a,
    Row("ContigExpressFileFormat", ".cep", 1, 0, 1, 0, 1, 1, MakeContigExpressFileFormat).Ends(".cep").a,
    Row("CMSFFileFormat", "_MSF", 0, 1, 1, 0, 1, 0, MakeMSFFileFormat).Ends(".msf").GapsAsDash().FlagB().a,
    Row("CPAUPFileFormat", "PAUP", 0, 1, 1, 0, 0, 0, MakePAUPFileFormat).NoRanges().a,
    Row("CNEXUSSequentialFileFormat", "NEXS", 0, 1, 1, 0, 0, 0, MakeNEXUSSequentialFileFormat).NoRanges().a,
    Row("CPearsonFileFormat", "PRSN", 1, 1, 1, 0, 0, 0, MakePearsonFileFormat).UsesExportOptions().FlagB().a,
    Row("CPearsonQualFileFormat", "PRSQ", 1, 1, 1, 0, 0, 0, MakePearsonQualFileFormat).UsesExportOptions().FlagB().a,
    Row("CPearsonAlignedFileFormat", "PRSA", 1, 1, 1, 0, 0, 0, MakePearsonAlignedFileFormat)
        .UsesExportOptions().GapsAsDash().FlagB().a,
    Row("CPearsonAlignedQualFileFormat", "PSAQ", 1, 1, 1, 0, 0, 0, MakePearsonAlignedQualFileFormat)
        .UsesExportOptions().GapsAsDash().FlagB().a,
    Row("CPhdFileFormat", "_PHD", 1, 0, 1, 0, 0, 0, MakePhdFileFormat).a,
    Row("CReadseqFileFormat", "RDSQ", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CPlainTextFileFormat", "ASCI", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("COlsenFileFormat", "OLSN", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CGenBankFileFormat", "GNBK", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CNBRFFileFormat", "NBRF", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CEMBLFileFormat", "EMBL", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CGCGFileFormat", "_GCG", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).AmbiguitySet(1006).UsesExportOptions().FlagA().a,
    Row("CFitchFileFormat", "FTCH", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CPhylipFileFormat", "PHL1", 0, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CPhylip3FileFormat", "PHL3", 0, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CPhylip4FileFormat", "PHL4", 0, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CIGFileFormat", "_IG_", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CZukerFileFormat", "ZKER", 1, 1, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CStriderTextFileFormat", "STRD", 1, 0, 1, 0, 0, 1, MakeReadseqFileFormat).UsesExportOptions().a,
    Row("CSCFFileFormat", ".scf", 1, 0, 0, 0, 1, 0, MakeSCFFileFormat).Magic(".scf").Ends(".scf").ExportType(".scf").a,
    Row("CSCF20FileFormat", "SCF2", 0, 1, 0, 0, 0, 0, MakeSCFFileFormat).Magic(".scf").ExportType(".scf").a,
    Row("CSCF30FileFormat", "SCF3", 0, 1, 0, 0, 0, 0, MakeSCFFileFormat).Magic(".scf").ExportType(".scf").a,
    Row("CReadweaverFileFormat41", "????", 1, 0, 0, 1, 1, 0, MakeProjectFileFormat).Type(kProject41).Ends(".rwp").a,
    Row("CReadweaverFileFormat40", "????", 1, 0, 0, 1, 1, 0, MakeProjectFileFormat).Type(kProject40).Ends(".rwp").a,
    Row("CReadweaverFileFormat30", "????", 1, 0, 0, 1, 1, 0, MakeProjectFileFormat).Type(kProject30).Ends(".rwp").a,
    Row("CStriderDNAFileFormat", "xDNA", 1, 1, 0, 1, 0, 1, MakeStriderFileFormat).NoFileDates().a,
    Row("CStriderDGNFileFormat", "xDGN", 1, 0, 0, 1, 0, 1, MakeStriderFileFormat).NoFileDates().a,
    Row("CUnformattedTextFileFormat", "!FMT", 0, 1, 1, 0, 0, 0, MakeUnformattedTextFileFormat).a,
    Row("CUnknownTextFileFormat", "!FMT", 1, 0, 1, 0, 0, 0, MakeUnknownTextFileFormat).a,
    Row("CUWProjectFileFormat", "UWPR", 1, 0, 1, 0, 1, 0, MakeUWProjectFileFormat).Ends(".fil").FlagA().a,
    Row("CVectorNTIFileFormat", "VNTI", 1, 0, 1, 0, 1, 0, MakeVectorNTIFileFormat).Ends(".ma4").a,
    Row("FastaAlignedFileFormat", ".afa", 1, 0, 1, 0, 0, 0, MakeFastaAlignedFileFormat).a,
    Row("FastqFileFormat", "fast", 1, 0, 1, 0, 1, 1, MakeFastqFileFormat).Ends(".fq", ".fastq").a,
};

bool EndsWithIgnoringCase(const std::string& name, const char* end)
{
    // The size test keeps the start offset from going below zero for names shorter than the
    // ending. "Run.FASTQ" against ".fastq" has 9 characters against 6, so the comparison starts at
    // offset 3, on ".FASTQ", and matches.
    const std::size_t length = std::strlen(end);
    return name.size() >= length && strncasecmp(name.c_str() + name.size() - length, end, length) == 0;
}

bool ContainsIgnoringCase(const std::string& name, const char* text)
{
    // Works on a copy so the caller's name keeps its case. The text may stand anywhere:
    // "contig.ace.1" contains ".ace" although it does not end in it.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(text) != std::string::npos;
}

} // namespace

// The table is static, so references to its rows stay valid for the whole run; CTableFileFormat
// relies on this because it holds a reference and not a copy.
const std::array<FormatAnswers, kRegisteredFormatCount>& RegisteredFormats()
{
    return kFormats;
}

const FormatAnswers* FindFormatAnswers(const char* className)
{
    // An exact comparison, case included, down the table. Class names must therefore stay unique,
    // or a later row of the same name could not be reached.
    for (const FormatAnswers& answers : kFormats)
        if (std::strcmp(answers.className, className) == 0)
            return &answers;
    return nullptr;
}

std::string FormatDisplayName(std::uint32_t type)
{
    // Takes the first match in table order. "!FMT" is shared by two rows and answers
    // "CUnformattedTextFileFormat", so swapping those rows would change the name reported.
    for (const FormatAnswers& answers : kFormats)
        if (answers.type == type)
            return answers.className;
    return {};
}

bool CTableFileFormat::RecognizesExtension(const std::string& fileName) const
{
    // One matching test is enough, and a null test is skipped before it can reach strlen or find.
    // A row without name tests, such as CAFDILFileFormat, answers false for every name. The
    // byExtension flag is not consulted here; ByExtension answers it separately.
    return (fAnswers.nameEnd && EndsWithIgnoringCase(fileName, fAnswers.nameEnd)) ||
           (fAnswers.nameEnd2 && EndsWithIgnoringCase(fileName, fAnswers.nameEnd2)) ||
           (fAnswers.nameContains && ContainsIgnoringCase(fileName, fAnswers.nameContains));
}

void CPendingFileFormat::ImportToDataList(StdFile& input, CAlignmentDataList&)
{
    // The input is used just for its path, which goes into the error with the class name from the
    // row, so one class can serve any row.
    ThrowFormatError(FormatCodes::kNoImportFormat, input.GetPath(), 0,
                     std::string("Reading files of the format ") + Answers().className + " is not yet available");
}

void CPendingFileFormat::WriteItem(StdFile& output, CPersistentAlignmentData&)
{
    ThrowFormatError(FormatCodes::kNoExportFormat, output.GetPath(), 0,
                     std::string("Writing files of the format ") + Answers().className + " is not yet available");
}

void BuildFileFormatRegistry()
{
    // Without this a second build would add every format again behind the first set.
    ClearFormatLists();
    // The row is passed to its own factory because several rows share one: the fourteen readseq
    // rows all call MakeReadseqFileFormat, and the row is what tells their objects apart. The loop
    // variable must stay a reference, since the object made keeps a reference to the row and a
    // copy would be gone after the iteration.
    for (const FormatAnswers& answers : kFormats)
        RegisterFormat(answers.make(answers));
}
