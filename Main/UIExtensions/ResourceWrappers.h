// Two small wrappers the preference store, the ambiguity codes and the variance tables use: a
// resource file whose every lookup and change is confined to that one file and whose last result
// code is kept, and an owned copy of a drawing region.
//
// CResourceFile throws nothing of its own: every operation returns the platform's result code and
// keeps it as LastError. A missing resource gives no handle; the caller reads LastError.
#pragma once

#include "Main/Framework/CFile.h"
#include "Platform/MacTypes.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <cstdint>

class CResourceFile : public CResFile {
public:
    explicit CResourceFile(const FSSpec* spec);
    ~CResourceFile() override;

    // Creates a resource fork in a file that exists; the Finder information's error (and nothing
    // created) when it does not.
    OSErr CreateResourceForkIfFileExists();
    // From this file alone, the previous current resource file current again afterwards.
    Handle GetResource(ResType type, ResID id);
    // A copy of the data added as a purgeable resource, written and the file updated.
    OSErr AddResource(ResType type, ResID id, ConstStr255Param name, const void* data, long size);
    OSErr WriteChangedResource(Handle resource);
    OSErr UpdateFile();
    OSErr RemoveResource(Handle resource);
    OSErr LastError() const { return fLastError; }

private:
    OSErr Keep(OSErr error) { return fLastError = error; }
    OSErr fLastError = noErr;
};

class CRegion {
public:
    // A new region holding a copy of the given one (an empty region for none).
    explicit CRegion(RgnHandle region);
    virtual ~CRegion();
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;

    // False for an empty region; else whether it is one rectangle.
    bool IsRectangular() const;
    bool IsEmpty() const;
    Rect GetBounds() const;
    RgnHandle Get() const { return fRegion; }

private:
    RgnHandle fRegion;
};
