// The reads input of the read-mapping and assembly front ends (one reads file, or two for paired
// reads in separate files) and the texts that say which files a run used: the phrase the tool
// services put into their run descriptions and the lines at the head of the option summaries;
// and the input of one bin of a multiplex run, which keeps the shape of the whole run's input.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <string>

struct ReadsInput {
    Path firstReadsFile;
    Path secondReadsFile; // empty when the reads are in one file
    bool isPaired = false; // the first file holds paired reads

    // " from P", or " from P and Q" with a second file; the first file is written even when empty.
    std::string SourcesPhrase() const;
    // "Reads file 1: P", and "\nReads file 2: Q" with a second file; no line feed at the end.
    std::string FilesDescription() const;
};

// A bin's input: its first file where the run has a first file, its second where the run has a
// second, else empty paths; paired as the run is.
ReadsInput MakeBinReadsInput(const ReadsInput& runInput, const Path& binFirstFile, const Path& binSecondFile);
