// Whether this process may make a web view. As root the web engine runs only with its sandbox
// switched off (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among the program's arguments or in
// QTWEBENGINE_CHROMIUM_FLAGS); otherwise it ends the whole process the moment the first view is
// made, taking every window and unsaved piece of work with it. The programs ask before they make
// one and show the rest of their work without it.
#pragma once

class QString;

// When a web view cannot be made, `why` (if given) says so in a sentence for the user.
bool webViewCanStart(QString* why = nullptr);
