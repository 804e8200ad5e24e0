#pragma once
// The drawing test scene (scenes/_demo) on an engine of its own: sprites, a tile layer, a mesh, text
// and particles, and nothing of the game, so the whole scene-drawing path can be looked at in a window
// or in a headless screenshot.
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "core/engine.h"
#include "core/input/input_system.h"

namespace pel {

inline constexpr const char* kDemoScene = "scenes/_demo";

class DemoSession {
public:
    explicit DemoSession(AppOptions options);
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // Points the content folder and loads the demo scene; false with a message naming the file.
    bool Start(std::string& error);
    void StepFrame(float dt);
    int64_t framesRun() const { return framesRun_; }

    Engine& engine() { return *engine_; }
    InputSystem& input() { return *input_; }

private:
    AppOptions options_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<Engine> engine_;
    int64_t framesRun_ = 0;
};

// --headless --demo: runs the demo scene for options.frames frames, then saves --screenshot if given.
int RunDemoHeadless(const AppOptions& options);

}  // namespace pel
