/*
 * Lets the robot lift, carry and put down one block. OnUpdate decides each frame whether a lift or
 * a drop is allowed, and LiftBlock and DropBlockTo obey the flags it left. While a block is held,
 * Hover gives it a new target each frame, and the hum and particles follow the same state. A turn
 * made through SetFacing withholds both flags in the next update, so the order of steps inside
 * OnUpdate matters.
 */
#include "player/carry.h"

#include <cmath>

#include "audio/movement_pitch_sensitivity.h"
#include "audio/sound_manager.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sound_source.h"
#include "environment/panel_flash.h"
#include "environment/sprite_animator.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "player/carry_selector.h"
#include "player/movement.h"
#include "undo/rewind.h"

namespace pel {

PEL_REGISTER_COMPONENT(Carry) {
    type.Field("carryOffset", &Carry::carryOffset);
    type.Field("hoverFX", &Carry::hoverFX);
    type.Field("rewind", &Carry::rewind);
    type.Field("panelFlash", &Carry::panelFlash);
    type.Field("blockFlash", &Carry::blockFlash);
    type.State("carriedBlock", [](const Carry& c) { return c.carriedBlock ? Json(c.carriedBlock->name()) : Json(nullptr); });
    type.State("canLift", [](const Carry& c) { return c.canLift; });
    type.State("canDrop", [](const Carry& c) { return c.canDrop; });
    type.State("direction", [](const Carry& c) { return FieldCodec<Vec3>::Dump(c.direction); });
    type.State("droppedBlockPosition", [](const Carry& c) { return FieldCodec<Vec2i>::Dump(c.droppedBlockPosition); });
}

namespace {

// The slot is a pointer to member, so the sound data is dereferenced only after both null checks;
// without a manager or its data nothing plays.
void PlaySlot(SoundManager* s, AudioData::Sound AudioData::*slot, float volume = -1) {
    if (s && s->data) s->Play((*s->data).*slot, volume, -1, 0);
}

void PlayClimbCue(SoundManager* s) {
    if (s && s->data && !s->data->climb.empty()) s->Play(s->data->climb.front(), -1, -1, 0);
}

// A lift or drop in water splashes instead of the robot's chirp.
void VoiceOrSplash(SoundManager* s, bool inWater) {
    if (!s) return;
    if (inWater)
        PlaySlot(s, &AudioData::waterSplashLarge, 0.1f);
    else
        s->Talk();
}

size_t WaterCount(Vec2i cell) {
    Map* map = Map::instance.get();
    return map ? map->GetMapEffectsAt(cell, EffectType::Water).size() : 0;
}

bool SolidAt(Vec2 p) {
    Map* map = Map::instance.get();
    return map && map->IsMapSolidAt(Vec3(p.x, p.y, 0));
}

}  // namespace

// The flash set in the scene data wins over the shared instance. Both may be absent, so the result
// has to be tested.
PanelFlash* Carry::Flash() const { return panelFlash ? panelFlash.get() : PanelFlash::instance.get(); }

void Carry::OnStart() {
    if (GameObject* p = gameObject()->parent()) movement = p->GetComponent<Movement>();
    hoverLoop = GetComponent<SoundSource>();
    movementPitch = GetComponent<MovementPitchSensitivty>();
    sound = SoundManager::instance;
    selectors.clear();
    for (CarrySelector* s : gameObject()->GetComponentsInChildren<CarrySelector>(true)) selectors.push_back(s);
    SetFacing(Vec3(1, 0, 0));
}

void Carry::OnUpdate() {
    Movement* m = movement.get();
    // Comes before the tests below, so a turn made by walking already blocks lift and drop in this
    // same frame.
    if (m && m->isWalking) SetFacing(Vec3(m->facing, 0, 0));

    if (!m || !m->canMove || wasDirectionChanged) {
        canLift = false;
        canDrop = false;
    } else {
        Map* map = Map::instance.get();
        const bool support =
            m->CheckGroundedAt(m->pivotPos) ||
            (!m->isPushedUp && !m->isClimbing && std::fabs(direction.y) < 0.05f && map &&
             map->IsMapSolidAt(Vec3(m->pivotPos.x, m->pivotPos.y - 1, 0)));
        // Climbing separates the two: a climbing robot may lift unless it is pushed up, but it may
        // not drop, even with support beneath it, unless it floats above a beam.
        const bool liftBase = support || (m->isClimbing && !m->isPushedUp) || m->isFloatingAboveBeam;
        const bool dropBase = (support && !m->isClimbing) || m->isFloatingAboveBeam;
        const bool steady = !m->isBeingNudged && !m->isOverlapping;
        canLift = liftBase && steady;
        // A drop needs two frames in a row of steady footing: not the one in which the robot comes to rest.
        const int64_t frame = Time::frameCount();
        const bool dropConditions = dropBase && steady;
        // Compared before the frame is stored, or the first steady frame would pass at once. If
        // footing returns at frame 10 after last holding at 7, then 7 >= 9 fails and 10 is stored;
        // at frame 11, 10 >= 10 passes. A turn skips this branch, so a drop comes back one frame
        // later than a lift.
        canDrop = dropConditions && previousDropFrame >= frame - 1;
        if (dropConditions) previousDropFrame = frame;
    }
    // The frame that sees a facing change offers neither lift nor drop.
    wasDirectionChanged = false;

    GameObject* block = carriedBlock.get();
    if (!block) {
        if (SoundSource* h = hoverLoop.get(); h && isHoverLoopPlaying) h->Pause();
        isHoverLoopPlaying = false;
        if (MovementPitchSensitivty* mp = movementPitch.get()) mp->SetTarget(nullptr);
        if (ParticleEmitter* fx = hoverFX.get()) {
            if (fx->isPlaying()) fx->Stop();
            // Hover moved the emitter to the block; with empty hands it goes back to its parent's
            // origin.
            fx->transform().SetLocalPosition({0, 0, 0});
        }
        return;
    }
    Hover(block);
    if (MovementPitchSensitivty* mp = movementPitch.get()) mp->SetTarget(block);
    if (!isHoverLoopPlaying) {
        if (SoundSource* h = hoverLoop.get()) {
            // A hum paused when the last block was put down goes on; the first one starts.
            if (h->voice() && h->voice()->IsPaused())
                h->UnPause();
            else
                h->Play();
        }
        isHoverLoopPlaying = true;
    }
    if (ParticleEmitter* fx = hoverFX.get(); fx && !fx->isPlaying()) fx->Play();
}

// The x offset is scaled by the facing, so it mirrors to the left and vanishes when looking up or
// down. With the robot at (4, 3) and an offset of (0.5, 0.2), facing right gives (5.5, 3.2) and
// facing up gives (4, 5.2). The emitter is placed there directly, while the block only receives a
// target.
void Carry::Hover(GameObject* block) {
    const Vec3 p = position();
    const Vec3 at(p.x + direction.x + carryOffset.x * direction.x, p.y + carryOffset.y + 2 * direction.y,
                  p.z + carryOffset.z);
    if (auto* mb = block->GetComponent<MovableBlock>()) mb->SetTargetPos(at);
    if (ParticleEmitter* fx = hoverFX.get()) fx->gameObject()->SetPosition(at);
}

// Hands the request to the first selector that points the way the robot faces. If none does,
// nothing happens and no sound plays.
void Carry::LiftOrDrop() {
    const Dir d = Utils::Vec3ToDir(direction);
    for (auto& ref : selectors)
        if (CarrySelector* s = ref.get(); s && s->direction == d) {
            s->LiftOrDrop();
            return;
        }
}

void Carry::LiftBlock(GameObject* o, bool skipStoreRewindState) {
    if (canLift && o) {
        MovableBlock* mb = o->GetComponent<MovableBlock>();
        // Only a block that is not locked lifts, so every snapshot taken here is followed by a lift.
        if (mb && !mb->GetIsLocked() && !skipStoreRewindState)
            if (Rewind* r = rewind.get()) r->SaveState();
        if (mb && mb->Lift()) {
            const bool inWater = WaterCount(Utils::SnapToGridInt(o->position())) > 0;
            // Set before the turn, because TurnCarriedBlock acts on whatever carriedBlock holds.
            carriedBlock = o;
            TurnCarriedBlock(Utils::Vec3ToDir(direction));
            PlaySlot(sound.get(), &AudioData::blockLift);
            VoiceOrSplash(sound.get(), inWater);
            if (SpriteAnimator* f = blockFlash.get()) f->Play();
            return;
        }
    }
    PlaySlot(sound.get(), &AudioData::failed);
}

// The block and the robot turn to `dir` before any test, so a refused drop still leaves both
// turned, with the block shaking and still held.
void Carry::DropBlockTo(Vec2i pos, Dir dir) {
    GameObject* block = carriedBlock.get();
    if (!block) return;
    const bool inWater = WaterCount(pos) > 0;
    TurnCarriedBlock(dir);
    auto* mb = block->GetComponent<MovableBlock>();
    // The placement test comes first so that a drop outside the panels flashes them even when the
    // robot's footing would refuse the drop anyway.
    if (!CanBlockBeDroppedTo(pos) || !canDrop || !mb) {
        if (mb) mb->ShakeStart(1);
        PlaySlot(sound.get(), &AudioData::failed);
        return;
    }
    // Facing right gives -1: the robot leaves to the left, the side whose cell CanBlockBeDroppedTo
    // has just tested.
    if (Movement* m = movement.get(); m && IsDropIntoOwnCell(*m, pos))
        m->ownCellDropExit = -float(RoundHalfEven(direction.x));
    mb->DropTo(pos);
    carriedBlock = nullptr;
    PlaySlot(sound.get(), &AudioData::blockDrop);
    VoiceOrSplash(sound.get(), inWater);
    droppedBlockPosition = pos;
}

bool Carry::IsDropIntoOwnCell(const Movement& m, Vec2i pos) const {
    return std::fabs(direction.y) < 0.1f && pos == Utils::SnapToGridInt(Vec3(m.groundedPos.x, m.groundedPos.y, 0));
}

bool Carry::CanBlockBeDroppedTo(Vec2i pos) {
    Map* map = Map::instance.get();
    if (!map) return false;
    // A cell without a panel only starts the flash here; refusing is left to the test below.
    // Calling this method therefore has a visible effect and is not a pure query.
    if (!map->GetMapElementAt(pos, ObstacleType::Panel))
        if (PanelFlash* f = Flash()) f->StartFlash();
    if (map->IsBlockPlacementBlockedByNonPlayerAt(pos)) return false;

    Movement* m = movement.get();
    if (!m) return true;
    // Into the robot's own cell: the robot steps back out of the block's way, so the cell behind it must
    // take it — free, with ground under it and no upward beam.
    if (IsDropIntoOwnCell(*m, pos)) {
        // A robot grounded at x 5 and facing right needs x 3 free and something solid two units
        // below that.
        const Vec2 behind(m->groundedPos.x - RoundHalfEven(direction.x) * 2, m->groundedPos.y);
        if (SolidAt(behind)) return false;
        if (!SolidAt(behind + Vec2(0, -2))) return false;
        for (const MapElementRef& e : map->GetMapEffectsAt(Utils::SnapToGridInt(Vec3(behind.x, behind.y, 0)), EffectType::Beam)) {
            GameObject* src = e->source.get();
            auto* b = src ? src->GetComponent<MovableBlock>() : nullptr;
            if (b && b->dir == Dir::Up) return false;
        }
    }
    // Held against a ceiling by an upward beam, the block can go only where it will rest on something.
    if (m->isFacingCeiling && m->isPushedUp && !map->IsMapSolidAt(m->centerGridPos + Vec2i(0, 2))) return false;
    return true;
}

// The robot turns even when it holds nothing; only the block's turn depends on a held block.
void Carry::TurnCarriedBlock(Dir dir) {
    if (GameObject* block = carriedBlock.get())
        if (auto* mb = block->GetComponent<MovableBlock>()) mb->Turn(dir);
    SetFacing(Utils::DirToVec3(dir));
}

void Carry::SetFacing(Vec3 d) {
    // A reversal is a distance of 2 and a quarter turn about 1.41, so both count as changes, while
    // setting the same facing every frame does not. Undoing or restoring a facing silences the
    // sound but still raises the flag.
    if (Vec3::Distance(d, direction) > 0.5f) {
        wasDirectionChanged = true;
        if (!Rewind::isUndoing && !isFacingRestored) {
            if (std::fabs(d.y) > 0.02f) {
                if (SoundManager* s = sound.get()) s->Talk();
            } else {
                PlayClimbCue(sound.get());
            }
        }
    }
    direction = d;
}

// Writes the direction without SetFacing, so the reset makes no sound and costs no frame of
// lifting or dropping.
void Carry::ResetFacing() {
    direction = Vec3(1, 0, 0);
    wasDirectionChanged = false;
    verticalLookStartTime = -1;
}

// The clock starts at the first call that finds the robot looking up or down, not at the turn
// itself. If that call comes at 12.5, later calls return 12.5 until one finds a level facing and
// resets it to -1. Going from up to down keeps the old start.
float Carry::VerticalLookStartTime() {
    if (std::fabs(direction.y) > 0.02f) {
        if (verticalLookStartTime < 0) verticalLookStartTime = float(Time::time());
        return verticalLookStartTime;
    }
    verticalLookStartTime = -1;
    return -1;
}

void Carry::RemoveCarriedBlock() {
    if (GameObject* block = carriedBlock.get()) Engine::Destroy(block);
    carriedBlock = nullptr;
}

void Carry::ReplaceCarriedBlock(GameObject* o) {
    GameObject* held = carriedBlock.get();
    MovableBlock* mb = o ? o->GetComponent<MovableBlock>() : nullptr;
    if (!held || !mb || held == o) return;
    // The new block takes over both the current and the target position, so it appears where the
    // old one hovered instead of flying in from elsewhere. The old block is neither dropped nor
    // destroyed here.
    if (auto* from = held->GetComponent<MovableBlock>()) {
        mb->currentPos = from->currentPos;
        mb->targetPos = from->targetPos;
        o->SetPosition(from->currentPos);
    }
    mb->StartCarrying();
    carriedBlock = o;
    TurnCarriedBlock(Utils::Vec3ToDir(direction));
}

Carry* Carry::HoldingBlock(const GameObject* block) {
    // Without this test a null block would match empty hands in the comparison below, and the
    // robot would be reported as holding it.
    if (!block) return nullptr;
    GameObject* player = Engine::Get().FindWithTag("Player");
    Carry* carry = player ? player->GetComponentInChildren<Carry>(true) : nullptr;
    return carry && carry->carriedBlock.get() == block ? carry : nullptr;
}

}  // namespace pel
