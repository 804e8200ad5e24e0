/*
 * Turns a target cell into a chain of Step pointers and then, frame by frame, into calls of
 * Movement::Walk. SetTarget runs CreatePath, which grows a tree from two roots, picks the step
 * closest to the target and follows its parent links back to the robot; CanReach decides whether a
 * missed target still gets a partial route. The steps vector is scratch space during the search
 * and the route afterwards, while store_ owns the objects it points to. In each frame
 * UpdatePlayerPath has to run before UpdatePlayerMovement, because it trims the route and sets the
 * isWalkingOnPath flag that the latter acts on.
 */
#include "player/pathfinding.h"

#include <array>
#include <set>
#include <string>

#include "audio/sound_manager.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "grid/map.h"
#include "grid/object_pool.h"
#include "grid/utils.h"
#include "player/movement.h"
#include "player/pathfinding_indicator.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(Pathfinding) {
    type.Field("debug", &Pathfinding::debug);
    type.Field("refusalMarker", &Pathfinding::refusalMarker);
    type.Field("refusalTime", &Pathfinding::refusalTime);
    type.State("target", [](const Pathfinding& p) { return FieldCodec<Vec2i>::Dump(p.target); });
    type.State("isWalkingOnPath", [](const Pathfinding& p) { return p.isWalkingOnPath; });
    type.State("route", [](const Pathfinding& p) {
        Json cells = Json::array();
        for (const Step* s : p.steps) cells.push_back(FieldCodec<Vec2i>::Dump(s->pos));
        return cells;
    });
}

namespace {

std::string Cell(Vec2i v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

// Null for an empty or vanished dot as well as for one without the component, so callers can pass
// the dots of steps that never had any.
PathfindingIndicator* IndicatorOf(const Ref<GameObject>& dot) {
    GameObject* o = dot.get();
    return o ? o->GetComponent<PathfindingIndicator>() : nullptr;
}

}  // namespace

// Only a head start for the vectors: one expansion can add up to four steps, so steps may grow
// past this. Growth is harmless because it moves pointers, not the Step objects in store_.
Pathfinding::Pathfinding() {
    steps.reserve(Iterations);
    frontier_.reserve(Iterations);
}

void Pathfinding::OnStart() {
    map = Map::instance;
    movement = gameObject()->GetComponentInParent<Movement>();
    target = Utils::SnapToGridInt(position(), 2);
    if (GameObject* marker = refusalMarker.get()) marker->SetActive(false);
}

void Pathfinding::OnUpdate() {
    if (!movement) {
        if (!warnedNoMovement_) Log::Warning("Pathfinding on '" + gameObject()->name() + "' has no Movement to drive");
        warnedNoMovement_ = true;
        return;
    }
    UpdatePlayerPath();
    UpdatePlayerMovement();
    // A negative end time means that no refusal is showing, so the marker is switched off once and
    // then left alone.
    if (refusalEndTime_ >= 0) {
        GameObject* marker = refusalMarker.get();
        if (float(Time::time()) >= refusalEndTime_) {
            refusalEndTime_ = -1;
            if (marker) marker->SetActive(false);
        } else if (marker) {
            // It hangs from the robot in the scene; it stays on its cell.
            marker->SetPosition({float(refusedCell_.x), float(refusedCell_.y), marker->position().z});
        }
    }
    if (debug) DrawDebug();
}

// Switched off (another input takes over the robot): the dots must not stay behind.
void Pathfinding::OnDisable() {
    if (!steps.empty()) ResetPath();
    isWalkingOnPath = false;
}

// ---- entry points ----

void Pathfinding::SetTarget(Vec2i v) {
    // A click during a walk only cancels it; a second click is needed to choose a new target.
    if (isWalkingOnPath) {
        StopPathfinding();
        return;
    }
    target = v;
    CreatePath();
    // CreatePath reports failure by leaving steps empty; there is no separate result to check.
    if (steps.empty()) {
        ShowRefusal(v);
        return;
    }
    if (steps.size() > 1)
        if (SoundManager* s = SoundManager::instance.get()) s->Talk();
}

void Pathfinding::ShowRefusal(Vec2i v) {
    if (SoundManager* s = SoundManager::instance.get(); s && s->data) s->Play(s->data->failed, -1, -1, 0);
    refusedCell_ = v;
    // A refusal while another is showing moves the marker and restarts its time, since there is
    // one cell and one end time for both.
    refusalEndTime_ = float(Time::time()) + refusalTime;
    if (GameObject* marker = refusalMarker.get()) {
        marker->SetActive(true);
        marker->SetPosition({float(v.x), float(v.y), marker->position().z});
    }
}

bool Pathfinding::isRefusalShown() const { return refusalEndTime_ >= 0; }

// Also runs on every frame without a route, which keeps target on the robot's own cell while it is
// idle.
void Pathfinding::StopPathfinding() {
    ResetPath();
    if (Movement* m = movement.get()) target = m->centerGridPos;
}

// The dots are told to disappear before the pointers go, because the steps hold the references
// used to reach them.
void Pathfinding::ResetPath() {
    for (Step* s : steps) DisableIndicators(s, 0, 0);
    steps.clear();
}

// ---- the search ----

Step* Pathfinding::NewStep() {
    store_.emplace_back();
    return &store_.back();
}

// The new step starts on its parent's cell with distance 1000. Until UpdateStepPos moves it, it
// loses the choice of goal to every step nearer than that, so a leftover step at a dead end does
// no harm.
Step* Pathfinding::AddStep(Step* parent, bool reverse) {
    Step* s = NewStep();
    s->parent = parent;
    s->pos = parent->pos;
    s->direction = reverse ? -parent->direction : parent->direction;
    s->length = parent->length + 1;
    s->distance = 1000;
    steps.push_back(s);
    return s;
}

void Pathfinding::UpdateStepPos(Step* step, Vec2i v) {
    step->pos = step->pos + v;
    step->distance = Utils::DistanceManhattan(step->pos, target);
}

bool Pathfinding::Solid(Vec2i c) const {
    const Map* m = map.get();
    return m && m->GetMapElementAt(c, ObstacleType::Solid) != nullptr;
}

// Only the first beam registered in the cell decides.
bool Pathfinding::UpwardBeamAt(Vec2i c) const {
    // A beam whose source is gone or has no MovableBlock counts as no upward beam, and the cell is
    // then treated like open air.
    const Map* m = map.get();
    if (!m) return false;
    MapElementRef beam = m->GetMapEffectAt(c, EffectType::Beam);
    if (!beam) return false;
    GameObject* src = beam->source.get();
    const MovableBlock* block = src ? src->GetComponent<MovableBlock>() : nullptr;
    return block && block->dir == Dir::Up;
}

void Pathfinding::CreatePath() {
    // Must come before store_.clear(): steps still points into store_, and ResetPath reads each
    // step to reach its dots.
    ResetPath();
    store_.clear();
    frontier_.clear();
    frontierHead_ = 0;
    lastIterations_ = 0;
    if (!map) map = Map::instance;
    Movement* m = movement.get();
    if (!m || !map) return;

    const int b = Map::blockSize;
    const Vec2i up{0, b}, down{0, -b};
    // A click on the ground means standing on it.
    if (Solid(target) && Free(target + up)) target = target + up;
    // The roots go to the frontier but not into steps, so neither can be chosen as the goal; they
    // join the route through the parent links. Right is queued first, and with equal distance and
    // length the step made earlier wins.
    for (int dir : {1, -1}) {
        Step* root = NewStep();
        root->pos = m->centerGridPos;
        root->direction = dir;
        root->length = 0;
        root->distance = 0;
        frontier_.push_back(root);
    }

    int iteration = 0;
    while (frontierHead_ < frontier_.size() && iteration < Iterations) {
        ++iteration;
        if (iteration == Iterations) Log::Warning("Max pathfinding interations reached!");
        Step* p = frontier_[frontierHead_++];
        // A step of length 19 is still expanded, and a ledge climb adds two steps, so a route can
        // reach length 21 although MaxLength is 20.
        if (p->length >= MaxLength) continue;
        // Made before the target test on purpose of the result: when the robot already stands on
        // the target, this unmoved step is what the goal choice finds. Without it steps would stay
        // empty and the robot's own cell would be refused.
        Step* r = AddStep(p, false);
        if (p->pos == target) continue;

        const Vec2i at = p->pos;
        const Vec2i ahead{p->direction * b, 0};
        const Vec2i behind{-p->direction * b, 0};

        // The beam is tested before the fall, as a cell inside a beam may have nothing solid below
        // it and would otherwise count as a drop.
        if (UpwardBeamAt(at) && Free(at + up)) {
            UpdateStepPos(r, up);
            frontier_.push_back(r);
            continue;
        }
        // A fall goes straight down, one cell per step, with no sideways branches until something
        // holds the robot. An upward beam in the cell below holds it too.
        if (!Solid(at + down) && !UpwardBeamAt(at + down)) {
            UpdateStepPos(r, down);
            frontier_.push_back(r);
            continue;
        }

        // Standing. A turn is only worth trying where the robot arrived by a vertical move; elsewhere the
        // other direction is already being explored from where it came.
        if (p->parent && p->parent->pos.y != at.y) {
            if (Free(at + behind)) {
                Step* t = AddStep(p, true);
                UpdateStepPos(t, behind);
                frontier_.push_back(t);
            } else if (Free(at + up) && Free(at + up + behind) && Solid(at + down)) {
                // A climb is two steps: straight up, then sideways. Arriving at (4, 2) facing
                // right with a block size of 2, u becomes (4, 4) and t becomes (2, 4), both with
                // direction -1; t passes false because u has already turned.
                Step* u = AddStep(p, true);
                UpdateStepPos(u, up);
                Step* t = AddStep(u, false);
                UpdateStepPos(t, behind);
                // Only the landing cell is queued. The raised step hangs in the air above the
                // robot, and expanding it would just fall back down.
                frontier_.push_back(t);
            }
        }

        if (Free(at + ahead)) {
            UpdateStepPos(r, ahead);
            frontier_.push_back(r);
        } else if (Free(at + up) && Free(at + up + ahead) && Solid(at + down)) {
            // Solid ground is required, so a robot held up only by a beam below it does not climb.
            // If neither branch applies, r stays unmoved and this line of search ends.
            UpdateStepPos(r, up);
            Step* c = AddStep(r, false);
            UpdateStepPos(c, ahead);
            frontier_.push_back(c);
        }
    }
    lastIterations_ = iteration;

    // Smallest distance wins, then the shorter route. This covers the partial result too: if the
    // target was not met, the closest cell found is taken.
    Step* goal = nullptr;
    for (Step* s : steps)
        if (!goal || s->distance < goal->distance || (s->distance == goal->distance && s->length < goal->length))
            goal = s;
    if (!goal) return;

    if (debug)
        Log::Info("Pathfinding target " + Cell(goal->pos) + " found in " + std::to_string(iteration) +
                  " iterations.\nDistance to target " + Cell(target) + ": " + std::to_string(goal->distance) +
                  ". Path length: " + std::to_string(goal->length) + ". Max Length: " + std::to_string(MaxLength));

    // Cleared before the early return below, since steps still holds the whole search tree and the
    // caller takes anything left in it for a route.
    steps.clear();
    // Not reached and not reachable at all: no route (the caller shows the refusal).
    if (goal->pos != target && !CanReach(m->centerGridPos, target)) return;
    steps.push_back(goal);
    // Walks from the goal to the root, inserting at the front, so steps[0] ends up as the robot's
    // cell and steps[1] as the first move.
    for (int links = 0; steps.front()->parent && links < Iterations; ++links)
        steps.insert(steps.begin(), steps.front()->parent);
    ShowRoute();
}

// Repeats the move rules of CreatePath, so a change to one has to be made in both; otherwise
// reachable cells get refused or unreachable ones get a route.
bool Pathfinding::CanReach(Vec2i from, Vec2i goal) const {
    constexpr size_t kMaxNodes = 20000;  // far more than a level's cells times four
    const int b = Map::blockSize;
    const Vec2i up{0, b}, down{0, -b};
    struct Node {
        Vec2i pos;
        int dir;
        bool vertical;  // arrived by a fall or a beam lift: a turn is possible here
    };
    std::vector<Node> queue;
    // Direction and manner of arrival are part of the key because they decide which moves follow:
    // the same cell reached by a fall allows a turn, reached sideways it does not. That gives at
    // most four entries per cell.
    std::set<std::array<int, 4>> seen;
    const auto push = [&](Vec2i p, int dir, bool vertical) {
        if (seen.insert({p.x, p.y, dir, vertical ? 1 : 0}).second) queue.push_back({p, dir, vertical});
    };
    push(from, 1, false);
    push(from, -1, false);
    for (size_t head = 0; head < queue.size(); ++head) {
        if (head >= kMaxNodes) return true;
        // A copy, not a reference: push may reallocate queue while this node is still in use.
        const Node n = queue[head];
        const Vec2i at = n.pos;
        if (at == goal) return true;
        const Vec2i ahead{n.dir * b, 0}, behind{-n.dir * b, 0};
        if (UpwardBeamAt(at) && Free(at + up)) {
            push(at + up, n.dir, true);
            continue;
        }
        if (!Solid(at + down) && !UpwardBeamAt(at + down)) {
            push(at + down, n.dir, true);
            continue;
        }
        const bool canStepUp = Free(at + up) && Solid(at + down);
        if (n.vertical) {
            if (Free(at + behind)) {
                push(at + behind, -n.dir, false);
            } else if (canStepUp && Free(at + up + behind)) {
                // The raised cell of a climb is never queued, yet CreatePath can pick it as a
                // goal, so it is compared here directly.
                if (at + up == goal) return true;
                push(at + up + behind, -n.dir, false);
            }
        }
        if (Free(at + ahead)) {
            push(at + ahead, n.dir, false);
        } else if (canStepUp && Free(at + up + ahead)) {
            if (at + up == goal) return true;
            push(at + up + ahead, n.dir, false);
        }
    }
    return false;
}

void Pathfinding::ShowRoute() {
    ObjectPool* pool = ObjectPool::instance.get();
    // Without a pool the dots stay null and the route is walked all the same.
    const auto spawn = [pool](Vec2 at) -> GameObject* {
        if (!pool) return nullptr;
        GameObject* dot = pool->Spawn(ObjectPool::ObjectType::PathIndicator, {at.x, at.y, -5}, false);
        // A dot template without its indicator still works as a dot.
        if (dot && !dot->GetComponent<PathfindingIndicator>()) dot->AddComponent<PathfindingIndicator>();
        return dot;
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        Step* s = steps[k];
        // The root gets no dot, as the robot is standing there. Between cells at x 2 and 4 the
        // second dot sits at 3; the last step has none.
        if (!s->parent) continue;
        s->pathIndicator1 = spawn({float(s->pos.x), float(s->pos.y)});
        if (k + 1 < steps.size()) {
            const Vec2i n = steps[k + 1]->pos;
            s->pathIndicator2 = spawn({(s->pos.x + n.x) * 0.5f, (s->pos.y + n.y) * 0.5f});
        }
    }
    // The trail appears from the robot outwards: for k = 3 the cell dot waits 0.06 s and the
    // half-way dot 0.07 s.
    for (size_t k = 0; k < steps.size(); ++k)
        EnableIndicators(steps[k], 0.02f * float(k), 0.02f * float(k) + 0.01f);
}

void Pathfinding::EnableIndicators(Step* step, float delay1, float delay2) {
    if (PathfindingIndicator* i = IndicatorOf(step->pathIndicator1)) i->Appear(delay1);
    if (PathfindingIndicator* i = IndicatorOf(step->pathIndicator2)) i->Appear(delay2);
}

void Pathfinding::DisableIndicators(Step* step, float delay1, float delay2) {
    if (PathfindingIndicator* i = IndicatorOf(step->pathIndicator1)) i->Disappear(delay1);
    if (PathfindingIndicator* i = IndicatorOf(step->pathIndicator2)) i->Disappear(delay2);
}

// ---- following the route ----

void Pathfinding::UpdatePlayerPath() {
    isWalkingOnPath = false;
    Movement* m = movement.get();
    if (steps.empty() || !m) return;
    const Vec2i cell = m->centerGridPos;
    // Arrival leaves isWalkingOnPath false, which makes UpdatePlayerMovement drop the route in the
    // same frame.
    if (steps.back()->pos == cell) return;

    const float now = float(Time::time());
    for (size_t k = 0; k < steps.size(); ++k) {
        DisableIndicators(steps[k], 0, 0.1f);
        if (steps[k]->pos == cell) {
            isWalkingOnPath = true;
            onPathTime = now;
            // At most one step is removed per frame. Moving from steps[0] to steps[1] therefore
            // makes the new cell steps[0] again, and steps[1] is the next move. The removed step
            // lives on in store_.
            if (k > 0) {
                DisableIndicators(steps[0], 0, 0.1f);
                steps.erase(steps.begin());
            }
            return;
        }
    }
    // Between cells, half-way up a ledge or in a fall the robot's cell may be on no route cell for a moment.
    isWalkingOnPath = now < onPathTime + onPathCoolDownTime;
}

void Pathfinding::UpdatePlayerMovement() {
    Movement* m = movement.get();
    if (!m) return;
    // Opening the pause menu discards the route rather than holding it. This branch also sends
    // Walk(0) on each idle frame, so the robot stands still while nothing else is asked of it.
    if (!isWalkingOnPath || PauseMenu::GetIsActive() || steps.size() < 2) {
        StopPathfinding();
        m->nudgeToMiddle = true;
        wasNudging = true;
        m->Walk(0);
        return;
    }
    const Step* heading = steps[1];
    if (m->wasFalling && !m->isFloatingAboveBeam && !m->isGrounded && !m->isClimbing) {
        // With route cells at x 4, 4 and 6 the test fails and the robot already steers by the
        // third step; with 4, 4 and 4 it drops without input.
        if (steps.size() < 3 || steps[1]->pos.x == steps[2]->pos.x) {
            // Straight down: drop centred in the column rather than drifting.
            if (wasNudging) m->nudgeToMiddle = true;
            // The first frame of a straight drop only records it; nudgeToMiddle is set from the
            // second frame on.
            wasNudging = true;
            m->Walk(0);
            return;
        }
        heading = steps[2];  // steer towards the next sideways move while still falling
    }
    m->nudgeToMiddle = false;
    wasNudging = false;
    // On a climb steps[1] lies straight above, but its direction still points at the ledge, so the
    // robot keeps pressing against the wall it has to climb.
    m->Walk(float(heading->direction));
}

void Pathfinding::DrawDebug() const {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Utils::DrawDebugRect({float(target.x), float(target.y)}, {2.5f, 2.5f}, red);
    const size_t n = steps.size();
    for (size_t k = 0; k < n; ++k) {
        // The squares grow along the route, from side 0.25 at the robot to 2.25 at the goal; with
        // five steps the middle one is 1.25. A single step skips the division by n - 1, which
        // would be zero.
        const float side = 0.25f + (n > 1 ? 2.f * float(k) / float(n - 1) : 0.f);
        Utils::DrawDebugRect({float(steps[k]->pos.x), float(steps[k]->pos.y)}, {side, side},
                             steps[k]->direction < 0 ? red : blue);
    }
}

}  // namespace pel
