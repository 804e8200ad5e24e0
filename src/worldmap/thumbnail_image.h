#pragma once
// Level previews: small RGBA pictures with one pixel per grid cell, stored as PNG under the content
// folder as "LevelThumbnails/<level id>.png".
//
// Pixel (0, 0) is the lower-left corner, the same way up as the world; the PNG file's rows run top to
// bottom as usual, so encoding and decoding flip the rows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"

namespace pel {

struct ThumbnailPixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ThumbnailPixel&) const = default;
    static ThumbnailPixel FromColor(Color c);
};

class ThumbnailImage {
public:
    ThumbnailImage() = default;
    ThumbnailImage(int width, int height, ThumbnailPixel fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Outside the picture: reads give transparent black, writes are skipped.
    ThumbnailPixel Get(int x, int y) const;
    void Set(int x, int y, ThumbnailPixel p);
    void Fill(ThumbnailPixel p);
    bool operator==(const ThumbnailImage&) const = default;

    std::vector<uint8_t> EncodePng() const;
    // False with a reason for bytes that are not a picture.
    static bool DecodePng(const std::vector<uint8_t>& bytes, ThumbnailImage& out, std::string& error);

private:
    int width_ = 0, height_ = 0;
    std::vector<ThumbnailPixel> pixels_;  // bottom row first
};

// The largest preview accepted: a level is at most a few dozen cells across.
inline constexpr int kMaxThumbnailSide = 1024;

// Preview pictures by level id, read once from <content folder>/LevelThumbnails/ and kept. A missing or
// broken file is reported once and then reads as none.
class LevelThumbnails {
public:
    static constexpr const char* kFolder = "LevelThumbnails";
    static std::shared_ptr<const ThumbnailImage> Load(const std::string& levelId);
    // The resource name of a level's preview, "LevelThumbnails/<id>".
    static std::string ResourceName(const std::string& levelId) { return std::string(kFolder) + "/" + levelId; }
    // Forgets every picture read (after the files changed).
    static void ClearCache();
};

// What a preview renderer shows: the resource, the part of it in pixels (x, y from the lower left,
// width, height), the pivot within that part and the scale. An empty resource shows nothing.
struct ThumbnailView {
    std::string resource;
    Rect rect;
    Vec2 pivot;
    float pixelsPerUnit = 1;
    bool operator==(const ThumbnailView&) const = default;
};

}  // namespace pel
