#pragma once
// A gate block: a wall while closed, a passage for the robot while open. Switching it on opens it; once
// switched off it closes on the first frame the robot is not standing in it, so it never shuts on the
// robot. Open, its map element is Blocked (the robot passes, no block may be put there, and it may be
// pushed into the robot's cell); closed, it is Solid. Usually a colour target: each flip of its colour
// toggles it.
#include "blocks/movable_block_behaviour.h"
#include "core/scene2d/sprite_ref.h"
#include "grid/object_pool.h"

namespace pel {

class BlockMapElementHandler;
class ParticleEmitter;

class GateBehaviour : public MovableBlockBehaviour {
public:
    // ---- set on the scene object ----
    SpriteRef gateOpen, gateClosed;
    ObjectPool::ObjectType flashEffect = ObjectPool::ObjectType::GateFlash;  // shown when it opens or closes
    Ref<ParticleEmitter> sparkParticles;                                    // sparks while closed

    // ---- run-time state ----
    Ref<BlockMapElementHandler> mapHandler;  // the block's registration, taken at creation
    bool isClosed = false;                   // closed since it was last opened

    void OnCreate() override;
    void OnUpdate() override;
    void OnBeginActivate() override;

private:
    void SetObstacle(ObstacleType type);
    void ShowSprite(const SpriteRef& sprite);
    void Flash(bool opening);
};

}  // namespace pel
