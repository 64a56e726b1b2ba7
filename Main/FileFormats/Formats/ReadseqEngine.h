// The readseq text engine: the classic text sequence formats by number, a guess of a file's
// format from its lines, reading every sequence of a file (GenBank with its feature table and
// topology), and writing one sequence in a chosen format with GCG checksums.
//
// Numbers: 0 none, 1 IG, 2 GenBank, 3 NBRF, 4 EMBL, 5 GCG, 6 Strider text, 7 Fitch, 8 Pearson,
// 9 Zuker, 10 Olsen, 11/12 Phylip (written only), 13 plain text, 14 Pearson with quality numbers,
// 15 PHD (guessed only), 16 Pearson (written only). Reading 0, 11, 12 or 15 and above is error -8;
// a file with nothing after the skipped lines is error -2.
//
// All sequences are read in one pass over the file, so a file of many entries reads in linear
// time (each entry used to be found by scanning again from the start). The engine never reports a
// parse error: text that fits no format gives fewer letters or sequences.
#pragma once

#include "Main/FileFormats/Formats/FeatureImport.h"

#include <cstdint>
#include <string>
#include <vector>

class StdFile;

namespace Readseq {
constexpr int kNone = 0, kIG = 1, kGenBank = 2, kNBRF = 3, kEMBL = 4, kGCG = 5, kStrider = 6, kFitch = 7,
              kPearson = 8, kZuker = 9, kOlsen = 10, kPhylip = 11, kPhylip3 = 12, kPlain = 13,
              kPearsonNumbers = 14, kPhd = 15, kPearson2 = 16;
constexpr int kErrorCannotRead = -8;
constexpr int kErrorNoData = -2;
} // namespace Readseq

struct ReadseqSequence {
    std::string title;
    std::string letters;
    std::vector<FeatureImportRecord> features; // GenBank only
    bool circular = false;                     // GenBank only
};

// The format number and the lines to skip (a mail header); the file is rewound.
int GuessReadseqFormat(StdFile& file, int& linesToSkip);
int GuessReadseqFormatAndRewind(StdFile& file);
// 0 other, 1 DNA, 2 RNA, 3 mostly nucleotides, 4 protein, 5 numbers.
int ClassifySequenceLine(const char* text, std::size_t length);
bool IsSequenceLetter(unsigned char c);

// Every sequence of the file in that format; answers 0 or the engine's error. The file is rewound.
int ReadseqReadAllSequences(StdFile& file, int linesToSkip, int format, std::vector<ReadseqSequence>& sequences);

// Writes one sequence; answers the number of sequence lines written. description may be empty;
// dateText empty gives "(today)"; features and circular are used by GenBank only.
int WriteSequenceAsText(StdFile& file, const char* letters, std::int32_t count, int format, const std::string& name,
                        const std::string& description, const std::string& secondText, const std::string& dateText,
                        const std::vector<FeatureImportRecord>& features, bool circular);
std::uint16_t GcgChecksum(const char* text, std::size_t length);
void WriteFeatureTableEntry(StdFile& file, const FeatureImportRecord& record);
