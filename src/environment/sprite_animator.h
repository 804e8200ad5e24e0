#pragma once
// Frame-by-frame sprite animation without an animation set: a list of sprites shown one after the other,
// each for frameTime seconds give or take a random jitter, so a row of identical decorations never
// blinks in step. Its clock is the time since the object's scene was loaded, so a restarted level
// replays its decorations from the same point.
//
// It draws on the sprite renderer of its own object, or of the nearest parent that has one: a block's
// four directional animations are four children of its sprite object, all drawing on that one sprite.
#include <string>
#include <vector>

#include "core/object.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class SpriteRenderer;

class SpriteAnimator : public Component {
public:
    // ---- set on the scene object ----
    std::vector<SpriteRef> sprites;
    float frameTime = 0;
    float frameTimeJitter = 0;
    // Frames of offset per world unit of x, so neighbouring copies start on different frames.
    float positionPhaseInfluence = 0;
    bool isPlaying = false;
    // Play every frame once, then rest on the last sprite (with the frame counter back at 0).
    bool stopOnLastFrame = false;

    // ---- run-time state ----
    int frame = 0;
    float nextFrameTime = 0;
    Ref<SpriteRenderer> rend;  // on the same object or the nearest parent, taken at creation

    // Starts playing if it is not; the next sprite comes one frame time later.
    void Play();
    // Stops and rewinds the frame counter (the sprite shown stays).
    void Stop();
    // Stops and keeps the frame counter, so Play continues from here.
    void Pause();
    void SetSprite(const SpriteRef& s);
    void SetNextFrameTime();

    void OnCreate() override;
    void OnUpdate() override;

private:
    float Clock() const;
};

}  // namespace pel
