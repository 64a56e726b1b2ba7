// Core Foundation style URLs, for file URLs above all: made from POSIX paths or URL texts and
// turned back into paths and file references. Paths are percent-encoded into the URL text and
// decoded out of it; a directory's URL ends with "/".
//
// Not supported: URL bases other than file URLs' own resolution, query and fragment parts in
// file paths, and the older colon-separated path style.
#pragma once

#include "Platform/CFString.h"
#include "Platform/Files.h"

using CFURLRef = const Platform::detail::CFObject*;

enum CFURLPathStyle : CFIndex {
    kCFURLPOSIXPathStyle = 0,
    kCFURLHFSPathStyle = 1,
};

CFTypeID CFURLGetTypeID();
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory);
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory);
// A URL from its text; a relative text is resolved against baseURL when one is given. Null when
// the text is not a URL (a character that must be percent-encoded, or an empty text).
CFURLRef CFURLCreateWithString(CFAllocatorRef allocator, CFStringRef URLString, CFURLRef baseURL);
CFURLRef CFURLCreateWithBytes(CFAllocatorRef allocator, const UInt8* URLBytes, CFIndex length,
                              CFStringEncoding encoding, CFURLRef baseURL);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef allocator, const FSRef* fsRef);
CFURLRef CFURLCopyAbsoluteURL(CFURLRef relativeURL);

CFStringRef CFURLGetString(CFURLRef anURL);
CFStringRef CFURLCopyScheme(CFURLRef anURL);
// The decoded path of a file URL, without a trailing "/" (except for "/" itself).
CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle);
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer, CFIndex maxBufLen);
CFStringRef CFURLCopyLastPathComponent(CFURLRef url);
CFStringRef CFURLCopyPathExtension(CFURLRef url);
Boolean CFURLHasDirectoryPath(CFURLRef anURL);
// The file reference of an existing item; false when nothing is there.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* fsRef);
