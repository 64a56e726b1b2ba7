// The save dialog in the older reply record, for callers written against that record: the
// Navigation-style save dialog answers, and its reply is copied into a standard-file reply.
//
// These live beside the object store, not in it: they need the platform's user-interface level,
// which the store itself (also used by headless tools) does not link.
#pragma once

#include "Platform/StandardFile.h"
#include "Platform/UI/Navigation.h"

// Every field 0: not good, not replacing, no file, no script.
void ClearSaveReply(StandardFileReply* reply);
// The Navigation reply in the older record: good and replacing from its flags, the script from
// its keyboard script, and, when it is valid, the file location (FSSpec) of the first item of its
// selection (left cleared when there is none or it is not a file).
void FillSaveReply(const NavReplyRecord* navReply, StandardFileReply* reply);
// Asks for a file to save with the application's creator code. The prompt and the default name
// are Pascal strings; a default name of 32 characters or more is offered cut to 31. The reply is
// cleared first and stays so when the dialog cannot be shown or is cancelled; nothing is thrown.
void PutFileDialog(ConstStr255Param prompt, ConstStr255Param defaultName, StandardFileReply* reply);
