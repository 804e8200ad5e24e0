#pragma once
// Records every play session of a level into the data folder's "replays" (the newest 50 are kept): the
// level, its random-number seed, the game version, the data files that change how it plays, and each frame's input.
// A session begins on the first frame in which a level is loaded beside its level manager and ends when
// that manager goes (back to the world map) or the run ends; restarts belong to the session.
//
// Replays are what a player attaches to a report, so a folder that cannot be written costs one warning
// for the run and nothing else: play goes on unrecorded. The session so far is also written each time its
// level ends (a restart) or is left (the exit, or quitting to the map), into the same file and atomically
// as saves are, so a crash loses at most the level under way.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/input/replay_file.h"
#include "core/object.h"

namespace pel {

class LevelManager;

class ReplayRecorder {
public:
    static constexpr size_t kKeptReplays = 50;
    static constexpr const char* kFolderName = "replays";
    static constexpr const char* kExtension = ".replay";
    // The data files whose content changes what a level does or shows (the walk speed, an achievement's
    // notice, the keys named by a hint), copied into the replay as they stood when the session began.
    static const std::vector<std::string>& DataFiles();

    // Before each frame's input is latched: begins a session when a level has come up (the first one of
    // a run opened with --level at frame 0 is seeded as that run was; a later one reseeds the game's
    // random numbers so that it can be played back alone) and ends one whose level manager has gone.
    void BeforeFrame(Engine& engine, int64_t runFrame, const AppOptions& options);
    // After the frame's input is latched.
    void Record(const InputSystem& input, float dt);
    // Writes the session under way, if any, and ends it.
    void Finish();

    bool recording() const { return writer_ != nullptr; }
    // The file the last session went to; empty before one is written.
    const std::string& lastFile() const { return lastFile_; }

private:
    // Writes the session so far to its file (chosen on its first write).
    void Write(const std::string& text);
    void Prune(const std::string& folder);

    Ref<LevelManager> manager_;
    std::unique_ptr<ReplayWriter> writer_;
    std::string level_;
    std::string lastFile_;
    std::string sessionFile_;  // the file of the session under way, once it has been written
    bool levelEnding_ = false; // a restart or the leaving of the level was under way before this frame
    bool warned_ = false;
};

}  // namespace pel
