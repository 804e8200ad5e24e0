#pragma once
// A sprite that slides along a track when played, animating as it goes, and rides on a surface (the
// top of a mesh such as the water) every frame. A negative distance slides left and mirrors the sprite.
#include "core/object.h"

namespace pel {

class SpriteAnimator;

class MoveAndAnimate : public Component {
public:
    // ---- set on the scene object ----
    float duration = 0;
    float distance = 0;
    Ref<GameObject> trackMeshTop;  // the surface ridden on (its world bounds' top)

    // ---- run-time state ----
    Ref<SpriteAnimator> spriteAnimator;  // on the same object, taken at creation
    Vec3 startPos;                       // local, taken before the first frame

    // Plays the animation and slides from the start by `distance` over `duration` seconds.
    void Play();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    bool started_ = false;
};

}  // namespace pel
