#pragma once
// Immediate-mode labels for diagnostics (the on-screen log, readouts): queue text at a screen position
// during a frame and it is drawn over every canvas at the end of that frame. The queue belongs to the
// frame it was filled in: the first label of a new frame drops the old ones, and a frame without labels
// draws none.
#include <functional>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/scene2d/text_label.h"

namespace pel {

struct ImmediateLabel {
    Rect rect;  // screen pixels
    std::string text;
    Color textColor{1, 1, 1, 1};
    Color background{0, 0, 0, 0};  // drawn behind the text when not transparent
    TextAlign align = TextAlign::Left;
    float fontScale = 2;  // screen pixels per font pixel
};

class ImmediateUi {
public:
    // A label in a screen rect (text from its top-left corner).
    static void Label(const Rect& rect, std::string text, Color textColor = {1, 1, 1, 1},
                      Color background = {0, 0, 0, 0}, float fontScale = 2);
    // A label sized to its text with its top-left corner at `topLeft` (plus `padding` pixels around the
    // text). Returns its rect, so lines can be stacked top to bottom: next.y = rect.y.
    static Rect LabelAt(Vec2 topLeft, std::string text, Color textColor = {1, 1, 1, 1},
                        Color background = {0, 0, 0, 0}, float fontScale = 2, float padding = 2);

    // This frame's labels, in the order queued.
    static const std::vector<ImmediateLabel>& Labels();
    static void Clear();

    // Text size in screen pixels; the drawing layer installs the font's metrics. Without it a 6-pixel
    // advance and an 8-pixel line are assumed.
    static inline std::function<Vec2(const std::string& text, float fontScale)> measure;
    static Vec2 Measure(const std::string& text, float fontScale);
};

}  // namespace pel
