/*
 * Works out each frame how far every registered beam may reach. UpdateCollisions resets the
 * entries, then keeps simulating the first unresolved beam until none is left or the iteration
 * limit is hit, and last turns the paths into lengths. A simulated beam that runs into a resolved
 * one can cut that one short, which reopens it and the beams whose paths depended on it; hence the
 * loop instead of a single pass. The collidingBeam links carry this state and are raw pointers
 * into the beams list, so entries are removed through EraseAt or all at once.
 */
#include "blocks/beam_collision_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "blocks/beam_behaviour.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

Ref<BeamCollisionManager> BeamCollisionManager::instance;

namespace {

std::string RootName(const Ref<MovableBlock>& block) {
    MovableBlock* b = block.get();
    return b ? b->gameObject()->root()->name() : std::string("(gone)");
}

Json Cell(Vec2i v) { return Json::array({v.x, v.y}); }

float Distance(Vec2i a, Vec2i b) {
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

PEL_REGISTER_COMPONENT(BeamCollisionManager) {
    type.CellField("maxDistance", &BeamCollisionManager::maxDistance);
    type.State("beams", [](const BeamCollisionManager& m) {
        Json list = Json::array();
        for (auto& b : m.beams) {
            Json j;
            j["block"] = RootName(b->block);
            j["vDir"] = Cell(b->vDir);
            j["cells"] = int(b->positions.size());
            j["last"] = b->positions.empty() ? Json(nullptr) : Cell(b->positions.back());
            j["collidingBeam"] = b->collidingBeam ? Json(RootName(b->collidingBeam->block)) : Json(nullptr);
            j["isResolved"] = b->isResolved;
            list.push_back(std::move(j));
        }
        return list;
    });
}

// Counts the steps from start to pos along vDir. With a step of 2 and vDir (-1, 0), a cell 6 units
// to the left gives -6 / -2 = 3, so it is on the path if at least three cells were simulated. The
// start cell gives 0 and cells behind it give negative counts, so neither is on the path. The
// remainder tests come first because integer division would round an off-grid position onto a
// cell.
bool BeamCollisionManager::Beam::PathContains(Vec2i pos) const {
    if (positions.empty()) return false;
    const int step = Map::blockSize;
    const int dx = pos.x - start.x, dy = pos.y - start.y;
    // Exactly one of vDir's components is non-zero; the other must match the start.
    int along;
    if (vDir.x != 0) {
        if (dy != 0 || dx % step != 0) return false;
        along = dx / (vDir.x * step);
    } else if (vDir.y != 0) {
        if (dx != 0 || dy % step != 0) return false;
        along = dy / (vDir.y * step);
    } else {
        // A beam without a direction simulates its own cell over and over.
        return dx == 0 && dy == 0;
    }
    return along >= 1 && along <= int(positions.size());
}

void BeamCollisionManager::OnCreate() {
    // A second manager destroys its own object and leaves the first in charge.
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

BeamCollisionManager::Beam* BeamCollisionManager::FindBeam(const BeamBehaviour* behaviour) const {
    for (auto& b : beams)
        if (b->behaviour.get() == behaviour) return b.get();
    return nullptr;
}

void BeamCollisionManager::RegisterBeam(BeamBehaviour* behaviour) {
    if (!behaviour || FindBeam(behaviour)) return;
    auto beam = std::make_unique<Beam>();
    beam->behaviour = behaviour;
    beam->block = behaviour->GetComponent<MovableBlock>();
    beam->positions.reserve(4);
    beams.push_back(std::move(beam));
}

void BeamCollisionManager::RemoveBeam(const BeamBehaviour* behaviour) {
    for (size_t i = 0; i < beams.size(); ++i)
        if (beams[i]->behaviour.get() == behaviour) {
            EraseAt(i);
            return;
        }
}

void BeamCollisionManager::EraseAt(size_t i) {
    // Links into the removed entry go with it; the next frame rebuilds them anyway.
    for (auto& other : beams)
        if (other->collidingBeam == beams[i].get()) other->collidingBeam = nullptr;
    beams.erase(beams.begin() + long(i));
}

void BeamCollisionManager::ClearBeamCollisions() { beams.clear(); }

BeamCollisionManager::Beam* BeamCollisionManager::GetFirstUnresolvedBeam() {
    for (auto& b : beams)
        if (!b->isResolved) return b.get();
    return nullptr;
}

void BeamCollisionManager::UpdateCollisions() {
    // Entries whose beam is gone without saying so (destroyed with its scene) cannot be simulated.
    for (size_t i = beams.size(); i-- > 0;)
        if (!beams[i]->behaviour || !beams[i]->block) EraseAt(i);

    for (auto& b : beams) {
        b->positions.clear();
        b->collidingBeam = nullptr;
        b->isResolved = false;
        b->solidChecked = 0;
        b->solidAt = 0;
        const BeamBehaviour& beh = *b->behaviour;
        // A kept-alive beam uses the direction saved on its behaviour, and SimulateBeam likewise
        // its saved start cell, so turning or moving the block does not shift it.
        b->vDir = Utils::DirToVec2i(beh.keepBeamAlive ? beh.keepBeamAliveDir : b->block->dir);
    }

    Beam* last = nullptr;
    for (int n = 0; n < kMaxIterations; ++n) {
        Beam* b = GetFirstUnresolvedBeam();
        if (!b) break;
        SimulateBeam(*b);
        last = b;
    }
    // The lengths below are still written after this warning, from the paths as they stand.
    if (last && GetFirstUnresolvedBeam()) WarnIterationsReached(last);

    handled_.clear();
    const float g = float(Map::blockSize);
    for (auto& bp : beams) {
        Beam& b = *bp;
        if (std::find(handled_.begin(), handled_.end(), &b) != handled_.end()) continue;
        float length = 0;
        // The distance between first and last cell is one block less than the path: four cells
        // give three blocks. A free beam gets that block added back, while a beam stopped by a
        // crossing one keeps the shorter length and ends before the shared cell.
        if (b.positions.size() >= 2) length = Distance(b.positions.front(), b.positions.back());
        Beam* c = b.collidingBeam;
        if (!c) {
            b.behaviour->SetCurrentMaxDistance(length + g);
        } else if (b.vDir + c->vDir == Vec2i(0, 0) && !b.positions.empty() && !c->positions.empty()) {
            // Head-on: the two share the cells between their first cells and meet near the middle; with an
            // odd number of shared steps the beam listed first takes the extra cell.
            const float d = Distance(b.positions.front(), c->positions.front());
            const float h = std::fmod(d / g, g);
            c->behaviour->SetCurrentMaxDistance(d * 0.5f - h * g);
            // The partner's length was just set as half of this pair, so it is marked to keep a
            // later pass of this loop from overwriting it.
            handled_.push_back(c);
            b.behaviour->SetCurrentMaxDistance(d * 0.5f);
        } else {
            b.behaviour->SetCurrentMaxDistance(length);
        }
    }
}

// Walks outwards until the beam meets its already linked beam, a solid cell, another resolved beam
// or the maximum length. The cell that stops it stays in positions as the last one, which the
// length step relies on.
void BeamCollisionManager::SimulateBeam(Beam& beam) {
    beam.positions.clear();
    const BeamBehaviour& beh = *beam.behaviour;
    beam.start = beh.keepBeamAlive ? beh.keepBeamAlivePos : Utils::SnapToGridInt(beam.block->targetPos);
    const Map* map = Map::instance.get();
    const int cells = maxDistance / Map::blockSize;
    for (int i = 1; i <= cells; ++i) {
        const Vec2i pos = beam.start + beam.vDir * (i * Map::blockSize);
        beam.positions.push_back(pos);
        // This link was left by BackPropagateCollision when the other beam ran into this one, so
        // the new walk ends at that beam's path.
        if (beam.collidingBeam && beam.collidingBeam->PathContains(pos)) break;
        if (i > beam.solidChecked) {
            beam.solidChecked = i;
            // The walk breaks at the first solid cell, so solidAt is never replaced by a farther
            // one, and later walks this frame stop there without asking the map.
            if (map && map->IsMapSolidAt(pos)) beam.solidAt = i;
        }
        if (i == beam.solidAt) break;
        for (auto& op : beams) {
            Beam& o = *op;
            // Unresolved beams are skipped because their paths may still change. Only equal
            // directions count as parallel here; opposite ones go on to the head-on case.
            if (&o == &beam || !o.isResolved || o.vDir == beam.vDir) continue;
            if (!o.PathContains(pos)) continue;
            beam.collidingBeam = &o;
            beam.isResolved = true;
            // The other beam already ends in this cell, so its path stays valid and only its link
            // moves. Otherwise it has to be simulated again to stop here.
            if (pos == o.positions.back() && o.collidingBeam)
                o.collidingBeam = &beam;
            else
                BackPropagateCollision(beam, o);
            return;
        }
    }
    beam.isResolved = true;
}

// Reopens the beams along the chain of links from other, since each was cut by a path that may now
// change. Clearing each link before moving on also ends the walk when links form a ring: with A
// and B linked to each other, it returns to A, finds no link and stops. Other is then linked to
// beam, so its next walk ends at beam's path.
void BeamCollisionManager::BackPropagateCollision(Beam& beam, Beam& other) {
    for (Beam* x = &other; x->collidingBeam;) {
        Beam* next = x->collidingBeam;
        x->isResolved = false;
        x->collidingBeam = nullptr;
        x = next;
    }
    other.collidingBeam = &beam;
    other.isResolved = false;
}

void BeamCollisionManager::WarnIterationsReached(const Beam* last) {
    std::string text = "max beam collision iterations reached at " + RootName(last->block);
    if (last->collidingBeam) text += " vs. " + RootName(last->collidingBeam->block);
    if (const Beam* next = GetFirstUnresolvedBeam()) text += "\nNext unresolved: " + RootName(next->block);
    Log::Warning(text);
}

}  // namespace pel
