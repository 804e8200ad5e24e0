/*
 * Turns the robot's position and facing into a target cell, a block to lift and a marker.
 * OnLateUpdate stores the aim in liftPos; if this side matches the facing, UpdateMarker picks the
 * block and the marker. LiftOrDrop later acts on those stored results instead of computing them
 * again. The selectors share the static canLiftOrDrop, which only the one matching the facing
 * writes.
 */
#include "player/carry_selector.h"

#include "blocks/movable_block.h"
#include "core/registry.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene2d/sprite_renderer.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(CarrySelector) {
    type.Field("direction", &CarrySelector::direction);
    type.Field("offset", &CarrySelector::offset);
    type.Field("blockFlash", &CarrySelector::blockFlash);
    type.State("liftPos", [](const CarrySelector& s) { return FieldCodec<Vec2i>::Dump(s.liftPos); });
    type.State("liftableBlock", [](const CarrySelector& s) {
        return s.liftableBlock ? Json(s.liftableBlock->name()) : Json(nullptr);
    });
    // A static member, so each selector reports the same value.
    type.State("canLiftOrDrop", [](const CarrySelector&) { return CarrySelector::canLiftOrDrop; });
}

// Without a Movement two levels up or a Carry above, OnLateUpdate returns early and the marker
// stays as it was.
void CarrySelector::OnCreate() {
    if (GameObject* p = gameObject()->parent())
        if (GameObject* pp = p->parent()) movement = pp->GetComponent<Movement>();
    carry = gameObject()->GetComponentInParent<Carry>();
    rend = GetComponent<SpriteRenderer>();
    anim = GetComponent<AnimationController>();
}

// An empty hand lifts the block stored by the last marker update, and false lets that lift take
// its undo snapshot. A full hand drops at the cell last aimed at.
void CarrySelector::LiftOrDrop() {
    Carry* c = carry.get();
    if (!c) return;
    if (!c->carriedBlock)
        c->LiftBlock(liftableBlock.get(), false);
    else
        c->DropBlockTo(liftPos, direction);
}

void CarrySelector::OnLateUpdate() {
    Movement* m = movement.get();
    Carry* c = carry.get();
    if (!m || !c) return;

    // Aim from the robot's own cell: the subtraction cancels the robot's stand-off from a wall.
    const Vec3 p = gameObject()->parent() ? gameObject()->parent()->position() : Vec3();
    const float f = m->facing >= 0 ? 1.f : -1.f;
    // Against a wall, Movement stands the robot width / 2 + 0.1 past its cell's centre. With width
    // 1, facing right in the cell at 4, it stands at 4.6, and 4.6 - 0.6 gives 4 again before
    // offset.x is added.
    float x = offset.x - (m->width / 2 + 0.1f) * f + p.x;
    float y = offset.y + p.y;
    // Movement also sets isFloatingAboveBeam when a beam presses the robot against a ceiling; that
    // case is not raised.
    if (m->isFloatingAboveBeam && !m->isFacingCeiling) y += 0.5f;
    const float z = offset.z + p.z;
    const Vec3 s = Utils::SnapToGrid(Vec3(x, y, z));
    // Only x and y are snapped; the depth stays at the configured offset.z.
    gameObject()->SetPosition({s.x, s.y, offset.z});
    liftPos = {RoundToInt(s.x), RoundToInt(s.y)};

    if (direction == Utils::Vec3ToDir(c->direction)) {
        UpdateMarker();
        if (GameObject* flash = blockFlash.get()) {
            Vec3 lp = transform().localPosition();
            // Local coordinates are copied, so the flash lands on this selector only if both share
            // a parent.
            flash->transform().SetLocalPosition({lp.x, lp.y, lp.z - 0.05f});
            // The ring left by the lift flash marks the facing cell; a robot in flight (out of the exit,
            // through a teleporter, off at a restart) has no cell to act on.
            if (auto* r = flash->GetComponent<SpriteRenderer>()) r->SetEnabled(m->canMove);
        }
    } else {
        // canLiftOrDrop is left alone here, as the matching selector may already have set it this
        // frame.
        liftableBlock = nullptr;
        Show(Marker::Hidden);
    }
}

void CarrySelector::UpdateMarker() {
    // Cleared first because Show only raises it, for blue.
    canLiftOrDrop = false;
    Carry* c = carry.get();
    Map* map = Map::instance.get();
    if (!map) {
        Show(Marker::Hidden);
        return;
    }
    // With a block in hand but canDrop false, neither branch applies and the marker ends up
    // hidden.
    if (c->carriedBlock && c->canDrop) {
        if (map->IsBlockPlacementBlockedByNonPlayerAt(liftPos))
            Show(Marker::Hidden);
        else
            Show(c->CanBlockBeDroppedTo(liftPos) ? Marker::Blue : Marker::Red);
        return;
    }
    if (!c->carriedBlock && c->canLift) {
        MovableBlock* b = map->GetMovableBlocksAt(liftPos);
        if (b && b->isCarryable) {
            // Stored even when a lock turns the marker red, so "Use" still passes that block to
            // LiftBlock.
            liftableBlock = b->gameObject();
            // Red over a lock: the block is held there, or will be once it arrives.
            const bool locked = map->GetMapEffectAt(liftPos, EffectType::Lock) ||
                                map->GetMapEffectAt(Utils::SnapToGridInt(b->targetPos), EffectType::Lock);
            Show(locked ? Marker::Red : Marker::Blue);
        } else {
            liftableBlock = nullptr;
            Show(Marker::Hidden);
        }
        return;
    }
    Show(Marker::Hidden);
}

void CarrySelector::Show(Marker marker) {
    SpriteRenderer* r = rend.get();
    AnimationController* a = anim.get();
    switch (marker) {
        case Marker::Hidden:
            if (r) r->SetEnabled(false);
            break;
        case Marker::Blue:
            if (a) a->Play("Selector");
            if (r) r->SetEnabled(true);
            canLiftOrDrop = true;
            break;
        case Marker::Red:
            if (a) a->Play("Selector Red");
            if (r) r->SetEnabled(true);
            break;
    }
}

}  // namespace pel
