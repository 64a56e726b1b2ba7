// How CorvantServer reports a failed HXASSERT: a modal warning box on the GUI thread, after which
// the caller carries on with a neutral result. Off the GUI thread (the arrival gate) and where no
// user can answer a box (the offscreen platform), the report is logged as critical instead; a
// programming error never ends the process.
#pragma once

#include "Utilities/Assert.h"

#include <QString>

class GuiAssertFailureReporter : public HXUtilities::AssertFailureReporter {
public:
    void assertFailure(const char* message, const char* file, int line) override;

    // "%1\n%2(%3)" with the file shortened by everything up to and including "foundation" and
    // the character after it.
    static QString reportText(const char* message, const char* file, int line);
};
