#pragma once
// Makes a carried block pulse in transparency (the material draws alpha as a dither pattern), and shows
// it solid again as soon as it is put down. Runs after all per-frame updates, so the frame that drops
// the block already draws it solid.
#include <string>

#include "core/object.h"

namespace pel {

class MovableBlock;
class SpriteRenderer;

class DitherControl : public Component {
public:
    static constexpr float ditherAmount = 0.5f;
    static constexpr float amp = 0.25f;
    static constexpr float speed = 0.35f;  // pulses per second
    static inline const std::string propertyName = "_Color";

    // ---- run-time state ----
    Ref<SpriteRenderer> mat;  // the renderer whose material gets the colour
    Ref<MovableBlock> mb;     // the block at the root of this hierarchy

    // The alpha at a game time, carried or not.
    static float AlphaAt(double gameTime, bool carried);

    void OnCreate() override;
    void OnLateUpdate() override;
};

}  // namespace pel
