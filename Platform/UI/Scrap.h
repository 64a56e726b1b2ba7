// The scrap (clipboard): one current scrap holding at most one item per flavour type. The
// classic calls (ZeroScrap, PutScrap, GetScrap) and the flavour calls work on the same items.
// The on-screen level exchanges it with the X clipboard; headless it lives in the process.
#pragma once

#include "Platform/MacTypes.h"

#include <string>

using ScrapFlavorType = FourCharCode;
using ScrapFlavorFlags = UInt32;
using ScrapRef = struct OpaqueScrapRef*;

constexpr OSErr noScrapErr = -100;
constexpr OSErr noTypeErr = -102;
constexpr OSStatus internalScrapErr = -4988;
constexpr OSStatus noScrapPromiseKeeperErr = -4989;
constexpr OSStatus badScrapRefErr = -4990;
constexpr OSStatus duplicateScrapFlavorErr = -4991;
constexpr OSStatus scrapFlavorNotFoundErr = -102;
constexpr ScrapFlavorFlags kScrapFlavorMaskNone = 0;

constexpr ScrapFlavorType kScrapFlavorTypeText = 0x54455854;     // 'TEXT'
constexpr ScrapFlavorType kScrapFlavorTypeTextStyle = 0x7374796C; // 'styl'
constexpr ScrapFlavorType kScrapFlavorTypePicture = 0x50494354;  // 'PICT'

// Empties the scrap and counts a new scrap generation.
long ZeroScrap();
// Adds an item; a second item of the same type answers duplicateScrapFlavorErr.
long PutScrap(SInt32 byteCount, ResType theType, const void* source);
// Copies the item of that type into destination (a handle resized to fit; null only asks for
// the length); answers its length, or noTypeErr. *offset is 0.
long GetScrap(Handle destination, ResType theType, SInt32* offset);

OSStatus ClearCurrentScrap();
OSStatus GetCurrentScrap(ScrapRef* scrap);
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavorType, ScrapFlavorFlags flags, Size flavorSize, const void* flavorData);
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount);
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount, void* destination);
OSStatus GetScrapFlavorCount(ScrapRef scrap, UInt32* infoCount);

namespace Platform {

// Counts every change of the scrap (the generation the framework compares to notice that
// another program changed it).
UInt32 ScrapGeneration();

// Called after every change of the scrap (the on-screen level hands its text to the system's
// clipboard there); null removes it.
void SetScrapChangedHook(void (*hook)());
// Replaces the scrap with a text that another program put on the system's clipboard (Mac OS
// Roman), without calling the hook.
void TakeSystemScrapText(const std::string& macRoman);

}  // namespace Platform
