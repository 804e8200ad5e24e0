#pragma once
// A particle emitter: emits from a shape at its object's position, moves the particles in world space,
// and can stop its object when the last particle is gone (the pooled effects use that to return to
// their pool). The live particles can be read and written.
#include <cstdint>
#include <vector>

#include "core/gradient.h"
#include "core/object.h"
#include "core/random.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

enum class EmitterShape { Point, Circle, Box, Cone };
PEL_ENUM_NAMES(EmitterShape, {"Point", EmitterShape::Point}, {"Circle", EmitterShape::Circle},
               {"Box", EmitterShape::Box}, {"Cone", EmitterShape::Cone})

enum class EmitterStopAction { None, Disable, Destroy };
PEL_ENUM_NAMES(EmitterStopAction, {"None", EmitterStopAction::None}, {"Disable", EmitterStopAction::Disable},
               {"Destroy", EmitterStopAction::Destroy})

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float remainingLifetime = 0;
    float startLifetime = 1;
    float startSize = 0.25f;
    Color startColor;
    float rotation = 0;
};

class ParticleEmitter : public Component {
public:
    // authored
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1;
    int maxParticles = 100;
    float emissionRate = 10;  // per second while playing
    int burstCount = 0;       // emitted at once when playing starts
    Vec2 startLifetime{1, 1};  // min, max
    Vec2 startSpeed{1, 1};
    Vec2 startSize{0.25f, 0.25f};
    Color startColor{1, 1, 1, 1};
    Gradient startColorGradient;  // when it has keys, each particle picks a random point of it
    Vec2 gravity{0, 0};
    float drag = 0;
    EmitterShape shape = EmitterShape::Point;
    float shapeRadius = 0.5f;
    Vec2 shapeBox{1, 1};
    float shapeAngle = 25;      // cone half angle, degrees
    Vec3 shapePosition;         // offset from the object
    float shapeRotation = 0;    // degrees; the shape's direction is its local up
    Vec3 shapeScale{1, 1, 1};
    float endSize = 1;          // size multiplier at the end of a particle's life
    float endAlpha = 0;         // alpha multiplier at the end of a particle's life
    SpriteRef sprite;
    EmitterStopAction stopAction = EmitterStopAction::None;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isEmitting() const { return playing_; }
    void Emit(int count);
    // One particle at a world position with a velocity.
    void Emit(Vec3 position, Vec3 velocity, float size, float lifetime, Color color);

    std::vector<Particle>& particles() { return particles_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return int(particles_.size()); }

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    // Moves the particles one step (the per-frame call uses it; tests may call it directly).
    void Simulate(float dt);

private:
    void EmitOne();
    void StartPlaying();
    Random random_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false;  // switched on to play: the burst comes with the next step
    float elapsed_ = 0;
    float emitAccumulator_ = 0;
    bool hadParticles_ = false;
    uint32_t turnBits_ = 0;  // the emission angle (radians) whose cosine and sine are kept; 0 gives 1 and 0
    float turnCos_ = 1, turnSin_ = 0;
};

}  // namespace pel
