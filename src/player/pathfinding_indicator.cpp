/*
 * Shows and hides a dot by scaling it, with one tween at a time: each new animation kills the
 * previous one first.
 */
#include "player/pathfinding_indicator.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/tween/scene_tweens.h"

namespace pel {

PEL_REGISTER_COMPONENT(PathfindingIndicator) {
    type.State("isDisappearing", [](const PathfindingIndicator& p) { return p.isDisappearing(); });
}

// A pooled dot comes back at the zero scale its last shrink left, so it is reset here.
void PathfindingIndicator::OnEnable() {
    tween_.Kill();
    disappearing_ = false;
    transform().SetLocalScale({1, 1, 1});
}

void PathfindingIndicator::Appear(float delay) {
    tween_.Kill();
    disappearing_ = false;
    transform().SetLocalScale({0, 0, 0});
    tween_ = TweenLocalScale(gameObject(), {1, 1, 1}, tweenTime).SetEase(ease).SetDelay(delay);
}

void PathfindingIndicator::Disappear(float delay) {
    if (!gameObject()->activeInHierarchy()) return;
    // With delay 0.1 at time 5.0 the dot is gone at 5.2. The same call at 5.02 would end at 5.22
    // and is ignored; one without delay would end at 5.12 and restarts the shrink.
    const double goneAt = Time::time() + double(delay) + double(tweenTime);
    // Restarting a shrink that is already running would keep the dot at full size for as long as the
    // calls keep coming.
    if (isDisappearing() && goneAt >= goneAt_) return;
    tween_.Kill();
    disappearing_ = true;
    goneAt_ = goneAt;
    transform().SetLocalScale({1, 1, 1});
    tween_ = TweenLocalScale(gameObject(), {0, 0, 0}, tweenTime).SetEase(ease).SetDelay(delay).OnComplete([this] {
        Disable();
    });
}

void PathfindingIndicator::Disable() {
    disappearing_ = false;
    gameObject()->SetActive(false);
}

}  // namespace pel
