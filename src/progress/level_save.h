#pragma once
// The progress document of the world map, as written to save1.json ... saveN.json:
//
//   {
//       "saveTime": "2026-12-22 21:56:35",
//       "worldMapSelectorPosition": { "x": 0.0, "y": 0.0, "z": 0.0 },
//       "levels": [
//           { "id": "test-level", "version": 1.0, "accessibilityTransitionPlayed": true,
//             "isCompleted": true, "isCollectibleCollected": false, "hintsUsed": 0 }
//       ]
//   }
//
// Members are written in this order. The reader matches members by name, ignores members it does not
// know and leaves missing ones at their defaults. `saveTime` and `version` are never read back.
//
// A document whose known members have the wrong shape (levels that are not a list, an entry without a
// text id, a flag that is not true/false, a coordinate that is not a number or lies absurdly far out) is
// refused as a whole: it can only come from a damaged or tampered file, and refusing it lets the loader
// fall back to an older backup instead of applying half a document.
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/math.h"

namespace pel {

// One level node's saved state.
struct LevelSave {
    std::string id;
    float version = 0;
    bool accessibilityTransitionPlayed = false;
    bool isCompleted = false;
    bool isCollectibleCollected = false;
    // Hints asked for in the level, over every visit; saves written before hints existed read as 0.
    int hintsUsed = 0;

    bool operator==(const LevelSave&) const = default;
};

// The whole document. A new one has no levels.
struct Save {
    std::string saveTime;
    Vec3 worldMapSelectorPosition{};
    std::vector<LevelSave> levels;
};

// Selector coordinates beyond this are refused: no map is that large, and a float cast of a huge number
// would be meaningless.
inline constexpr double kMaxSavedCoordinate = 1.0e6;

Json SaveToJson(const Save& save);
// The pretty-printed text of a document, one member per line.
std::string SaveToText(const Save& save);

// Reads a parsed document. False, with the reason naming the member, when it is not a save document;
// `out` is then left unchanged.
bool SaveFromJson(const Json& j, Save& out, std::string& error);
// Parses and reads text (empty text, broken JSON, nesting too deep and invalid UTF-8 all fail). The
// error begins with `file` when one is given, and names the line and column of broken JSON.
bool SaveFromText(std::string_view text, Save& out, std::string& error, std::string_view file = {});

}  // namespace pel
