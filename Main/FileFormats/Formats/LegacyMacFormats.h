// Single-sequence files of older Macintosh programs: GeneJockey and Genentech text, GeneWorks and
// MacVector binary files (one fragment each), and the Genentech content test the readseq
// recognizer calls.
//
// Not supported: Genentech comments that mark letters and MacVector feature records become
// features only once items carry feature lists; until then they are not imported.
#pragma once

#include <string>

class StdFile;

// Answers 0 and sets found, or the code of the failure met (found false). The file is rewound.
int RecognizeGenentech(StdFile& file, bool& found);
