#include "blocks/duplicator_behaviour.h"

#include "audio/sound_manager.h"
#include "blocks/activate_behavior_on_enter.h"
#include "blocks/event_binding.h"
#include "blocks/movable_block.h"
#include "blocks/piston_behaviour.h"
#include "blocks/teleporter_behaviour.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene.h"
#include "core/scene2d/sound_source.h"
#include "core/scene_builder.h"
#include "environment/line_segments.h"
#include "grid/block_map_element_handler.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "undo/rewind.h"

namespace pel {

namespace {
Json Names(const std::vector<Ref<GameObject>>& list) {
    Json a = Json::array();
    // An empty slot is written as null, so positions in the output still match the slots.
    for (auto& r : list) a.push_back(r ? Json(r->name()) : Json(nullptr));
    return a;
}

MovableBlock* BlockOf(GameObject* o) { return o ? o->GetComponent<MovableBlock>() : nullptr; }

// The cell a block rests in or glides to; an object without a block, its own cell.
Vec2i CellOf(GameObject* o) {
    if (MovableBlock* b = BlockOf(o)) return Utils::SnapToGridInt(b->targetPos);
    return Utils::SnapToGridInt(o->position());
}

// The centre of that cell: a blank just put down is still gliding there.
Vec3 CellCentreOf(GameObject* o) {
    const Vec2i c = CellOf(o);
    return Vec3(float(c.x), float(c.y), 0);
}

bool IsCarried(GameObject* o) {
    MovableBlock* b = BlockOf(o);
    return b && b->isCarried;
}

bool PlayerIn(Vec2i cell) {
    Map* map = Map::instance.get();
    return map && map->GetMapElementAt(cell, ObstacleType::Player) != nullptr;
}

void Spawn(ObjectPool::ObjectType type, Vec3 at) {
    if (ObjectPool* pool = ObjectPool::instance.get()) pool->Spawn(type, at, false);
}

void PlaySlot(AudioData::Sound AudioData::*slot) {
    if (SoundManager* s = SoundManager::instance.get(); s && s->data) s->Play((*s->data).*slot, -1, -1, 0);
}

void SetPitch(SoundSource* s, float pitch) {
    if (s) s->SetPitch(pitch);
}

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

PEL_REGISTER_COMPONENT(DuplicatorBehaviour) {
    type.Inherit<BlockBehaviour>();
    type.Field("outline", &DuplicatorBehaviour::outline);
    type.Field("conversionCoolDownTime", &DuplicatorBehaviour::conversionCoolDownTime);
    type.Field("blanks", &DuplicatorBehaviour::blanks);
    type.Field("pitchLow", &DuplicatorBehaviour::pitchLow);
    type.Field("pitchHigh", &DuplicatorBehaviour::pitchHigh);
    type.Field("restoreCloneDir", &DuplicatorBehaviour::restoreCloneDir);
    type.State("state", [](const DuplicatorBehaviour& d) { return EnumToString(d.state); });
    type.State("clones", [](const DuplicatorBehaviour& d) { return Names(d.clones); });
    type.State("prototype", [](const DuplicatorBehaviour& d) {
        return d.prototype ? Json(d.prototype->name()) : Json(nullptr);
    });
    type.State("beamTargets", [](const DuplicatorBehaviour& d) {
        Json a = Json::array();
        for (auto& fx : d.beamFX) a.push_back(fx && fx->target ? Json(fx->target->name()) : Json(nullptr));
        return a;
    });
}

namespace {
// Initialising this constant is what runs the registration at program start; the value itself
// carries nothing.
const bool kOperations = [] {
    Operations::Add<DuplicatorBehaviour>("DuplicatorBehaviour", "ClonesToBlanks", &DuplicatorBehaviour::ClonesToBlanks);
    Operations::Add<DuplicatorBehaviour>("DuplicatorBehaviour", "DestroyBlanks", &DuplicatorBehaviour::DestroyBlanks);
    return true;
}();
}  // namespace

void DuplicatorBehaviour::OnCreate() {
    onEnter = GetComponent<ActivateBehaviorOnEnter>();
    audioSource = GetComponent<SoundSource>();
    state = State::BLANKS;
}

void DuplicatorBehaviour::OnStart() {
    const Vec3 pad = position();
    for (auto& blank : blanks) {
        LineSegments* line = nullptr;
        if (ObjectPool* pool = ObjectPool::instance.get())
            if (GameObject* o = pool->Spawn(ObjectPool::ObjectType::BeamPurple, Vec3(pad.x, pad.y, -0.05f), false))
                line = o->GetComponent<LineSegments>();
        if (line) {
            line->target = blank;
            line->seed = Engine::Get().random().Range(0.f, 1.f) * 100;
        }
        // A missing line keeps its place, so that beamFX[i] stays the line of blanks[i].
        beamFX.emplace_back(line);
    }
}

bool DuplicatorBehaviour::IsPlayerOnBlank(size_t i) const {
    GameObject* b = i < blanks.size() ? blanks[i].get() : nullptr;
    // An index past the list or a destroyed blank counts as free, so the wait in BlanksToClones
    // cannot hang on it.
    return b && PlayerIn(Utils::SnapToGridInt(b->position()));
}

void DuplicatorBehaviour::OnUpdate() {
    if (state == State::CLONES_DONE && !isActivated) {
        // The prototype left the pad.
        ClonesToBlanks();
        SetPitch(audioSource.get(), pitchLow);
        Show(outline, false);
        state = State::BLANKS;
        return;
    }
    if (state != State::BLANKS || !isActivated) return;

    GameObject* a = onEnter ? onEnter->GetActivator() : nullptr;
    prototype = a ? a->root() : nullptr;
    // A block just lifted off the pad is no prototype, though the trigger still names it this frame.
    if (!prototype || IsCarried(prototype.get())) return;
    // A blank put on the pad is never cloned, and the robot must not be walled in by a clone: wait (the
    // test repeats every frame while the pad is held). A blank in hand waits until it is put down.
    for (auto& blank : blanks) {
        GameObject* b = blank.get();
        if (!b) continue;
        if (b == prototype.get() || (!IsCarried(b) && PlayerIn(CellOf(b)))) return;
    }
    state = State::CLONING;
    StartSequence(BlanksToClones());
    SetPitch(audioSource.get(), pitchHigh);
    Show(outline, true);
}

Sequence DuplicatorBehaviour::BlanksToClones() {
    MovableBlock* p = BlockOf(prototype.get());
    Dir d = Dir::Up;
    if (p) {
        p->ResetSpriteTransforms();
        d = p->dir;
    }
    if (!Rewind::isUndoing)
        for (auto& blank : blanks)
            if (MovableBlock* b = BlockOf(blank.get())) b->dir = d;

    // A blank in the robot's hands stays a blank until it is put down; the others do not wait for it.
    std::vector<size_t> inHand;
    for (size_t i = 0; i < blanks.size(); ++i) {
        while (IsPlayerOnBlank(i) && !Rewind::isUndoing) co_await NextFrame();
        if (IsCarried(blanks[i].get())) {
            inHand.push_back(i);
            continue;
        }
        MovableBlock* b = BlockOf(blanks[i].get());
        const Dir td = restoreCloneDir && b ? b->dir : d;
        if (!Rewind::isUndoing) co_await NextFrame();
        StartSequence(SpawnClone(int(i), td));
        if (i < beamFX.size() && i < clones.size())
            if (LineSegments* line = beamFX[i].get()) line->target = clones[i];
        if (!Rewind::isUndoing) co_await NextFrame();
    }
    for (size_t i : inHand) {
        while (IsCarried(blanks[i].get()) || (IsPlayerOnBlank(i) && !Rewind::isUndoing)) co_await NextFrame();
        // Put down on the pad itself: a blank there is never cloned.
        if (GameObject* on = onEnter ? onEnter->GetActivator() : nullptr; on && on->root() == blanks[i].get()) continue;
        MovableBlock* b = BlockOf(blanks[i].get());
        const Dir td = restoreCloneDir && b ? b->dir : d;
        StartSequence(SpawnClone(int(i), td));
        if (i < beamFX.size() && i < clones.size())
            if (LineSegments* line = beamFX[i].get()) line->target = clones[i];
    }

    MovableBlock* proto = BlockOf(prototype.get());
    if (proto && proto->blockType == MovableBlock::BlockType::Teleporter && clones.size() == 2) {
        TeleporterBehaviour* t0 = clones[0] ? clones[0]->GetComponent<TeleporterBehaviour>() : nullptr;
        TeleporterBehaviour* t1 = clones[1] ? clones[1]->GetComponent<TeleporterBehaviour>() : nullptr;
        if (t0 && t1) {
            t0->target = t1;
            t1->target = t0;
        }
    }

    if (!Rewind::isUndoing) co_await WaitSeconds(conversionCoolDownTime);
    restoreCloneDir = false;
    state = State::CLONES_DONE;
}

Sequence DuplicatorBehaviour::SpawnClone(int i, Dir dir) {
    GameObject* blank = size_t(i) < blanks.size() ? blanks[size_t(i)].get() : nullptr;
    GameObject* source = prototype.get();
    // Clone i goes into slot i whatever the order of cloning, so that the clones stay index-aligned
    // with the blanks; a slot stays empty when there is nothing to replace or nothing to copy (an undo
    // took it).
    if (clones.size() <= size_t(i)) clones.resize(size_t(i) + 1);
    if (!blank || !source) co_return;
    if (auto* h = blank->GetComponent<BlockMapElementHandler>()) h->Remove();
    blank->SetActive(false);

    const Vec3 pos = CellCentreOf(blank);
    GameObject* clone = Instantiate(source, pos, source->parent());
    if (!clone) co_return;
    // The copy lives and dies with the level that holds the prototype, whichever scene is active.
    if (!clone->parent() && clone->scene() != source->scene()) Engine::Get().MoveToScene(clone, source->scene());
    clone->transform().SetLocalRotationZ(0);

    if (MovableBlock* b = clone->GetComponent<MovableBlock>()) {
        b->currentPos = b->targetPos = pos;
        b->dir = dir;
        b->ResetSpriteTransforms();
        b->blockType = MovableBlock::BlockType::Blank;
    }
    if (auto* h = clone->GetComponent<BlockMapElementHandler>()) {
        h->skipAddOnStart = true;
        h->Add();
    }
    clones[size_t(i)] = clone;
    if (auto* t = clone->GetComponent<TeleporterBehaviour>()) t->target = t;  // until a pair is made

    if (!Rewind::isUndoing) {
        Spawn(ObjectPool::ObjectType::GateFlash, pos);
        Spawn(ObjectPool::ObjectType::TeleporterFlash, pos);
        PlaySlot(&AudioData::teleportBegin);
    }

    // A cloned piston is always switched on a frame after it appears, whatever the prototype's state.
    if (Ref<PistonBehaviour> piston = clone->GetComponent<PistonBehaviour>()) {
        if (piston->isActivated) {
            piston->OnEndActivate();
            piston->isActivated = false;
        }
        co_await NextFrame();
        if (piston && !piston->isActivated) {
            piston->OnBeginActivate();
            piston->isActivated = true;
        }
    }
}

void DuplicatorBehaviour::ClonesToBlanks() {
    for (size_t i = 0; i < clones.size(); ++i) {
        GameObject* clone = clones[i].get();
        GameObject* blank = i < blanks.size() ? blanks[i].get() : nullptr;
        if (clone)
            if (auto* h = clone->GetComponent<BlockMapElementHandler>()) h->Remove();
        if (!blank) {
            if (clone) Engine::Destroy(clone);
            continue;
        }
        if (Carry* carry = Carry::HoldingBlock(clone)) {
            // A clone in the robot's hands turns back into its blank in the hands.
            blank->SetActive(true);
            carry->ReplaceCarriedBlock(blank);
            Engine::Destroy(clone);
            const Vec3 at = blank->position();
            Spawn(ObjectPool::ObjectType::GateFlash, at);
            Spawn(ObjectPool::ObjectType::TeleporterFlash, at);
            if (i < beamFX.size())
                if (LineSegments* line = beamFX[i].get()) line->target = blank;
            continue;
        }
        if (!clone && IsCarried(blank)) continue;  // never replaced: it stays in the hands
        blank->SetActive(true);
        // Back in the cell the clone was left in (a clone that is gone leaves the blank where it was).
        const Vec3 pos = clone ? Utils::SnapToGrid(clone->position()) : CellCentreOf(blank);
        blank->SetPosition(pos);
        if (MovableBlock* b = BlockOf(blank)) b->currentPos = b->targetPos = pos;
        if (auto* h = blank->GetComponent<BlockMapElementHandler>()) h->Add();
        if (clone) Engine::Destroy(clone);
        Spawn(ObjectPool::ObjectType::GateFlash, pos);
        Spawn(ObjectPool::ObjectType::TeleporterFlash, pos);
        if (i < beamFX.size())
            if (LineSegments* line = beamFX[i].get()) line->target = blank;
    }
    PlaySlot(&AudioData::teleportEnd);
    clones.clear();
}

// The blanks list keeps its length, so clones already standing stay aligned with their slots until
// ClonesToBlanks removes them.
void DuplicatorBehaviour::DestroyBlanks() {
    for (auto& blank : blanks)
        if (GameObject* b = blank.get()) Engine::Destroy(b);
    for (auto& fx : beamFX)
        if (LineSegments* line = fx.get()) line->gameObject()->SetActive(false);
    // With the list empty, the size tests in the other methods skip the lines from now on.
    beamFX.clear();
}

}  // namespace pel
