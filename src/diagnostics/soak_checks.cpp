/*
 * Tests the grid map, the blocks and the robot against one another and adds a sentence to the
 * caller's list for each disagreement found. The checks share a walk over live objects and one
 * notion of a block's cell, the snapped target position, so they are meant for moments when no
 * block is gliding. Blocks that are carried or taken are set apart first, because the map rules
 * for resting blocks do not hold for them. A missing robot or a vanished owner is handled as a
 * finding or skipped, so one broken rule does not stop the other checks.
 */
#include "diagnostics/soak_checks.h"

#include <cmath>
#include <map>

#include "blocks/collectible_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/piston_behaviour.h"
#include "core/engine.h"
#include "core/scene.h"
#include "grid/block_map_element_handler.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "player/movement.h"

namespace pel {
namespace {

std::string CellText(Vec2i c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

std::string Named(const GameObject* o) { return "'" + o->name() + "'"; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Hands each object that is not destroyed to the callback, including inactive ones, so callers
// that care must test activeInHierarchy themselves.
template <class F>
void ForEachLiveObject(const Engine& engine, F&& f) {
    for (int i = 0; i < engine.sceneCount(); ++i)
        for (auto& o : engine.GetSceneAt(i)->objects())
            if (!o->IsDestroyed()) f(o.get());
}

// The blocks that take part in the level: live, switched on, and filed in the map by a handler.
std::vector<MovableBlock*> ActiveBlocks(const Engine& engine) {
    std::vector<MovableBlock*> out;
    ForEachLiveObject(engine, [&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        if (auto* b = o->GetComponent<MovableBlock>(); b && o->GetComponent<BlockMapElementHandler>()) out.push_back(b);
    });
    return out;
}

// Returns the first active robot, or null. A second one is ignored here because CheckOneRobot
// reports it.
Movement* TheRobot(const Engine& engine) {
    Movement* found = nullptr;
    ForEachLiveObject(engine, [&](GameObject* o) {
        if (!found && o->activeInHierarchy()) found = o->GetComponent<Movement>();
    });
    return found;
}

// Uses the end of the glide, not the drawn position, so small offsets in the transform do not
// change the answer.
Vec2i RestCell(const MovableBlock& b) { return Utils::SnapToGridInt(b.targetPos); }

}  // namespace

bool IsOffTheGrid(const MovableBlock& b) {
    if (b.isCarried) return true;
    auto* atom = b.GetComponent<CollectibleBehaviour>();
    return atom && atom->isCollected();
}

void CheckOneRobot(const Engine& engine, std::vector<std::string>& problems) {
    int robots = 0;
    ForEachLiveObject(engine, [&](GameObject* o) {
        if (o->activeInHierarchy() && o->GetComponent<Movement>()) ++robots;
    });
    if (robots != 1) problems.push_back(std::to_string(robots) + " robots in the level instead of one");
}

// Works in two passes: the first goes from elements to owners and counts them, the second goes
// from blocks to their counts. The second is needed because a block with no element at all never
// turns up in the first.
void CheckBlocksMatchMap(const Engine& engine, const Map& map, std::vector<std::string>& problems) {
    // Every element, by its owner: the owner must still be there, and a block's elements where it rests.
    std::map<const GameObject*, int> movableElementsOf;
    for (const Map::ElementList::value_type& e : map.GetAllMapElements()) {
        const Vec2i cell = map.GetMapElementPos(e);
        GameObject* src = e->source.get();
        if (!src) {
            problems.push_back("an element in " + CellText(cell) + " belongs to an object that no longer exists");
            continue;
        }
        if (!src->activeInHierarchy()) {
            problems.push_back("an element in " + CellText(cell) + " belongs to " + Named(src) + ", which is switched off");
            continue;
        }
        // Fixed elements only need a living, active owner; the rest of the loop applies to blocks.
        if (!e->isMovable) continue;
        auto* b = src->GetComponent<MovableBlock>();
        if (!b) {
            problems.push_back("a movable element in " + CellText(cell) + " belongs to " + Named(src) + ", which is no block");
            continue;
        }
        // Comes before any cell comparison, since such a block should have no movable element
        // wherever it is filed.
        if (IsOffTheGrid(*b)) {
            problems.push_back((b->isCarried ? "carried block " : "taken Atom ") + Named(src) +
                               " still has a movable element in " + CellText(cell));
            continue;
        }
        auto* piston = src->GetComponent<PistonBehaviour>();
        if (piston && piston->GetExtenderElement().get() == e.get()) {
            // The arm stands one block size ahead of the piston's body. With a blockSize of 2 and
            // a direction of (1, 0), a piston resting in (4, -2) would have its arm in (6, -2).
            const Vec2i armCell = RestCell(*b) + Utils::DirToVec2i(b->dir) * Map::blockSize;
            if (cell != armCell)
                problems.push_back("the arm of piston " + Named(src) + " is filed in " + CellText(cell) +
                                   " but stands in " + CellText(armCell));
            // The arm is left out of the count, so a piston must still have exactly one element
            // for its body.
            continue;
        }
        // Counted even when the cell is wrong, so a misfiled block gives one problem and not a
        // second one about a missing element.
        ++movableElementsOf[src];
        if (cell != RestCell(*b))
            problems.push_back("block " + Named(src) + " rests in " + CellText(RestCell(*b)) +
                               " but its map element is in " + CellText(cell));
    }
    for (MovableBlock* b : ActiveBlocks(engine)) {
        const GameObject* o = b->gameObject();
        const int n = movableElementsOf.count(o) ? movableElementsOf[o] : 0;
        if (IsOffTheGrid(*b)) continue;  // any element it kept is reported above
        if (n != 1)
            problems.push_back("block " + Named(o) + " resting in " + CellText(RestCell(*b)) + " has " +
                               std::to_string(n) + " map elements instead of one");
    }
}

// Looks up the cell each block rests in and reports solid elements there with another owner. Two
// solid blocks filed in the same resting cell are therefore reported twice, once from each side.
void CheckNoBlockInSolid(const Engine& engine, const Map& map, std::vector<std::string>& problems) {
    for (MovableBlock* b : ActiveBlocks(engine)) {
        if (IsOffTheGrid(*b)) continue;
        const Vec2i cell = RestCell(*b);
        for (auto& e : map.GetMapElementsAt(cell)) {
            GameObject* src = e->source.get();
            // Compares owners, not elements, so none of the block's own solid elements count
            // against it.
            if (e->obstacleType != ObstacleType::Solid || src == b->gameObject()) continue;
            // A piston's arm reaching into the cell of the block it pushes is a fault as well.
            problems.push_back("block " + Named(b->gameObject()) + " in " + CellText(cell) + " shares it with solid " +
                               (src ? Named(src) : std::string("(gone)")));
        }
    }
}

void CheckRobotNotOverlapping(const Engine& engine, const Map& map, std::vector<std::string>& problems) {
    Movement* m = TheRobot(engine);
    if (!m) return;
    const Vec3 feet = m->position();
    // A little inside the body, so that standing on a floor or against a wall is not an overlap.
    const float halfWidth = m->width / 2 - 0.05f, bottom = 0.1f, top = m->height - 0.1f;
    // Only these four points are tested. For a width of 0.8, a height of 1.8 and feet at (3, 0),
    // they lie at x 2.65 and 3.35, and y 0.1 and 1.7.
    const Vec2 corners[] = {{feet.x - halfWidth, feet.y + bottom}, {feet.x + halfWidth, feet.y + bottom},
                            {feet.x - halfWidth, feet.y + top}, {feet.x + halfWidth, feet.y + top}};
    for (Vec2 c : corners) {
        const Vec2i cell = Utils::SnapToGridInt(Vec3(c.x, c.y, 0));
        if (!map.IsMapSolidAt(cell)) continue;
        std::string owner;
        // The owner is an optional extra: the cell is reported as solid even when no element with
        // a living source can be named.
        if (auto s = map.GetMapElementAt(cell, ObstacleType::Solid); s && s->source) owner = " (" + Named(s->source.get()) + ")";
        problems.push_back("the robot at (" + std::to_string(feet.x) + ", " + std::to_string(feet.y) +
                           ") stands inside solid cell " + CellText(cell) + owner);
        // One corner is enough; going on could report the same overlap up to four times.
        return;
    }
}

void CheckPositionsFinite(const Engine& engine, std::vector<std::string>& problems) {
    ForEachLiveObject(engine, [&](GameObject* o) {
        if (!Finite(o->position())) {
            problems.push_back("object " + Named(o) + " has a position that is not a number");
            // A bad world position ends the work on this object, so its other fields do not add
            // further problems.
            return;
        }
        // The glide's end points are tested apart from the transform, as they can be bad while the
        // position is still finite.
        if (auto* b = o->GetComponent<MovableBlock>(); b && !(Finite(b->currentPos) && Finite(b->targetPos)))
            problems.push_back("block " + Named(o) + " glides to or from a position that is not a number");
        if (auto* m = o->GetComponent<Movement>();
            m && !(Finite(m->pivotPos) && Finite(m->walkInputVelocity) && Finite(m->pBeamForce) && Finite(m->push)))
            problems.push_back("the robot " + Named(o) + " moves with a velocity or force that is not a number");
    });
}

// Reports a robot overlap at once, whereas RunSoak calls the checks singly and tolerates an
// overlap for up to a second of game time.
std::vector<std::string> CheckLevelAtRest(const Engine& engine, const Map& map) {
    std::vector<std::string> problems;
    CheckOneRobot(engine, problems);
    CheckBlocksMatchMap(engine, map, problems);
    CheckNoBlockInSolid(engine, map, problems);
    CheckRobotNotOverlapping(engine, map, problems);
    CheckPositionsFinite(engine, problems);
    return problems;
}

}  // namespace pel
