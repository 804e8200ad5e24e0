#pragma once
// One run of the game, shared by the window and the headless modes: the engine, the input, the content
// folder, the data directory and the scenes the run starts with.
//
// A frame is input first, then the game: StepFrame latches this frame's input (numbered from 0, the
// numbering of input scripts) and then runs one engine frame. The window mode feeds input().devices()
// from its events before each StepFrame and draws after it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/replay_recorder.h"
#include "core/input/replay_file.h"
#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/json.h"

namespace pel {

class GameSession {
public:
    explicit GameSession(AppOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Points the content and data folders, seeds the random numbers, reads the input script and loads
    // the first scenes. False with a message naming the file (and line) when any of that fails.
    bool Start(std::string& error);

    void StepFrame(float dt);
    int64_t framesRun() const { return framesRun_; }

    Engine& engine() { return *engine_; }
    InputSystem& input() { return *input_; }
    const AppOptions& options() const { return options_; }

    // The state dump: the engine's objects and log plus the grid map.
    Json Dump() const;

    // Playing back a replay (--replay): its length in frames. After it the input is the player's again.
    std::optional<int64_t> replayFrames() const;
    // Writes the level session under way to the replays now (the end of a run does it too).
    void FinishReplay() { recorder_.Finish(); }
    const ReplayRecorder& recorder() const { return recorder_; }

private:
    bool LoadScenes(std::string& error);
    bool StartReplay(std::string& error);
    float FeedReplay(float dt);
    bool LoadOne(const std::string& path, std::string& error);

    AppOptions options_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<Engine> engine_;
    int64_t framesRun_ = 0;
    ReplayRecorder recorder_;
    std::unique_ptr<Replay> replay_;
    ReplayFrame fed_;             // the devices' state the replay has fed so far
    std::string replayDataDir_;  // the playback's own data folder, removed at the end
};

}  // namespace pel
