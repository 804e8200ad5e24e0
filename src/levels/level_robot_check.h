#pragma once
// A level plays with exactly one robot, the one the level-common scene brings. A level scene that
// brings a robot of its own would have two answering to the "Player" tag and registering in the grid
// map, and content that leaves none has nobody to steer: either is refused with a message, once the
// level's scenes have loaded and before it is played.
#include <optional>
#include <string>

namespace pel {

// What is wrong with the robots among the loaded scenes, for the level `levelPath`; none when there is
// exactly one. Counts the active objects tagged "Player": the ones every search for the robot sees.
std::optional<std::string> LevelRobotProblem(const std::string& levelPath);

}  // namespace pel
