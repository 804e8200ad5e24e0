#pragma once
// A fresh engine over a temporary assets folder that the test writes, and a temporary per-user data
// directory. Everything is removed when the world goes out of scope.
#include <filesystem>
#include <memory>
#include <string>

#include "core/assets.h"
#include "core/data_scene_source.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/storage.h"
#include "support/frames_until.h"

namespace pel::test {

class TestWorld {
public:
    // With `useShippedAssets`, the game's own assets folder is used instead of an empty one.
    explicit TestWorld(bool useShippedAssets = false);
    ~TestWorld();

    Engine& engine() { return *engine_; }
    const std::string& assetsDir() const { return assets_; }
    const std::string& dataDir() const { return data_; }

    // Writes a file under the temporary assets folder (e.g. "levels/a.scene") and drops cached parses.
    void WriteAsset(const std::string& relative, const std::string& text);
    void WriteProject(const std::string& scenesJsonArray, const std::string& version = "0.0.1");

    void Step(int frames = 1, float dt = 1.f / 60.f);
    // Steps until the condition holds or the frame budget runs out; returns whether it held.
    template <class F>
    bool StepUntil(F&& cond, int maxFrames = 600, float dt = 1.f / 60.f) {
        return FramesUntil([this, dt] { Step(1, dt); }, cond, maxFrames);
    }

    bool LogContains(const std::string& text) const;
    // How many messages of the run hold the text.
    int CountLog(const std::string& text) const;

private:
    std::string root_, assets_, data_;
    std::string savedAssetsRoot_, savedDataDir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace pel::test
