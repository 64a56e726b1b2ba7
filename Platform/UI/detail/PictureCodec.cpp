// Writing and reading the operations of a picture.
#include "Platform/UI/detail/PictureCodec.h"

#include "Platform/MacMemory.h"

#include <cstring>

namespace Platform::detail {

namespace {

#pragma pack(push, 2)
// Fixed part of a record's payload; textLength bytes of text and then areaCount Rects follow it.
// It is copied to and from the handle as raw bytes, so changing a field's order, type or packing
// makes pictures already written unreadable.
struct OpHeader {
    UInt8 kind;
    UInt8 face;
    Rect local;
    Point from, to;
    Point penSize;
    SInt16 mode, font, size, ovalWidth, ovalHeight;
    Pattern pattern;
    RGBColor fore, back;
    UInt16 textLength;
    UInt16 areaCount;
};
#pragma pack(pop)

// Highest kind the reader accepts; a kind numbered above it makes the whole picture fail to read.
constexpr UInt8 kLastKind = UInt8(DrawKind::Comment);

// Global to local by adding the bounds' origin: with portBounds.top at -100, a global v of 130
// becomes 30.
Point toLocal(const GrafPort& p, Point pt) { return Point{SInt16(pt.v + p.portBounds.top), SInt16(pt.h + p.portBounds.left)}; }
Rect toLocal(const GrafPort& p, Rect r)
{
    return Rect{SInt16(r.top + p.portBounds.top), SInt16(r.left + p.portBounds.left), SInt16(r.bottom + p.portBounds.top), SInt16(r.right + p.portBounds.left)};
}

void append(Handle h, const void* bytes, std::size_t n)
{
    if (n)
        PtrAndHand(bytes, h, long(n));
}

}  // namespace

// A new picture is the header alone, with picSize set to that size; null when the handle can't be
// allocated.
PicHandle NewPictureRecord(const Rect& frame)
{
    Handle h = NewHandleClear(sizeof(Picture));
    if (!h)
        return nullptr;
    Picture header{UInt16(sizeof(Picture)), frame};
    std::memcpy(*h, &header, sizeof header);
    return reinterpret_cast<PicHandle>(h);
}

void AppendToPicture(Handle picture, const DrawOp& op, const GrafPort& port)
{
    if (op.kind == DrawKind::CopyBits || op.kind == DrawKind::ScrollRect)
        return;  // pixels are not kept in our pictures
    OpHeader header{};
    header.kind = UInt8(op.kind);
    header.face = op.face;
    header.local = toLocal(port, op.global);
    header.from = toLocal(port, op.from);
    header.to = toLocal(port, op.to);
    header.penSize = op.penSize;
    header.mode = op.mode;
    header.font = op.font;
    header.size = op.size;
    header.ovalWidth = op.ovalWidth;
    header.ovalHeight = op.ovalHeight;
    header.pattern = op.pattern;
    header.fore = op.fore;
    header.back = op.back;
    // Both lengths are capped at 65535 to fit their fields, and the copying below uses the capped
    // values, so header and data agree.
    header.textLength = UInt16(std::min<std::size_t>(op.text.size(), 0xFFFF));
    header.areaCount = UInt16(std::min<std::size_t>(op.area.size(), 0xFFFF));
    // The count leaves out its own four bytes: 5 characters and 2 rectangles give sizeof header +
    // 5 + 16.
    UInt32 count = UInt32(sizeof header + header.textLength + header.areaCount * sizeof(Rect));
    append(picture, &count, sizeof count);
    append(picture, &header, sizeof header);
    append(picture, op.text.data(), header.textLength);
    for (std::size_t i = 0; i < header.areaCount; ++i) {
        Rect r = toLocal(port, op.area[i]);
        append(picture, &r, sizeof r);
    }
    // The handle is dereferenced afresh because appending may have moved its block. picSize keeps
    // only the low 16 bits (70000 bytes store 4464), so the reader goes by the handle's size.
    Picture pic;
    std::memcpy(&pic, *picture, sizeof pic);
    pic.picSize = UInt16(GetHandleSize(picture) & 0xFFFF);
    std::memcpy(*picture, &pic, sizeof pic);
}

// Operations are added to ops as they are parsed, so after a false return it may already hold the
// earlier records.
bool ReadPictureOps(PicHandle picture, std::vector<DrawOp>* ops, Rect* frame)
{
    auto h = reinterpret_cast<Handle>(picture);
    if (!h || !*h || !IsValidHandle(h))
        return false;
    Size total = GetHandleSize(h);
    if (total < Size(sizeof(Picture)))
        return false;
    Picture pic;
    std::memcpy(&pic, *h, sizeof pic);
    *frame = pic.picFrame;
    const char* bytes = *h;
    Size offset = sizeof(Picture);
    // A picture with nothing after its header succeeds with no operations.
    while (offset < total) {
        UInt32 count;
        if (total - offset < Size(sizeof count))
            return false;
        std::memcpy(&count, bytes + offset, sizeof count);
        offset += sizeof count;
        if (count < sizeof(OpHeader) || Size(count) > total - offset)
            return false;
        OpHeader header;
        std::memcpy(&header, bytes + offset, sizeof header);
        // The sizes must match exactly, so spare bytes are refused as well as missing ones.
        if (header.kind > kLastKind || UInt64(sizeof header) + header.textLength + UInt64(header.areaCount) * sizeof(Rect) != count)
            return false;
        DrawOp op;
        op.kind = DrawKind(header.kind);
        op.face = header.face;
        // Positions land in op.local, while op.global isn't set here.
        op.local = header.local;
        op.from = header.from;
        op.to = header.to;
        op.penSize = header.penSize;
        op.mode = header.mode;
        op.font = header.font;
        op.size = header.size;
        op.ovalWidth = header.ovalWidth;
        op.ovalHeight = header.ovalHeight;
        op.pattern = header.pattern;
        op.fore = header.fore;
        op.back = header.back;
        const char* cursor = bytes + offset + sizeof header;
        op.text.assign(cursor, header.textLength);
        cursor += header.textLength;
        for (UInt16 i = 0; i < header.areaCount; ++i) {
            Rect r;
            // Copied bytewise, since text of odd length leaves the rectangles unaligned.
            std::memcpy(&r, cursor, sizeof r);
            cursor += sizeof r;
            op.area.push_back(r);
        }
        ops->push_back(std::move(op));
        offset += count;
    }
    return true;
}

}  // namespace Platform::detail
