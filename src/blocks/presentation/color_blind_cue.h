#pragma once
// The colour-blind cue of a red or blue thing: a shape drawn over it (a triangle on red, a ring on blue)
// or a patterned look of its own (dashed red links, dotted blue ones), shown while the "ColorBlindCues"
// option is on. The two colours then differ in shape as well as hue and read apart without colour.
//
// On an overlay object, the cue switches the sprite renderer on the same object on and off. With both
// sprites set it swaps the renderer between them instead, for things that are drawn either way.
#include "core/object.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class SpriteRenderer;

class ColorBlindCue : public Component {
public:
    // ---- set on the scene object (both or neither) ----
    SpriteRef plainSprite;  // the look without the cue
    SpriteRef cueSprite;    // the look with it

    bool isShown() const { return shown_; }

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Apply(bool show);

    bool shown_ = false;
    bool applied_ = false;
};

}  // namespace pel
