#pragma once
// A beam emitter. While on, its beam walks from the block's cell in the direction the block faces, cell by
// cell, up to the length the beam collision manager allows this frame. It pushes every pushable block it
// meets, powers every Beamable it reaches, stops at the first Solid cell, and marks every cell it passes
// with a Beam effect, which carries the robot along it. Switched off, the beam may live on briefly at its
// last place (keep-alive) so that a push in progress can finish: it lives only while it keeps pushing
// something at least every extendKeepBeamAliveTimeOnPush seconds, and never longer than
// keepBeamAliveTimeMax, and it powers nothing meanwhile.
#include <vector>

#include "blocks/movable_block_behaviour.h"
#include "core/math.h"
#include "grid/dir.h"
#include "grid/map_element.h"

namespace pel {

class ParticleEmitter;
class SoundSource;

class BeamBehaviour : public MovableBlockBehaviour {
public:
    static constexpr float keepBeamAliveTimeMax = 0.3f;
    static constexpr float extendKeepBeamAliveTimeOnPush = 0.1f;

    // ---- set on the scene object ----
    Ref<ParticleEmitter> beamPS;     // the stream; its object is shown while on
    Ref<ParticleEmitter> beamHitPS;  // the splash at the beam's end
    Ref<ParticleEmitter> sprayPS;    // spray along the beam
    std::vector<Ref<GameObject>> beamVFXSprites;  // one segment sprite per cell, from the block outwards
    Ref<SoundSource> beamSound;      // the hum; its authored volume is the volume while on
    float maxDistance = 0;           // nominal length in world units (the collision manager's maxDistance)
    float particleDistanceModifier = 0;  // particles farther than the drawn length plus this die

    // ---- run-time state ----
    float currentMaxDistance = 0;    // the length allowed this frame, written by the collision manager
    Vec2i hitPos;                    // where the beam ends this frame
    bool isHit = false;              // stopped at a Solid element this frame
    bool activatesBeamable = false;  // powered a Beamable this frame
    float beamPSLength = 0;          // drawn length this frame
    bool isWaiting = false;          // the first frame after creation does nothing
    bool keepBeamAlive = false;      // off, but living on at its last place
    float keepBeamAliveStartTime = 0;
    float previousPushTime = 0;      // game time of the last successful push
    Vec2i keepBeamAlivePos;          // start cell of the kept beam
    Dir keepBeamAliveDir = Dir::Up;  // direction of the kept beam
    std::vector<ObstacleType> obstacleTypes;  // the element kinds the walk looks at
    float beamVolume = 0;            // the hum's volume while on
    Ref<GameObject> hitObject;       // what stopped the beam this frame (a block, or the level's walls)
    Ref<GameObject> beamedObject;    // the last Beamable it powered this frame

    // The walk from startPos along dir (hitPos already equals startPos).
    void UpdateBeam(Vec2i dir, Vec2i startPos);
    // Kills the particles beyond the drawn length.
    void UpdateParticleRange();
    void SetCurrentMaxDistance(float dist) { currentMaxDistance = dist; }
    // Off for good: no effect cells, no keep-alive, not simulated by the collision manager.
    void DeactivateBeam();
    void SetVolume(bool volumeOn);

    bool GetKeepBeamAlive() const { return keepBeamAlive; }
    Vec2i GetKeepBeamAlivePos() const { return keepBeamAlivePos; }
    Dir GetKeepBeamAliveDir() const { return keepBeamAliveDir; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnBeginActivate() override;
    void OnEndActivate() override;
    void OnDestroy() override;

private:
    void RegisterWithManager();
    // Makes the beam's effect elements cover exactly walkCells_. Elements are moved rather than made
    // anew where they can be, since the beam is redrawn every frame.
    void PlaceBeamEffects();

    std::vector<Vec2i> walkCells_;          // the cells walked this frame
    std::vector<MapElement*> cellScratch_;  // a cell's elements as they were before the walk pushed anything
};

}  // namespace pel
