// The application's help pages, shown so that a page that cannot be shown is said: the page file
// of the help book beside the program ("Readweaver Help/ind" + topic + ".html") is handed to the
// desktop's opener, which is watched at idle time; when the opener fails (no browser installed:
// it ends with a status other than 0) or cannot be started, and when the book lacks the page, a
// message names the file. Before issue 74 such a help command showed nothing and said nothing.
#pragma once

#include <string>

// Opens the topic's page; false when the page is missing or the opener did not start (said at
// once). An opener that starts and then fails is said when it has ended.
bool OpenHelpPageOrSay(const std::string& topic);
// The message for a page that could not be shown.
std::string HelpPageFailureMessage(const std::string& pageFile);
