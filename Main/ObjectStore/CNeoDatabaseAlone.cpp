// Stand-alone databases opened by file name, directory or fsSpec.
#include "Main/ObjectStore/CNeoDatabaseAlone.h"

#include "Main/ObjectStore/CException.h"

#include "Platform/Aliases.h"

#include <cstring>

CNeoDatabaseAlone::~CNeoDatabaseAlone()
{
    try {
        if (IsOpen())
            Close(0);
    } catch (const CException&) {
        // The file keeps its last durable version.
    }
}

void CNeoDatabaseAlone::OpenByName(ConstStr255Param name, SInt16 volume)
{
    OpenInDirectory(name, volume, 0);
}

void CNeoDatabaseAlone::OpenInDirectory(ConstStr255Param name, SInt16 volume, SInt32 directory)
{
    FSSpec fsSpec{};
    const OSErr error = FSMakeFSSpec(volume, directory, name, &fsSpec);
    if (error != noErr && error != fnfErr)
        ThrowIfOSErr(error);
    OpenBySpec(fsSpec);
}

void CNeoDatabaseAlone::OpenFromReply(const StandardFileReply& reply)
{
    // The folder is taken from the reply too: without it the name would be looked up in the
    // default folder, and a file chosen anywhere else would not be the one opened.
    OpenInDirectory(reply.sfFile.name, reply.sfFile.vRefNum, reply.sfFile.parID);
}

void CNeoDatabaseAlone::OpenBySpec(const FSSpec& fsSpec)
{
    FSSpec resolved = fsSpec;
    Boolean isFolder = false;
    Boolean wasAliased = false;
    const OSErr error = ResolveAliasFile(&resolved, true, &isFolder, &wasAliased);
    if (error != noErr && error != fnfErr)
        ThrowIfOSErr(error);
    if (error == noErr && isFolder)
        throw CException(paramErr);
    SetFileSpec(resolved);
}
