// A level's outcome does not depend on the order in which its components update: mechanisms read each
// other's state as it stands and tolerate a frame's lag. The same chain of beams, receptors, gates, a
// piston and a pushed block is played in creation order and in reverse, and must end the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "beams_mech_world.h"
#include "blocks/gate_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/piston_behaviour.h"
#include "blocks/receptor_behaviour.h"
#include "core/dump.h"
#include "core/engine.h"
#include "core/scene.h"
#include "grid/block_map_element_handler.h"
#include "grid/map_dump.h"

namespace pel {
namespace {

using test::beams::BeamsWorld;

// Beam 1 lights the red receptor: red opens the red gate in beam 2's way and switches the piston on,
// which pushes its box. Beam 2 then reaches the blue receptor: blue opens the blue gate. Beam 3 pushes
// its box to the wall all along.
const std::vector<std::string> kChain = {
    "#########",
    "#>..r...#",
    "#}..g..B#",
    "#px.....#",
    "#)c.....#",
    "#...h...#",
    "#########",
};

void LoadChain(BeamsWorld& w) {
    w.LoadLevel(kChain,
                {{'>', "templates/blocks/beam", "Beam 1", Dir::Right},
                 {'r', "templates/blocks/receptor-red", "Receptor Red"},
                 {'}', "templates/blocks/beam", "Beam 2", Dir::Right},
                 {'g', "templates/blocks/gate-red", "Gate Red"},
                 {'B', "templates/blocks/receptor-blue", "Receptor Blue"},
                 {'p', "templates/blocks/piston", "Piston", Dir::Right},
                 {'x', "test/basic", "Piston Box"},
                 {')', "templates/blocks/beam", "Beam 3", Dir::Right},
                 {'c', "test/basic", "Beam Box"},
                 {'h', "templates/blocks/gate-blue", "Gate Blue"}},
                {-8, 6});
}

// State that differs only by when things happened (time stamps, particle counts of emitters started a
// frame apart) is left out; positions are compared to a thousandth of a unit, since a block that started
// gliding a frame later is still a rounding away from its cell.
const std::set<std::string> kTimingOnly = {"pToggleTime",    "beamTime",  "keepBeamAliveStartTime", "previousPushTime",
                                           "levelStartTime", "liftTime",  "particleCount",          "nextFrameTime",
                                           "frame",          "startTime", "currentPos"};

// Lists kept in registration order (beams in the collision manager, targets in the colour registry):
// registration happens on each component's first frame, so only their contents are compared.
const std::set<std::string> kRegistrationOrdered = {"beams", "activatorTargets"};

Json Rounded(const Json& j) {
    if (j.is_number_float()) return std::round(j.get<double>() * 1000.0) / 1000.0;
    if (j.is_array()) {
        Json out = Json::array();
        for (auto& x : j) out.push_back(Rounded(x));
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (auto& [k, v] : j.items()) {
            if (kTimingOnly.count(k)) continue;
            out[k] = Rounded(v);
            if (kRegistrationOrdered.count(k) && out[k].is_array()) {
                std::vector<std::string> items;
                for (auto& x : out[k]) items.push_back(x.dump());
                std::sort(items.begin(), items.end());
                out[k] = Json(items);
            }
        }
        return out;
    }
    return j;
}

// An animated sprite shows whichever frame its clock is on: the beam segments start animating on the
// frame they are first shown, which the update order may shift by one.
Json WithoutAnimationFrame(Json o) {
    bool animated = false;
    for (auto& c : o["components"]) animated = animated || c["type"] == "SpriteAnimator";
    if (animated)
        for (auto& c : o["components"])
            if (c["type"] == "SpriteRenderer") c["fields"].erase("sprite");
    return o;
}

// Every object (by scene and path, children numbered where names repeat) and the map's cells with their
// elements as sets: the order inside a cell follows the order in which things registered.
std::string PathOf(const GameObject* o) {
    std::string path = o->name();
    for (const GameObject* p = o->parent(); p; o = p, p = p->parent()) {
        int index = 0;
        for (GameObject* sibling : p->children()) {
            if (sibling == o) break;
            index += sibling->name() == o->name();
        }
        path = p->name() + "/" + path + (index ? "#" + std::to_string(index) : "");
    }
    return path;
}

Json FinalState() {
    Json state = Json::object();
    Json objects = Json::object();
    Engine& e = Engine::Get();
    for (int i = 0; i < e.sceneCount(); ++i)
        for (auto& o : e.GetSceneAt(i)->objects())
            if (!o->IsDestroyed()) objects[e.GetSceneAt(i)->path() + ":" + PathOf(o.get())] = Rounded(WithoutAnimationFrame(DumpObject(*o)));
    state["objects"] = objects;
    std::map<std::string, std::multiset<std::string>> cells;
    for (auto& c : DumpMap())
        for (auto& el : c["elements"]) cells[c["cell"].dump()].insert(el.dump());
    Json map = Json::object();
    for (auto& [k, v] : cells) map[k] = Json(std::vector<std::string>(v.begin(), v.end()));
    state["map"] = map;
    return state;
}

Json Play(bool reverse) {
    BeamsWorld w;
    w.world.engine().SetReverseUpdateOrder(reverse);
    LoadChain(w);
    w.Step(300);

    // The chain really ran to its end.
    EXPECT_TRUE(w.Get<ReceptorBehaviour>("Receptor Red")->isActivated);
    EXPECT_TRUE(w.Get<ReceptorBehaviour>("Receptor Blue")->isActivated);
    auto* red = w.Get<GateBehaviour>("Gate Red");
    auto* blue = w.Get<GateBehaviour>("Gate Blue");
    EXPECT_TRUE(red->isActivated && blue->isActivated);
    EXPECT_EQ(red->mapHandler->element()->obstacleType, ObstacleType::Blocked);
    EXPECT_EQ(blue->mapHandler->element()->obstacleType, ObstacleType::Blocked);
    auto* piston = w.Get<PistonBehaviour>("Piston");
    EXPECT_TRUE(piston->isExtended);
    EXPECT_EQ(Utils::SnapToGridInt(w.Get<MovableBlock>("Piston Box")->targetPos), w.CellOf('x') + Vec2i(2, 0));
    EXPECT_EQ(Utils::SnapToGridInt(w.Get<MovableBlock>("Beam Box")->targetPos), Vec2i(6, -2));
    return FinalState();
}

TEST(UpdateOrderTest, AChainOfMechanismsEndsTheSameInEitherUpdateOrder) {
    const Json forward = Play(false);
    const Json reversed = Play(true);
    ASSERT_FALSE(forward["objects"].empty());
    for (auto& [name, o] : forward["objects"].items()) {
        ASSERT_TRUE(reversed["objects"].contains(name)) << name;
        EXPECT_EQ(o, reversed["objects"][name]) << name;
    }
    EXPECT_EQ(forward["objects"].size(), reversed["objects"].size());
    EXPECT_EQ(forward["map"], reversed["map"]);
}

}  // namespace
}  // namespace pel
