// The bridge library starts CorvantServer with its standard error on /dev/null; when the
// environment names a file in CORVANT_LOG, every Qt message (the corvant.* categories included)
// is appended there instead, one line each, so a companion's work can be followed.
#pragma once

// Installs the handler when CORVANT_LOG is set and the file opens; else leaves Qt's own.
void installLogFileFromEnvironment();
