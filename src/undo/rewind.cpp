#include "undo/rewind.h"

#include <cmath>
#include <utility>

#include "audio/sound_manager.h"
#include "blocks/activate_behavior_on_enter.h"
#include "blocks/block_behaviour.h"
#include "blocks/duplicator_behaviour.h"
#include "blocks/gate_behaviour.h"
#include "blocks/level_exit_behaviour.h"
#include "blocks/piston_behaviour.h"
#include "blocks/receptor_behaviour.h"
#include "blocks/teleporter_behaviour.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene_builder.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "undo/undo_transition.h"

namespace pel {

namespace {

using BlockType = MovableBlock::BlockType;

Json DumpState(const Rewind::State& s) {
    Json blocks = Json::array();
    for (const Rewind::SavedBlock& b : s.blocks) {
        Json j = Json::object();
        j["pos"] = FieldCodec<Vec2i>::Dump(b.pos);
        j["dir"] = EnumToString(b.dir);
        j["blockType"] = EnumToString(b.blockType);
        j["isActivated"] = b.isActivated;
        j["behaviourTargetPosition"] = FieldCodec<Vec2i>::Dump(b.behaviourTargetPosition);
        j["isCarried"] = b.isCarried;
        j["name"] = b.name;
        blocks.push_back(std::move(j));
    }
    Json j = Json::object();
    j["blocks"] = std::move(blocks);
    j["playerPos"] = FieldCodec<Vec2i>::Dump(s.playerPos);
    j["playerDir"] = FieldCodec<Vec3>::Dump(s.playerDir);
    j["playerFacing"] = s.playerFacing;
    j["isDuplicatorActivated"] = s.isDuplicatorActivated;
    return j;
}

// The argument is a pointer to a member of AudioData, so callers name a sound without holding the
// data. With no sound manager, or one without data, the call does nothing.
void PlaySlot(AudioData::Sound AudioData::*slot) {
    if (SoundManager* s = SoundManager::instance.get(); s && s->data) s->Play((*s->data).*slot, -1, -1, 0);
}

Vec2i CellOf(const GameObject* o) { return Utils::SnapToGridInt(o->position()); }

}  // namespace

PEL_REGISTER_COMPONENT(Rewind) {
    type.Field("blockTemplates", &Rewind::blockTemplates);
    type.Field("undoTransition", &Rewind::undoTransition);
    type.State("savedStates", [](const Rewind& r) {
        Json a = Json::array();
        for (const Rewind::State& s : r.savedStates) a.push_back(DumpState(s));
        return a;
    });
    type.State("redoStates", [](const Rewind& r) {
        Json a = Json::array();
        for (const Rewind::State& s : r.redoStates) a.push_back(DumpState(s));
        return a;
    });
    type.State("isUndoing", [](const Rewind&) { return Rewind::isUndoing; });
    type.State("canRewind", [](const Rewind&) { return Rewind::canRewind; });
    type.State("previousUndoFrame", [](const Rewind&) { return Rewind::previousUndoFrame; });
}

PEL_REGISTER_COMPONENT(DisableOnRewind) {}

void Rewind::OnStart() {
    if (InputSystem::Exists()) inputPlayer = InputSystem::Get().GetPlayer(kPlayerZero);
}

void Rewind::OnUpdate() {
    if (Time::frameCount() - 2 >= previousUndoFrame) isUndoing = false;
    // While a restart unloads and reloads the level, a rebuild would land in the level on its way out
    // and take the restart's own step with it.
    if (!LevelManager::isLevelChanging) {
        if (inputPlayer.GetButtonDown("Undo")) LoadState();
        else if (inputPlayer.GetButtonDown("Redo")) RedoState();
    }
    canRewind = !savedStates.empty();
}

// Only the flag is lowered; the next OnUpdate works it out again from the entries that are still
// there.
void Rewind::Begin() { canRewind = false; }

// A restart raises the level manager's flag before it broadcasts End, and the grid map hears End first,
// before the robot starts to leave: what is captured here is the level as the player left it.
void Rewind::End() {
    redoStates = {};
    if (LevelManager::isLevelChanging) {
        savedStates.push_back(CaptureState(true));
    } else {
        savedStates = {};
    }
    canRewind = false;
}

GameObject* Rewind::FindPlayer() {
    // The reference is looked up again whenever it is empty. The result can still be null, and
    // both callers check for that.
    if (!player) player = Engine::Get().FindWithTag("Player");
    return player.get();
}

// ---- taking a snapshot ----

void Rewind::SaveState() {
    savedStates.push_back(CaptureState(false));
    redoStates.clear();
}

Rewind::State Rewind::CaptureState(bool atFlightEnd) {
    State state;
    if (Map* map = Map::instance.get())
        for (GameObject* o : map->GetAllMovableBlocks()) StoreMovableBlock(o, state, false);

    if (GameObject* p = FindPlayer()) {
        Vec3 at = p->position();
        if (Teleport* t = p->GetComponent<Teleport>(); atFlightEnd && t && t->isTeleporting) at = t->flightTarget;
        state.playerPos = Utils::SnapToGridInt(at) + Vec2i(0, -1);
        if (Movement* m = p->GetComponent<Movement>()) state.playerFacing = m->facing < 0 ? -1.f : 1.f;
        if (Carry* carry = p->GetComponentInChildren<Carry>(true)) {
            state.playerDir = carry->direction;
            // A lifted block has left the map, so it is recorded here and only here.
            if (GameObject* held = carry->carriedBlock.get()) StoreMovableBlock(held, state, true);
        }
    }
    if (GameObject* d = Engine::Get().FindWithTag("Duplicator"))
        if (auto* dup = d->GetComponent<DuplicatorBehaviour>()) state.isDuplicatorActivated = dup->isActivated;
    return state;
}

// Appends one entry to newState. Objects that are null or have no MovableBlock are skipped, so a
// snapshot can hold fewer entries than the objects offered.
void Rewind::StoreMovableBlock(GameObject* o, State& newState, bool isCarried) {
    if (!o) return;
    MovableBlock* mb = o->GetComponent<MovableBlock>();
    if (!mb) return;
    SavedBlock b;
    // A block in the middle of a move is recorded at the cell it is moving to.
    b.pos = Utils::SnapToGridInt(mb->targetPos);
    b.dir = mb->dir;
    b.blockType = mb->blockType;
    b.name = o->name();
    // This is the general meaning of the flag. The switch below replaces it for exits and pistons,
    // whose state worth restoring is a different one, and PlaceNewBlocks must read the flag with
    // the same meaning for each type.
    if (auto* behaviour = o->GetComponent<BlockBehaviour>()) b.isActivated = behaviour->isActivated;
    switch (mb->blockType) {
        case BlockType::Exit:
            if (auto* exit = o->GetComponent<LevelExitBehaviour>()) b.isActivated = exit->isCollectibleCollected;
            break;
        case BlockType::Piston:
            if (auto* piston = o->GetComponent<PistonBehaviour>()) b.isActivated = piston->isExtended;
            break;
        case BlockType::Teleporter:
            // The partner is kept as a cell because the object itself will not survive the
            // restore. Without a partner the field keeps its default.
            if (auto* t = o->GetComponent<TeleporterBehaviour>())
                if (TeleporterBehaviour* partner = t->target.get())
                    b.behaviourTargetPosition = CellOf(partner->gameObject());
            break;
        default: break;
    }
    b.isCarried = isCarried;
    newState.blocks.push_back(std::move(b));
}

// ---- restoring ----

void Rewind::LoadState() {
    if (savedStates.empty()) {
        PlaySlot(&AudioData::failed);
        return;
    }
    redoStates.push_back(CaptureState(true));
    Restore(savedStates);
}

void Rewind::RedoState() {
    if (redoStates.empty()) {
        PlaySlot(&AudioData::failed);
        return;
    }
    savedStates.push_back(CaptureState(true));
    Restore(redoStates);
}

void Rewind::Restore(std::vector<State>& from) {
    if (Map* map = Map::instance.get()) {
        // Last to first, so that each source goes once with all of its elements (a piston's arm too).
        const Map::ElementList all = map->GetAllMapElements();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const MapElementRef& e = *it;
            if (!e || !e->isMovable) continue;
            GameObject* source = e->source.get();
            if (!source) continue;
            map->RemoveMapElement(source);
            Engine::Destroy(source);
        }
    }
    for (GameObject* a : Engine::Get().FindAllWithTag("Activator"))
        if (auto* trigger = a->GetComponent<ActivateBehaviorOnEnter>()) trigger->ResetActivation();

    PlaceBlocksOf(from);

    // Raised only now: what was switched off or on while rebuilding saw the flag as it stood before.
    isUndoing = true;
    previousUndoFrame = int32_t(Time::frameCount());
    if (UndoTransition* t = undoTransition.get()) {
        t->Begin();
    } else if (!warnedNoTransition_) {
        warnedNoTransition_ = true;
        Log::Warning("Rewind on '" + gameObject()->name() + "' has no undoTransition: undos play no wipe");
    }
    PlaySlot(&AudioData::blockPush);
}

// Builds one block from the template at the index of its type and gives it the saved name,
// direction and cell. Returns null when there is no usable template; the caller then skips that
// block and the rest of the undo goes on.
GameObject* Rewind::MakeBlock(const SavedBlock& b) {
    const int index = int(b.blockType);
    // A negative index is ruled out first, because the cast to size_t would turn it into a huge
    // number.
    if (index < 0 || size_t(index) >= blockTemplates.size() || blockTemplates[size_t(index)].empty()) {
        Log::Error("Rewind on '" + gameObject()->name() + "': blockTemplates has no entry " + std::to_string(index) +
                   " (" + EnumToString(b.blockType) + "), so '" + b.name + "' is not rebuilt");
        return nullptr;
    }
    const Vec3 at(float(b.pos.x), float(b.pos.y), 0);
    GameObject* o = Instantiate(blockTemplates[size_t(index)], at, nullptr);
    if (!o) return nullptr;
    if (!b.name.empty()) o->SetName(b.name);
    if (MovableBlock* mb = o->GetComponent<MovableBlock>()) {
        mb->dir = b.dir;
        // StoreMovableBlock reads targetPos and not the object's position, so this keeps a
        // snapshot taken right after an undo on the correct cell.
        mb->targetPos = at;
    }
    return o;
}

void Rewind::PlaceNewBlocks() { PlaceBlocksOf(savedStates); }

void Rewind::PlaceBlocksOf(std::vector<State>& from) {
    if (from.empty()) return;
    // A copy: rebuilding runs other components' code, which must not see the entry half-consumed.
    const size_t index = from.size() - 1;
    const State s = from[index];

    GameObject* p = FindPlayer();
    Carry* carry = p ? p->GetComponentInChildren<Carry>(true) : nullptr;
    if (p) {
        if (Teleport* t = p->GetComponent<Teleport>())
            t->TeleportTo(Vec2(float(s.playerPos.x), float(s.playerPos.y) + 0.01f), false, true);
        else
            p->SetPosition(Vec3(float(s.playerPos.x), float(s.playerPos.y) + 0.06f, 0));
        if (Movement* m = p->GetComponent<Movement>()) {
            // Left or right first, so that a snapshot taken looking up or down also puts back the side the
            // robot faced then; the turn also ends any look, so the look below is taken afresh.
            if (carry) carry->isFacingRestored = true;
            m->Turn(std::fabs(s.playerDir.y) > 0.1f ? s.playerFacing : (s.playerDir.x >= 0 ? 1.f : -1.f), true);
            if (std::fabs(s.playerDir.y) > 0.1f) m->Look(s.playerDir.y >= 0 ? 1.f : -1.f);
            if (carry) carry->isFacingRestored = false;
            m->isMomentarilyStopped = true;
        }
    }
    if (carry) carry->RemoveCarriedBlock();

    std::vector<GameObject*> blanks;
    std::vector<std::pair<Ref<TeleporterBehaviour>, Vec2i>> teleporters;
    for (const SavedBlock& b : s.blocks) {
        GameObject* o = MakeBlock(b);
        if (!o) continue;
        if (b.isCarried && carry) {
            // The robot stands again where it lifted this block (or took the Atom with it in hand), so
            // the lift is allowed whatever the robot was doing a moment before the undo.
            const bool couldLift = carry->canLift;
            carry->canLift = true;
            carry->LiftBlock(o, true);
            carry->canLift = couldLift;
        }
        switch (b.blockType) {
            case BlockType::Blank: blanks.push_back(o); break;
            case BlockType::Teleporter:
                if (auto* t = o->GetComponent<TeleporterBehaviour>()) teleporters.emplace_back(t, b.behaviourTargetPosition);
                break;
            case BlockType::Gate:
            case BlockType::GateBlue:
                if (b.isActivated)
                    if (auto* g = o->GetComponent<GateBehaviour>()) g->Activate();
                break;
            case BlockType::Receptor:
            case BlockType::ReceptorBlue:
                if (b.isActivated)
                    if (auto* r = o->GetComponent<ReceptorBehaviour>()) r->Activate();
                break;
            case BlockType::Piston:
                if (b.isActivated)
                    if (auto* piston = o->GetComponent<PistonBehaviour>()) {
                        piston->Activate();
                        // Back in the robot's hands the arm stays in, as when lifted by hand: a carried
                        // block fills no cell. It comes out once the piston is put down.
                        if (!b.isCarried) piston->Extend(true);
                    }
                break;
            case BlockType::Exit:
                if (b.isActivated)
                    if (auto* exit = o->GetComponent<LevelExitBehaviour>()) exit->PickUpCollectible();
                break;
            default: break;
        }
    }

    // Pairs by position: a teleporter whose partner was not rebuilt keeps its template's pairing.
    for (auto& [t, wanted] : teleporters) {
        TeleporterBehaviour* self = t.get();
        if (!self) continue;
        for (auto& [u, unused] : teleporters) {
            (void)unused;
            if (TeleporterBehaviour* other = u.get(); other && CellOf(other->gameObject()) == wanted) self->target = other;
        }
    }

    if (!blanks.empty()) {
        GameObject* d = Engine::Get().FindWithTag("Duplicator");
        const size_t pad = size_t(BlockType::Duplicator);
        if (!d) {
            Log::Error("Rewind: the snapshot holds blanks but no object is tagged \"Duplicator\"");
        } else if (pad >= blockTemplates.size() || blockTemplates[pad].empty()) {
            Log::Error("Rewind on '" + gameObject()->name() + "': blockTemplates has no duplicator (entry 4)");
        } else {
            const Vec3 at = d->position();
            GameObject* fresh = Instantiate(blockTemplates[pad], at, nullptr);
            if (fresh) {
                fresh->SetName(d->name());
                if (auto* dup = fresh->GetComponent<DuplicatorBehaviour>()) {
                    dup->blanks.clear();
                    for (GameObject* b : blanks) dup->blanks.emplace_back(b);
                    dup->restoreCloneDir = s.isDuplicatorActivated;
                }
            }
            if (auto* old = d->GetComponent<DuplicatorBehaviour>()) old->DestroyBlanks();
            d->SetActive(false);
            Engine::Destroy(d);
        }
    }

    // By place: a step taken while rebuilding (the Atom picked up again) may have changed the stack.
    if (index < from.size()) from.erase(from.begin() + std::ptrdiff_t(index));
}

// Works in either update order: after an undo in frame 100 the flag is still up throughout frame
// 101, so an object updated before Rewind sees it then. Nothing here switches the object on again.
void DisableOnRewind::OnUpdate() {
    if (Rewind::isUndoing) gameObject()->SetActive(false);
}

}  // namespace pel
