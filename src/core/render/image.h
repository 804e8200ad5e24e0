#pragma once
// An RGBA8 picture in memory. Rows run top to bottom, as in image files; (0, 0) is the top-left pixel.
// Used for textures before upload, pixel-art sheets, screenshots and PNG files.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"

namespace pel {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 FromColor(Color c);
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Reads outside the picture give transparent black; writes outside are ignored.
    Rgba8 Get(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    void Fill(Rgba8 c);
    // Copies src into this picture with its top-left at (x, y), clipped to both.
    void Blit(const Image& src, int x, int y);
    // Mirrors rows (top becomes bottom): GL reads and writes pictures bottom row first.
    void FlipVertically();

    const std::vector<Rgba8>& pixels() const { return pixels_; }
    std::vector<Rgba8>& pixels() { return pixels_; }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels_.data()); }

    // PNG encoding. Encode returns an empty vector only for an empty picture.
    std::vector<uint8_t> EncodePng() const;
    // Writes a PNG file; on failure logs an error naming the path and returns false.
    bool SavePng(const std::string& path) const;
    // Decodes PNG (or any format stb_image reads). On failure returns an empty picture and sets error.
    static Image DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    // Reads a PNG file; on failure logs a warning naming the path and returns an empty picture.
    static Image LoadPng(const std::string& path);

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba8> pixels_;
};

}  // namespace pel
