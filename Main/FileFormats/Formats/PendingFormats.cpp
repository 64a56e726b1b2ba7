// Factories of the formats whose readers and writers are not in this build yet: they register with
// their answers and refuse to read or write with a message. A format that lands defines its factory
// beside its class and leaves this list.
#include "Main/FileFormats/Formats/FormatFactories.h"

#define RW_PENDING_FORMAT(name) \
    RW_FORMAT_FACTORY(name) { return std::make_unique<CPendingFileFormat>(answers); }

RW_PENDING_FORMAT(ABIFileFormat)
RW_PENDING_FORMAT(ContigExpressFileFormat)
RW_PENDING_FORMAT(ProjectFileFormat)
RW_PENDING_FORMAT(UWProjectFileFormat)
// Formats of this half that follow in later commits.
RW_PENDING_FORMAT(GeneJockeyFileFormat)
RW_PENDING_FORMAT(GenentechFileFormat)
RW_PENDING_FORMAT(GeneWorksFileFormat)
RW_PENDING_FORMAT(MacVectorFileFormat)
RW_PENDING_FORMAT(MSFFileFormat)
RW_PENDING_FORMAT(PearsonFileFormat)
RW_PENDING_FORMAT(PearsonQualFileFormat)
RW_PENDING_FORMAT(PearsonAlignedFileFormat)
RW_PENDING_FORMAT(PearsonAlignedQualFileFormat)
RW_PENDING_FORMAT(PhdFileFormat)
RW_PENDING_FORMAT(ReadseqFileFormat)
RW_PENDING_FORMAT(UnformattedTextFileFormat)
RW_PENDING_FORMAT(UnknownTextFileFormat)
RW_PENDING_FORMAT(VectorNTIFileFormat)
RW_PENDING_FORMAT(FastaAlignedFileFormat)
RW_PENDING_FORMAT(FastqFileFormat)
