#pragma once
// Where the player has placed the touch button groups, kept across runs in "touch-layout.json" in the
// data folder:
//
//   { "groups": { "Move Buttons": { "position": [16, 16], "scale": 1.5 }, ... } }
//
// A group is known by its object's name. A file that cannot be read or parsed is reported once with its
// name and every group keeps its authored place; an entry that is not usable is reported with the file
// and the entry, and only that group keeps its authored place. A scale outside the customizer's range,
// or a position farther out than any screen, is brought back within it with a warning.
#include <optional>
#include <string>

#include "core/math.h"

namespace pel {

inline constexpr const char* kTouchLayoutFileName = "touch-layout.json";

struct TouchGroupPlace {
    Vec2 position;     // the group's anchored position, in canvas units
    float scale = 1;   // the same on both axes
};

class TouchLayoutStore {
public:
    // The farthest a group's anchored position may lie from its anchor, in canvas units: twice the
    // widest reference resolution the interface is laid out for.
    static constexpr float kMaxOffset = 4096;

    // The stored place of `group`, if the file has a usable one.
    static std::optional<TouchGroupPlace> Load(const std::string& group);
    // Stores the place of `group`, keeping every other group's entry. False (with a warning naming the
    // file and the system's reason) when the file cannot be written; the old file then stays.
    static bool Save(const std::string& group, const TouchGroupPlace& place);

    static std::string Path();
};

}  // namespace pel
