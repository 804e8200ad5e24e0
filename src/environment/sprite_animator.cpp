/*
 * Steps through a list of sprites on a timer and puts the current one on a renderer found on the
 * object or a parent. OnUpdate advances once Clock reaches nextFrameTime, and SetNextFrameTime
 * then counts the next wait from the present clock, so a late frame is not caught up.
 */
#include "environment/sprite_animator.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"

namespace pel {

PEL_REGISTER_COMPONENT(SpriteAnimator) {
    type.Field("sprites", &SpriteAnimator::sprites);
    type.Field("frameTime", &SpriteAnimator::frameTime);
    type.Field("frameTimeJitter", &SpriteAnimator::frameTimeJitter);
    type.Field("positionPhaseInfluence", &SpriteAnimator::positionPhaseInfluence);
    type.Field("isPlaying", &SpriteAnimator::isPlaying);
    type.Field("stopOnLastFrame", &SpriteAnimator::stopOnLastFrame);
    type.State("frame", [](const SpriteAnimator& a) { return a.frame; });
    type.State("nextFrameTime", [](const SpriteAnimator& a) { return a.nextFrameTime; });
}

float SpriteAnimator::Clock() const { return float(Engine::Get().TimeSinceSceneLoad(gameObject())); }

void SpriteAnimator::OnCreate() {
    rend = gameObject()->GetComponentInParent<SpriteRenderer>();
    // Can be negative or past the end of the list until OnUpdate wraps it. At x = -2.5 with an
    // influence of 1 the frame is -3, and with 4 sprites the first step gives 2.
    frame = int(std::floor(position().x * positionPhaseInfluence));
}

void SpriteAnimator::SetNextFrameTime() {
    nextFrameTime = Clock() + frameTime + Engine::Get().random().Range(-frameTimeJitter, frameTimeJitter);
}

void SpriteAnimator::OnUpdate() {
    int count = int(sprites.size());
    if (count == 0) return;
    if (isPlaying && Clock() >= nextFrameTime) {
        // A non-negative remainder: frames that started below zero (left of the origin) still count up.
        frame = ((frame + 1) % count + count) % count;
        SetSprite(sprites[size_t(frame)]);
        SetNextFrameTime();
    }
    if (stopOnLastFrame && isPlaying && frame == count - 1) {
        isPlaying = false;
        frame = 0;
    }
}

void SpriteAnimator::Play() {
    // A second Play leaves the pending frame time alone, so repeated calls cannot hold the
    // animation back.
    if (isPlaying) return;
    isPlaying = true;
    SetNextFrameTime();
}

void SpriteAnimator::Stop() {
    if (!isPlaying) return;
    isPlaying = false;
    frame = 0;
}

void SpriteAnimator::Pause() { isPlaying = false; }

void SpriteAnimator::SetSprite(const SpriteRef& s) {
    if (!rend) rend = gameObject()->GetComponentInParent<SpriteRenderer>();  // a renderer added after this component
    if (auto* r = rend.get()) r->sprite = s;
}

}  // namespace pel
