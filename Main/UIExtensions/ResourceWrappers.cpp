// The resource file and region wrappers (see the header).
#include "Main/UIExtensions/ResourceWrappers.h"

#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

namespace {

// The current resource file comes back however an operation ends.
struct CurrentResourceFileKeeper {
    // Saved when the keeper is constructed, so it must be declared before UseResFile switches
    // files.
    ResFileRefNum saved = CurResFile();
    ~CurrentResourceFileKeeper() { UseResFile(saved); }
};

} // namespace

CResourceFile::CResourceFile(const FSSpec* spec)
{
    SpecifyFileSpec(spec);
}

CResourceFile::~CResourceFile() = default;

OSErr CResourceFile::CreateResourceForkIfFileExists()
{
    // FSpCreateResFile would make a new file if none existed, so FSpGetFInfo goes first and a
    // missing file ends here. The type and creator it read are passed back unchanged.
    FSSpec spec;
    GetFileSpec(&spec);
    FInfo info{};
    if (const OSErr error = FSpGetFInfo(&spec, &info); error != noErr)
        return Keep(error);
    FSpCreateResFile(&spec, info.fdCreator, info.fdType, smSystemScript);
    return Keep(ResError());
}

Handle CResourceFile::GetResource(ResType type, ResID id)
{
    CurrentResourceFileKeeper keeper;
    UseResFile(GetRefNum());
    Handle resource = Get1Resource(type, id);
    // The result is read before the keeper's destructor runs, because UseResFile sets ResError
    // itself.
    Keep(ResError());
    return resource;
}

OSErr CResourceFile::AddResource(ResType type, ResID id, ConstStr255Param name, const void* data, long size)
{
    CurrentResourceFileKeeper keeper;
    UseResFile(GetRefNum());
    Handle copy = nullptr;
    if (const OSErr error = PtrToHand(data, &copy, size); error != noErr)
        return Keep(error);
    ::AddResource(copy, type, id, name);
    OSErr error = ResError();
    if (error == noErr) {
        // SetResAttrs replaces the whole attribute set, so ChangedResource follows it to mark the
        // resource for writing again.
        SetResAttrs(copy, resPurgeable);
        ChangedResource(copy);
        error = ResError();
        if (error == noErr) {
            WriteResource(copy);
            error = ResError();
        }
        UpdateResFile(GetRefNum());
        if (error == noErr)
            error = ResError();
        // Once added, the handle belongs to the resource map and is released through it. After a
        // failed add it is still a plain handle, hence DisposeHandle below.
        ReleaseResource(copy);
    } else {
        DisposeHandle(copy);
    }
    return Keep(error);
}

OSErr CResourceFile::WriteChangedResource(Handle resource)
{
    const SInt8 state = HGetState(resource);
    // Keeps the handle from being purged between the change mark and the write. The caller's own
    // state comes back below on success and failure alike.
    HNoPurge(resource);
    ChangedResource(resource);
    OSErr error = ResError();
    if (error == noErr) {
        WriteResource(resource);
        error = ResError();
    }
    HSetState(resource, state);
    return Keep(error);
}

OSErr CResourceFile::UpdateFile()
{
    UpdateResFile(GetRefNum());
    return Keep(ResError());
}

OSErr CResourceFile::RemoveResource(Handle resource)
{
    ::RemoveResource(resource);
    const OSErr error = ResError();
    if (error != noErr)
        return Keep(error);
    // The removal reaches the disk only with this update. The handle's memory is not freed here.
    return UpdateFile();
}

CRegion::CRegion(RgnHandle region) : fRegion(NewRgn())
{
    if (region)
        CopyRgn(region, fRegion);
}

CRegion::~CRegion()
{
    DisposeRgn(fRegion);
}

bool CRegion::IsEmpty() const
{
    return !fRegion || EmptyRgn(fRegion);
}

bool CRegion::IsRectangular() const
{
    if (IsEmpty())
        return false;
    const Rect bounds = GetBounds();
    // The region is compared with one built from its own bounds: an L shape has the same bounds as
    // its enclosing box but is not equal to it.
    RgnHandle box = NewRgn();
    RectRgn(box, &bounds);
    const bool rectangular = EqualRgn(box, fRegion);
    DisposeRgn(box);
    return rectangular;
}

Rect CRegion::GetBounds() const
{
    Rect bounds{};
    if (fRegion)
        (void)GetRegionBounds(fRegion, &bounds);
    return bounds;
}
