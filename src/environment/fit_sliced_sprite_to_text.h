#pragma once
// A sliced backing sprite that wraps a text label with a margin, and hides itself while the label is
// (nearly) empty, so a tutorial hint's panel grows and shrinks with its text.
#include "core/object.h"

namespace pel {

class SpriteRenderer;
class TextLabel;

class FitSlicedSpriteToText : public Component {
public:
    // ---- set on the scene object ----
    Ref<TextLabel> text;
    Vec3 offset;
    float margin = 0;

    // ---- run-time state ----
    Ref<SpriteRenderer> rend;  // the sliced renderer on the same object

    // The label's text box in world space: centred on the label for centred text, starting at it for
    // left-aligned text and ending at it for right-aligned text; vertically centred on it.
    static Rect TextBounds(const TextLabel& label);

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
