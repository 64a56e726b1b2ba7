// The standard-file reply record: what a file dialog answers to code written for the older
// dialogs (whether a file was chosen, whether it exists, and its FSSpec).
#pragma once

#include "Platform/Files.h"
#include "Platform/MacTypes.h"

#pragma pack(push, 2)

struct StandardFileReply {
    Boolean sfGood;       // a file was chosen
    Boolean sfReplacing;  // the chosen file exists and will be replaced
    OSType sfType;
    FSSpec sfFile;
    ScriptCode sfScript;  // the script of the keyboard when the name was typed
    SInt16 sfFlags;
    Boolean sfIsFolder;
    Boolean sfIsVolume;
    SInt32 sfReserved1;
    SInt16 sfReserved2;
};
static_assert(sizeof(StandardFileReply) == 88, "a standard-file reply is 88 bytes");

#pragma pack(pop)
