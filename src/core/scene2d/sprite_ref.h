#pragma once
// A sprite named by its sheet and frame, "robot/walk-0" (data: sprite:robot/walk-0). The renderer looks
// the name up in the pixel-art sheets under assets/sprites and caches the result.
#include <string>

#include "core/registry.h"

namespace pel {

struct SpriteRef {
    std::string name;
    bool empty() const { return name.empty(); }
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
