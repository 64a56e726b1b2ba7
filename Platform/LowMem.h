// The few process-wide values that classic code reads from the toolbox's globals: the running
// application's name, and the international resources that text comparison may be given.
#pragma once

#include "Platform/MacTypes.h"

#include <string>

// The application's name as a Pascal string (Mac OS Roman): the name set with
// Platform::SetApplicationName, else the executable's file name. Valid for the whole process.
StringPtr LMGetCurApName();
// The international resource of the given number (0 formats, 1 dates, 2 sorting, 4 tokens):
// a handle owned by the system that the caller must not dispose. Our collation is built in
// (TextUtils.h), so the handle only stands for the table; nil for numbers we have none for.
Handle GetIntlResource(short theID);

namespace Platform {
void SetApplicationName(const std::string& utf8Name);
}  // namespace Platform
