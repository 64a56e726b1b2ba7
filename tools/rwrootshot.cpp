// rwrootshot: the screen as the X server holds it, written as a PNG file.
//
//   rwrootshot <file.png> [x y width height]
//
// It reads the root window's pixels in one request, which is what a person's monitor would show.
// `xwd -root` and `import -window root` do not: where windows have colormaps of their own (every
// Qt window has one) they rebuild the screen window by window, and on the test displays they
// drew managed dialogs and pop-up menus black that the server itself held fully drawn.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void putBigEndian(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    putBigEndian(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// The shift that brings a colour mask's top bit to bit 7 of a byte.
int shiftOf(unsigned long mask)
{
    int top = 0;
    while (mask >> (top + 1))
        ++top;
    return top - 7;
}

// One colour channel of a pixel: its mask and the shift that mask needs, worked out once per
// picture. A screen holds millions of pixels, and a test build with the sanitizers turned on took
// a second a picture when each pixel worked its shifts out again.
struct Channel {
    unsigned long mask;
    int shift;
    explicit Channel(unsigned long m) : mask(m), shift(shiftOf(m)) {}
    unsigned char of(unsigned long pixel) const
    {
        const unsigned long bits = pixel & mask;
        return static_cast<unsigned char>(shift >= 0 ? bits >> shift : bits << -shift);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: rwrootshot <file.png> [x y width height]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "rwrootshot: cannot open the display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(DISPLAY unset)");
        return 1;
    }
    const int screen = DefaultScreen(display);
    int x = 0, y = 0, width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (argc == 6) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
    }
    XImage* image = width > 0 && height > 0
        ? XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap)
        : nullptr;
    if (!image) {
        std::fprintf(stderr, "rwrootshot: the area %d,%d %dx%d is not on the screen\n", x, y, width, height);
        XCloseDisplay(display);
        return 1;
    }
    // Rows of a filter byte and three bytes a pixel, written by index: the tests' build runs this
    // tool with the sanitizers turned on and without optimisation, where a push_back a byte cost
    // more than the rest of the picture.
    const std::size_t rowBytes = 1 + 3 * std::size_t(width);
    std::vector<unsigned char> rows(std::size_t(height) * rowBytes, 0);
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int row = 0; row < height; ++row) {
        unsigned char* out = rows.data() + std::size_t(row) * rowBytes + 1;  // after "no filter"
        for (int column = 0; column < width; ++column, out += 3) {
            const unsigned long pixel = XGetPixel(image, column, row);
            out[0] = red.of(pixel);
            out[1] = green.of(pixel);
            out[2] = blue.of(pixel);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);

    // zlib's fastest level: the roads keep a picture at many of their steps, and the default level
    // took about two and a half times the processor for a file a quarter smaller.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), Z_BEST_SPEED) != Z_OK) {
        std::fprintf(stderr, "rwrootshot: could not compress the picture\n");
        return 1;
    }
    packed.resize(packedSize);
    std::vector<unsigned char> header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "rwrootshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
