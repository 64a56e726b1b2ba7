// How a sequence window screens its item for vector sequence (command 10051): the vector manager
// and the vector trim window live with trimming, above this library, which installs the screen when
// it is set up. Without one, or while the manager holds no usable vector, the window does not offer
// the command and passes it on to its document's base.
#pragma once

#include "Platform/UI/Windows.h"

#include <functional>

class CPersistentAlignment;

struct SequenceVectorScreen {
    // True while a vector manager exists and holds at least one usable vector.
    std::function<bool()> hasVectors;
    // Screens the one item (a new list holding it) and shows what was found, its alerts over
    // `parent`. Failures are reported by the screen itself.
    std::function<void(CPersistentAlignment& item, WindowPtr parent)> screen;
};

// An empty screen removes it; answers the one installed before.
SequenceVectorScreen InstallSequenceVectorScreen(SequenceVectorScreen screen);
const SequenceVectorScreen& TheSequenceVectorScreen();
