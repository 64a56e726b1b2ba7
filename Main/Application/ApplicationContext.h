// Small pieces the application's windows and commands share: the version text of the About
// dialogs, the abstract request context the web sequence search derives from (AppContext.h, below
// this library, where the browser launcher takes it), and the user's standard folders (the
// Documents folder, where the developer reports go).
//
// Not here: the read-only text view of the notice window and its pagination for printing, which
// belongs with the notice window in the user-interface library below this one.
#pragma once

#include "Main/UIExtensions/AppContext.h"
#include "Main/UIExtensions/BuildNumber.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>

// The short version of the application's 'vers' resource 1, then " - Build 46289", as a Pascal
// string cut to 255 characters; "?" stands for the short version when there is no resource.
void VersionString(unsigned char* text);

constexpr std::int16_t kDocumentsFolderKind = 9;
constexpr std::uint32_t kUserDomainMask = 1;
// The first path of the standard folder of that kind in the domain, with "~" expanded; empty when
// there is none. Only the Documents folder (kind 9) of the user's domain (mask 1) is known. The
// folder is not created.
std::string StandardFolderPath(std::int16_t folderKind, std::uint32_t domainMask);
std::string UserDocumentsFolderPath();
