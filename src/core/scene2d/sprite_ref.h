#pragma once
// A sprite named by its sheet and frame, "robot/walk-0" (data: sprite:robot/walk-0). The renderer looks
// the name up in the pixel-art sheets under assets/sprites and caches the result.
//
// Pictures made by the game itself (the level previews) are PNG files under the content folder instead:
// a name without a sheet frame, "LevelThumbnails/01-walk", draws the file "<content>/<name>.png". A `cut`
// takes part of that picture, with its own pivot and scale, the way code makes a sprite at run time.
#include <string>

#include "core/math.h"
#include "core/registry.h"

namespace pel {

struct SpriteCut {
    Rect rect;                // picture pixels, x and y from the lower-left corner
    Vec2 pivot;               // normalised within rect
    float pixelsPerUnit = 0;  // 0: no cut, the whole picture
    bool operator==(const SpriteCut&) const = default;
};

struct SpriteRef {
    std::string name;
    SpriteCut cut;
    bool empty() const { return name.empty(); }
    bool hasCut() const { return cut.pixelsPerUnit > 0; }
    bool operator==(const SpriteRef&) const = default;
};

template <>
struct FieldCodec<SpriteRef> {
    static bool Parse(SpriteRef& out, const DataValue& v, LoadContext& ctx) {
        bool none;
        return ParseAssetName(v, ctx, "sprite:", "sprite", out.name, none);
    }
    static Json Dump(const SpriteRef& s) { return s.empty() ? Json(nullptr) : Json(s.name); }
};

}  // namespace pel
