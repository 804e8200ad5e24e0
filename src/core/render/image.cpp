/*
 * Stores pixels in one row-major array and converts it to and from PNG through the stb libraries.
 * Get and Set do the bounds checks that Blit relies on, while the file functions wrap the
 * in-memory encoder and decoder and add logging.
 */
#include "core/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/log.h"

namespace pel {

static_assert(sizeof(Rgba8) == 4, "pixels are uploaded as packed RGBA8");

Rgba8 Rgba8::FromColor(Color c) {
    // Clamps before scaling, so out-of-range colours can't wrap in the byte; 0.5 gives 127.5,
    // which rounds to 128.
    auto q = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_), fill) {
    // A picture with one zero side becomes 0 by 0, so width and height agree with the empty pixel
    // array.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

Rgba8 Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Image::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Image::Fill(Rgba8 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Image::Blit(const Image& src, int x, int y) {
    // The target rectangle is clipped first. With x = -2 the loop starts at target column 0 and
    // reads source column 2.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + src.width()), y1 = std::min(height_, y + src.height());
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx) Set(tx, ty, src.Get(tx - x, ty - y));
}

void Image::FlipVertically() {
    // Swaps row pairs from the outside in; with an odd height the middle row stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        auto a = pixels_.begin() + ptrdiff_t(y) * width_;
        auto b = pixels_.begin() + ptrdiff_t(height_ - 1 - y) * width_;
        std::swap_ranges(a, a + width_, b);
    }
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // The encoder hands its output to this callback, which appends, so the data may arrive in
    // several pieces.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        const auto* p = static_cast<const uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    stbi_write_png_to_func(sink, &out, width_, height_, 4, bytes(), width_ * 4);
    return out;
}

bool Image::SavePng(const std::string& path) const {
    if (empty()) {
        Log::Error("render: cannot save an empty picture as \"" + path + "\"");
        return false;
    }
    std::vector<uint8_t> png = EncodePng();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The stream state covers both a failed open and a failed write.
    if (!f || png.empty()) {
        Log::Error("render: could not write \"" + path + "\"");
        return false;
    }
    return true;
}

Image Image::DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    Image img;
    // stb takes the length as an int, so larger buffers are refused before the cast.
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        if (error) *error = "no image data";
        return img;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below can assume
    // four bytes per pixel; n receives the file's own channel count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return img;
    }
    img = Image(w, h);
    std::memcpy(img.bytes(), data, size_t(w) * size_t(h) * 4);
    // stb allocated this buffer, so it is released here once the pixels are copied.
    stbi_image_free(data);
    return img;
}

Image Image::LoadPng(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Warning("render: image \"" + path + "\" not found");
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string err;
    Image img = DecodePng(bytes, &err);
    if (img.empty()) Log::Warning("render: image \"" + path + "\" could not be read (" + err + ")");
    return img;
}

}  // namespace pel
