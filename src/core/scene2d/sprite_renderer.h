#pragma once
// Draws one sprite at its object's transform. Draw order comes from z (smaller is nearer the viewer),
// then `sortingOrder`. The material's named properties ("_Color" shows alpha as a dither pattern) are
// set per renderer.
#include <map>
#include <string>

#include "core/object.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

// Tiled repeats the sprite at its own size over `size` (a background wider than its picture).
enum class SpriteDrawMode { Simple, Sliced, Tiled };
PEL_ENUM_NAMES(SpriteDrawMode, {"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced},
               {"Tiled", SpriteDrawMode::Tiled})

class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};            // world size of a sliced or tiled sprite
    std::string material = "sprite";

    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    void SetColor(const std::string& name, Color c) { colors_[name] = c; }
    Color GetColor(const std::string& name, Color fallback = {1, 1, 1, 1}) const {
        auto it = colors_.find(name);
        return it == colors_.end() ? fallback : it->second;
    }
    const std::map<std::string, float>& floatProperties() const { return floats_; }
    const std::map<std::string, Color>& colorProperties() const { return colors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace pel
