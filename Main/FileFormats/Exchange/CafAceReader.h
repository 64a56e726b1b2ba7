// Reads CAF and ACE assembly text into a CafAssembly. One scanner and one line grammar serve
// both; the mode, fixed for the whole text, selects where the two differ.
//
// The scanner never ends the process and never writes anywhere: characters it cannot place are
// skipped. Syntax errors are silent: the offending line is dropped up to its line end and reading
// goes on, so the records read before and after it stay. Lines of our own CAF files read back:
// in CAF mode the two-letter ACE line starts (RD, CO, DS, QA, AF, BQ) are not headers, and a
// header keyword without a colon never ends a body, so a base line that begins with such letters
// stays a base line. In ACE mode those starts count only when a blank or the line end follows.
#pragma once

#include "Main/FileFormats/Exchange/CafAssembly.h"

#include <memory>
#include <string_view>

// Token numbers of the reader's grammar, as its tables name them.
namespace CafToken {
enum : int {
    End = 0, Integer = 257, String = 258, Word = 259, DnaData = 260, QualityData = 261, PositionData = 262,
    Date = 264, AlignToScf = 265, Asped = 266, AssembledFrom = 267, BaseQuality = 268, BasePosition = 269,
    Clipping = 270, CloneVec = 271, Contig = 272, ContigOrder = 273, Dna = 274, Dye = 275, Forward = 278,
    Group = 279, GroupOrder = 280, InsertSize = 282, IsAssembly = 283, IsContig = 284, IsGroup = 285,
    IsRead = 286, IsVector = 287, LigationNo = 288, Padded = 289, Primer = 290, ProcessStatus = 291,
    Reverse = 292, ScfFile = 293, Sequence = 294, SeqVec = 295, SequencingVector = 296, Strand = 297,
    Tag = 298, Template = 299, Unpadded = 300, Stolen = 301, StadenId = 302, BaseCaller = 303,
    Comment = 304, Description = 305, Origin = 306, Numbering = 307, IsReference = 308, Qa = 310,
    Eol = 311,
};
}

// The whole text parsed; caf selects CAF (true) or ACE (false). Never throws for bad input.
std::unique_ptr<CafAssembly> ParseCafText(std::string_view text, bool caf);

// "first \"second\"": the two-argument forms of Primer and ProcessStatus.
std::string JoinQuoted(const std::string& first, const std::string& second);
