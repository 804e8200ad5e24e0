/*
 * Each update hands the block's facing to SetDirection, which prefers that direction's animator
 * over a still sprite and moves the object only when the direction differs from pDir. With no
 * block, pDir itself serves as the facing, so the look stays put. SetSprites writes both the four
 * named fields and the array, because the array does the drawing while other code may read the
 * fields.
 */
#include "blocks/presentation/directional_sprites.h"

#include "blocks/movable_block.h"
#include "core/application.h"
#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "environment/sprite_animator.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(DirectionalSprites) {
    type.Field("updateSprites", &DirectionalSprites::updateSprites);
    type.Field("up", &DirectionalSprites::up);
    type.Field("right", &DirectionalSprites::right);
    type.Field("down", &DirectionalSprites::down);
    type.Field("left", &DirectionalSprites::left);
    type.Field("animUp", &DirectionalSprites::animUp);
    type.Field("animRight", &DirectionalSprites::animRight);
    type.Field("animDown", &DirectionalSprites::animDown);
    type.Field("animLeft", &DirectionalSprites::animLeft);
    type.Field("offset", &DirectionalSprites::offset);
    type.State("pDir", [](const DirectionalSprites& d) { return EnumToString(d.pDir); });
}

namespace {
int Index(Dir d) {
    // A value outside 0 to 3 falls back to slot 0, so the four-entry array is never read out of
    // bounds.
    int i = int(d);
    return i >= 0 && i < 4 ? i : 0;
}
}  // namespace

void DirectionalSprites::OnCreate() {
    rend = GetComponent<SpriteRenderer>();
    movableBlock = gameObject()->GetComponentInParent<MovableBlock>();
    sprites = {up, right, down, left};
    SetDirection(BlockDir());
}

Dir DirectionalSprites::BlockDir() const { return movableBlock ? movableBlock->dir : pDir; }

SpriteAnimator* DirectionalSprites::AnimatorFor(Dir d) const {
    switch (d) {
        case Dir::Up: return animUp.get();
        case Dir::Right: return animRight.get();
        case Dir::Down: return animDown.get();
        case Dir::Left: return animLeft.get();
    }
    return nullptr;
}

void DirectionalSprites::SetDirection(Dir dir) {
    if (!TryPlayAnimation(AnimatorFor(dir)) || !Application::isPlaying)
        if (SpriteRenderer* r = rend.get()) r->sprite = sprites[size_t(Index(dir))];
    // pDir starts as Up, so a block facing Up at creation keeps its authored position until its
    // first turn. After that x and y are overwritten, not added to, and z is kept.
    if (dir != pDir) {
        pDir = dir;
        Vec3 v = Utils::DirToVec3(dir);
        float z = transform().localPosition().z;
        transform().SetLocalPosition({v.x * offset, v.y * offset, z});
    }
}

bool DirectionalSprites::TryPlayAnimation(SpriteAnimator* anim) {
    if (!anim) return false;
    for (SpriteAnimator* a : {animUp.get(), animRight.get(), animDown.get(), animLeft.get()})
        if (a && a != anim) a->Pause();
    anim->Play();
    return true;
}

void DirectionalSprites::OnUpdate() {
    if (updateSprites) {
        SetDirection(BlockDir());
        return;
    }
    for (SpriteAnimator* a : {animUp.get(), animRight.get(), animDown.get(), animLeft.get()})
        if (a) a->Stop();
}

void DirectionalSprites::SetSprites(const SpriteSet& spr) {
    sprites = spr;
    up = spr[0];
    right = spr[1];
    down = spr[2];
    left = spr[3];
    // Drawn at once, since with updateSprites off OnUpdate never reaches SetDirection to show the
    // new set.
    if (SpriteRenderer* r = rend.get()) r->sprite = spr[size_t(Index(BlockDir()))];
}

void DirectionalSprites::SetSprites(const SpriteRef& spr) { SetSprites(SpriteSet{spr, spr, spr, spr}); }

}  // namespace pel
