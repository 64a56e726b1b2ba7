// The external data home.
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/Folders.h"

namespace {

// A stored home that still names something.
Path ExistingPath(const std::string& text)
{
    const Path path(text);
    return !path.empty() && path.exists() ? path : Path();
}

} // namespace

Path GetDefaultExternalDataHome()
{
    return SpecialFolderPath(kApplicationSupportFolderType, true);
}

Path GetExternalDataHome()
{
    CentralizedPreferenceManager& table = ThePreferenceTable();
    if (!table.GetUserStore())
        return GetDefaultExternalDataHome();
    const Path stored = table.GetPath("MRUforExternalDataHome", Path());
    if (!stored.empty() && stored.exists())
        return stored;
    // The homes older versions stored; an old colon-separated volume path names nothing here.
    for (const char* key : {"BrindleWorksHomeFolder", "BrindleWorksHome"}) {
        const std::string text = table.GetString(key);
        if (text.find(':') != std::string::npos)
            continue;
        const Path older = ExistingPath(text);
        if (!older.empty()) {
            table.SetPath("MRUforExternalDataHome", older);
            return older;
        }
    }
    return GetDefaultExternalDataHome();
}

void SetExternalDataHome(const Path& home)
{
    ThePreferenceTable().SetPath("MRUforExternalDataHome", home);
}

Path GetMakerFolder()
{
    return GetExternalDataHome() / "Brindle Works";
}

Path GetProductSupportFolder()
{
    const Path folder = GetMakerFolder() / "Readweaver";
    folder.createDirectories();
    return folder;
}

Path TakeChosenExternalDataHome(const Path& chosen)
{
    if (chosen.utf8().size() <= MaxExternalDataHomeLength)
        return chosen;
    ShowMessageAlert("\nThe chosen path exceeds the maximum number of characters for saving data.\n\nResetting to default home "
                     "directory.");
    return GetDefaultExternalDataHome();
}
