// Paints the game's desktop icon from its own sprites: the robot beside a crate on a strip of ground,
// on the night-blue of the levels, 64 x 64 art pixels, written at 64 and 256 pixels (each art pixel a
// 4 x 4 square in the large one). The build runs it; the install puts the pictures under
// share/icons/hicolor.
//
//   pellimor_icon SPRITES_DIR OUT_64.png OUT_256.png
#include <cstdio>
#include <string>

#include "core/render/image.h"
#include "core/render/pixel_art_parser.h"

namespace {

using pel::Image;
using pel::Rgba8;

constexpr int kSize = 64;
constexpr int kRadius = 7;  // rounded corners

Rgba8 Over(Rgba8 dst, Rgba8 src) {
    const int a = src.a, ia = 255 - a;
    auto mix = [&](int s, int d) { return uint8_t((s * a + d * ia + 127) / 255); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), uint8_t(std::max<int>(dst.a, a))};
}

bool InsideRoundedSquare(int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
    auto corner = [](int v) { return v < kRadius ? kRadius - v : (v >= kSize - kRadius ? v - (kSize - kRadius - 1) : 0); };
    const int dx = corner(x), dy = corner(y);
    return dx * dx + dy * dy <= kRadius * kRadius;
}

// Inside the outline only, so a sprite running off the edge is cut by the rounded square.
bool Inner(int x, int y) {
    return InsideRoundedSquare(x - 1, y) && InsideRoundedSquare(x + 1, y) && InsideRoundedSquare(x, y - 1) &&
           InsideRoundedSquare(x, y + 1);
}

void Paint(Image& canvas, const Image& sprite, int left, int top) {
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x) {
            const Rgba8 s = sprite.Get(x, y);
            if (s.a == 0 || !Inner(left + x, top + y)) continue;
            canvas.Set(left + x, top + y, Over(canvas.Get(left + x, top + y), s));
        }
}

const Image* Frame(const pel::PixelArtDocument& doc, const char* name) {
    const pel::PixelArtFrame* f = doc.Find(name);
    if (!f) std::fprintf(stderr, "pellimor_icon: %s has no frame %s\n", doc.source.c_str(), name);
    return f ? &f->pixels : nullptr;
}

Image Enlarge(const Image& small, int factor) {
    Image big(small.width() * factor, small.height() * factor);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.Set(x, y, small.Get(x / factor, y / factor));
    return big;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pellimor_icon SPRITES_DIR OUT_64.png OUT_256.png\n");
        return 2;
    }
    const std::string dir = argv[1];
    const pel::PixelArtDocument robot = pel::LoadPixelArtFile(dir + "/robot.sheet");
    const pel::PixelArtDocument blocks = pel::LoadPixelArtFile(dir + "/blocks.sheet");
    const pel::PixelArtDocument tiles = pel::LoadPixelArtFile(dir + "/tiles.sheet");
    const Image* idle = Frame(robot, "idle/0");
    const Image* crate = Frame(blocks, "basic");
    const Image* ground = Frame(tiles, "ground/0000");
    if (!idle || !crate || !ground) return 1;

    // The levels' night sky, a shade lighter towards the top, inside a dark outline.
    Image icon(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!InsideRoundedSquare(x, y)) continue;
            icon.Set(x, y, !Inner(x, y) ? Rgba8{0x1a, 0x14, 0x24, 255} : (y < 24 ? Rgba8{0x26, 0x30, 0x4a, 255} : Rgba8{0x1b, 0x22, 0x36, 255}));
        }
    for (int x = 0; x < kSize; x += ground->width()) Paint(icon, *ground, x, 44);
    Paint(icon, *idle, 9, 13);
    Paint(icon, *crate, 27, 12);

    if (!icon.SavePng(argv[2]) || !Enlarge(icon, 4).SavePng(argv[3])) return 1;
    return 0;
}
