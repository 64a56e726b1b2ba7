// Moved to the contig model, which its items and projects need without the assembly engine.
#pragma once
#include "Main/ContigModel/ProjectConsensusMethod.h"
