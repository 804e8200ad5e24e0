#include "app/game_session.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "core/application.h"
#include "core/assets.h"
#include "core/data_scene_source.h"
#include "core/dump.h"
#include "core/input/bindings_store.h"
#include "core/log.h"
#include "core/storage.h"
#include "grid/map_dump.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/level_robot_check.h"
#include "worldmap/map_level_name.h"

namespace pel {
namespace {
constexpr int kBootSceneIndex = 0;
constexpr int kLevelCommonSceneIndex = 2;
}  // namespace

GameSession::GameSession(AppOptions options)
    : options_(std::move(options)), input_(std::make_unique<InputSystem>()), engine_(std::make_unique<Engine>()) {
    engine_->SetSceneSource(std::make_shared<DataSceneSource>());
}

GameSession::~GameSession() {
    Application::framesAreDrawn = true;  // whatever comes next draws its frames unless it says otherwise
    recorder_.Finish();
    // Scenes go before the input they may still read while being destroyed.
    engine_.reset();
    input_.reset();
    if (!replayDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(replayDataDir_, ec);
    }
}

bool GameSession::Start(std::string& error) {
    Application::ClearQuitRequest();
    Application::isHeadless = options_.headless;
    Application::framesAreDrawn = !options_.headless;
    Assets::Get().SetRoot(options_.assetsDir ? *options_.assetsDir
                                             : Assets::FindDefaultRoot(options_.program.empty() ? nullptr
                                                                                                : options_.program.c_str()));
    if (!Assets::Get().FileExists("project.json")) {
        error = "no game content in " + Assets::Get().root() + " (project.json is missing)";
        return false;
    }
    Log::Info("content: " + Assets::Get().root());
    if (options_.replayFile && !StartReplay(error)) return false;
    if (options_.dataDir) Storage::SetDataDirectory(*options_.dataDir);
    if (!Storage::EnsureDirectory(Storage::dataDirectory())) {
        error = "cannot create the data directory " + Storage::dataDirectory();
        return false;
    }
    // Writes killed half-way (a crash, a power cut) leave their temporary files behind.
    for (const std::string& name : Storage::RemoveLeftoverTempFiles(Storage::dataDirectory()))
        Log::Info("Removed " + name + ", left in " + Storage::dataDirectory() + " by an interrupted write");
    engine_->random().Seed(options_.seed);
    // The shipped keys and buttons, with the player's own remaps over them.
    input_->LoadBindings(DefaultBindingsPath(Assets::Get().root()), Storage::dataDirectory());
    if (options_.inputFile) {
        auto script = std::make_shared<InputScript>();
        std::vector<InputScriptError> errors;
        if (!InputScript::LoadFile(*options_.inputFile, *script, errors)) {
            for (auto& e : errors) {
                if (!error.empty()) error += '\n';
                error += e.ToString();
            }
            return false;
        }
        input_->SetScript(std::move(script));
    }
    if (!LoadScenes(error)) return false;
    if (replay_)
        if (GameObject* o = engine_->FindWithTag("LevelManager"))
            if (auto* lm = o->GetComponent<LevelManager>()) {
                if (replay_->header().levelId) lm->currentLevelId = replay_->header().levelId;
                if (replay_->header().levelName) lm->currentLevelName = replay_->header().levelName;
            }
    return true;
}

bool GameSession::LoadOne(const std::string& path, std::string& error) {
    if (engine_->LoadSceneNow(path)) return true;
    error = "scene '" + path + "' could not be loaded (" + Assets::Get().FullPath(path + ".scene") + ")";
    return false;
}

bool GameSession::LoadScenes(std::string& error) {
    const auto& order = Assets::Get().buildOrder();
    if (order.empty()) {
        error = Assets::Get().FullPath("project.json") + ": lists no scenes";
        return false;
    }
    const std::string boot = order[kBootSceneIndex];
    if (!options_.level) return LoadOne(boot, error);  // the game manager takes it from there

    // A level on its own: it comes with the scenes it plays in. The game manager stands aside because
    // more than one scene is loaded, and the level has no world-map node, so its id stays none.
    const std::string& level = *options_.level;
    if (!Assets::Get().FileExists(level + ".scene")) {
        error = "no level '" + level + "' (" + Assets::Get().FullPath(level + ".scene") + " does not exist)";
        return false;
    }
    if (!LoadOne(boot, error)) return false;
    std::string common;
    if (auto* gm = engine_->FindObjectOfType<GameManager>()) common = gm->levelCommonScene.scenePath;
    if (common.empty() && order.size() > size_t(kLevelCommonSceneIndex)) common = order[kLevelCommonSceneIndex];
    if (common.empty()) {
        error = "no level-common scene: the boot scene's GameManager names none and project.json has no scene " +
                std::to_string(kLevelCommonSceneIndex);
        return false;
    }
    if (level == boot || level == common) {
        // Loading it a second time beside itself would start a second set of managers.
        error = "'" + level + "' is the " + (level == boot ? "boot" : "level-common") + " scene, not a level";
        return false;
    }
    if (!LoadOne(common, error) || !LoadOne(level, error)) return false;
    if (auto problem = LevelRobotProblem(level)) {
        error = *problem;
        return false;
    }
    engine_->SetActiveScene(engine_->GetSceneByPath(level));
    if (GameObject* o = engine_->FindWithTag("LevelManager"))
        if (auto* lm = o->GetComponent<LevelManager>()) {
            lm->currentLevel = SceneReference(level);
            // The pause menu and the corner show the name the map gives the level.
            if (auto* gm = engine_->FindObjectOfType<GameManager>())
                if (auto name = MapLevelName(gm->worldMap.scenePath, level)) lm->currentLevelName = *name;
        }
    return true;
}

// A replay is played in a data folder of its own holding the files it recorded, so that it plays with
// the settings it was made with and leaves the player's own progress and settings alone.
bool GameSession::StartReplay(std::string& error) {
    const std::string& file = *options_.replayFile;
    auto replay = std::make_unique<Replay>();
    ReplayError e;
    if (!Replay::LoadFile(file, *replay, e)) {
        error = e.ToString();
        return false;
    }
    const ReplayHeader& h = replay->header();
    if (h.version != Application::version()) {
        error = ReplayError{file, replay->versionLine(),
                            "recorded by version " + h.version + " of the game; this is version " + Application::version() +
                                ", which plays it differently"}
                    .ToString();
        return false;
    }
    if (!Assets::Get().FileExists(h.level + ".scene")) {
        error = ReplayError{file, replay->levelLine(),
                            "its level '" + h.level + "' is not in this game (" + Assets::Get().FullPath(h.level + ".scene") +
                                " does not exist)"}
                    .ToString();
        return false;
    }
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "pellimor-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a data folder for the replay in " + std::filesystem::temp_directory_path(ec).string();
        return false;
    }
    replayDataDir_ = pattern;
    for (const auto& [name, content] : h.files) {
        std::string why;
        if (!Storage::WriteAllText((std::filesystem::path(replayDataDir_) / name).string(), content, &why)) {
            error = "cannot set up the replay's " + name + ": " + why;
            return false;
        }
    }
    options_.dataDir = replayDataDir_;
    options_.level = h.level;
    options_.seed = h.seed;
    replay_ = std::move(replay);
    return true;
}

std::optional<int64_t> GameSession::replayFrames() const {
    return replay_ ? std::optional<int64_t>(replay_->frames()) : std::nullopt;
}

// Gives the devices, the actions, the screen and the frame time what the recording had on this frame.
float GameSession::FeedReplay(float dt) {
    InputDevices& d = input_->devices();
    if (framesRun_ >= replay_->frames()) {
        if (framesRun_ == replay_->frames()) {
            // The recording is over: the player takes over, with nothing left held from it.
            input_->SetActionOverride(std::nullopt);
            for (int k = 1; k < kKeyCount; ++k)
                if (fed_.keys[size_t(k)]) d.OnKey(Key(k), false);
            for (int b = 0; b < kMouseButtonCount; ++b)
                if (fed_.mouse[size_t(b)]) d.OnMouseButton(b, false);
        }
        return dt;
    }
    if (framesRun_ == 0 && replay_->header().reseedAtStart) engine_->random().Seed(replay_->header().seed);
    const ReplayFrame& f = replay_->FrameAt(framesRun_);
    for (int k = 1; k < kKeyCount; ++k)
        if (f.keys[size_t(k)] != fed_.keys[size_t(k)]) d.OnKey(Key(k), f.keys[size_t(k)]);
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (f.mouse[size_t(b)] != fed_.mouse[size_t(b)]) d.OnMouseButton(b, f.mouse[size_t(b)]);
    d.OnMouseMove(f.pointer);
    fed_ = f;
    input_->SetActionOverride(f.actions);
    Application::screenWidth = f.screen.x;
    Application::screenHeight = f.screen.y;
    return f.dt;
}

void GameSession::StepFrame(float dt) {
    if (replay_) dt = FeedReplay(dt);
    else recorder_.BeforeFrame(*engine_, framesRun_, options_);
    input_->BeginFrame(framesRun_);
    recorder_.Record(*input_, dt);
    engine_->Step(dt);
    ++framesRun_;
}

Json GameSession::Dump() const {
    Json state = DumpEngineState();
    // The map goes before the log, so that the log (often long) ends the document.
    Json out = Json::object();
    for (auto& [key, value] : state.items()) {
        if (key == "log") out["map"] = DumpMap();
        out[key] = value;
    }
    if (!out.contains("map")) out["map"] = DumpMap();
    return out;
}

}  // namespace pel
