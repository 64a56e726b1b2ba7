/*
 * Turns folders into locations and checks them against the catalogue; the two Find functions throw
 * CException on failure, while the others return the platform's error code. A folder's own FSSpec
 * names it within its parent, so FolderInside asks the catalogue for the folder's id and answers
 * with that id and an empty name. FindScriptsFolder ends in that step, whereas
 * FindPreferencesFolder gets the id straight from the platform. Resolving an alias stands apart
 * from this and can show a timed notice around the search.
 */
#include "Main/UIExtensions/FolderHelpers.h"

#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/Folders.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Dialogs.h"

#include <cstring>

namespace {

// The catalogue entry of a location; an empty name designates the folder itself.
OSErr LookUp(const FSSpec& location, CInfoPBRec* block)
{
    *block = CInfoPBRec{};
    // A local copy, because the catalogue call can write a name back through ioNamePtr and
    // location is const. The pointer is cleared afterwards since this buffer ends with the
    // function.
    Str255 name;
    std::memcpy(name, location.name, std::size_t(location.name[0]) + 1);
    block->hFileInfo.ioNamePtr = name;
    block->hFileInfo.ioVRefNum = location.vRefNum;
    block->hFileInfo.ioDirID = location.parID;
    block->hFileInfo.ioFDirIndex = location.name[0] == 0 ? -1 : 0;
    const OSErr error = PBGetCatInfoSync(block);
    block->hFileInfo.ioNamePtr = nullptr;
    return error;
}

} // namespace

void FindPreferencesFolder(FSSpec* location)
{
    SInt16 volume = 0;
    SInt32 folder = 0;
    if (OSErr error = FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &volume, &folder); error != noErr)
        throw CException(error);
    *location = FSSpec{};
    location->vRefNum = volume;
    location->parID = folder;
}

bool FindScriptsFolder(FSSpec* location, bool create)
{
    const Path scripts = ApplicationFolderPath().parent() / kScriptsFolderName;
    FSSpec spec{};
    OSErr error = FSSpecFromPOSIXPath(scripts.utf8(), &spec);
    // The spec that came back with fnfErr is the one the folder is created from.
    if (error == fnfErr) {
        if (!create)
            return false;
        SInt32 created = 0;
        if (OSErr made = FSpDirCreate(&spec, smSystemScript, &created); made != noErr)
            throw CException(made);
        error = noErr;
    }
    if (error != noErr)
        throw CException(error);
    if (OSErr inside = FolderInside(spec, location); inside != noErr)
        throw CException(inside);
    return true;
}

OSErr FolderInside(const FSSpec& folder, FSSpec* location)
{
    CInfoPBRec block;
    if (OSErr error = LookUp(folder, &block); error != noErr)
        return error;
    *location = FSSpec{};
    // Folder and location must be different objects, as location is already cleared when folder is
    // read here. On a failed lookup location stays untouched.
    location->vRefNum = folder.vRefNum;
    location->parID = block.dirInfo.ioDrDirID;
    return noErr;
}

OSErr GetCatalogStatus(const FSSpec& location)
{
    CInfoPBRec block;
    return LookUp(location, &block);
}

OSErr NewAliasIfAvailable(const FSSpec* from, const FSSpec* target, AliasHandle* alias)
{
    return NewAlias(from, target, alias);
}

OSErr ResolveAliasRecord(bool, bool showNotice, AliasHandle alias, FSSpec* target, bool* updated)
{
    if (updated)
        *updated = false;
    if (!alias || !target)
        return paramErr;
    UInt32 shownAt = 0;
    if (showNotice) {
        // The name of what is looked for: the record's last path component.
        const std::string record(*alias, std::size_t(GetHandleSize(alias)));
        // A record ending in "Data:Reads" shows "Reads"; without a separator the whole record is
        // shown.
        const std::size_t cut = record.find_last_of("/:");
        Str255 name;
        StringToPascal(cut == std::string::npos ? record : record.substr(cut + 1), name);
        ParamText(name, nullptr, nullptr, nullptr);
        shownAt = ShowTimedNotice(kAliasSearchNotice);
    }
    Boolean changed = false;
    const OSErr error = ResolveAlias(nullptr, alias, target, &changed);
    // Closed before the error is returned, so a failed search also takes its notice down.
    if (showNotice)
        CloseTimedNotice(0);
    (void)shownAt;
    if (updated)
        *updated = changed;
    return error;
}
