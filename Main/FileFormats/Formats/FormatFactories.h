// The factories the registry table names, one per format class; each is defined beside its format
// (the project formats in ProjectFileFormat.cpp).
#pragma once

#include "Main/FileFormats/Formats/FormatRegistry.h"

#define RW_FORMAT_FACTORY(name) std::unique_ptr<CFileFormat> Make##name(const FormatAnswers& answers)

RW_FORMAT_FACTORY(ABIFileFormat);
RW_FORMAT_FACTORY(AFDILFileFormat);
RW_FORMAT_FACTORY(CAFFileFormat);
RW_FORMAT_FACTORY(CAFFileFormat_SCF2);
RW_FORMAT_FACTORY(CAFFileFormat_SCF3);
RW_FORMAT_FACTORY(ACEFileFormat);
RW_FORMAT_FACTORY(GeneJockeyFileFormat);
RW_FORMAT_FACTORY(GenentechFileFormat);
RW_FORMAT_FACTORY(GeneWorksFileFormat);
RW_FORMAT_FACTORY(MacVectorFileFormat);
RW_FORMAT_FACTORY(MegaBaceFileFormat);
RW_FORMAT_FACTORY(ContigExpressFileFormat);
RW_FORMAT_FACTORY(MSFFileFormat);
RW_FORMAT_FACTORY(PAUPFileFormat);
RW_FORMAT_FACTORY(NEXUSSequentialFileFormat);
RW_FORMAT_FACTORY(PearsonFileFormat);
RW_FORMAT_FACTORY(PearsonQualFileFormat);
RW_FORMAT_FACTORY(PearsonAlignedFileFormat);
RW_FORMAT_FACTORY(PearsonAlignedQualFileFormat);
RW_FORMAT_FACTORY(PhdFileFormat);
RW_FORMAT_FACTORY(ReadseqFileFormat); // rows 21 to 34: the readseq family
RW_FORMAT_FACTORY(SCFFileFormat);     // rows 35 to 37
RW_FORMAT_FACTORY(ProjectFileFormat); // rows 38 to 40
RW_FORMAT_FACTORY(StriderFileFormat); // rows 41 and 42
RW_FORMAT_FACTORY(UnformattedTextFileFormat);
RW_FORMAT_FACTORY(UnknownTextFileFormat);
RW_FORMAT_FACTORY(UWProjectFileFormat);
RW_FORMAT_FACTORY(VectorNTIFileFormat);
RW_FORMAT_FACTORY(FastaAlignedFileFormat);
RW_FORMAT_FACTORY(FastqFileFormat);
