// Core Foundation style preferences: typed values (strings, numbers, booleans, data, arrays,
// dictionaries) under text keys, one domain per application, kept in a property-list file under
// $XDG_CONFIG_HOME (else ~/.config): <config>/Readweaver/<application id>.plist.
//
// Changes are held in memory until CFPreferencesAppSynchronize, which merges them into the file
// as it is on disk at that moment (so that another process's keys survive), writes it
// atomically (a temporary file of its own, sync, rename) and reads back the whole domain.
// Processes share a domain safely: the read-merge-write holds an advisory lock (flock) on
// <name>.plist.lock beside the domain, and readers never see a half-written file. A file that
// still does not parse when read under that lock is damaged: it is set aside as
// <name>.plist.damaged and the domain starts empty, rather than failing forever.
// Calls are thread-safe. Not supported: domains on file systems without flock locks (there
// synchronising answers false), and change notification between processes.
#pragma once

#include "Platform/CFString.h"

#include <string>
#include <vector>

// The application that the current process is; its domain is Readweaver's unless
// Platform::SetPreferencesApplicationID says otherwise.
extern const CFStringRef kCFPreferencesCurrentApplication;

// A copy of the value (the caller releases it), or null when the key has none. A key the user's
// domain lacks is looked up in the site's defaults (Platform::SiteDefaultsFilePaths), which no
// call here ever writes.
CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID);
// Sets the key; a null value removes it. Values of other kinds than the supported ones are
// refused (the call does nothing).
void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID);
Boolean CFPreferencesAppSynchronize(CFStringRef applicationID);
Boolean CFPreferencesGetAppBooleanValue(CFStringRef key, CFStringRef applicationID, Boolean* keyExistsAndHasValidFormat);
CFIndex CFPreferencesGetAppIntegerValue(CFStringRef key, CFStringRef applicationID, Boolean* keyExistsAndHasValidFormat);

namespace Platform {
void SetPreferencesApplicationID(const std::string& applicationID);
// The file that holds an application's domain.
std::string PreferencesFilePath(const std::string& applicationID);
// The site-wide default files of an application's domain, the most important first: the same
// file name under each folder of $XDG_CONFIG_DIRS (/etc/xdg when unset), so that an
// administrator can preset a value, a port range for instance, for every user of the machine.
std::vector<std::string> SiteDefaultsFilePaths(const std::string& applicationID);
// Forgets every domain held in memory (tests use it to see what a new process would see).
void ResetPreferencesCache();
}  // namespace Platform
