#pragma once
// What the robot's walk and climb animations do at their marked frames: footstep and climbing sounds,
// alternating between two recordings (footsteps and climb steps share the alternation), and the dust
// puffs or water splashes under the feet. Sits on the robot's sprite object, a child of the player.
#include <string>

#include "core/object.h"
#include "core/scene2d/animation_controller.h"

namespace pel {

class Movement;
class SoundManager;

class CharacterAnimationEvents : public Component, public IAnimationEventReceiver {
public:
    static constexpr float splashY = -5.5f;   // the water surface
    static constexpr float splashZ = -7;      // in front of the scene
    static constexpr float dustDepth = -0.1f;  // towards the viewer from the feet

    // ---- run-time state ----
    Ref<Movement> movement;    // among this object's parents, taken at creation
    Ref<SoundManager> sound;   // the sound manager, taken before the first frame
    bool isFirstStep = true;   // which of the two recordings plays next

    // Dust under the feet on the ground, a splash on the water surface in water; nothing in the air.
    void PlayDustParticle();
    // A footstep sound on the ground (a small splash in water); nothing in the air.
    void Footstep();
    // A climbing sound, grounded or not.
    void Climb();

    // The animation data names the three operations above.
    void OnAnimationEvent(const std::string& name) override;

    void OnCreate() override;
    void OnStart() override;

private:
    std::string warned_;
};

}  // namespace pel
