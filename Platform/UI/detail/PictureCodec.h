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

}  // namespace Platform::detail
