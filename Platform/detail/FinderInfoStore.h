// Internal to Platform: where a file's finder information (type, creator, flags) lives on a
// POSIX file system. Not for use outside Platform/.
//
// The 32 bytes (FInfo then FXInfo, big-endian, toolbox field order) go into the extended
// attribute "user.rw.finfo". Where the file system refuses user extended attributes (or for a
// symbolic link, which cannot carry them), they go into the sidecar file ".<name>.rwfinfo" in
// the same directory. Readers look at the attribute first, then the sidecar. Where ".<name>"
// and the suffix would pass the 255 bytes a file name may have, the sidecar is
// ".<start of name>~<hash of name><suffix>" instead.
//
// A file's resource part (its resource fork) is a resource container in the sidecar
// ".<name>.rwrsrc" (Resources.h). Both kinds of sidecar travel with their file.
#pragma once

#include "Platform/Files.h"

#include <string>

namespace Platform::detail {

constexpr const char* kFinderInfoAttribute = "user.rw.finfo";
constexpr const char* kFinderInfoSuffix = ".rwfinfo";
constexpr const char* kResourceForkSuffix = ".rwrsrc";

// False when neither the attribute nor a sidecar exists (the caller then answers zeros).
bool readFinderInfo(const std::string& path, FInfo& info, FXInfo& extended);
OSErr writeFinderInfo(const std::string& path, const FInfo& info, const FXInfo& extended);
std::string finderInfoSidecarPath(const std::string& path);
std::string resourceForkPath(const std::string& path);
// True for the name of either kind of sidecar (catalogue enumeration hides them).
bool isSidecarName(const std::string& leafName);
// Keep both sidecars with their file; missing sidecars are not an error.
void moveSidecars(const std::string& oldPath, const std::string& newPath);
void removeSidecars(const std::string& path);
// For tests: behave as on a file system that refuses user extended attributes.
void setExtendedAttributesRefused(bool refused);

}  // namespace Platform::detail
