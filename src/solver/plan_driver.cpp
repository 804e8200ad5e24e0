/*
 * Plays a solver plan against the running game through simulated controls, one frame at a time,
 * and stops at the first point where the two disagree. For a lift or drop, control passes from the
 * walk to aiming and then to the Use; an exit move replaces the last two with a walk into the
 * exit. The steps share one set of game handles, looked up before the first move, and one input
 * recorder, whose text becomes the script. Most steps end by waiting for the robot and blocks to
 * rest, because the next one reads positions that must no longer change. The level should already
 * have settled when a plan starts, since the first route is checked against the robot's present
 * cell.
 */
#include "solver/plan_driver.h"

#include "solver/game_controls.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include <array>

#include "blocks/movable_block.h"
#include "core/scene.h"
#include "grid/utils.h"
#include "core/engine.h"
#include "core/input/action.h"
#include "core/registry.h"
#include "grid/map.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/carry_selector.h"
#include "player/movement.h"

namespace pel::solver {
namespace {

constexpr float kDt = 1.f / 60.f;
// At 1/60 s a frame this is ten seconds. Walk counts afresh for each cell of the route, so a long
// route as a whole may take longer.
constexpr int kStepFrames = 600;  // the longest any one walk step, turn or settle may take

std::string KeyText(Vec2i k) { return "(" + std::to_string(k.x) + ", " + std::to_string(k.y) + ")"; }

class Driver {
public:
    Driver(GameSession& s, const LevelModel& m, const std::string& level) : s_(s), m_(m), level_(level), c_(s, true) {}

    DriveResult Run(const Plan& plan) {
        DriveResult r;
        // The lookup must come first: the later steps use the movement and carry handles without
        // testing them for null.
        if (!g_.Find(s_.engine())) return Fail(r, 0, "start", "the level has no robot");
        for (size_t i = 0; i < plan.moves.size(); ++i) {
            const PlanMove& mv = plan.moves[i];
            step_ = int(i) + 1;
            what_ = Describe(mv);
            std::string why;
            if (!Walk(mv, why)) return Fail(r, step_, what_, why);
            if (mv.type == PlanMove::Type::Exit) {
                if (!IntoExit(mv, why)) return Fail(r, step_, what_, why);
                // An exit move ends the plan. Leaving here also matters for the look-ahead below,
                // which reads the route of move i + 1 and so needs every lift or drop to be
                // followed by another move with a non-empty route.
                break;
            }
            if (!Face(mv.facing, m_.Key(mv.target), why) || !Use(mv, why)) return Fail(r, step_, what_, why);
            // The plan's next walk starts where the model says this Use leaves the robot.
            const uint16_t expected = plan.moves[i + 1].route.front();
            // A Use can move the robot: lifting the block it stands on makes it fall, and the
            // search has already put the next route's start at the landing cell.
            if (m_.Index(g_.movement->centerGridPos) != expected)
                return Fail(r, step_, what_,
                            "the robot came to rest in " + KeyText(g_.movement->centerGridPos) + ", the plan has it in " +
                                KeyText(m_.Key(expected)));
        }
        r.ok = true;
        r.script = c_.text();
        r.endFrame = s_.framesRun();
        r.collected = g_.manager && g_.manager->isCurrentCollictibleCollected;
        return r;
    }

private:
    // The script is filled in on failure too, so it holds the input up to the frame where the run
    // stopped.
    DriveResult& Fail(DriveResult& r, int step, const std::string& what, const std::string& why) {
        r.ok = false;
        r.error = level_ + ": step " + std::to_string(step) + " (" + what + "): " + why;
        r.script = c_.text();
        return r;
    }
    std::string Describe(const PlanMove& mv) const {
        switch (mv.type) {
            case PlanMove::Type::Lift:
                return "lift the block in " + KeyText(m_.Key(mv.target)) + " from " + KeyText(m_.Key(mv.stand));
            case PlanMove::Type::Drop:
                return "drop into " + KeyText(m_.Key(mv.target)) + " from " + KeyText(m_.Key(mv.stand));
            case PlanMove::Type::Exit: return "walk into the exit at " + KeyText(m_.Key(mv.target));
        }
        return "?";
    }

    Vec2i Cell() const { return g_.movement->centerGridPos; }

    // Follows the route cell by cell; ends standing near the middle of the last cell.
    bool Walk(const PlanMove& mv, std::string& why) {
        if (m_.Index(Cell()) != mv.route.front()) {
            why = "the walk starts in " + KeyText(Cell()) + ", the plan has " + KeyText(m_.Key(mv.route.front()));
            return false;
        }
        for (size_t k = 1; k < mv.route.size(); ++k) {
            const Vec2i from = m_.Key(mv.route[k - 1]), to = m_.Key(mv.route[k]);
            // Positions alone can give the wrong direction when a teleporter is involved. Stepping
            // right from x = 10 into a teleporter whose partner is at x = 4 gives to.x < from.x,
            // yet the key to hold is right. The comparison serves only steps without a recorded
            // direction.
            const float d = k - 1 < mv.dirs.size() ? float(mv.dirs[k - 1]) : to.x > from.x ? 1.f : -1.f;
            int frames = 0;
            bool teleported = false;
            // Being in the cell is not enough, as the robot may only be falling through it; it
            // must also stand there.
            while (!(Cell() == to && g_.Standing())) {
                if (g_.Complete()) {
                    why = "the robot walked into the exit on the way to " + KeyText(to);
                    return false;
                }
                if (++frames > kStepFrames) {
                    why = "the robot did not reach " + KeyText(to) + " from " + KeyText(from) + " (it is in " +
                          KeyText(Cell()) + ")";
                    return false;
                }
                // Over the column to fall in, fall straight, as the model does.
                const bool above = Cell().x == to.x && Cell().y > to.y && !g_.movement->isGrounded;
                // In a teleporter's flight, and once it has landed the robot over the cell, no input.
                const bool flown = !g_.movement->canMove || (teleported && Cell().x == to.x);
                // Stays set for the rest of this step, so that when control returns over the
                // target column the walk key is not held again and does not push the robot off its
                // landing cell.
                teleported = teleported || !g_.movement->canMove;
                c_.Frame(above || flown ? 0.f : d, 0, false);
            }
        }
        return Rest(why);
    }

    // No input until the robot stands still and every block has stopped gliding.
    bool Rest(std::string& why) {
        // Calm frames must be consecutive: two calm frames followed by one with a gliding block
        // put the count back to 0.
        for (int frames = 0, calm = 0; frames < kStepFrames; ++frames) {
            const float x = g_.movement->pivotPos.x, y = g_.movement->pivotPos.y;
            c_.Frame(0, 0, false);
            const bool still = std::fabs(g_.movement->pivotPos.x - x) < 1e-4f && std::fabs(g_.movement->pivotPos.y - y) < 1e-4f;
            calm = still && g_.Standing() && !g_.movement->isBeingNudged && Game::BlocksAtRest(s_.engine()) ? calm + 1 : 0;
            if (calm >= 3) return true;
        }
        why = "the robot and the blocks do not come to rest (the robot is in " + KeyText(Cell()) +
              (g_.Standing() ? "" : ", not standing") + (g_.movement->isBeingNudged ? ", being centred" : "") +
              (Game::BlocksAtRest(s_.engine()) ? "" : ", a block glides") + ")";
        return false;
    }

    // Turns or looks towards the target until the game aims at it. A robot that came to rest off the
    // middle of its cell (after a fall, or against a wall it has turned away from) is first brought
    // back to the middle by a look up, which centres it without turning it.
    bool Face(Facing f, Vec2i target, std::string& why) {
        // The cast carries the number over unchanged, so Facing and Dir must number the directions
        // alike.
        const Vec3 want = Utils::DirToVec3(Dir(int(f)));
        auto aimed = [&] {
            const Vec3 d = g_.carry->direction;
            CarrySelector* sel = g_.Active();
            // Both the direction and the selected cell must match, because the Use acts on the
            // selector's cell.
            return std::fabs(d.x - want.x) < 0.5f && std::fabs(d.y - want.y) < 0.5f && sel && sel->liftPos == target;
        };
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (aimed()) return true;
            // For example, at x = 4.3 in cell 4 the offset is 0.3 and the robot is centred first;
            // at 4.1 it is not. The first attempt skips this, as a plain turn may be enough.
            if (attempt > 0 && std::fabs(g_.movement->pivotPos.x - float(Cell().x)) > 0.2f) {
                c_.Frame(0, 1, false);
                if (!Rest(why)) return false;
            }
            // One frame of input only: Walk moves the robot by holding the same input, so a longer
            // press could carry it out of its stand cell.
            if (f == Facing::Up || f == Facing::Down) c_.Frame(0, want.y, false);
            else c_.Frame(want.x, 0, false);
            if (!Rest(why)) return false;
        }
        // The loop tests before each input, so the effect of the fourth attempt is tested here.
        if (aimed()) return true;
        CarrySelector* sel = g_.Active();
        why = std::string("the robot cannot be made to aim ") + FacingName(f) + " at " + KeyText(target) +
              " (it aims at " + (sel ? KeyText(sel->liftPos) : std::string("nothing")) + ")";
        return false;
    }

    bool Use(const PlanMove& mv, std::string& why) {
        const bool lift = mv.type == PlanMove::Type::Lift;
        const Vec2i target = m_.Key(mv.target);
        // Wait until the game offers the Use on the planned cell for a few frames running.
        int ready = 0;
        for (int frames = 0; ready < 3; ++frames) {
            if (frames > 120) {
                CarrySelector* sel = g_.Active();
                why = std::string(lift ? "the lift" : "the drop") + " is not offered (the robot aims at " +
                      (sel ? KeyText(sel->liftPos) : std::string("nothing")) + ")";
                return false;
            }
            c_.Frame(0, 0, false);
            CarrySelector* sel = g_.Active();
            const bool ok = sel && sel->liftPos == target && (lift ? g_.carry->canLift : g_.carry->canDrop);
            ready = ok ? ready + 1 : 0;
        }
        // Read before the press, so that a lift counts only when the hands go from empty to full.
        const bool wasHolding = g_.carry->carriedBlock.get() != nullptr;
        c_.Frame(0, 0, true);
        // A frame without the button releases it, so the next Use is a new press.
        c_.Frame(0, 0, false);
        const bool holding = g_.carry->carriedBlock.get() != nullptr;
        if (lift && (wasHolding || !holding)) {
            why = "the game refused the lift";
            return false;
        }
        if (!lift && holding) {
            why = "the game refused the drop";
            return false;
        }
        // The map is asked only after the blocks stop gliding, when the dropped block has reached
        // its final cell.
        if (!Rest(why)) return false;
        if (!lift) {
            Map* map = Map::instance.get();
            if (!map || !map->GetMovableBlocksAt(target)) {
                why = "the dropped block is not in " + KeyText(target);
                return false;
            }
        }
        return true;
    }

    // Holds one direction until the level reports its end. Completion is tested before each frame,
    // so no further input is recorded once the level is over.
    bool IntoExit(const PlanMove& mv, std::string& why) {
        const float d = mv.facing == Facing::Left ? -1.f : 1.f;
        for (int frames = 0; frames < kStepFrames; ++frames) {
            if (g_.Complete()) return true;
            c_.Frame(d, 0, false);
        }
        why = "the level does not end (the robot is in " + KeyText(Cell()) + ")";
        return false;
    }

    GameSession& s_;
    // Used only to convert between cell keys and indices; its block positions are not updated as
    // the plan is played.
    const LevelModel& m_;
    std::string level_;
    Controls c_;
    Game g_;
    int step_ = 0;
    std::string what_;
};

}  // namespace

// Steps the session directly, so these frames do not pass through a Driver's recorder. The robot
// is looked up again each frame until it is found, and ten calm frames in a row are then required.
bool SettleLevelStart(GameSession& session, std::string& error) {
    Game g;
    for (int frames = 0, calm = 0; frames < 600; ++frames) {
        session.StepFrame(kDt);
        if (!g.movement && !g.Find(session.engine())) continue;
        calm = g.Standing() && Game::BlocksAtRest(session.engine()) ? calm + 1 : 0;
        if (calm >= 10) return true;
    }
    error = g.movement ? "the robot does not come to rest at the level's start" : "the level has no robot";
    return false;
}

DriveResult DrivePlan(GameSession& session, const LevelModel& model, const Plan& plan, const std::string& level) {
    Driver d(session, model, level);
    return d.Run(plan);
}

// With one lift and viaAtom set, level "A" gives "# A: 1 lift to the Atom and then the exit, found
// by the solver". The closing newline lets the script follow directly.
std::string ScriptHeader(const std::string& level, int lifts, bool viaAtom) {
    return "# " + level + ": " + std::to_string(lifts) + (lifts == 1 ? " lift" : " lifts") +
           (viaAtom ? " to the Atom and then the exit" : " to the exit") + ", found by the solver\n";
}

}  // namespace pel::solver
