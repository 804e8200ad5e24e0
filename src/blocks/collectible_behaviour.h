#pragma once
// The level's Atom. When the robot walks into it, it leaves the grid, marks the exit as collected and
// floats after the robot until the level ends. Taking it is one undo step of its own; an undo that goes
// back before the taking removes the following Atom (the restore has rebuilt one in its cell).
#include "blocks/block_behaviour.h"

namespace pel {

class LevelExitBehaviour;
class ParticleEmitter;
class SoundSource;

class CollectibleBehaviour : public BlockBehaviour {
public:
    // ---- set on the scene object ----
    float followSpeed = 0;              // per second: how fast the Atom closes on its follow point
    Ref<SoundSource> hoverSound;        // plays once taken
    Ref<GameObject> disableOnActivate;  // hidden once taken

    Ref<ParticleEmitter> ps;            // the first emitter of the Atom's hierarchy, taken at creation
    Ref<LevelExitBehaviour> levelExit;  // the level's exit, once taken
    Ref<GameObject> followTarget;       // the robot, once taken

    // Where the Atom floats, relative to the robot's feet.
    static constexpr Vec3 followOffset{0, 2.5f, -2.25f};

    bool isCollected() const { return bool(followTarget); }

    void OnBeginActivate() override;

    void OnCreate() override;
    void OnUpdate() override;

private:
    bool wasCollected_ = false;
};

}  // namespace pel
