// The SCF formats of the registry: CSCFFileFormat reads versions 1 to 3 into a new fragment;
// CSCF20FileFormat and CSCF30FileFormat write a fragment with trace data as version 2 or 3. The
// bytes are read and written by Main/FileFormats/Exchange/ScfFile.h; this file moves them between
// the file and the fragment's bases, confidences, trace positions and original trace data. The
// SCF clip points become trimmed ends and trim features of the fragment's clip feature list.
#pragma once

#include "Main/FileFormats/Formats/FormatRegistry.h"

#include <cstdint>

class CPersistentAlignmentData;

class CSCFFileFormat : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& file, CAlignmentDataList& items) override;
    void WriteItem(StdFile& file, CPersistentAlignmentData& item) override;
};

// What to read of an SCF file (Scf::Parts); the import reads everything.
// Reads the open file from its start into the fragment; returns 0 or a format code. Every
// exception inside becomes its code.
[[nodiscard]] std::int16_t ReadScfFile(StdFile& file, CPersistentAlignmentData& fragment, unsigned parts);

// Writes the fragment as SCF version 2 or 3 from the file's current position: the kept bases, or
// all of them with whole. Returns 0 or a format code (10012: a contig, or no trace data to write).
// A complemented fragment is written in the strand it was read in and left as it was.
[[nodiscard]] std::int16_t WriteScfFile(StdFile& file, CPersistentAlignmentData& fragment, int version,
                                        bool whole);
