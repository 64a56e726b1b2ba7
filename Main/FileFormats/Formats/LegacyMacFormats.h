// Single-sequence files of older Macintosh programs: GeneJockey and Genentech text, GeneWorks and
// MacVector binary files (one fragment each), and the Genentech content test the readseq
// recognizer calls. Genentech comments after the first letter mark that letter with a feature
// (key "Gtch") and features are written back as such comments; MacVector feature records become
// features (key "MacVector").
#pragma once

#include <string>

class StdFile;

// Answers 0 and sets found, or the code of the failure met (found false). The file is rewound.
int RecognizeGenentech(StdFile& file, bool& found);
