#include "diagnostics/soak_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_session.h"
#include "blocks/movable_block.h"
#include "core/application.h"
#include "core/assets.h"
#include "core/dump.h"
#include "core/log.h"
#include "core/scene.h"
#include "core/storage.h"
#include "diagnostics/achievement_walk.h"
#include "diagnostics/achievements.h"
#include "diagnostics/soak_checks.h"
#include "diagnostics/soak_player.h"
#include "grid/map.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "progress/save_levels.h"
#include "progress/settings.h"
#include "undo/rewind.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// A robot stuck inside a wall, or a block that never arrives, is a fault even though no single frame of
// it is at rest; this many frames in a row of either is reported.
constexpr int kStuckFrames = 600;
constexpr float kLongestOverlap = 1.0f;

// What one session of the game leaves in statics, put back as a fresh start of the game has it, so that
// a run plays the same wherever it comes in a long soak.
void ResetRunStatics() {
    Rewind::isUndoing = false;
    Rewind::canRewind = false;
    Rewind::previousUndoFrame = 0;
    LevelManager::isLevelChanging = false;
    SaveLevels::ForgetLatestSave();
    Application::ClearQuitRequest();
    Achievements::Forget();
    AchievementWalk::storedSteps = 0;
}

void EmptyFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

// The frame-by-frame watch over one session.
class Watch {
public:
    Watch(GameSession& s, const std::string& level) : session_(s), level_(level) {}

    bool LevelIsPlaying() const {
        Engine& e = session_.engine();
        return e.GetSceneByPath(level_) && Map::instance && e.FindWithTag("LevelManager");
    }
    // The level has been left for the world map (the exit was reached).
    bool LevelWasLeft() const {
        return !session_.engine().GetSceneByPath(level_) && !session_.engine().FindWithTag("LevelManager") &&
               !LevelManager::isLevelChanging;
    }

    // Between frames: whether the level stands at rest (nothing in flight that the checks would catch
    // half-way), and whether the robot does too.
    bool BlocksAtRest() const {
        if (LevelManager::isLevelChanging || Rewind::isUndoing) return false;
        for (MovableBlock* b : blocks_)
            if (b->isMoving) return false;
        return true;
    }
    // The robot moves by its own rules (not gliding through a teleport, not climbing round a ledge corner).
    bool RobotCanBeChecked() const {
        if (!BlocksAtRest()) return false;
        Movement* m = robot_.get();
        if (!m || !m->canMove || m->isClimbing) return false;
        if (auto* t = m->GetComponent<Teleport>(); t && t->isTeleporting) return false;
        return true;
    }

    // Looks at the scene after a frame: the blocks, the robot, and how long anything has been stuck.
    std::optional<std::string> Survey() {
        blocks_.clear();
        robot_ = nullptr;
        Engine& e = session_.engine();
        for (int i = 0; i < e.sceneCount(); ++i)
            for (auto& o : e.GetSceneAt(i)->objects()) {
                if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
                if (auto* b = o->GetComponent<MovableBlock>(); b && !IsOffTheGrid(*b)) blocks_.push_back(b);
                if (!robot_)
                    if (auto* m = o->GetComponent<Movement>()) robot_ = m;
            }
        if (LevelManager::isLevelChanging || Rewind::isUndoing) {
            overlapFrames_ = 0;
            movingSince_.clear();
            return std::nullopt;
        }
        if (Movement* m = robot_.get(); m && m->isOverlapping) {
            if (++overlapFrames_ == kStuckFrames)
                return "the robot has been inside a solid cell for " + std::to_string(kStuckFrames) + " frames";
        } else {
            overlapFrames_ = 0;
        }
        std::vector<std::pair<Ref<MovableBlock>, int>> still;
        for (MovableBlock* b : blocks_) {
            if (!b->isMoving) continue;
            int n = 1;
            for (auto& [ref, count] : movingSince_)
                if (ref.get() == b) n = count + 1;
            if (n == kStuckFrames)
                return "block '" + b->gameObject()->name() + "' has been gliding for " + std::to_string(kStuckFrames) +
                       " frames without arriving";
            still.emplace_back(b, n);
        }
        movingSince_ = std::move(still);
        return std::nullopt;
    }

    // One line on the robot and the input, for following a failure frame by frame.
    void Trace(int64_t frame, const InputSystem& in) const {
        Movement* m = robot_.get();
        if (!m) {
            std::fprintf(stderr, "frame %lld: no robot\n", (long long)frame);
            return;
        }
        const Vec3 p = m->position();
        const Carry* c = m->carry.get();
        std::fprintf(stderr,
                     "frame %lld: robot (%.3f, %.3f) cell (%d, %d) facing %.0f%s%s%s%s%s%s%s; stick (%.2f, %.2f)%s%s\n",
                     (long long)frame, p.x, p.y, m->centerGridPos.x, m->centerGridPos.y, m->facing,
                     m->isGrounded ? " grounded" : " in the air", m->isWalking ? " walking" : "",
                     m->isClimbing ? " climbing" : "", m->isOverlapping ? " overlapping" : "",
                     m->isPushed ? " pushed" : "", c && c->carriedBlock ? " carrying" : "",
                     m->canMove ? "" : " held", in.GetAxis(kPlayerZero, Action::Horizontal),
                     in.GetAxis(kPlayerZero, Action::Vertical), in.GetButtonDown(kPlayerZero, Action::Use) ? " Use" : "",
                     in.GetButtonDown(kPlayerZero, Action::Undo) ? " Undo" : "");
    }

private:
    GameSession& session_;
    const std::string& level_;
    std::vector<MovableBlock*> blocks_;
    Ref<Movement> robot_;
    int overlapFrames_ = 0;
    std::vector<std::pair<Ref<MovableBlock>, int>> movingSince_;
};

}  // namespace

std::vector<std::string> ShippedLevels(const std::string& assetsDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(assetsDir) / "levels", ec))
        if (e.path().extension() == ".scene") out.push_back("levels/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

SoakResult RunSoak(const SoakRun& run, const std::function<bool()>& stop) {
    SoakResult result;
    EmptyFolder(run.dataDir);

    // The errors of the game, caught as they are logged; warnings are only counted.
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Warning)
            ++result.warnings[text];
        else if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert)
            errors.push_back(std::string(LogTypeName(type)) + " logged: " + text);
    });

    // Each level gets its own stream of input under the same seed.
    uint64_t levelHash = 1469598103934665603ull;
    for (char c : run.level) levelHash = (levelHash ^ uint8_t(c)) * 1099511628211ull;
    const uint64_t runSeed = run.seed ^ levelHash;

    // One run in three plays with the on-screen controls and clicks; the walk speed varies too.
    Random setup(runSeed * 0x9E3779B97F4A7C15ull + 7);
    result.clicksOn = setup.Range(0, 3) == 0;
    const int walkSpeed = setup.Range(0, 9);

    int64_t frame = 0;
    while (frame < run.frames && !result.failure && result.startError.empty()) {
        ResetRunStatics();
        Storage::SetDataDirectory(run.dataDir);
        Settings::SetInt(settings_keys::UseOnScreenControls.key, result.clicksOn ? 1 : 0);
        Settings::SetInt(settings_keys::walkSpeed.key, walkSpeed);
        Log::ClearHistory();

        AppOptions options;
        options.headless = true;
        options.level = run.level;
        options.frames = run.frames;
        options.dt = run.dt;
        options.seed = run.seed + uint64_t(result.sessions) * 1000003u;
        if (!run.assetsDir.empty()) options.assetsDir = run.assetsDir;
        options.dataDir = run.dataDir;
        Application::screenWidth = options.width;
        Application::screenHeight = options.height;
        auto session = std::make_unique<GameSession>(options);
        if (!session->Start(result.startError)) break;
        ++result.sessions;
        auto playerOwner = std::make_unique<SoakPlayer>(session->input(), runSeed + uint64_t(result.sessions), result.clicksOn,
                                                        options.width, options.height);
        SoakPlayer& player = *playerOwner;
        Watch watch(*session, run.level);

        bool sessionOver = false;
        float overlapTime = 0;
        while (frame < run.frames && !sessionOver) {
            player.BeforeFrame();
            session->StepFrame(run.dt);
            const int64_t thisFrame = frame++;
            ++result.frames;
            Log::ClearHistory();  // the listener has them; the history would only grow
            if (run.trace) watch.Trace(thisFrame, session->input());
            std::vector<std::string> problems;
            if (!errors.empty()) problems = std::move(errors);
            if (auto stuck = watch.Survey()) problems.push_back(*stuck);
            if (problems.empty() && watch.LevelIsPlaying() && watch.BlocksAtRest()) {
                ++result.checks;
                CheckOneRobot(session->engine(), problems);
                CheckBlocksMatchMap(session->engine(), *Map::instance, problems);
                CheckNoBlockInSolid(session->engine(), *Map::instance, problems);
                CheckPositionsFinite(session->engine(), problems);
            }
            // The robot may stand in a block for a moment (one dropped into the cell it half stands in pushes
            // it out); it must be out again within a second of game time.
            if (problems.empty() && watch.LevelIsPlaying() && watch.RobotCanBeChecked()) {
                std::vector<std::string> overlap;
                CheckRobotNotOverlapping(session->engine(), *Map::instance, overlap);
                overlapTime = overlap.empty() ? 0 : overlapTime + run.dt;
                if (overlapTime > kLongestOverlap) {
                    problems = std::move(overlap);
                    problems.push_back("... and has been for " + std::to_string(kLongestOverlap) + " s of game time");
                }
            }
            if (!problems.empty()) {
                if (!run.dumpFile.empty()) Storage::WriteAllText(run.dumpFile, DumpJson(session->Dump()) + "\n");
                result.failure = SoakFailure{thisFrame, std::move(problems)};
                break;
            }
            if (Application::isQuitRequested()) sessionOver = true;
            else if (watch.LevelWasLeft()) {
                ++result.wins;
                sessionOver = true;
            }
            if (stop && stop()) {
                frame = run.frames;
                break;
            }
        }
        const auto& c = player.counts();
        result.uses += c.uses;
        result.undos += c.undos;
        result.restarts += c.restarts;
        result.menus += c.menus;
        result.clicks += c.clicks;
        playerOwner.reset();  // its controls go before the input system they are on
        session.reset();
    }
    Log::RemoveListener(listener);
    ResetRunStatics();
    return result;
}

}  // namespace pel
