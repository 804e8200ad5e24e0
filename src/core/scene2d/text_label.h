#pragma once
// A text label in the world (or on a canvas). Text may hold colour tags <color=#rrggbb>..</color>.
#include <functional>
#include <string>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

enum class TextAlign { Left, Center, Right };
PEL_ENUM_NAMES(TextAlign, {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right})

class TextLabel : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    float pixelSize = 0.125f;  // world units per font pixel
    float maxWidth = 0;        // wrap width in world units; 0 = no wrapping
    int sortingOrder = 0;

    // The player's text size: every label is drawn and measured at pixelSize x sizeScale.
    static inline float sizeScale = 1.f;
    float drawPixelSize() const { return pixelSize * sizeScale; }

    // The drawing layer installs the real font metrics; until then a fixed 6-pixel advance and
    // 8-pixel line are assumed.
    static inline std::function<Vec2(const TextLabel&)> measure;
    Vec2 PreferredSize() const;
    float preferredHeight() const { return PreferredSize().y; }
};

// Removes colour tags, for measuring and for tests.
std::string StripColorTags(const std::string& s);
// The size of a text in the 5x7 font's 6 x 8 cells without the font at hand (tags stripped, lines by '\n'),
// for layout before a scene draw exists.
Vec2 EstimateTextSize(const std::string& text, float pixelSize);

}  // namespace pel
