/*
 * Slides a sprite sideways with a tween while each frame sets its world height to the top of
 * trackMeshTop. The tween drives x and OnUpdate replaces only y, so the two can run together.
 * startPos is taken once, by OnStart or by an earlier Play, and each slide begins there.
 */
#include "environment/move_and_animate.h"

#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/tween/scene_tweens.h"
#include "environment/sprite_animator.h"
#include "environment/world_bounds.h"

namespace pel {

PEL_REGISTER_COMPONENT(MoveAndAnimate) {
    type.Field("duration", &MoveAndAnimate::duration);
    type.Field("distance", &MoveAndAnimate::distance);
    type.Field("trackMeshTop", &MoveAndAnimate::trackMeshTop);
    type.State("startPos", [](const MoveAndAnimate& m) {
        return Json::array({m.startPos.x, m.startPos.y, m.startPos.z});
    });
}

void MoveAndAnimate::OnCreate() { spriteAnimator = GetComponent<SpriteAnimator>(); }

void MoveAndAnimate::OnStart() {
    if (started_) return;  // Play already took the start
    startPos = transform().localPosition();
    if (distance < 0)
        if (auto* r = GetComponent<SpriteRenderer>()) r->flipX = true;
    started_ = true;
}

void MoveAndAnimate::OnUpdate() {
    Rect b;
    // Without a surface, or when it has no bounds, the sprite keeps its height.
    if (!trackMeshTop || !WorldBoundsOf(trackMeshTop.get(), b)) return;
    Vec3 p = position();
    p.y = RectTop(b);
    gameObject()->SetPosition(p);
}

void MoveAndAnimate::Play() {
    // Played before its first frame (the same frame it was made): the start is where it stands now.
    if (!started_) OnStart();
    if (auto* a = spriteAnimator.get()) a->Play();
    // The old slide has to end before the position is reset, or it would go on moving x against
    // the new one.
    KillTweens(gameObject());
    transform().SetLocalPosition(startPos);
    TweenLocalPositionX(gameObject(), startPos.x + distance, duration);
}

}  // namespace pel
