#pragma once
// Which of the game's named sounds the sound manager was asked to play, by slot name, in order: the
// test worlds watch a few slots ("blockLift", "failed", ...) to see that an action made its sound.
#include <string>
#include <vector>

namespace pel {
class Engine;
}

namespace pel::test {

class SoundLog {
public:
    // Watches the slots named (any of "fall", "fallLand", "climb", "blockDrop", "blockLift", "blockPush",
    // "failed", "teleportBegin", "teleportEnd", "collectibleTake", "fireworkLaunch", "fireworkExplode",
    // "fireworkLaunchQuiet", "waterSplashLarge") after every frame of the engine, until destroyed.
    SoundLog(Engine& engine, std::vector<std::string> slots);
    ~SoundLog();
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    const std::vector<std::string>& played() const { return played_; }
    int Count(const std::string& slot) const;
    bool Played(const std::string& slot) const { return Count(slot) > 0; }
    void Clear() { played_.clear(); }

private:
    void NoteFrame();
    Engine& engine_;
    std::vector<std::string> slots_, played_;
    int hook_ = -1;
};

}  // namespace pel::test
