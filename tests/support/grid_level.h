#pragma once
// Level text for a level drawn as characters, one per 2 x 2 cell, the top-left one at `origin`: '#' is
// ground, ' ' air outside the placement area, and every other character air inside it. What stands in a
// cell besides is up to the caller, who turns each character into objects of the level.
#include <functional>
#include <string>
#include <vector>

#include "core/math.h"

namespace pel::test {

// The objects for one character at its cell; empty for none.
using CellObjects = std::function<std::string(char ch, Vec2i cell)>;

// The solid and placement-area layers of the drawing, then the objects of every cell in reading order.
std::string DrawGrid(const std::vector<std::string>& rows, Vec2i origin, const CellObjects& objects);

// The head of a level played in a whole game session (the game manager and the level-common scene are
// loaded with it), with the robot starting on `start`.
std::string SessionLevelHead(Vec2i start);

// An object's position line, `dy` above its cell ("  at (x, y)").
std::string At(Vec2i cell, float dy = 0);
// An instance of a shipped block template ("basic", "teleporter") with more body lines.
std::string BlockInstance(const std::string& tmpl, const std::string& name, Vec2i cell, const std::string& body = "");
// A level start the robot stands on: its feet one unit under the cell's centre.
std::string StartAt(const std::string& name, Vec2i cell);
// The reference list of every blank of the drawing, "Blank 0", "Blank 1", ... in reading order, for a
// duplicator's `blanks`; a blank is any of `blankChars`.
std::string BlankRefs(const std::vector<std::string>& rows, const std::string& blankChars);
// "x,y", the cell part of names such as "Block 4,-2".
std::string CellName(Vec2i cell);

}  // namespace pel::test
