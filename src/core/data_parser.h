#pragma once
// Reads the game's text data format. A short example:
//
//   # The first teaching level.
//   object "Level Start"
//     at (-12, -4.5)
//     component LevelStartPosition
//       isEndLevel = false
//
//   object GridSolid
//     tag GridSolid
//     component TileLayer
//       origin = (-20, 8)
//       legend = { "#" = ground }
//       cells:
//         |##########|
//     component GridMapElementHandler
//       type = Solid
//
//   instance blocks/basic as "Block A"
//     at (2, -4)
//     component MovableBlock
//       dir = Right
//
// Indentation nests (any consistent depth). Lines:
//   object NAME | instance TEMPLATE [as NAME] | child NAME (inside an instance: override a child)
//   tag TAG | inactive | active | at (x, y[, z]) | rotation DEGREES | scale (x, y[, z])
//   component TYPE [disabled]       followed by "field = value" lines, or "field:" and rows "|...|"
//   asset TYPE                      (data-asset files) followed by "field = value" lines
// Values: numbers, true/false, "strings", words (enum names, none), (tuples), #rrggbb[aa] colours,
// [lists], { records }, @Object/Child references and kind:path asset names. Lists and records may span
// lines. "# " starts a comment.
#include <string>
#include <string_view>
#include <vector>

#include "core/data_value.h"

namespace pel {

// The farthest from the origin an object may be placed (`at`), on every axis. Cells are whole numbers,
// and positions far beyond any map would overflow the sums and roundings made on them.
constexpr double kMaxContentPosition = 1'000'000;

// A number of a data file as a message quotes it: whole numbers as they are usually written
// (3000000000, not 3e+09).
std::string NumberText(double d);

struct DataError {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const;
};

// Parses the whole text. On any error, the errors are returned and the file must not be used.
bool ParseDataFile(std::string_view text, const std::string& fileName, DataFile& out, std::vector<DataError>& errors);

// Parses one value (for tools and tests).
bool ParseDataValue(std::string_view text, DataValue& out, std::string& error);

}  // namespace pel
