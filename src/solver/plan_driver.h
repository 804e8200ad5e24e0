#pragma once
// Plays a plan in the real game, the way a player with a controller would: it holds the walk keys until
// the robot stands in the next cell of the route, turns or looks, waits for the "Use" to be allowed and
// presses it. Every frame's input is written down as an input script. After each Use the game's own state
// is compared with the plan, so a plan the real game does not follow fails at that step.
#include <cstdint>
#include <string>

#include "app/game_session.h"
#include "solver/level_model.h"
#include "solver/search.h"

namespace pel::solver {

struct DriveResult {
    bool ok = false;
    std::string error;    // "LEVEL: step N (what): what went wrong"
    std::string script;   // the input of every frame so far, as an input script
    int64_t endFrame = 0; // the frame on which the level ended at its exit
    bool collected = false;
};

// Lets the loaded level come to rest with no input: the robot stands and can move. False when it does
// not within a few seconds of game time.
bool SettleLevelStart(GameSession& session, std::string& error);

// Plays `plan` from the session's present frame. The session must have been started without an input
// script; its earlier frames had no input.
DriveResult DrivePlan(GameSession& session, const LevelModel& model, const Plan& plan, const std::string& level);

// The script's text for a list of frame changes, with a header naming the level and the lift count.
std::string ScriptHeader(const std::string& level, int lifts, bool viaAtom);

}  // namespace pel::solver
