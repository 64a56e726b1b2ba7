// Reads input descriptions (see the header).
#include "Main/Translation/Dialogs/ReadsInput.h"

// Builds the texts that name a run's files and the input of one bin. The second path alone decides
// whether a second file is mentioned; isPaired is copied but never consulted.
std::string ReadsInput::SourcesPhrase() const
{
    std::string phrase = " from " + firstReadsFile.asString();
    if (secondReadsFile)
        phrase += " and " + secondReadsFile.asString();
    return phrase;
}

std::string ReadsInput::FilesDescription() const
{
    std::string text = "Reads file 1: " + firstReadsFile.asString();
    if (secondReadsFile)
        text += "\nReads file 2: " + secondReadsFile.asString();
    return text;
}

ReadsInput MakeBinReadsInput(const ReadsInput& runInput, const Path& binFirstFile, const Path& binSecondFile)
{
    ReadsInput bin;
    // The run's paths serve only as switches here: with no second file in the run, binSecondFile
    // is dropped even when it is given.
    bin.firstReadsFile = runInput.firstReadsFile ? binFirstFile : Path();
    bin.secondReadsFile = runInput.secondReadsFile ? binSecondFile : Path();
    bin.isPaired = runInput.isPaired;
    return bin;
}
