// Calltally: writes the consensus of a SAM alignment against one reference, and its inserts.
//   Calltally byplurality|byinclusivity REFERENCE_LENGTH ALIGNMENT.sam CONSENSUS_FILE
#include "Calltally/CalltallyMain.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return Calltally::samConsensusMain(arguments, std::cerr);
}
