// Opening a page of the application's help book by its topic name: the page "ind" + topic +
// ".html" in the book's folder "Readweaver Help", beside the program, handed to the desktop's
// opener. The book is registered anew on every call. A page that cannot be shown is said: when
// the book lacks the page, when the opener cannot be started, and when it ends with a status
// other than 0 (no browser installed), which is learnt at idle time, a message names the file.
#pragma once

#include <string>

inline constexpr const char* kHelpBookVersion = "1.0.0";

// "Readweaver 1.0.0 Help".
std::string HelpBookName();
// "Readweaver Help/ind" + topic + ".html".
std::string HelpTopicPagePath(const std::string& topic);
// Opens the topic's page; false when the page is missing or the opener did not start (said at
// once). An opener that starts and then fails is said when it has ended.
bool OpenHelpPageOrSay(const std::string& topic);
void OpenHelpTopic(const char* topic);
// The message for a page that could not be shown.
std::string HelpPageFailureMessage(const std::string& pageFile);

// A web page (a search at a public service) in the user's browser, with the same care: an address
// that is not one, an opener that cannot start and an opener that ends with a status other than 0
// are each said in a message naming the address; false when that was known at once.
bool OpenWebPageOrSay(const std::string& url);
std::string WebPageFailureMessage(const std::string& url);
