#include "undo/undo_transition.h"

#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/tween/scene_tweens.h"
#include "ui/accessibility.h"

namespace pel {

PEL_REGISTER_COMPONENT(UndoTransition) {
    type.Field("tweenTime", &UndoTransition::tweenTime);
    type.Field("curve", &UndoTransition::curve);
    type.Field("cam", &UndoTransition::cam);
    type.State("isShown", [](const UndoTransition& t) {
        for (auto& r : t.spriteRenderers)
            if (r && r->enabled()) return true;
        return false;
    });
}

void UndoTransition::Gather() {
    gathered_ = true;
    spriteRenderers.clear();
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
        spriteRenderers.emplace_back(r);
}

// The wipe is invisible until the first undo.
void UndoTransition::OnStart() {
    // If Begin has already gathered the sprites, a sweep may be running, and hiding them here
    // would blank it.
    if (!gathered_) {
        Gather();
        Hide();
    }
}

void UndoTransition::Show() {
    for (auto& r : spriteRenderers)
        if (SpriteRenderer* s = r.get()) s->SetEnabled(true);
}

void UndoTransition::Hide() {
    for (auto& r : spriteRenderers)
        if (SpriteRenderer* s = r.get()) s->SetEnabled(false);
}

void UndoTransition::Begin() {
    // An undo before the first frame (a test, a level that undoes at once) still finds its sprites.
    if (!gathered_) Gather();
    KillTweens(gameObject());
    Show();
    if (!cam) cam = Camera::main();
    Camera* c = cam.get();
    if (!c || Accessibility::ReducedMotion()) {
        Hide();  // no view to sweep across, or the player asked for no sweeping pictures
        return;
    }
    const float depth = -c->position().z;
    const float right = c->ViewportToWorldPoint(Vec3(1, 0, depth)).x;
    const float left = c->ViewportToWorldPoint(Vec3(0, 0, depth)).x;
    Vec3 local = transform().localPosition();
    local.x = right;
    transform().SetLocalPosition(local);
    Ref<UndoTransition> self(this);
    TweenPositionX(gameObject(), left, tweenTime).SetEase(curve.get()).OnComplete([self] {
        if (UndoTransition* t = self.get()) t->Hide();
    });
}

}  // namespace pel
