// What the application's and the scripting's open-documents handlers share: the event's file list.
#pragma once

#include "Platform/Files.h"
#include "Platform/UI/AppleEvents.h"

#include <vector>

// The files an open- or print-documents event names, as FSSpec records appended to `specs`.
// Answers the error of reading the event's file list (noErr when it has one; what a missing list
// means is the caller's); a list item that names no file throws its error as CException. Paths and
// file URLs from another process become FSSpec records here.
OSErr ReadEventFileList(const AppleEvent* event, std::vector<FSSpec>& specs);
