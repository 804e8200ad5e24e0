#pragma once
// The four grid directions. Their order (Up, Right, Down, Left) is the order of every neighbour list in
// the game, and a block's facing is one of them.
#include <cstdint>

#include "core/registry.h"

namespace pel {

enum class Dir : int32_t { Up = 0, Right = 1, Down = 2, Left = 3 };

PEL_ENUM_NAMES(Dir, {"Up", Dir::Up}, {"Right", Dir::Right}, {"Down", Dir::Down}, {"Left", Dir::Left})

}  // namespace pel
