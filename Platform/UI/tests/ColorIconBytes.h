// Test fixture: the bytes of a small 'cicn' resource, 8 bits a pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace testicons {

struct Colour {
    std::uint16_t red, green, blue;
};

// width x height pixels, each an index into colours; a pixel whose mask bit is clear is
// transparent (maskOn(x, y) false).
template <typename Index, typename Mask>
std::vector<unsigned char> colorIconBytes(int width, int height, const std::vector<Colour>& colours, Index index, Mask maskOn)
{
    std::vector<unsigned char> b;
    auto put16 = [&b](int v) {
        b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        b.push_back(static_cast<unsigned char>(v & 0xFF));
    };
    auto put32 = [&](long v) {
        put16(int((v >> 16) & 0xFFFF));
        put16(int(v & 0xFFFF));
    };
    auto bounds = [&] {
        put16(0);
        put16(0);
        put16(height);
        put16(width);
    };
    int pixRow = width, bitRow = (width + 15) / 16 * 2;
    // Pixel map: base address, row bytes (top bit set), bounds, version, pack type, pack size,
    // resolutions, pixel type, pixel size, component count and size, plane bytes, table, reserved.
    put32(0);
    put16(0x8000 | pixRow);
    bounds();
    put16(0);
    put16(0);
    put32(0);
    put32(72L << 16);
    put32(72L << 16);
    put16(0);
    put16(8);
    put16(1);
    put16(8);
    put32(0);
    put32(0);
    put32(0);
    for (int map = 0; map < 2; ++map) {  // mask and one-bit image
        put32(0);
        put16(bitRow);
        bounds();
    }
    put32(0);  // the data handle's slot
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < height; ++y)
            for (int byte = 0; byte < bitRow; ++byte) {
                unsigned char bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = byte * 8 + bit;
                    if (x < width && maskOn(x, y))
                        bits |= static_cast<unsigned char>(0x80 >> bit);
                }
                b.push_back(bits);
            }
    put32(0);
    put16(0);
    put16(int(colours.size()) - 1);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        put16(int(i));
        put16(colours[i].red);
        put16(colours[i].green);
        put16(colours[i].blue);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.push_back(static_cast<unsigned char>(index(x, y)));
    return b;
}

}  // namespace testicons
