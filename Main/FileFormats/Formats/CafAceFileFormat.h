// The CAF and ACE formats of the registry and the assembly import and export behind them.
//
// Import reads the whole file with the reader of Main/FileFormats/Exchange/CafAceReader.h and turns
// every record into an item: contigs with their members, loose fragments, and a folder for each
// refrigerator named in a CAF comment. An ACE file brings its ".singlets" (FASTA) and ".qual"
// companions. Chromatogram names read from a file are taken only as plain file names inside the
// file's own folder (or its "chromat_dir"): a name with a "/" or a ".." part is never joined to a
// path, so a file cannot make the import read outside those folders.
//
// Export writes a CAF file and, beside it, an SCF file for each fragment with trace data (SCF
// version 2 for 'CAF2', 3 for 'CAF3'); the CAF file reads back through our own reader.
//
// Tags and vector clips become features of their items, and an item's features are written as
// tags. An ACE read takes its trace from the PHD file its description names (in "phd_dir", with
// the chromatogram that file names), else from the chromatogram named there (in "chromat_dir").
//
// Not supported: ACE export does not exist: the registry offers ACE for import only.
#pragma once

#include "Main/FileFormats/Formats/FormatRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

class CAmbiguityMgr;
class CafSequence;

class CCAFFileFormat : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& file, CAlignmentDataList& items) override;
    void ExportDataList(const std::string& destination, const CAlignmentDataList& items) override;
};

// Imports the open file into new items appended to items; caf selects the CAF (true) or ACE
// reading. Failures are thrown as CException. User notices go out through ShowUserNotice as they
// arise, so those written before a failure are kept: an auxiliary file that could not be read
// (for a CAF read's SCF file also the exception alert), and a second sequence under one name, the
// latter only when the notice window already exists.
void ImportCafOrAceFile(StdFile& file, CAlignmentDataList& items, bool caf, CHXNeoDatabase* database,
                        CAmbiguityMgr& ambiguities);

// Writes the items as CAF into output, SCF files of version scfVersion beside destination's path.
// Returns 0 or a code; on failure the SCF files this export wrote are removed again.
[[nodiscard]] std::int16_t WriteCafFile(const CAlignmentDataList& items, StdFile& output,
                                        const std::string& destination, int scfVersion);

// The companions of an ACE file: "<name before .ace>.qual" and ".singlets" in its folder; empty
// when the name holds no ".ace".
std::string AuxiliaryFileName(const std::string& path, const std::string& extension);
std::string AuxiliaryFilePath(const std::string& path, const std::string& name);

// "\n" (backslash, n) as a carriage return, in place.
void UnescapeLineBreaks(std::string& text);

// The SCF file name of an item in a CAF export: the name and ".scf", or for names of 27 characters
// and more the first 21, "_", four letters counting the export's long names, and ".scf"; "/"
// becomes "_".
std::string MakeScfFileName(const std::string& itemName, int& longNameCounter);

// Whether a name read from a file may be joined to a folder: not empty, no "/", not "." or "..",
// no NUL.
bool IsPlainFileName(const std::string& name);
