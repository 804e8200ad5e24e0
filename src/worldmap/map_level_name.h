#pragma once
// The name a level goes by: the name of the world map's node that opens it (the node's object name,
// which the map's caption shows too). Read from the map's scene file without loading the map, so a level
// opened on its own shows the same name as one entered from the map.
#include <optional>
#include <string>

namespace pel {

// The name of the node in `mapScene` (a scene path, as "scenes/world-map") whose LevelNode opens
// `levelScene` (as "levels/03-lift"); none when the map cannot be read or no node opens the level.
std::optional<std::string> MapLevelName(const std::string& mapScene, const std::string& levelScene);

}  // namespace pel
