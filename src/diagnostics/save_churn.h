#pragma once
// The world map's progress as a number, for the save-crash test: the game's own world map (the boot scene
// beside it, on the content folder and data directory already set) whose level nodes' completion and
// Atom flags are read and written as the bits of a generation number. The save-crash helper saves one
// generation after the other while the test kills it; the test then opens the map the same way and reads
// which generation the game loaded.
#include <cstdint>
#include <memory>
#include <string>

namespace pel {

class Engine;
class LevelNodeInfo;
class SaveLevels;

class WorldMapProgress {
public:
    WorldMapProgress();
    ~WorldMapProgress();
    WorldMapProgress(const WorldMapProgress&) = delete;
    WorldMapProgress& operator=(const WorldMapProgress&) = delete;

    // Loads the scenes and runs the frames in which the map loads the newest save. False with a
    // message when the content has no world map.
    bool Open(std::string& error);

    // Two bits per level node in the map's order (completed, Atom taken), the first node lowest.
    uint32_t Generation() const;
    void SetGeneration(uint32_t g);
    // How many generations the map can tell apart.
    uint32_t GenerationCount() const;

    // The game's own save of the map as it stands.
    bool Save();

private:
    std::unique_ptr<Engine> engine_;
    LevelNodeInfo* info_ = nullptr;
    SaveLevels* saver_ = nullptr;
};

}  // namespace pel
