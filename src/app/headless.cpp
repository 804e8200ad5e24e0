#include "app/headless.h"

#include <cstdio>

#include "core/application.h"
#include "app/demo_session.h"
#include "app/game_session.h"
#include "app/offscreen_frame.h"
#include "app/view_options.h"
#include "core/assets.h"
#include "core/audio/audio_recorder.h"
#include "core/audio/mixer.h"
#include "core/storage.h"

namespace pel {

int RunHeadless(const AppOptions& options) {
    if (options.demo) return RunDemoHeadless(options);
    Application::screenWidth = options.width;
    Application::screenHeight = options.height;
    std::string error;
    // The recorder is in place before the first scene loads, so the music knows it is being listened to.
    AudioRecorder recorder(Mixer::Main());
    if (options.audioOutFile && !recorder.Open(*options.audioOutFile, &error)) {
        std::fprintf(stderr, "pellimor: %s\n", error.c_str());
        return 1;
    }
    GameSession session(options);
    if (!session.Start(error)) {
        std::fprintf(stderr, "pellimor: %s\n", error.c_str());
        return 1;
    }
    // The audio clock runs on game time: each frame's dt of sound is mixed (into the file) or skipped.
    // A replay plays for as long as it was recorded, unless --frames says otherwise.
    const int64_t frames = session.replayFrames() && !options.framesGiven ? *session.replayFrames() : options.frames;
    for (int64_t i = 0; i < frames && !Application::isQuitRequested(); ++i) {
        // Framed as the window would be, so cameras and pointer positions agree with a windowed run.
        FrameGameView({options.width, options.height});
        // The screenshot after the run shows the last frame: that one makes its picture in full.
        Application::framesAreDrawn = options.screenshotFile && i + 1 == frames;
        session.StepFrame(options.dt);
        if (options.audioOutFile) recorder.Advance(options.dt);
        else Mixer::Main().AdvanceClock(options.dt);
    }
    if (options.audioOutFile && !recorder.Close(&error)) {
        std::fprintf(stderr, "pellimor: %s\n", error.c_str());
        return 1;
    }
    if (options.dumpFile) {
        std::string writeError;
        // A FIFO or /dev/stdout is written to as it is, not replaced by a file of the same name.
        if (!Storage::WriteOutput(*options.dumpFile, DumpJson(session.Dump()) + "\n", &writeError)) {
            std::fprintf(stderr, "pellimor: cannot write the dump %s: %s\n", options.dumpFile->c_str(),
                         writeError.c_str());
            return 1;
        }
    }
    // Only a screenshot touches GL, once, after the dump (so the dump is the same with or without it).
    if (options.screenshotFile &&
        !SaveOffscreenScreenshot(*options.screenshotFile, options.width, options.height, Assets::Get().root()))
        return 1;
    return 0;
}

}  // namespace pel
