// A level's outcome does not hang on the order its components run in. Each level below is played twice
// through the real game session with the same input script, once in creation order and once with every
// phase reversed, and the two end states must agree: where every block and the robot are, and what state
// every mechanism is in. A mechanism may notice another one a frame later in one order than in the other,
// so the moments things happened (the "...Time" fields) may differ; the outcome may not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/json.h"
#include "support/dump_reader.h"
#include "support/game_globals.h"
#include "support/grid_level.h"
#include "support/level_play.h"
#include "support/linked_content.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

// Every mechanism at once, in a room with the robot on the left.
// A beam lighting a red receptor that opens a red gate and extends a piston, a beam pushing a crate along
// a row until the placement area ends, two beams meeting head-on (across an odd gap, so that neither gets
// the extra cell), a blue panel under the robot's walk that opens a blue gate, and a crate held by a lock.
const std::string kMechanismLevel = SessionLevelHead({-18, -4}) + R"(
# The colour registry, in case the level-common scene has none (a second registry removes itself).
object "Activator Targets"
  component ActivatorTargets

)" + DrawGrid({"#                   #",
               "#            .....  #",
               "#............       #",
               "#.       .          #",
               "#                   #",
               "#             .     #",
               "#         .   ......#",
               "#####################",
               "#####################"},
              {-20, 8}, nullptr) + R"(
instance templates/blocks/beam as "Receptor Beam"
  at (-18, 2)
  component MovableBlock
    dir = Right
instance templates/blocks/receptor-red as "Receptor"
  at (-2, 2)
instance templates/blocks/gate-red as "Red Gate"
  at (0, -4)
instance templates/blocks/piston as "Piston"
  at (8, -4)
  component MovableBlock
    dir = Up

instance templates/blocks/beam as "Pushing Beam"
  at (-18, 4)
  component MovableBlock
    dir = Right
instance templates/blocks/basic as "Pushed Crate"
  at (-14, 4)

instance templates/blocks/beam as "West Beam"
  at (6, 6)
  component MovableBlock
    dir = Right
instance templates/blocks/beam as "East Beam"
  at (14, 6)
  component MovableBlock
    dir = Left

instance templates/blocks/panel-blue as "Blue Panel"
  at (-12, -4)
instance templates/blocks/gate-blue as "Blue Gate"
  at (10, -4)

instance templates/blocks/lock as "Lock"
  at (16, -4)
  component MovableBlock
    dir = Up
instance templates/blocks/basic as "Held Crate"
  at (14, -4)
)";

// Walk right from the start onto the blue panel and stay there.
const char* kWalkOntoPanel =
    "10 Horizontal=1\n"
    "75 Horizontal=0\n";

struct LevelRun {
    std::string level;   // scene path in the content folder
    std::string script;  // input script text
    int frames;
};

// A shipped level joins with one line: {"levels/NAME", ShippedScript("NAME.input"), frames}, where the
// frame count is a moment when everything has come to rest (a robot still walking shows every frame of lag).
std::string ShippedScript(const std::string& name) { return ReadText(ShippedScripts() / name); }

const std::vector<LevelRun>& Levels() {
    static const std::vector<LevelRun> levels = {
        {"levels/mechanism-order", kWalkOntoPanel, 400},
        {"levels/04-beams", ShippedScript("04-beams.input"), 700},
        {"levels/05-panels", ShippedScript("05-panels.input"), 800},
        {"levels/06-gates", ShippedScript("06-gates.input"), 900},
        {"levels/07-locks", ShippedScript("07-locks.input"), 1100},
        {"levels/08-pistons", ShippedScript("08-pistons.input"), 700},
        // Trigger, teleporter and robot may each see the one before a frame late, so the robot can leave
        // the far teleporter a frame or two apart in the two orders and walks on that much behind: the
        // level is compared once the robot has reached the exit and the world map is back.
        {"levels/09-teleporters", ShippedScript("09-teleporters.input"), 470},
        {"levels/10-duplicator", ShippedScript("10-duplicator.input"), 825},
    };
    return levels;
}

// What the fixture level is meant to end in; checked on both runs so that the comparison compares
// something. Also shows that the dump carries each mechanism's state.
struct Expect {
    const char* object;
    const char* component;
    const char* field;
    Json value;
};
const std::vector<Expect>& FixtureOutcome() {
    static const std::vector<Expect> outcome = {
        {"Receptor Beam", "BeamBehaviour", "hitObject", "Receptor"},
        {"Receptor Beam", "BeamBehaviour", "beamedObject", "Receptor"},
        {"Receptor Beam", "BeamBehaviour", "hitPos", Json::array({-2, 2})},
        {"Receptor", "ReceptorBehaviour", "isActivated", true},
        {"Receptor", "ReceptorBehaviour", "isBeamed", true},
        {"Receptor", "ReceptorBehaviour", "type", "RED"},
        {"Receptor", "Beamable", "isBeamed", true},
        {"Red Gate", "GateBehaviour", "isActivated", true},
        {"Red Gate", "GateBehaviour", "obstacle", "Blocked"},
        {"Red Gate", "ActivatorTargetHandler", "isRegistered", true},
        {"Piston", "PistonBehaviour", "isExtended", true},
        {"Piston", "PistonBehaviour", "extenderCell", Json::array({8, -2})},
        {"Pushed Crate", "MovableBlock", "targetCell", Json::array({4, 4})},
        {"Pushing Beam", "BeamBehaviour", "hitObject", "Pushed Crate"},
        {"West Beam", "BeamBehaviour", "mapEffects", Json::array({Json::array({8, 6})})},
        {"West Beam", "BeamBehaviour", "hitPos", Json::array({10, 6})},
        {"East Beam", "BeamBehaviour", "mapEffects", Json::array({Json::array({12, 6})})},
        {"East Beam", "BeamBehaviour", "currentMaxDistance", 2.0},
        {"Blue Panel", "PanelActivatorBehaviour", "isActivated", true},
        {"Blue Panel", "PanelActivatorBehaviour", "type", "BLUE"},
        {"Blue Gate", "GateBehaviour", "obstacle", "Blocked"},
        {"Lock", "LockBehaviour", "isActivated", true},
        {"Lock", "LockBehaviour", "armsClosed", Json::array({false, false, false, true})},
        {"Lock", "LockBehaviour", "hiddenArm", "Arm Down"},
        {"Held Crate", "MovableBlock", "targetCell", Json::array({14, -4})},
        {"Player", "Movement", "legsGridPos", Json::array({-12, -4})},
    };
    return outcome;
}

// The components whose state is the level's outcome (the rest is drawing, sound and effects, which may
// draw their random numbers in another order).
const std::set<std::string>& GameplayComponents() {
    static const std::set<std::string> types = {
        "Movement", "Carry", "MovableBlock", "BlockMapElementHandler", "BlockBehaviour", "MovableBlockBehaviour",
        "BeamBehaviour", "Beamable", "ReceptorBehaviour", "PanelActivatorBehaviour", "ActivatorTargetHandler",
        "ActivatorTargets", "GateBehaviour", "LockBehaviour", "LockArmBehaviour", "PistonBehaviour",
        "TeleporterBehaviour", "DuplicatorBehaviour", "CollectibleBehaviour", "LevelExitBehaviour",
        "FireworkBehaviour", "ActivateBehaviorOnEnter", "BeamCollisionManager"};
    return types;
}

bool IsMomentField(const std::string& key) { return key.size() >= 4 && key.compare(key.size() - 4, 4, "Time") == 0; }

// Drawn positions close on their cells over many frames; a frame's lag leaves a difference far below this.
Json Rounded(const Json& v) {
    if (v.is_number_float()) return std::round(v.get<double>() * 100.0) / 100.0;
    if (v.is_array() || v.is_object()) {
        Json out = v;
        for (auto& [k, x] : out.items()) x = Rounded(x);
        return out;
    }
    return v;
}

// Object name -> position and the gameplay components' fields; map cell -> its elements, sorted, since
// two registrations in the same frame may land in either order.
Json Outcome(const Json& dump) {
    Json objects = Json::object();
    for (auto& o : dump["objects"]) {
        Json comps = Json::object();
        for (auto& c : o["components"]) {
            const std::string type = c["type"];
            if (!GameplayComponents().count(type)) continue;
            Json fields = Json::object();
            for (auto& [k, v] : c["fields"].items())
                if (!IsMomentField(k)) fields[k] = Rounded(v);
            // Registries list their members in the order they signed up, which is the start order; and the
            // collision manager's working (which beam ran into which first) follows its list. What counts
            // is who is registered, and the lengths the beams were given (in the beams' own dumps).
            if (type == "ActivatorTargets") {
                std::vector<std::string> members;
                for (auto& m : fields["activatorTargets"]) members.push_back(m.dump());
                std::sort(members.begin(), members.end());
                fields["activatorTargets"] = members;
            } else if (type == "BeamCollisionManager") {
                std::vector<std::string> blocks;
                for (auto& b : fields["beams"]) blocks.push_back(b["block"].get<std::string>());
                std::sort(blocks.begin(), blocks.end());
                fields["beams"] = blocks;
            }
            comps[type] = fields;
        }
        if (comps.empty()) continue;
        const std::string name = o["name"];
        Json entry = {{"position", Rounded(o["position"])}, {"active", o["active"]}, {"components", comps}};
        // Names repeat (the lock's arms are not unique across locks); keep every one, in dump order.
        objects[name].push_back(entry);
    }
    std::vector<std::string> cells;
    for (auto& cell : dump["map"]) {
        // A cell whose elements all left holds nothing; when it emptied is no part of the outcome.
        if (cell["elements"].empty()) continue;
        std::vector<std::string> elements;
        for (auto& e : cell["elements"]) elements.push_back(e.dump());
        std::sort(elements.begin(), elements.end());
        std::string line = cell["cell"].dump() + ":";
        for (auto& e : elements) line += " " + e;
        cells.push_back(line);
    }
    std::sort(cells.begin(), cells.end());
    return {{"objects", objects}, {"map", cells}};
}

// Lists where two outcomes differ, object by object, so a failure says what moved.
std::string Differences(const Json& a, const Json& b) {
    std::string out;
    for (auto& [name, v] : a["objects"].items()) {
        if (!b["objects"].contains(name)) {
            out += "  only in creation order: " + name + "\n";
            continue;
        }
        if (v != b["objects"][name]) out += "  " + name + ":\n    " + v.dump() + "\n    " + b["objects"][name].dump() + "\n";
    }
    for (auto& [name, v] : b["objects"].items())
        if (!a["objects"].contains(name)) out += "  only in reversed order: " + name + "\n";
    if (a["map"] != b["map"]) {
        std::set<std::string> ca, cb;
        for (auto& c : a["map"]) ca.insert(c.get<std::string>());
        for (auto& c : b["map"]) cb.insert(c.get<std::string>());
        for (auto& c : ca)
            if (!cb.count(c)) out += "  map, creation order: " + c + "\n";
        for (auto& c : cb)
            if (!ca.count(c)) out += "  map, reversed order: " + c + "\n";
    }
    return out;
}

class MechanismOrderTest : public ::testing::Test {
protected:
    ScopedGameGlobals globals;
    // The game's content, with the fixture level beside the shipped ones: links, not copies.
    LinkedContent content{"pellimor-order", {"levels"}};

    void SetUp() override { ASSERT_TRUE(content.Write("levels/mechanism-order.scene", kMechanismLevel)); }

    Json Play(const LevelRun& run, bool reverse) {
        const std::string tag = reverse ? "reversed" : "forward";
        const auto script = content.root() / (tag + ".input");
        WriteText(script, run.script);
        LevelPlay play;
        play.level = run.level;
        play.frames = run.frames;
        play.inputFile = script.string();
        play.assetsDir = content.dir();
        play.dataDir = (content.root() / ("data-" + tag)).string();
        play.reverseUpdateOrder = reverse;
        return PlayLevel(play);
    }
};

TEST_F(MechanismOrderTest, ALevelEndsTheSameWhicheverOrderItsComponentsRunIn) {
    for (const LevelRun& run : Levels()) {
        SCOPED_TRACE(run.level);
        const Json forward = Play(run, false);
        const Json reversed = Play(run, true);
        ASSERT_TRUE(forward.contains("objects") && reversed.contains("objects"));
        if (run.level == "levels/mechanism-order")
            for (const Json* dump : {&forward, &reversed})
                for (const Expect& e : FixtureOutcome()) {
                    SCOPED_TRACE(std::string(dump == &forward ? "creation order: " : "reversed order: ") + e.object +
                                 " " + e.component + "." + e.field);
                    const Json* fields = dumped::Fields(*dump, e.object, e.component);
                    ASSERT_NE(fields, nullptr);
                    ASSERT_TRUE(fields->contains(e.field));
                    EXPECT_EQ((*fields)[e.field], e.value);
                }
        const Json a = Outcome(forward), b = Outcome(reversed);
        EXPECT_TRUE(a == b) << "the two orders end differently:\n" << Differences(a, b);
    }
}

}  // namespace
}  // namespace pel::test
