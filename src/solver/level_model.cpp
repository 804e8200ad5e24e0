/*
 * Turns the live level into the compact grid model that the solver searches, reading the map's
 * cells, the colour panels, the blocks, the exit, the Atom and the robot. The steps depend on
 * their order: the bounding box fixes the origin and size that every cell index needs, the panels
 * are counted before the gates that depend on them, and the blocks are gathered before they are
 * grouped so that teleporters can find their partners. Reading fails only without a map or robot
 * or when the grid is too large. Mechanisms the model cannot express do not stop it; they are
 * listed by name in the model's unsupported list for the caller to judge.
 */
#include "solver/level_model.h"

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>

#include "blocks/activate_behavior_on_enter.h"
#include "blocks/activator_target_handler.h"
#include "blocks/collectible_behaviour.h"
#include "blocks/gate_behaviour.h"
#include "blocks/level_exit_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/panel_activator_behaviour.h"
#include "blocks/teleporter_behaviour.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "player/movement.h"

namespace pel::solver {
namespace {

// Every type other than BLUE counts as red.
Colour ColourOf(ActivatorTargets::ActivatorType t) {
    return t == ActivatorTargets::ActivatorType::BLUE ? Colour::Blue : Colour::Red;
}

// Walks scenes and objects in their stored order, which later decides how the groups are numbered.
// Only the object has to be active; whether the component itself is enabled is left to the caller.
template <class T>
std::vector<T*> AllOfType(const Engine& engine) {
    std::vector<T*> out;
    for (int i = 0; i < engine.sceneCount(); ++i)
        for (auto& o : engine.GetSceneAt(i)->objects())
            if (!o->IsDestroyed() && o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) out.push_back(t);
    return out;
}

// Null means that the block goes on into the model, so a block type not listed here is treated as
// one the solver understands.
const char* UnsupportedKind(MovableBlock::BlockType t) {
    using BT = MovableBlock::BlockType;
    switch (t) {
        case BT::Beam: return "beam";
        case BT::Blank: return "blank block";
        case BT::Duplicator: return "duplicator";
        case BT::Piston: return "piston";
        case BT::Receptor:
        case BT::ReceptorBlue: return "receptor";
        case BT::Lock: return "lock";
        case BT::Firework: return "firework";
        default: return nullptr;
    }
}

}  // namespace

std::optional<LevelModel> ReadLevelModel(const Engine& engine, std::string& error) {
    Map* map = Map::instance.get();
    Movement* movement = engine.FindObjectOfType<Movement>();
    if (!map || !movement) {
        error = !map ? "no grid map is loaded" : "the level has no robot";
        return std::nullopt;
    }
    std::vector<MovableBlock*> blocks;
    // A block in the robot's hands is kept even when it is not active and enabled, since the model
    // must know what is being carried.
    for (MovableBlock* b : AllOfType<MovableBlock>(engine))
        if (b->isActiveAndEnabled() || b->isCarried) blocks.push_back(b);
    Carry* carry = engine.FindObjectOfType<Carry>();
    GameObject* carried = carry ? carry->carriedBlock.get() : nullptr;

    // The box: every occupied cell, every block and the robot, with one cell of air around it.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    auto grow = [&](Vec2i k) {
        minX = std::min(minX, k.x), minY = std::min(minY, k.y);
        maxX = std::max(maxX, k.x), maxY = std::max(maxY, k.y);
    };
    for (auto& cell : map->mapElements.cells())
        if (!cell.elements.empty()) grow(cell.key);
    for (MovableBlock* b : blocks) grow(Utils::SnapToGridInt(b->targetPos));
    grow(movement->centerGridPos);
    LevelModel m;
    // Neighbouring cells are 2 apart in grid keys, so one cell of air is 2 units. With keys from
    // -4 to 6 in x, the origin is -6 and the width is 10 / 2 + 3 = 8, which covers the columns -6,
    // -4 and so on up to 8.
    m.origin = {minX - 2, minY - 2};
    m.width = (maxX - minX) / 2 + 3;
    m.height = (maxY - minY) / 2 + 3;
    // Cell indices are 16 bits wide and kNoCell is reserved for "nowhere", so every real index has
    // to stay below it. The product is taken in 64 bits so that a huge level cannot wrap round and
    // pass.
    if (int64_t(m.width) * m.height >= LevelModel::kNoCell) {
        error = "the level is too large for the solver (" + std::to_string(m.width) + " x " +
                std::to_string(m.height) + " cells)";
        return std::nullopt;
    }
    const size_t cells = size_t(m.width) * size_t(m.height);
    m.solid.assign(cells, 0);
    m.blocked.assign(cells, 0);
    m.placement.assign(cells, 0);

    for (auto& cell : map->mapElements.cells()) {
        const uint16_t i = m.Index(cell.key);
        for (auto& e : cell.elements) {
            GameObject* src = e->source.get();
            // A paired teleporter's own cell effect is modelled with the teleporter block.
            const bool pairedTeleporter = e->effectType == EffectType::Teleport && src &&
                                          src->GetComponent<TeleporterBehaviour>() && src->GetComponent<MovableBlock>();
            if (!pairedTeleporter && (e->effectType == EffectType::Beam || e->effectType == EffectType::Teleport ||
                                      e->effectType == EffectType::Lock)) {
                const char* what = e->effectType == EffectType::Beam ? "beam" :
                                   e->effectType == EffectType::Teleport ? "teleport" : "lock";
                m.unsupported.push_back((src ? src->name() : std::string("?")) + " (" + what + ")");
            }
            // Movable blocks enter the model as blocks further down. Marked here as well, they
            // would leave a fixed obstacle in their cell after the solver had lifted them. The
            // skip comes after the check above, so a movable source of an unsupported effect is
            // still reported.
            if (e->isMovable || (src && src->GetComponent<MovableBlock>())) continue;
            if (e->obstacleType == ObstacleType::Player) continue;
            if (e->obstacleType == ObstacleType::Solid) m.solid[i] = 1;
            if (e->obstacleType == ObstacleType::Blocked) m.blocked[i] = 1;
            if (e->obstacleType == ObstacleType::Panel) m.placement[i] = 1;
        }
    }

    // Colour panels, and the presses standing now (to work out each gate's state at rest).
    std::map<int, int> pressedNow;  // colour -> count
    for (PanelActivatorBehaviour* p : AllOfType<PanelActivatorBehaviour>(engine)) {
        ColourPanel cp;
        cp.cell = m.Index(Utils::SnapToGridInt(p->position()));
        cp.colour = ColourOf(p->type);
        if (auto* t = p->GetComponent<ActivateBehaviorOnEnter>()) cp.pressedByBlocks = t->isActivatedByBlocks;
        m.panels.push_back(cp);
        if (p->isActivated) ++pressedNow[int(cp.colour)];
    }

    struct Pending {
        BlockGroup group;
        uint16_t cell;
        const GameObject* object = nullptr;
        const GameObject* partner = nullptr;  // a teleporter's partner
    };
    std::vector<Pending> pending;
    for (MovableBlock* b : blocks) {
        using BT = MovableBlock::BlockType;
        const Vec2i key = Utils::SnapToGridInt(b->targetPos);
        const bool inHands = b->gameObject() == carried;
        // A carried block stands in no cell; kNoCell is what later sends it to carriedGroup
        // instead of the block list.
        const uint16_t cell = inHands ? LevelModel::kNoCell : m.Index(key);
        if (const char* what = UnsupportedKind(b->blockType)) {
            m.unsupported.push_back(b->gameObject()->name() + " (" + what + ")");
            continue;
        }
        // The exit and the Atom have fields of their own in the model, so they leave the loop
        // before they could become groups.
        if (b->blockType == BT::Exit) {
            m.exit = cell;
            continue;
        }
        if (b->blockType == BT::Collectible) {
            m.hasAtom = true;
            auto* c = b->GetComponent<CollectibleBehaviour>();
            // An Atom that is following something has been taken already, so no cell is recorded
            // for it.
            if (c && c->followTarget.get()) m.atomTaken = true;
            else m.atom = cell;
            continue;
        }
        Pending p{{}, cell, b->gameObject()};
        if (b->blockType == BT::Teleporter) {
            auto* t = b->GetComponent<TeleporterBehaviour>();
            TeleporterBehaviour* partner = t ? t->target.get() : nullptr;
            if (!partner || partner == t) {
                m.unsupported.push_back(b->gameObject()->name() + " (teleporter without a partner)");
                continue;
            }
            p.group.kind = BlockGroup::Kind::Teleporter;
            p.partner = partner->gameObject();
        }
        p.group.name = b->gameObject()->name();
        p.group.carryable = b->isCarryable;
        if (auto* g = b->GetComponent<GateBehaviour>()) {
            p.group.kind = BlockGroup::Kind::Gate;
            auto* h = b->GetComponent<ActivatorTargetHandler>();
            p.group.colour = h ? ColourOf(h->type) : Colour::None;
            // Each standing press flips a gate of its colour, so only an odd count matters. A gate
            // that is activated now with one press standing is closed at rest (true != true),
            // while with two presses its present state is its rest state. A gate without a handler
            // has no colour and is taken as it stands.
            const bool pressedOdd = h && (pressedNow[int(p.group.colour)] % 2) == 1;
            p.group.openAtRest = g->isActivated != pressedOdd;
        }
        pending.push_back(std::move(p));
    }
    // A taken Atom leaves the exit's own flag as the only record once the Atom has gone.
    if (GameObject* exitObject = engine.FindWithTag("Exit"))
        if (auto* e = exitObject->GetComponent<LevelExitBehaviour>(); e && e->isCollectibleCollected) {
            m.hasAtom = true;
            m.atomTaken = true;
            m.atom = LevelModel::kNoCell;
        }

    // Blocks alike in these four traits are interchangeable to the solver, so they share a group
    // and swapping two of them gives no new state. The name is left out, and a group keeps that of
    // its first block.
    auto sameGroup = [](const BlockGroup& a, const BlockGroup& b) {
        return std::tie(a.kind, a.colour, a.openAtRest, a.carryable) == std::tie(b.kind, b.colour, b.openAtRest, b.carryable);
    };
    std::vector<const GameObject*> groupObject;
    for (const Pending& p : pending) {
        int g = -1;
        // A teleporter always gets a group of its own, because its partner sets it apart. For the
        // others at most one group can match, since a new one is added only when none did.
        if (p.group.kind != BlockGroup::Kind::Teleporter)
            for (size_t i = 0; i < m.groups.size(); ++i)
                if (sameGroup(m.groups[i], p.group)) g = int(i);
        if (g < 0) {
            g = int(m.groups.size());
            m.groups.push_back(p.group);
            // Kept in step with the groups, so an index here is also a group number.
            groupObject.push_back(p.object);
        }
        if (p.cell == LevelModel::kNoCell) m.carriedGroup = g;
        else m.blocks.push_back({g, p.cell});
    }
    // A second pass, because a partner may come later in the list than the teleporter that names
    // it. If two equal boxes form group 0 and a linked pair of teleporters forms groups 1 and 2,
    // then group 1 gets partner 2 and group 2 gets partner 1.
    for (const Pending& p : pending) {
        if (!p.partner) continue;
        int self = -1, partner = -1;
        for (size_t i = 0; i < groupObject.size(); ++i) {
            if (groupObject[i] == p.object) self = int(i);
            if (groupObject[i] == p.partner) partner = int(i);
        }
        if (self >= 0 && partner >= 0) m.groups[size_t(self)].partner = partner;
        else m.unsupported.push_back(p.object->name() + " (teleporter whose partner is not a teleporter block)");
    }
    // Puts blocks of one group side by side. Only this list is reordered, so the group numbers
    // held in partner and carriedGroup stay valid.
    std::stable_sort(m.blocks.begin(), m.blocks.end(),
                     [](const ModelBlock& a, const ModelBlock& b) { return a.group < b.group; });
    m.robot = m.Index(movement->centerGridPos);
    return m;
}

}  // namespace pel::solver
