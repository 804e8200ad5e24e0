#pragma once
// The game's logo hides under the water and rises out of it, with a splash, the first time the player
// comes near it in a level.
#include "core/object.h"
#include "core/scene2d/sound_source.h"
#include "environment/authored_curve.h"

namespace pel {

class ParticleEmitter;

class LogoReveal : public Component {
public:
    static constexpr float hiddenY = -9;  // under the water line

    // ---- set on the scene object ----
    Ref<ParticleEmitter> ps;  // the splash, kept on the water line
    AudioClipRef sound;
    float triggerDistance = 0;
    float tweenTime = 0;
    AuthoredCurve tweenCurve;  // the easing of the rise
    float waterY = 0;

    // ---- run-time state ----
    bool isActivated = false;
    Vec3 targetPos;           // where the logo was placed: where it rises to
    Ref<GameObject> player;   // the object tagged "Player"

    void OnStart() override;
    void OnUpdate() override;

private:
    void Reveal();
};

}  // namespace pel
