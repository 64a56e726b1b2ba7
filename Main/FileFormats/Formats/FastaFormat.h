// The FASTA (Pearson) family: plain FASTA, FASTA with a ".qual" file of quality values, and the
// aligned forms of both, which write the children of one contig as rows of equal length.
//
// Reading ('PRSN' only; the other three types import nothing of their own): a quality file beside
// the FASTA file (x.qual, x.qua, x.fa.qual, x.fa.qua, first match) gives the records' confidences
// by record name. A record whose notes name "PHD_FILE:" or "CHROMAT_FILE:" is replaced by the item
// read from that file, looked for beside the FASTA file and in the sibling "phd_dir" or
// "chromat_dir" folder.
//
// Either everything is imported or the import stops with a message naming the file and line: a
// blank line inside a record no longer ends it (the lines after it were dropped unseen), and a
// control or non-ASCII byte in a sequence line stops the import. Quality values above 255 are
// stored as 255 rather than modulo 256.
//
// Writing: ">" name [blank and the first line of the notes], then the letters 50 to a line; the
// quality file holds ">" name and the values each followed by a blank on one line. Both files are
// written beside their destinations and renamed over them only when complete.
#pragma once

#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"

class CPearsonFileFormat : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& file, CAlignmentDataList& items) override;
    void ExportDataList(const std::string& destination, const CAlignmentDataList& items) override;

protected:
    // One FASTA record of the item's export letters.
    void WriteFastaRecord(StdFile& file, CPersistentAlignmentData& item, const char* letters);
    // The item's kept confidences in the orientation its letters were written in.
    std::vector<std::uint8_t> ExportConfidences(CPersistentAlignmentData& item);
};

class CPearsonAlignedFileFormat : public CPearsonFileFormat {
public:
    using CPearsonFileFormat::CPearsonFileFormat;
    void ExportDataList(const std::string& destination, const CAlignmentDataList& items) override;
};

// The path with its extension (from the last '.' of the name) replaced by extension, or extension
// appended when the name has no '.'.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// The value after key in notes (white space skipped), up to the next white space; empty if none.
std::string ParseNoteValue(const std::string& notes, const std::string& key);
// name in path's folder, else in folder beside path's folder; empty when neither exists.
std::string FindAuxiliaryFile(const std::string& path, const std::string& name, const std::string& folder);

// Replaces *item by the item read from the chromatogram its notes name; answers whether it did.
// Failures other than a cancel or lack of memory become a notice and keep the item.
bool ImportAuxiliaryChromatogram(ItemData& item, const std::string& path, CAmbiguityMgr& codes);
bool ImportAuxiliaryPhd(ItemData& item, const std::string& path, CAmbiguityMgr& codes);
