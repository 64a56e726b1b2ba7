// The save dialog answered in the standard-file reply record.
#include "Main/ObjectStore/UI/SaveDialog.h"

#include <algorithm>
#include <cstring>

namespace {

// The creator code of the application's documents.
constexpr OSType kApplicationCreator = 0xA447454C;
// The longest default name offered: the older file systems' limit.
constexpr unsigned char kLongestDefaultName = 31;
// The flag added to the default options, as the dialog has always done.
constexpr NavDialogOptionFlags kSaveDialogFlag = 0x00000001;

// Copies a length-prefixed text and stores the shortened length with it: a 40-character name with
// a limit of 31 keeps its first 31. A null source gives an empty text, and no zero byte is added.
void CopyPascal(ConstStr255Param from, unsigned char* to, unsigned char longest)
{
    if (!from) {
        to[0] = 0;
        return;
    }
    const unsigned char length = std::min(from[0], longest);
    to[0] = length;
    std::memcpy(to + 1, from + 1, length);
}

}  // namespace

void ClearSaveReply(StandardFileReply* reply)
{
    if (reply)
        *reply = StandardFileReply{};
}

void FillSaveReply(const NavReplyRecord* navReply, StandardFileReply* reply)
{
    if (!reply)
        return;
    // Clearing first means each early return below leaves zeros in the fields not yet filled.
    ClearSaveReply(reply);
    if (!navReply)
        return;
    reply->sfGood = navReply->validRecord;
    reply->sfReplacing = navReply->replacing;
    reply->sfScript = navReply->keyScript;
    // The flags and script are already copied, so an invalid record still reports them but leaves
    // sfFile empty.
    if (!navReply->validRecord)
        return;
    long count = 0;
    if (AECountItems(&navReply->selection, &count) != noErr || count < 1)
        return;
    FSSpec spec{};
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    // The file is taken only when a whole FSSpec came back; spec is a local so that a failed or
    // partial read never reaches the reply.
    if (AEGetNthPtr(&navReply->selection, 1, typeFSS, &keyword, &type, &spec, sizeof spec, &size) == noErr &&
        size == Size(sizeof spec))
        reply->sfFile = spec;
}

void PutFileDialog(ConstStr255Param prompt, ConstStr255Param defaultName, StandardFileReply* reply)
{
    if (!reply)
        return;
    ClearSaveReply(reply);
    // The reply is already cleared, so a failed load reads as a save that was not confirmed.
    if (NavLoad() != noErr)
        return;
    NavDialogOptions options{};
    if (NavGetDefaultDialogOptions(&options) != noErr) {
        // Drops anything a failed call may have written before the flag is set.
        options = NavDialogOptions{};
        options.dialogOptionFlags = kSaveDialogFlag;
    } else {
        options.dialogOptionFlags |= kSaveDialogFlag;
    }
    CopyPascal(prompt, options.message, 255);
    CopyPascal(defaultName, options.savedFileName, kLongestDefaultName);
    NavReplyRecord navReply{};
    if (NavPutFile(nullptr, &navReply, &options, nullptr, 0, kApplicationCreator, nullptr) == noErr)
        FillSaveReply(&navReply, reply);
    // Runs whether or not the dialog succeeded, and must follow FillSaveReply, which still reads
    // the selection held by navReply.
    NavDisposeReply(&navReply);
}
