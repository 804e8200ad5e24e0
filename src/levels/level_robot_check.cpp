/*
 * Counts the active objects tagged "Player" once the scenes have loaded and turns every count but
 * one into a message, which tells an absent robot from several. One robot gives no value.
 */
#include "levels/level_robot_check.h"

#include "core/engine.h"

namespace pel {

std::optional<std::string> LevelRobotProblem(const std::string& levelPath) {
    const size_t robots = Engine::Get().FindAllWithTag("Player").size();
    if (robots == 1) return std::nullopt;
    const std::string count = robots == 0 ? std::string("no robot (no object tagged \"Player\")")
                                          : std::to_string(robots) + " robots (objects tagged \"Player\")";
    return "level '" + levelPath + "' is refused: it plays with " + count +
           ", and a level needs exactly one, the robot of the level-common scene";
}

}  // namespace pel
