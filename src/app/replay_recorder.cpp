/*
 * Collects a level's play in memory as replay text and puts it on disk. BeforeFrame opens and
 * closes sessions, Record adds a frame's input to the open one, and both a level's end and Finish
 * pass the text so far to Write. A non-null writer_ means a session is open; without one Record
 * and Finish do nothing. BeforeFrame must run before the game's step, since it may reseed the
 * random numbers.
 */
#include "app/replay_recorder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/application.h"
#include "core/log.h"
#include "core/storage.h"
#include "diagnostics/achievements.h"
#include "core/input/bindings_store.h"
#include "levels/level_manager.h"
#include "progress/settings.h"

namespace pel {
namespace {
namespace fs = std::filesystem;

// "2027-01-03 17:02:09" as a file name that sorts in time order.
std::string TimeStamp() {
    std::string t = LocalDateTimeText();
    std::replace(t.begin(), t.end(), ' ', '_');
    std::replace(t.begin(), t.end(), ':', '-');
    return t;
}

// Keeps folders out of the replay's name: "a/b.scene" gives "b.scene", and a path with no slash
// comes back whole.
std::string BaseName(const std::string& scenePath) {
    const size_t slash = scenePath.rfind('/');
    return slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
}

}  // namespace

const std::vector<std::string>& ReplayRecorder::DataFiles() {
    static const std::vector<std::string> files = {Settings::saveFileName, Achievements::fileName,
                                                   kUserBindingsFileName};
    return files;
}

void ReplayRecorder::BeforeFrame(Engine& engine, int64_t runFrame, const AppOptions& options) {
    if (writer_) {
        if (LevelManager* lm = manager_.get()) {
            // Once as a level ends or is left: a crash after it still leaves what was played so far.
            const bool ending = LevelManager::isLevelChanging || lm->IsLeaving();
            // levelEnding_ holds the previous frame's answer, so the text is written on the first
            // frame of an ending and not again while it lasts.
            if (ending && !levelEnding_) Write(writer_->Text());
            levelEnding_ = ending;
            return;
        }
        // No return after this: a new level that is already up gets its session in the same frame.
        Finish();
    }
    GameObject* o = engine.FindWithTag("LevelManager");
    LevelManager* lm = o ? o->GetComponent<LevelManager>() : nullptr;
    if (!lm || !lm->currentLevel || !engine.GetSceneByPath(lm->currentLevel->scenePath)) return;

    ReplayHeader h;
    h.version = Application::version();
    h.level = lm->currentLevel->scenePath;
    // One line each in the file.
    auto oneLine = [](std::optional<std::string> s) {
        if (s) std::replace_if(s->begin(), s->end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return s;
    };
    h.levelId = oneLine(lm->currentLevelId);
    h.levelName = oneLine(lm->currentLevelName);
    if (runFrame == 0 && options.level) {
        h.seed = options.seed;
    } else {
        // The live game is reseeded with the number it just drew, so it goes on from a state that
        // playback can rebuild from the header.
        h.seed = engine.random().Next();
        h.reseedAtStart = true;
        engine.random().Seed(h.seed);
    }
    for (const std::string& name : DataFiles()) {
        std::string content;
        if (Storage::ReadFile(Storage::PathInData(name), content) == Storage::Read::Ok) h.files.emplace_back(name, content);
    }
    manager_ = lm;
    level_ = h.level;
    writer_ = std::make_unique<ReplayWriter>(h);
}

void ReplayRecorder::Record(const InputSystem& input, float dt) {
    if (!writer_) return;
    ReplayFrame f;
    f.dt = dt;
    f.screen = {Application::screenWidth, Application::screenHeight};
    for (int player : kInputPlayers)
        for (int a = 0; a < kActionCount; ++a)
            f.actions[size_t(InputPlayerIndex(player))][size_t(a)] = input.GetAxis(player, Action(a));
    for (int k = 1; k < kKeyCount; ++k) f.keys[size_t(k)] = input.GetKey(Key(k));
    for (int b = 0; b < kMouseButtonCount; ++b) f.mouse[size_t(b)] = input.GetMouseButton(b);
    f.pointer = input.pointerPosition();
    writer_->AddFrame(f);
}

void ReplayRecorder::Finish() {
    if (!writer_) return;
    const std::string text = writer_->Text();
    writer_.reset();
    manager_ = nullptr;
    levelEnding_ = false;
    Write(text);
    // Cleared only after Write, which needs it to overwrite this session's file; the next session
    // then picks a new name.
    sessionFile_.clear();
}

void ReplayRecorder::Write(const std::string& text) {
    const std::string folder = Storage::PathInData(kFolderName);
    std::string error;
    std::string path;
    if (!Storage::EnsureDirectory(folder)) {
        std::error_code ec;
        error = fs::exists(folder, ec) ? "something other than a folder stands in its place" : "the folder cannot be made";
    } else if (!sessionFile_.empty()) {
        if (Storage::WriteAllText(sessionFile_, text, &error)) return;
    } else {
        const std::string stem = (fs::path(folder) / (TimeStamp() + "_" + BaseName(level_))).string();
        path = stem + kExtension;
        // A second session of the same level within one second gets a counter: n = 2 gives "~002",
        // n = 12 gives "~012". '~' sorts after the '.' of the plain name, so Prune still sees
        // these oldest first.
        for (int n = 2; Storage::Exists(path) && n < 1000; ++n) {
            std::string count = std::to_string(n);
            path = stem + "~" + std::string(3 - std::min<size_t>(3, count.size()), '0') + count + kExtension;
        }
        if (Storage::WriteAllText(path, text, &error)) {
            lastFile_ = sessionFile_ = path;
            Prune(folder);
            return;
        }
    }
    // warned_ is never reset, so later failures stay silent, though each later Write still tries.
    if (warned_) return;
    warned_ = true;
    Log::Warning("Replays: cannot write the replay of " + level_ + " into " + folder + " (" + error +
                 "); play goes on without replays");
}

// Oldest first by name (the names begin with the time), until only the newest kKeptReplays are left.
void ReplayRecorder::Prune(const std::string& folder) {
    std::vector<fs::path> replays;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == kExtension) replays.push_back(e.path());
    if (replays.size() <= kKeptReplays) return;
    std::sort(replays.begin(), replays.end());
    // With 52 replays, i takes 0 and 1 and the newest 50 stay. A removal that fails is passed
    // over.
    for (size_t i = 0; i + kKeptReplays < replays.size(); ++i) fs::remove(replays[i], ec);
}

}  // namespace pel
