// Opening a page of the application's help book by its topic name: the page "ind" + topic +
// ".html" in the book's folder "Readweaver Help", beside the program. The book is registered
// anew on every call; a book that cannot be registered is skipped silently and the page is still
// asked for. Nothing is reported when the page cannot be shown.
#pragma once

#include <string>

inline constexpr const char* kHelpBookVersion = "1.0.0";

// "Readweaver 1.0.0 Help".
std::string HelpBookName();
// "Readweaver Help/ind" + topic + ".html".
std::string HelpTopicPagePath(const std::string& topic);
void OpenHelpTopic(const char* topic);
