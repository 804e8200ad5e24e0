/*
 * Holds small RGBA pictures in memory and converts them to and from PNG bytes. Pixels sit in one
 * array, row after row from the bottom, so both conversions mirror y. Load goes through a
 * process-wide cache keyed by full path: a miss reads and decodes the file and stores the outcome,
 * a null for failure included, until ClearCache empties the map. Callers share ownership of a
 * picture, so one they still hold survives the clearing.
 */
#include "worldmap/thumbnail_image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/assets.h"
#include "core/log.h"

namespace pel {

ThumbnailPixel ThumbnailPixel::FromColor(Color c) {
    // Rounds to the nearest step: 0.5 becomes 127.5 and then 128. NaN is caught first because it
    // has no meaningful integer value.
    auto q = [](float v) { return std::isnan(v) ? uint8_t(0) : uint8_t(std::lround(Clamp01(v) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

ThumbnailImage::ThumbnailImage(int width, int height, ThumbnailPixel fill) {
    // A side of zero or less leaves the picture 0 x 0. A side that is too long is cut to
    // kMaxThumbnailSide, so width() can be less than was asked for.
    if (width <= 0 || height <= 0) return;
    width_ = std::min(width, kMaxThumbnailSide);
    height_ = std::min(height, kMaxThumbnailSide);
    pixels_.assign(size_t(width_) * size_t(height_), fill);
}

ThumbnailPixel ThumbnailImage::Get(int x, int y) const {
    return Contains(x, y) ? pixels_[size_t(y) * size_t(width_) + size_t(x)] : ThumbnailPixel{};
}

void ThumbnailImage::Set(int x, int y, ThumbnailPixel p) {
    if (Contains(x, y)) pixels_[size_t(y) * size_t(width_) + size_t(x)] = p;
}

void ThumbnailImage::Fill(ThumbnailPixel p) { std::fill(pixels_.begin(), pixels_.end(), p); }

std::vector<uint8_t> ThumbnailImage::EncodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // Files store the top row first.
    std::vector<uint8_t> rows(size_t(width_) * size_t(height_) * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // With height_ 3, file row 0 takes picture row 2 and file row 2 takes picture row 0.
            const ThumbnailPixel p = Get(x, height_ - 1 - y);
            uint8_t* d = &rows[(size_t(y) * size_t(width_) + size_t(x)) * 4];
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
            d[3] = p.a;
        }
    // stb passes `&out` back as `ctx`; appending keeps earlier bytes if the data comes in several
    // chunks.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        const auto* b = static_cast<const uint8_t*>(data);
        v->insert(v->end(), b, b + size);
    };
    stbi_write_png_to_func(sink, &out, width_, height_, 4, rows.data(), width_ * 4);
    return out;
}

bool ThumbnailImage::DecodePng(const std::vector<uint8_t>& bytes, ThumbnailImage& out, std::string& error) {
    // The 64 MiB cap also keeps the size within int, the type stb takes for the length.
    if (bytes.empty() || bytes.size() > size_t(64u << 20)) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return false;
    }
    int w = 0, h = 0, n = 0;
    // Reads the dimensions without decoding, so the side limit is applied before memory for the
    // pixels is allocated.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxThumbnailSide || h > kMaxThumbnailSide) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    // The last argument asks for four channels whatever the file holds, which is why the copy
    // below can step by 4 bytes.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return false;
    }
    ThumbnailImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const stbi_uc* s = data + (size_t(y) * size_t(w) + size_t(x)) * 4;
            img.Set(x, h - 1 - y, {s[0], s[1], s[2], s[3]});
        }
    stbi_image_free(data);
    // `out` is assigned only here, so a failed decode leaves the caller's picture as it was.
    out = std::move(img);
    return true;
}

namespace {
struct ThumbnailCache {
    std::map<std::string, std::shared_ptr<const ThumbnailImage>> images;  // by full path; null = unusable
};
ThumbnailCache& Cache() {
    static ThumbnailCache c;
    return c;
}
}  // namespace

std::shared_ptr<const ThumbnailImage> LevelThumbnails::Load(const std::string& levelId) {
    const std::string relative = ResourceName(levelId) + ".png";
    const std::string path = Assets::Get().FullPath(relative);
    auto& images = Cache().images;
    if (auto it = images.find(path); it != images.end()) return it->second;
    std::shared_ptr<const ThumbnailImage> result;
    std::string text;
    if (!Assets::Get().ReadText(relative, text)) {
        Log::Warning("No level preview " + path);
    } else {
        ThumbnailImage img;
        std::string error;
        if (ThumbnailImage::DecodePng(std::vector<uint8_t>(text.begin(), text.end()), img, error))
            result = std::make_shared<const ThumbnailImage>(std::move(img));
        else
            Log::Warning("Level preview " + path + " cannot be read: " + error);
    }
    images[path] = result;
    return result;
}

void LevelThumbnails::ClearCache() { Cache().images.clear(); }

}  // namespace pel
