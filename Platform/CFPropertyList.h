// Core Foundation style property lists in their XML form: a root value of strings, numbers,
// booleans, data, arrays and dictionaries (with string keys) to bytes and back. The binary and
// the older text forms are not supported; asking for them fails.
#pragma once

#include "Platform/CFString.h"

enum CFPropertyListFormat : CFIndex {
    kCFPropertyListOpenStepFormat = 1,
    kCFPropertyListXMLFormat_v1_0 = 100,
    kCFPropertyListBinaryFormat_v1_0 = 200,
};
enum : CFOptionFlags {
    kCFPropertyListImmutable = 0,
    kCFPropertyListMutableContainers = 1,
    kCFPropertyListMutableContainersAndLeaves = 2,
};
using CFPropertyListMutabilityOptions = CFOptionFlags;
// Errors are described by a string here; callers test the result for null first.
using CFErrorRef = CFStringRef;

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format);
// The XML bytes of a property list; null (and *error set when asked) when the list holds a
// value a property list cannot hold or another format is asked for.
CFDataRef CFPropertyListCreateData(CFAllocatorRef allocator, CFPropertyListRef propertyList, CFPropertyListFormat format,
                                   CFOptionFlags options, CFErrorRef* error);
// Parses XML bytes; null (and *error set when asked) when they are not a property list. The
// containers it makes are mutable whatever the options say.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef allocator, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error);
// The older names of the same two calls.
CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef allocator, CFPropertyListRef propertyList);
CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef allocator, CFDataRef xmlData,
                                                  CFOptionFlags mutabilityOption, CFStringRef* errorString);
