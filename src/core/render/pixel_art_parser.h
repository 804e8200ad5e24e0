#pragma once
// Reads the game's text pixel-art format (described in assets/sprites/README.md) into frames of pixels.
// Pure text work: no textures are made here (see pixel_art_sheet.h). Every problem is reported as
// "file:line: message"; a broken frame is left out and the rest of the file still loads.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"
#include "core/render/image.h"
#include "core/render/sprite.h"

namespace pel {

struct PixelArtFrame {
    std::string name;
    Image pixels;  // top row first, as drawn in the file
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    float pixelsPerUnit = 16;
    int line = 0;  // where the frame starts, for messages
};

struct PixelArtProperty {
    std::vector<std::string> values;
    int line = 0;
};

struct PixelArtDocument {
    std::string source;  // file name used in messages
    std::string name;    // "sheet" directive, else the file's stem
    float pixelsPerUnit = 16;
    Vec2 pivot{0.5f, 0.5f};
    std::vector<PixelArtFrame> frames;
    // Header lines whose key the caller allowed (fonts use these for their metrics).
    std::map<std::string, PixelArtProperty> properties;
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }
    const PixelArtFrame* Find(std::string_view frameName) const;
};

// `extraKeys` are header keys the caller understands besides the sheet's own; any other unknown key is
// an error.
PixelArtDocument ParsePixelArt(std::string_view text, const std::string& source,
                               const std::vector<std::string>& extraKeys = {});
// Reads and parses a file. A missing file gives one error naming it.
PixelArtDocument LoadPixelArtFile(const std::string& path, const std::vector<std::string>& extraKeys = {});

}  // namespace pel
