/*
 * Loads one fixed drawing scene into a private engine and input system and steps them together.
 * Start has to succeed before StepFrame is of use, because it sets the content root and loads the
 * scene. RunDemoHeadless goes through the full order: construct, start, step, then save the
 * picture.
 */
#include "app/demo_session.h"

#include <cstdio>

#include "app/offscreen_frame.h"
#include "core/application.h"
#include "core/assets.h"
#include "core/data_scene_source.h"

namespace pel {

DemoSession::DemoSession(AppOptions options)
    : options_(std::move(options)), input_(std::make_unique<InputSystem>()), engine_(std::make_unique<Engine>()) {
    engine_->SetSceneSource(std::make_shared<DataSceneSource>());
}

// Scenes are torn down while the input still exists; the resets spell out the order that the
// member declarations would also give.
DemoSession::~DemoSession() {
    engine_.reset();
    input_.reset();
}

bool DemoSession::Start(std::string& error) {
    // The quit flag is static, so a request left from before would otherwise stop the frame loop
    // at once.
    Application::ClearQuitRequest();
    Application::isHeadless = options_.headless;
    Assets::Get().SetRoot(options_.assetsDir ? *options_.assetsDir
                                             : Assets::FindDefaultRoot(options_.program.empty() ? nullptr
                                                                                                : options_.program.c_str()));
    const std::string file = std::string(kDemoScene) + ".scene";
    if (!Assets::Get().FileExists(file)) {
        error = "no demo scene (" + Assets::Get().FullPath(file) + " does not exist)";
        return false;
    }
    engine_->Seed(options_.seed);
    if (!engine_->LoadSceneNow(kDemoScene)) {
        error = "the demo scene could not be loaded (" + Assets::Get().FullPath(file) + ")";
        return false;
    }
    return true;
}

void DemoSession::StepFrame(float dt) {
    input_->BeginFrame(framesRun_);
    engine_->Step(dt);
    ++framesRun_;
}

int RunDemoHeadless(const AppOptions& options) {
    DemoSession session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "pellimor: %s\n", error.c_str());
        return 1;
    }
    // With frames at 0 no step is taken and the screenshot shows the scene as loaded.
    for (int64_t i = 0; i < options.frames && !Application::isQuitRequested(); ++i) session.StepFrame(options.dt);
    if (options.screenshotFile &&
        !SaveOffscreenScreenshot(*options.screenshotFile, options.width, options.height, Assets::Get().root()))
        return 1;
    return 0;
}

}  // namespace pel
