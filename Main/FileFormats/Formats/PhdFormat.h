// The PHD reader's process-wide switch: while on (the default), base lines whose letter is 'x' are
// left out and split the read, of which the longer part is kept (the part before on a tie). The
// assembly reader switches it off while it imports the PHD files of an assembly.
#pragma once

extern bool gPhdDropXBases;
