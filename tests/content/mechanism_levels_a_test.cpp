// The beam, panel, gate, lock and piston levels played in-process by the real game session with the
// shipped content and scripted input, the way a player plays them: the solution reaches the exit (and
// takes the Atom) only through the level's mechanism, while standing still or walking straight on never
// gets there. Along the way the mechanism's own state is checked at the moments the script relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "blocks/beamable.h"
#include "blocks/gate_behaviour.h"
#include "blocks/lock_arm_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/panel_activator_behaviour.h"
#include "blocks/piston_behaviour.h"
#include "core/log.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "support/game_globals.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = ShippedScripts();

// A check on the live game at one frame of a run.
struct Checkpoint {
    int frame;
    const char* what;
    std::function<bool(Engine&)> holds;
};

// What a run ended with: whether (and when) the exit sent the robot back to the world map, with or
// without the Atom, and where the robot was when the run stopped.
struct Outcome {
    int exitFrame = -1;  // the frame on which the level was reported complete; -1 when it never was
    bool collected = false;
    bool worldMapLoaded = false;
    bool levelStillLoaded = false;
    Vec2i robotLegs;
    bool robotGrounded = false;
};

GameObject* Named(Engine& e, const std::string& name) { return e.FindByName(name); }

template <class T>
T* Get(Engine& e, const std::string& name) {
    GameObject* o = Named(e, name);
    return o ? o->GetComponent<T>() : nullptr;
}

// The cell a block rests in; (999, 999) while it is carried or missing.
Vec2i CellOf(Engine& e, const std::string& name) {
    MovableBlock* b = Get<MovableBlock>(e, name);
    if (!b || b->isCarried) return {999, 999};
    return {int(std::lround(b->targetPos.x)), int(std::lround(b->targetPos.y))};
}

bool GateClosed(Engine& e, const std::string& name) {
    GateBehaviour* g = Get<GateBehaviour>(e, name);
    return g && !g->isActivated && g->isClosed;
}
bool GateOpen(Engine& e, const std::string& name) {
    GateBehaviour* g = Get<GateBehaviour>(e, name);
    return g && g->isActivated;
}
bool PanelOn(Engine& e, const std::string& name) {
    PanelActivatorBehaviour* p = Get<PanelActivatorBehaviour>(e, name);
    return p && p->isActivated;
}
bool ArmShut(Engine& e, const std::string& lock, const std::string& arm) {
    GameObject* o = Named(e, lock);
    GameObject* a = o ? o->FindChild(arm) : nullptr;
    LockArmBehaviour* b = a ? a->GetComponent<LockArmBehaviour>() : nullptr;
    return b && b->isActivated;
}
std::string CarriedName(Engine& e) {
    Carry* c = Get<Carry>(e, "Carry");
    GameObject* b = c ? c->carriedBlock.get() : nullptr;
    return b ? b->name() : "";
}

class MechanismLevelsA : public ::testing::Test {
protected:
    ScopedGameGlobals globals;
    TempDir dir{"pellimor-levels-a"};

    // Plays the level for up to `frames` frames with the script file (empty: no input), running each
    // checkpoint on its frame. Stops early once the world map has replaced the level.
    Outcome Play(const std::string& level, const fs::path& script, int frames,
                 const std::vector<Checkpoint>& checks = {}) {
        static int run = 0;
        LevelPlay play;
        play.level = "levels/" + level;
        play.frames = frames;
        if (!script.empty()) play.inputFile = script.string();
        play.dataDir = (dir / ("data-" + std::to_string(run++))).string();
        play.dump = false;
        LevelManager::isLevelChanging = false;
        Log::ClearHistory();  // judge this run's messages only
        Outcome out;
        PlayLevel(play, [&](GameSession& session, int f) {
            Engine& e = session.engine();
            for (const Checkpoint& c : checks) {
                if (c.frame == f) {
                    EXPECT_TRUE(c.holds(e)) << level << " at frame " << f << ": " << c.what;
                }
            }
            LevelManager* lm = Get<LevelManager>(e, "Level Manager");
            if (out.exitFrame < 0 && lm && lm->isCurrentLevelComplete) {
                out.exitFrame = f;
                out.collected = lm->isCurrentCollictibleCollected;
            }
            if (Movement* m = Get<Movement>(e, "Player")) {
                out.robotLegs = m->legsGridPos;
                out.robotGrounded = m->isGrounded;
            }
            out.worldMapLoaded = e.GetSceneByPath("scenes/world-map") != nullptr;
            out.levelStillLoaded = e.GetSceneByPath(play.level) != nullptr;
            return !(out.worldMapLoaded && !out.levelStillLoaded);
        });
        for (auto& m : Log::History()) {
            EXPECT_NE(m.type, LogType::Error) << level << ": " << m.text;
        }
        return out;
    }

    fs::path WriteScript(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        WriteText(p, text);
        return p;
    }
};

struct Solution {
    const char* level;
    const char* script;
    int frames;
    std::vector<Checkpoint> checks;
};

std::vector<Solution> Solutions() {
    return {
        {"04-beams", "04-beams.input", 700,
         {
             {5, "the emitter, facing the wall, lights nothing and the gate holds the hole open",
              [](Engine& e) {
                  Beamable* r = Get<Beamable>(e, "Receptor");
                  return r && !r->isBeamed && GateOpen(e, "Gate");
              }},
             {55, "the emitter is in the robot's hands", [](Engine& e) { return CarriedName(e) == "Emitter"; }},
             {90, "put down facing right, its beam reaches the receptor and the gate closes",
              [](Engine& e) {
                  MovableBlock* b = Get<MovableBlock>(e, "Emitter");
                  Beamable* r = Get<Beamable>(e, "Receptor");
                  return b && b->dir == Dir::Right && CellOf(e, "Emitter") == Vec2i(-14, -2) && r && r->isBeamed &&
                         GateClosed(e, "Gate");
              }},
         }},
        {"05-panels", "05-panels.input", 800,
         {
             {40, "the red door starts shut", [](Engine& e) { return GateClosed(e, "Red Door"); }},
             {80, "standing on the red panel opens the red door",
              [](Engine& e) { return PanelOn(e, "Red Panel") && GateOpen(e, "Red Door"); }},
             {100, "off the panel, the door waits open while the robot stands in it",
              [](Engine& e) {
                  GateBehaviour* g = Get<GateBehaviour>(e, "Red Door");
                  return !PanelOn(e, "Red Panel") && g && !g->isActivated && !g->isClosed;
              }},
             {140, "once the robot is through, the door shuts behind it",
              [](Engine& e) { return GateClosed(e, "Red Door"); }},
             {200, "the blue panel ignores the robot and the blue gate stays open",
              [](Engine& e) { return !PanelOn(e, "Blue Panel") && GateOpen(e, "Blue Gate"); }},
             {230, "the crate on the blue panel closes the blue gate over the hole",
              [](Engine& e) {
                  return CellOf(e, "Crate") == Vec2i(2, -2) && PanelOn(e, "Blue Panel") && GateClosed(e, "Blue Gate");
              }},
         }},
        {"06-gates", "06-gates.input", 900,
         {
             {20, "the near gate starts open and the far one shut",
              [](Engine& e) { return GateOpen(e, "Near Gate") && GateClosed(e, "Far Gate"); }},
             {120, "the first red panel turns both gates over",
              [](Engine& e) {
                  return PanelOn(e, "Red Panel A") && GateClosed(e, "Near Gate") && GateOpen(e, "Far Gate");
              }},
             {340, "the second red panel turns them back",
              [](Engine& e) {
                  return PanelOn(e, "Red Panel A") && PanelOn(e, "Red Panel B") && GateOpen(e, "Near Gate") &&
                         GateClosed(e, "Far Gate");
              }},
         }},
        {"07-locks", "07-locks.input", 1100,
         {
             {5, "the wall lock holds the emitter from the start",
              [](Engine& e) { return ArmShut(e, "Wall Lock", "Arm Down") && !ArmShut(e, "Floor Lock", "Arm Up"); }},
             {45, "the crate from the left wall is carried", [](Engine& e) { return CarriedName(e) == "Crate"; }},
             {760, "beside the floor lock the crate stays put in the beam and the arm is shut over it",
              [](Engine& e) { return CellOf(e, "Crate") == Vec2i(10, -2) && ArmShut(e, "Floor Lock", "Arm Up"); }},
         }},
        {"08-pistons", "08-pistons.input", 700,
         {
             {5, "the piston rests with the crate in front of it",
              [](Engine& e) {
                  PistonBehaviour* p = Get<PistonBehaviour>(e, "Piston");
                  return p && !p->isExtended && CellOf(e, "Crate") == Vec2i(6, -4);
              }},
             {75, "on the red panel the piston is out and the crate is in the hole",
              [](Engine& e) {
                  PistonBehaviour* p = Get<PistonBehaviour>(e, "Piston");
                  return PanelOn(e, "Red Panel") && p && p->isExtended && CellOf(e, "Crate") == Vec2i(4, -4);
              }},
             {120, "off the panel the piston is back and the crate stays in the hole",
              [](Engine& e) {
                  PistonBehaviour* p = Get<PistonBehaviour>(e, "Piston");
                  return !PanelOn(e, "Red Panel") && p && !p->isExtended && CellOf(e, "Crate") == Vec2i(4, -4);
              }},
         }},
    };
}

TEST_F(MechanismLevelsA, EachSolutionWorksTheMechanismAndLeavesByTheExitWithTheAtom) {
    for (const Solution& s : Solutions()) {
        SCOPED_TRACE(s.level);
        Outcome o = Play(s.level, kScripts / s.script, s.frames, s.checks);
        EXPECT_GE(o.exitFrame, 0) << "the exit never reported the level complete";
        EXPECT_TRUE(o.collected) << "the Atom was not taken on the way";
        EXPECT_TRUE(o.worldMapLoaded) << "the world map did not replace the level";
        EXPECT_FALSE(o.levelStillLoaded);
    }
}

// Without the mechanism the way is shut: standing still the robot stays put, and walking straight to the
// right it drops into the level's hole (or, in the lock level, is held at the foot of the wall).
TEST_F(MechanismLevelsA, WithoutTheMechanismTheExitIsOutOfReach) {
    struct Case {
        const char* level;
        Vec2i start;     // where the idle robot stays
        Vec2i stuckAt;   // where walking right leaves it
    };
    const Case cases[] = {
        {"04-beams", {-14, -2}, {4, -6}},  {"05-panels", {-16, -2}, {4, -6}},
        {"06-gates", {-16, -2}, {-2, -6}}, {"07-locks", {-14, -2}, {10, -2}},
        {"08-pistons", {-14, -2}, {4, -6}},
    };
    const fs::path right = WriteScript("walk-right.input", "10  Horizontal=1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Outcome idle = Play(c.level, {}, 400);
        EXPECT_LT(idle.exitFrame, 0);
        EXPECT_TRUE(idle.levelStillLoaded);
        EXPECT_EQ(idle.robotLegs, c.start);

        Outcome walked = Play(c.level, right, 800);
        EXPECT_LT(walked.exitFrame, 0) << "walking straight on reached the exit";
        EXPECT_TRUE(walked.levelStillLoaded);
        EXPECT_EQ(walked.robotLegs, c.stuckAt);
        EXPECT_TRUE(walked.robotGrounded);
    }
}

// The lock level's lesson the other way round: a crate put down away from the floor lock is shoved back
// along the floor by the beam, and the emitter under the wall lock cannot be lifted.
TEST_F(MechanismLevelsA, AwayFromALockTheBeamShovesTheCrateAndALockedEmitterStaysPut) {
    const fs::path script = WriteScript("drop-early.input",
                                        "10  Horizontal=-1\n30  Horizontal=0\n40  Use\n"
                                        "50  Horizontal=1\n300 Horizontal=0\n310 Use\n"  // dropped mid-floor
                                        "325 Horizontal=1\n"                             // on to the wall
                                        "900 Horizontal=0\n910 Use\n");                  // try the emitter
    std::vector<Checkpoint> checks = {
        {330, "the crate is down in the middle of the floor",
         [](Engine& e) {
             Vec2i c = CellOf(e, "Crate");
             return c.y == -2 && c.x > -12 && c.x < 8;
         }},
        {600, "the beam has shoved it back against the left wall",
         [](Engine& e) { return CellOf(e, "Crate") == Vec2i(-18, -2); }},
        {950, "the emitter is still in the wall, not in the robot's hands",
         [](Engine& e) { return CarriedName(e).empty() && CellOf(e, "Emitter") == Vec2i(12, -2); }},
    };
    Outcome o = Play("07-locks", script, 960, checks);
    EXPECT_LT(o.exitFrame, 0);
    EXPECT_EQ(o.robotLegs, Vec2i(10, -2)) << "the robot should have walked up to the emitter";
}

}  // namespace
}  // namespace pel::test
