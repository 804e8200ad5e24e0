#pragma once
// What must hold in a level at every moment the soak player sees it at rest. Each check walks the live
// scenes and the grid map and says in plain words what is wrong ("block 'Basic (2)' rests in (4, -2) but
// its map element is in (6, -2)"); an empty list means the level is sound.
//
// The checks read only what the game keeps anyway (components, their fields, the map's cells), so they
// run on the real level between two frames without changing anything.
#include <string>
#include <vector>

namespace pel {

class Engine;
class Map;
class MovableBlock;

// A block that is not on the grid: carried, or an Atom that has been taken and follows the robot.
bool IsOffTheGrid(const MovableBlock& b);

// Exactly one robot (an object with the player's movement) is live and active.
void CheckOneRobot(const Engine& engine, std::vector<std::string>& problems);

// The map's movable elements and the blocks agree: every block at rest has its one element in the cell it
// rests in (a piston's arm also in the cell in front of it), a carried block has none, and no element
// belongs to an object that is gone or switched off.
void CheckBlocksMatchMap(const Engine& engine, const Map& map, std::vector<std::string>& problems);

// No block shares its cell with a solid element of anything else (a wall tile or a second block).
void CheckNoBlockInSolid(const Engine& engine, const Map& map, std::vector<std::string>& problems);

// The robot's body (its width and height from its feet) covers no solid cell.
void CheckRobotNotOverlapping(const Engine& engine, const Map& map, std::vector<std::string>& problems);

// Every object's world position, and the positions the blocks and the robot keep, are finite numbers.
void CheckPositionsFinite(const Engine& engine, std::vector<std::string>& problems);

// All of the above, in that order.
std::vector<std::string> CheckLevelAtRest(const Engine& engine, const Map& map);

}  // namespace pel
