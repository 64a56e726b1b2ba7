// Internal to Platform/UI: a picture's bytes. After the Picture header come records of
// {UInt32 byte count, payload}; a payload is one drawing operation in the recording port's local
// coordinates. Pictures can come from files and the scrap, so reading checks every length
// against the bytes the handle really has and refuses the picture on any mismatch.
#pragma once

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

#include <vector>

namespace Platform::detail {

PicHandle NewPictureRecord(const Rect& frame);
void AppendToPicture(Handle picture, const DrawOp& op, const GrafPort& port);
// The operations (coordinates in the picture's frame) and the frame; false when malformed.
bool ReadPictureOps(PicHandle picture, std::vector<DrawOp>* ops, Rect* frame);
// For an operation about to be recorded in the port's picture, with what the port's clip lets
// show of it (global coordinates): whether to record it. Pictures keep no clip, so the pages of a
// print job (Printing.cpp) keep it beside their picture, operation by operation, and leave out
// what the clip hides entirely (it would show on paper and be found in the PDF's text). Any
// other port records everything.
bool KeepOnPrintedPage(const GrafPort* port, DrawKind kind, const std::vector<Rect>& shown);

}  // namespace Platform::detail
