// The external data home.
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/Folders.h"

// Passes the folder questions on to the shared preference table, so nothing is cached here; the
// check of a newly chosen home only returns a path, which the caller must store itself.
Path GetDefaultExternalDataHome()
{
    return ThePreferenceTable().GetDefaultExternalDataHome();
}

Path GetExternalDataHome()
{
    return ThePreferenceTable().GetExternalDataHome();
}

void SetExternalDataHome(const Path& home)
{
    ThePreferenceTable().SetMRUforExternalDataHome(home);
}

Path GetMakerFolder()
{
    return ThePreferenceTable().GetMakerFolder();
}

Path GetProductSupportFolder()
{
    return ThePreferenceTable().GetProductSupportFolder();
}

Path TakeChosenExternalDataHome(const Path& chosen)
{
    // The limit counts UTF-8 bytes, not characters: 184 still passes, 185 gives the alert and the
    // default home.
    if (chosen.utf8().size() <= MaxExternalDataHomeLength)
        return chosen;
    ShowMessageAlert("\nThe chosen path exceeds the maximum number of characters for saving data.\n\nResetting to default home "
                     "directory.");
    return GetDefaultExternalDataHome();
}
