#include "blocks/piston_behaviour.h"

#include <cmath>
#include <optional>

#include "audio/sound_manager.h"
#include "blocks/movable_block.h"
#include "core/tween/scene_tweens.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

bool FieldCodec<EaseByName>::Parse(EaseByName& out, const DataValue& v, LoadContext& ctx) {
    // A bare word and a quoted string are both accepted. On either error the output keeps its
    // former value.
    if (v.kind != DataValue::Kind::Word && v.kind != DataValue::Kind::String) {
        ctx.Error(v.line, std::string("expected an easing name (OutBack, InOutQuad, ...) but found a ") + v.KindName());
        return false;
    }
    std::optional<Ease> e = EasingFromName(v.text);
    if (!e) {
        ctx.Error(v.line, "unknown easing '" + v.text + "' (expected a name such as Linear, OutQuad or OutBack)");
        return false;
    }
    out.value = *e;
    return true;
}

PEL_REGISTER_COMPONENT(PistonBehaviour) {
    type.Inherit<MovableBlockBehaviour>();
    type.Field("extenderTop", &PistonBehaviour::extenderTop);
    type.Field("extenderMiddle", &PistonBehaviour::extenderMiddle);
    type.Field("extendTime", &PistonBehaviour::extendTime);
    type.Field("ease", &PistonBehaviour::ease);
    type.Field("overshoot", &PistonBehaviour::overshoot);
    type.Field("contractTime", &PistonBehaviour::contractTime);
    type.State("isExtended", [](const PistonBehaviour& p) { return p.isExtended; });
    type.State("extenderCell", [](const PistonBehaviour& p) {
        Map* map = Map::instance.get();
        if (!map || !map->Contains(p.extenderElement.get())) return Json(nullptr);
        return FieldCodec<Vec2i>::Dump(map->GetMapElementPos(p.extenderElement));
    });
}

namespace {

void PlaySlot(AudioData::Sound AudioData::*slot) {
    SoundManager* s = SoundManager::instance.get();
    if (s && s->data) s->Play((*s->data).*slot, -1, -1, 0);
}

}  // namespace

void PistonBehaviour::OnUpdate() {
    CarryWatch();
    MovableBlock* b = block.get();
    if (!b) return;
    // A carried piston has no place in the map to push from; it tries again once it is put down.
    if (isActivated && !b->isCarried) Extend(false);
    // Judged by the head's offset from the block, so a block gliding to a new cell with its arm in does
    // not count as extended (the undo history saves this flag and pushes the arm out on a restore).
    if (GameObject* top = extenderTop.get())
        isExtended = Utils::SnapToGridInt(b->targetPos + top->transform().localPosition()) !=
                     Utils::SnapToGridInt(b->targetPos);
}

// Runs again on every update while the piston is on, so each step must stand repetition. Cells are
// worked out from targetPos, not the drawn position, so a gliding block already counts as being at
// its destination.
void PistonBehaviour::Extend(bool forceExtend) {
    MovableBlock* b = block.get();
    Map* map = Map::instance.get();
    if (!b || !map) return;
    // A lift takes every element of the block off the map, the arm's too: it is added again below.
    if (extenderElement && !map->Contains(extenderElement.get())) extenderElement.reset();

    const Vec3 u = Utils::DirToVec3(b->dir);
    const float step = float(Map::blockSize);
    const Vec3 ext = b->targetPos + u * step;
    const bool free = !map->IsBlockPlacementBlockedAt(ext, nullptr, false) &&
                      !map->IsBlockPlacementBlockedAt(b->targetPos, gameObject(), false);
    if (forceExtend || free) {
        // The arm is tweened as an offset from the block's cell, so it lands right even while the block
        // still glides towards that cell.
        const Vec3 offset = ext - b->targetPos;
        if (GameObject* top = extenderTop.get()) {
            CompleteTweens(top);
            TweenLocalPosition(top, offset, extendTime).SetEase(ease.value, overshoot);
        }
        if (GameObject* mid = extenderMiddle.get()) {
            CompleteTweens(mid);
            // The middle piece stops a quarter of the way out: with a step of 4 facing right, the
            // offset 4 less 3 leaves 1. The 0.1 in depth is the same as in Contract.
            TweenLocalPosition(mid, offset - u * (step * 0.75f) + Vec3(0, 0, 0.1f), extendTime)
                .SetEase(ease.value, overshoot);
        }
        // A forced extension skips the placement test and the sound, and raises the flag at once
        // instead of waiting for the arm to swing across.
        if (forceExtend)
            isExtended = true;
        else
            PlaySlot(&AudioData::gateOpen);
        // Claimed only when no element is held, so repeated calls don't stack several in the cell.
        if (!extenderElement) {
            extenderElement = map->AddMapElement(gameObject(), Utils::SnapToGridInt(ext), ObstacleType::Solid,
                                                 EffectType::None, false);
            if (extenderElement) extenderElement->isMovable = true;
        }
    } else if (MovableBlock* inTheWay = map->GetMovableBlockAt(Vec2(ext.x, ext.y)); inTheWay && inTheWay != b) {
        // The push may be refused, for example while that block is still moving; the next update
        // tries again. The comparison with b keeps the piston from pushing itself if the lookup
        // returns its own block.
        inTheWay->Push(Vec2(u.x, u.y));
    }
    // The arm's cell follows the block when the block has moved.
    if (extenderElement) {
        const Vec2i cell = Utils::SnapToGridInt(ext);
        if (map->GetMapElementPos(extenderElement) != cell) map->SetMapElementPos(extenderElement, cell);
    }
}

void PistonBehaviour::Contract() {
    if (GameObject* top = extenderTop.get()) {
        // Any unfinished swing is completed first, so that two tweens don't drive the same sprite
        // in opposite directions.
        CompleteTweens(top);
        TweenLocalPosition(top, Vec3(0, 0, 0), contractTime).SetEase(Ease::OutQuad);
    }
    if (GameObject* mid = extenderMiddle.get()) {
        CompleteTweens(mid);
        TweenLocalPosition(mid, Vec3(0, 0, 0.1f), contractTime).SetEase(Ease::OutQuad);
    }
    // The cell is given up at once, while the sprites are still swinging back, so it no longer
    // counts as held by the arm during contractTime.
    RemoveExtenderElement();
    PlaySlot(&AudioData::gateClose);
}

// MovableBlock::Push checks the block's own destination and then asks here about the arm's. An arm
// at (3, 2) pushed by (1, 0) with a block size of 1 needs (4, 2) to be open. Without an arm on the
// map there is nothing to object to.
bool PistonBehaviour::CanMoveWithBlock(Vec2 dir) const {
    Map* map = Map::instance.get();
    if (!extenderElement || !map || !map->Contains(extenderElement.get())) return true;
    // Rounding matters: a direction of 0.9999 would be cut to 0 by a plain cast, and the arm's
    // present cell would be tested instead.
    const Vec2i next = map->GetMapElementPos(extenderElement) + Vec2i(int(std::lround(dir.x)), int(std::lround(dir.y))) * Map::blockSize;
    return !map->IsBlockPlacementBlockedAt(next, gameObject(), false);
}

void PistonBehaviour::RemoveExtenderElement() {
    if (Map* map = Map::instance.get(); map && extenderElement) map->RemoveMapElement(extenderElement);
    // Dropped even when there is no map, so that a later Extend claims a cell afresh.
    extenderElement.reset();
}

void PistonBehaviour::OnDestroy() {
    ClearMapEffects();
    // The claim belongs to the map, so without this a Solid element would stay behind in the arm's
    // cell.
    RemoveExtenderElement();
}

}  // namespace pel
