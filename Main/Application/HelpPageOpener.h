// The project window's and the application's help commands open their pages as every window's
// do: through the help book's opener, which says when a page cannot be shown.
#pragma once

#include "Main/Reports/HelpTopics.h"
