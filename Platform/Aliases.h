// Aliases: records that name a file so that it can be found again, and alias files (on POSIX,
// symbolic links). An alias record is our own: a handle holding "RWal", a version byte, a kind
// byte (1 POSIX path, 2 colon full path) and the path bytes. It is not the toolbox's format and
// is only read back by this layer.
#pragma once

#include "Platform/Files.h"

using AliasHandle = Handle;

// Follows an alias file (symbolic link) to its target, through chains when asked (at most 16
// links: a longer chain or a loop answers fnfErr). An FSSpec that is not an alias is
// left alone with wasAliased false. A missing target answers fnfErr.
OSErr ResolveAliasFile(FSSpec* theSpec, Boolean resolveAliasChains, Boolean* targetIsFolder, Boolean* wasAliased);

// An alias record of target (fromFile, for relative aliases, is accepted and ignored).
OSErr NewAlias(const FSSpec* fromFile, const FSSpec* target, AliasHandle* alias);
// An alias record of a full colon path ("tmp:run:a.rwp"), whether or not the file exists;
// the zone and server names are not used.
OSErr NewAliasMinimalFromFullPath(SInt16 fullPathLength, const void* fullPath, ConstStr32Param zoneName,
                                  ConstStr31Param serverName, AliasHandle* alias);
// Resolves a record to an FSSpec: noErr when the file exists, fnfErr when only its
// folder does (target is filled in), other errors as FSMakeFSSpec. wasChanged is always false.
OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* target, Boolean* wasChanged);
