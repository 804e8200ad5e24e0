/*
 * Plays single moves in the running game and reports how each ended. Do() turns a move into frames
 * of input through Walk(), Use() or an undo press, then Settle() runs idle frames until nothing is
 * on the move, so that the next move or snapshot starts from rest. Capture() and Restore() borrow
 * the game's own undo history to read out and put back a state, and StateKey() packs such a state
 * into bytes for comparison. Ready() must have succeeded before any of this, because the objects
 * it finds are used without further checks.
 */
#include "solver/game_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "blocks/beam_behaviour.h"
#include "blocks/beamable.h"
#include "blocks/duplicator_behaviour.h"
#include "blocks/receptor_behaviour.h"
#include "blocks/firework_behaviour.h"
#include "blocks/firework_projectile.h"
#include "blocks/level_exit_behaviour.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/carry_selector.h"
#include "player/movement.h"
#include "player/teleport.h"

namespace pel::solver {
namespace {

// At 60 frames a second these limits are 10 s for a walk, 15 s for settling and 0.05 s of
// stillness.
constexpr int kWalkFrames = 600;    // the longest a walk of one cell may hold its input (a beam ride)
constexpr int kSettleFrames = 900;  // the longest the game may take to come to rest after a move
constexpr int kStillFrames = 3;     // frames at rest in a row that count as rest

// Unit vector of a use move, y pointing up; walks and undo give zero.
Vec3 MoveDirection(GameMove m) {
    switch (m) {
        case GameMove::UseLeft: return {-1, 0, 0};
        case GameMove::UseRight: return {1, 0, 0};
        case GameMove::UseUp: return {0, 1, 0};
        case GameMove::UseDown: return {0, -1, 0};
        default: return {0, 0, 0};
    }
}

}  // namespace

const char* GameMoveName(GameMove m) {
    switch (m) {
        case GameMove::WalkLeft: return "walk left";
        case GameMove::WalkRight: return "walk right";
        case GameMove::UseLeft: return "use facing left";
        case GameMove::UseRight: return "use facing right";
        case GameMove::UseUp: return "use looking up";
        case GameMove::UseDown: return "use looking down";
        case GameMove::Undo: return "undo";
    }
    return "?";
}

// The probe is static and so shared by the whole process: constructing a second stepper resets
// what the first one relies on, and destroying either switches the probe off. Only one should live
// at a time.
GameStepper::GameStepper(GameSession& s, bool searching, bool record) : s_(s), c_(s, record), searching_(searching) {
    LevelExitBehaviour::probe = {};
    LevelExitBehaviour::probe.active = searching;
}

GameStepper::~GameStepper() { LevelExitBehaviour::probe = {}; }

// A search reads the end of the level from the probe, a played-through game from the level
// manager's completion flag.
bool GameStepper::Ended() const { return searching_ ? LevelExitBehaviour::probe.reached : g_.Complete(); }

bool GameStepper::Ready(std::string& error) {
    if (!g_.Find(s_.engine())) {
        error = "the level has no robot";
        return false;
    }
    rewind_ = s_.engine().FindObjectOfType<Rewind>();
    if (!rewind_) {
        error = "the level has no undo history to take snapshots with";
        return false;
    }
    return true;
}

std::string GameStepper::CellText() const {
    const Vec2i c = g_.movement->centerGridPos;
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

void GameStepper::Frame(float h, float v, bool use, bool undo) {
    c_.Frame(h, v, use, undo);
    // Only the first frame count at which the end is seen is kept; a negative value means it has
    // not been seen yet.
    if (endFrame_ < 0 && Ended()) endFrame_ = s_.framesRun();
}

// The things that may still be on the move once the robot stands, gathered again whenever the number of
// objects changes (a restore rebuilds every block, the duplicator makes clones): asking every object for
// its components each frame was half the cost of a search.
bool GameStepper::Watch::Busy(Engine& e) {
    // Equal counts keep the cached lists, so a swap of objects that leaves the number unchanged
    // goes unnoticed here. Do() and Restore() therefore set objectCount to SIZE_MAX, which no real
    // count equals, to force a new gathering.
    size_t count = 0;
    for (int i = 0; i < e.sceneCount(); ++i) count += e.GetSceneAt(i)->objects().size();
    if (count != objectCount) {
        objectCount = count;
        blocks.clear(), rockets.clear(), duplicators.clear(), beams.clear(), receptors.clear();
        for (int i = 0; i < e.sceneCount(); ++i)
            for (auto& o : e.GetSceneAt(i)->objects()) {
                if (o->IsDestroyed()) continue;
                if (auto* b = o->GetComponent<MovableBlock>()) blocks.emplace_back(b);
                if (auto* r = o->GetComponent<FireworkProjectile>()) rockets.emplace_back(r);
                if (auto* d = o->GetComponent<DuplicatorBehaviour>()) duplicators.emplace_back(d);
                if (auto* b = o->GetComponent<BeamBehaviour>()) beams.emplace_back(b);
                if (auto* r = o->GetComponent<ReceptorBehaviour>()) receptors.emplace_back(r);
            }
    }
    // An object may go away between gatherings, so each reference is resolved again and tested for
    // null. A carried block does not count, as it may move along with the robot.
    for (auto& ref : blocks)
        if (MovableBlock* b = ref.get(); b && b->isMoving && !b->isCarried && b->isActiveAndEnabled()) return true;
    for (auto& ref : rockets)
        // A rocket with a height to burst at is a decoration: it flies through everything and pushes nothing.
        if (FireworkProjectile* r = ref.get();
            r && r->enabled() && r->gameObject()->activeInHierarchy() && r->heightTrigger <= 0.01f)
            return true;
    for (auto& ref : duplicators)
        if (DuplicatorBehaviour* d = ref.get(); d && d->gameObject()->activeInHierarchy() &&
                                                d->state == DuplicatorBehaviour::State::CLONING)
            return true;
    for (auto& ref : beams)
        if (BeamBehaviour* b = ref.get(); b && b->keepBeamAlive) return true;
    // A receptor whose beam came or went within its cool-down flips once the cool-down is over.
    for (auto& ref : receptors)
        if (ReceptorBehaviour* r = ref.get(); r && r->isActiveAndEnabled())
            if (Beamable* beam = r->beamable.get(); beam && beam->isBeamed != r->isActivated) return true;
    return false;
}

// Being at rest takes both a robot that can accept input and a world with nothing pending.
// Floating above a beam counts as footing, provided the beam hardly pushes sideways. The scan of
// the world comes last, so it is skipped while the robot itself is still busy.
bool GameStepper::AtRest() {
    Movement* m = g_.movement;
    GameObject* p = m->gameObject();
    Teleport* t = p ? p->GetComponent<Teleport>() : nullptr;
    return m->canMove && !(t && t->isTeleporting) && !m->isClimbing && (m->isGrounded || m->isFloatingAboveBeam) &&
           std::fabs(m->pBeamForce.x) < 0.05f && !m->isBeingNudged && !Rewind::isUndoing &&
           !watch_.Busy(s_.engine());
}

// Runs idle frames until kStillFrames calm ones came in a row; one restless frame starts the count
// again. It also returns true when the level ends, so callers must test Ended() afterwards to tell
// the two apart. False means that `most` frames were not enough.
bool GameStepper::Settle(int most) {
    for (int i = 0, calm = 0; i < most; ++i) {
        if (Ended()) return true;
        const Vec3 before = g_.movement->position();
        Frame(0, 0, false);
        const Vec3 after = g_.movement->position();
        const bool still = std::fabs(after.x - before.x) < 0.01f && std::fabs(after.y - before.y) < 0.01f;
        calm = still && AtRest() ? calm + 1 : 0;
        if (calm >= kStillFrames) return true;
    }
    return false;
}

StepOutcome GameStepper::Ending() {
    StepOutcome out;
    out.kind = StepOutcome::Kind::Ended;
    if (searching_) {
        out.collected = LevelExitBehaviour::probe.collected;
        return out;
    }
    // The level is on its way out: no more frames here, the manager goes with the level-common scene.
    out.collected = g_.Collected();
    return out;
}

StepOutcome GameStepper::Walk(float d) {
    Movement* m = g_.movement;
    GameObject* p = m->gameObject();
    Teleport* t = p ? p->GetComponent<Teleport>() : nullptr;
    const Vec2i start = m->centerGridPos;
    // Neighbouring cells are two units apart: from x = 4 a walk to the right aims at 6, and leaves
    // the loop once the robot is within 0.1 of that, or in a column other than 4 or 6.
    const int targetX = start.x + (d > 0 ? 2 : -2);
    Vec3 last = m->position();
    for (int i = 0, stuck = 0; i < kWalkFrames; ++i) {
        if (Ended()) return Ending();
        // Letting go of the input here leaves the rest of the teleport to Settle() below.
        if (!m->canMove || (t && t->isTeleporting)) break;  // a teleporter took the robot
        const int column = m->centerGridPos.x;
        if (column != start.x && column != targetX) break;  // carried past the next cell
        if (std::fabs(float(targetX) - m->position().x) < 0.1f && !m->isClimbing) break;
        Frame(d, 0, false);
        const Vec3 now = m->position();
        // Both axes must stand still to count as stuck, so a robot climbing or falling in place
        // keeps its walk going.
        stuck = std::fabs(now.x - last.x) < 0.001f && std::fabs(now.y - last.y) < 0.001f ? stuck + 1 : 0;
        last = now;
        if (stuck > 20) break;  // against a wall
    }
    StepOutcome out;
    // A walk that got nowhere is still reported as Moved. The search recognises it by the
    // unchanged state key.
    if (!Settle(kSettleFrames)) out.kind = StepOutcome::Kind::Unsettled;
    else out.kind = StepOutcome::Kind::Moved;
    // Tested after settling because the exit may be reached during those idle frames; the end then
    // replaces either kind set above.
    if (Ended()) return Ending();
    return out;
}

// Lifts or drops in three stages: face the wanted way, wait until the carry allows it, then press
// use for one frame. If either of the first two stages fails, the default outcome is returned,
// although the robot may have turned by then.
StepOutcome GameStepper::Use(GameMove move) {
    StepOutcome out;
    const Vec3 want = MoveDirection(move);
    const bool holding = g_.Holding();
    auto aimed = [&] {
        const Vec3 dir = g_.carry->direction;
        return std::fabs(dir.x - want.x) < 0.5f && std::fabs(dir.y - want.y) < 0.5f;
    };
    // Turn or look; a robot off the middle of its cell (against a wall, after a fall) is first brought
    // back to the middle by a look up, which centres it without turning it.
    for (int attempt = 0; attempt < 4 && !aimed(); ++attempt) {
        // The first attempt goes straight to turning; centring is tried only once that has failed
        // and the robot is over 0.2 off its column.
        if (attempt > 0 && std::fabs(g_.movement->pivotPos.x - float(g_.movement->centerGridPos.x)) > 0.2f) {
            Frame(0, 1, false);
            if (!Settle(120)) return out;
        }
        if (want.y != 0) Frame(0, want.y, false);
        else Frame(want.x, 0, false);
        if (!Settle(120)) return out;
    }
    if (!aimed()) return out;
    // The carry offers a lift or drop only on steady footing, a few frames running.
    int ready = 0;
    // Three ready frames in a row are needed, and after 21 frames without them the attempt is
    // dropped. Which flag counts depends on whether this use would drop or lift.
    for (int frames = 0; ready < 3; ++frames) {
        if (frames > 20) return out;
        Frame(0, 0, false);
        ready = (holding ? g_.carry->canDrop : g_.carry->canLift) ? ready + 1 : 0;
    }
    Frame(0, 0, true);
    Frame(0, 0, false);
    // Read before settling, so that it shows what the press itself did and not what happens while
    // things come to rest.
    const bool now = g_.Holding();
    // When the hands are as full or as empty as before, the kind keeps its default.
    if (!Settle(kSettleFrames)) out.kind = StepOutcome::Kind::Unsettled;
    else if (now != holding) out.kind = StepOutcome::Kind::Moved;
    out.lifted = now && !holding;
    if (Ended()) return Ending();
    return out;
}

// A cheap test that rules out only hopeless walks. From (4, 2) going right, it refuses when (6, 2)
// is solid and (4, 4) or (6, 4) is solid too; a lone step passes, since the robot may climb it.
bool GameStepper::MayWalk(int d) const {
    const Map* map = Map::instance.get();
    if (!map) return false;
    const Vec2i c = g_.movement->centerGridPos;
    const Vec2i ahead = c + Vec2i(2 * d, 0);
    // A wall ahead that cannot be climbed: solid ahead and over the robot or over the cell ahead.
    return !(map->IsMapSolidAt(ahead) && (map->IsMapSolidAt(c + Vec2i(0, 2)) || map->IsMapSolidAt(ahead + Vec2i(0, 2))));
}

// Checks the neighbouring cell and the lift position of each selector facing that way; one
// suitable cell is enough. With a block in hand, suitable means free for placing, otherwise it
// means holding a movable block.
bool GameStepper::MayUse(GameMove move) const {
    const Map* map = Map::instance.get();
    if (!map) return false;
    const Vec3 v = MoveDirection(move);
    const Dir side = Utils::Vec3ToDir(v);
    const Vec2i c = g_.movement->centerGridPos;
    std::vector<Vec2i> cells{c + Vec2i(int(v.x) * 2, int(v.y) * 2)};
    for (auto& sel : g_.carry->selectors)
        if (CarrySelector* s = sel.get(); s && s->direction == side) cells.push_back(s->liftPos);
    const bool holding = g_.Holding();
    for (Vec2i cell : cells) {
        if (holding ? !map->IsBlockPlacementBlockedByNonPlayerAt(cell) : map->GetMovableBlocksAt(cell) != nullptr)
            return true;
    }
    return false;
}

StepOutcome GameStepper::Do(GameMove move) {
    // An end noted during an earlier move would otherwise make this one report Ended at once.
    LevelExitBehaviour::probe.reached = false;
    watch_.objectCount = SIZE_MAX;
    if (searching_) {
        // What cannot happen is not tried: saves the frames of walking into a wall or aiming at nothing.
        const bool walk = move == GameMove::WalkLeft || move == GameMove::WalkRight;
        // Returning here runs no frame, so the game stays exactly in the state the caller put it
        // in.
        if (move != GameMove::Undo && (walk ? !MayWalk(move == GameMove::WalkLeft ? -1 : 1) : !MayUse(move))) return {};
    }
    switch (move) {
        case GameMove::Undo: {
            // Undo is pressed for a single frame and released in the next, so it is not held while
            // the game settles.
            Frame(0, 0, false, true);
            Frame(0, 0, false);
            StepOutcome out;
            out.kind = Settle(kSettleFrames) ? StepOutcome::Kind::Moved : StepOutcome::Kind::Unsettled;
            if (Ended()) return Ending();
            return out;
        }
        case GameMove::WalkLeft: return Walk(-1);
        case GameMove::WalkRight: return Walk(1);
        default: return Use(move);
    }
}

// Lets the game append a snapshot to its undo history, then takes it out again, so captures do not
// pile up there as extra undo steps.
Rewind::State GameStepper::Capture() {
    rewind_->SaveState();
    Rewind::State s = std::move(rewind_->savedStates.back());
    rewind_->savedStates.pop_back();
    return s;
}

// Hands the state to the game as its newest undo step and loads it. Both histories are then
// emptied, so steps from the state left behind cannot be undone into. True only means the game
// came to rest: settling may have changed things, so callers compare StateKey() to be sure.
bool GameStepper::Restore(const Rewind::State& state) {
    rewind_->savedStates.push_back(state);
    rewind_->LoadState();
    rewind_->redoStates.clear();
    rewind_->savedStates.clear();
    LevelExitBehaviour::probe.reached = false;
    watch_.objectCount = SIZE_MAX;
    return Settle(240);
}

std::string StateKey(const Rewind::State& s) {
    using Entry = std::tuple<int, int, int, int, int, int, int, int>;
    std::vector<Entry> blocks;
    blocks.reserve(s.blocks.size());
    for (const Rewind::SavedBlock& b : s.blocks)
        blocks.emplace_back(int(b.blockType), b.pos.x, b.pos.y, int(b.dir), b.isActivated, b.isCarried,
                            b.behaviourTargetPosition.x, b.behaviourTargetPosition.y);
    // Sorting makes the key independent of the order in which blocks were saved. Names are left
    // out, so two blocks of one type that trade places give the same key.
    std::sort(blocks.begin(), blocks.end());
    std::string key;
    auto put = [&key](int v) {
        // Each value takes two bytes and must fit in 16 bits. The key has 6 bytes for robot and
        // duplicator, 8 per block and 4 more per teleporter: two plain blocks and a teleporter
        // make 6 + 16 + 12 = 34.
        const int16_t w = int16_t(v);
        key.append(reinterpret_cast<const char*>(&w), sizeof w);
    };
    put(s.playerPos.x);
    put(s.playerPos.y);
    put(s.isDuplicatorActivated);
    for (const Entry& e : blocks) {
        put(std::get<0>(e)), put(std::get<1>(e)), put(std::get<2>(e));
        // Direction fills the low four bits, switched on is bit 4 and carried is bit 5: direction
        // 2, switched on and not carried, gives 2 + 16 = 18. A direction above 15 would spill into
        // the flags.
        put(std::get<3>(e) | std::get<4>(e) << 4 | std::get<5>(e) << 5);
        // The target position counts for teleporters alone; for other types a difference in it
        // does not make a new state.
        if (std::get<0>(e) == int(MovableBlock::BlockType::Teleporter)) put(std::get<6>(e)), put(std::get<7>(e));
    }
    return key;
}

// Describes in words how the game's state departs from the expected one. An empty result means
// that none of the compared fields differ; teleporter targets are not among them.
std::string StateDifference(const Rewind::State& want, const Rewind::State& got) {
    auto cell = [](Vec2i c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; };
    auto text = [&](const Rewind::SavedBlock& b) {
        return "'" + b.name + "' " + (b.isCarried ? "in hand" : "in " + cell(b.pos)) + " facing " +
               EnumToString(b.dir) + (b.isActivated ? ", switched on" : "");
    };
    std::string out;
    auto add = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    // Saved positions are one unit below the robot's cell, hence the added 1.
    if (want.playerPos != got.playerPos)
        add("the robot is in " + cell(got.playerPos + Vec2i(0, 1)) + ", not " + cell(want.playerPos + Vec2i(0, 1)));
    std::vector<bool> matched(got.blocks.size(), false);
    std::vector<const Rewind::SavedBlock*> missing;
    auto same = [](const Rewind::SavedBlock& a, const Rewind::SavedBlock& b) {
        return a.blockType == b.blockType && a.pos == b.pos && a.dir == b.dir && a.isActivated == b.isActivated &&
               a.isCarried == b.isCarried;
    };
    // Exact matches are paired off first, each block of the game at most once. Only the leftovers
    // are then paired by name, so a block that moved cannot claim a namesake that is where it
    // should be.
    for (const Rewind::SavedBlock& w : want.blocks) {
        bool found = false;
        for (size_t i = 0; i < got.blocks.size() && !found; ++i)
            if (!matched[i] && same(w, got.blocks[i])) matched[i] = found = true;
        if (!found) missing.push_back(&w);
    }
    for (const Rewind::SavedBlock* w : missing) {
        std::string now = "gone";
        for (size_t i = 0; i < got.blocks.size(); ++i)
            if (!matched[i] && got.blocks[i].name == w->name) {
                matched[i] = true;
                now = text(got.blocks[i]);
                break;
            }
        add("expected " + text(*w) + ", the game has " + now);
    }
    for (size_t i = 0; i < got.blocks.size(); ++i)
        if (!matched[i]) add("the game has an unexpected " + text(got.blocks[i]));
    // Mentioned only when nothing else differs.
    if (out.empty() && want.isDuplicatorActivated != got.isDuplicatorActivated)
        add(std::string("the duplicator is ") + (got.isDuplicatorActivated ? "on" : "off"));
    return out;
}

}  // namespace pel::solver
