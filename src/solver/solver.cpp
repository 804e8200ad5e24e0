#include "solver/solver.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/game_session.h"
#include "core/log.h"
#include "levels/level_manager.h"
#include "progress/settings.h"
#include "solver/game_search.h"
#include "solver/level_model.h"
#include "solver/plan_driver.h"

namespace pel::solver {
namespace {

// A data folder of its own for every run, so that solving never touches the player's saves.
class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("pellimor-solve-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_ / "data", ec);
        // The solver looks at no picture: water, weather, backdrops and decorations only cost time (the
        // water's waves alone were four tenths of a search), so they are off in its games.
        std::ofstream(path_ / "data" / Settings::saveFileName) << R"({"settingsInt": [
  {"key": "WaterEnabled", "value": 0}, {"key": "WeatherEnabled", "value": 0},
  {"key": "BackgroundEnabled", "value": 0}, {"key": "DecorationsEnabled", "value": 0},
  {"key": "TransitionFXEnabled", "value": 0}]}
)";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Keeps the game's messages off the console while the solver runs the game, and collects the errors.
class QuietLog {
public:
    QuietLog() : first_(Log::MessagesKept()) { Log::SetConsoleEnabled(false); }
    ~QuietLog() { Log::SetConsoleEnabled(true); }
    std::string Errors() const {
        std::string out;
        const auto& h = Log::History();
        const uint64_t base = Log::MessagesKept() - h.size();
        for (size_t i = 0; i < h.size(); ++i)
            if (base + i >= first_ && h[i].type == LogType::Error) out += (out.empty() ? "" : "\n") + h[i].text;
        return out;
    }

private:
    uint64_t first_;
};

AppOptions SessionOptions(const SolveOptions& o, const ScratchDir& dir) {
    AppOptions a;
    a.program = o.program;
    a.headless = true;
    a.level = o.level;
    a.dataDir = (dir.path() / "data").string();
    a.seed = o.seed;
    a.assetsDir = o.assetsDir;
    return a;
}

// Starts the level and lets it come to rest; false with the reason (the loader's file and line).
bool StartLevel(GameSession& s, const QuietLog& log, std::string& error) {
    if (!s.Start(error)) {
        const std::string details = log.Errors();
        if (!details.empty()) error = details + "\n" + error;
        return false;
    }
    return SettleLevelStart(s, error);
}

bool Complete(GameSession& s, bool* collected = nullptr) {
    auto* lm = s.engine().FindObjectOfType<LevelManager>();
    if (lm && collected) *collected = lm->isCurrentCollictibleCollected;
    return lm && lm->isCurrentLevelComplete;
}

// The script alone, from a fresh start, must end the level on the same frame (and with the Atom when
// it was taken while the script was written).
void CheckReplay(const SolveOptions& o, const ScratchDir& dir, bool viaAtom, SolvedGoal& goal) {
    const std::filesystem::path file = dir.path() / "solution.input";
    std::ofstream(file) << goal.script;
    AppOptions a = SessionOptions(o, dir);
    a.inputFile = file.string();
    GameSession s(a);
    std::string error;
    if (!s.Start(error)) {
        goal.error = o.level + ": the replay does not start: " + error;
        return;
    }
    while (!Complete(s) && s.framesRun() <= goal.endFrame + 60) s.StepFrame(1.f / 60.f);
    if (!Complete(s)) {
        goal.error = o.level + ": the replayed script does not reach the exit (it did on frame " +
                     std::to_string(goal.endFrame) + " while it was written)";
        return;
    }
    const int64_t ended = s.framesRun();
    // The Atom is counted as it reaches the exit behind the robot, a few frames after the exit fires.
    bool collected = false;
    for (int i = 0; i < 90 && !collected; ++i) {
        Complete(s, &collected);
        if (!collected) s.StepFrame(1.f / 60.f);
    }
    if (ended != goal.endFrame || (viaAtom && !collected)) {
        goal.error = o.level + ": the replayed script ends on frame " + std::to_string(ended) +
                     (viaAtom && !collected ? " without the Atom" : "") + ", not on frame " +
                     std::to_string(goal.endFrame) + " as while it was written";
        return;
    }
    goal.verified = true;
}

void PlayAndCheck(const SolveOptions& o, const ScratchDir& dir, const QuietLog& log, bool viaAtom, SolvedGoal& goal) {
    if (!goal.search.plan) return;
    const Plan& plan = *goal.search.plan;
    {
        GameSession s(SessionOptions(o, dir));
        std::string error;
        if (!StartLevel(s, log, error)) {
            goal.error = o.level + ": " + error;
            return;
        }
        std::optional<LevelModel> model = ReadLevelModel(s.engine(), error);
        if (!model) {
            goal.error = o.level + ": " + error;
            return;
        }
        DriveResult d = DrivePlan(s, *model, plan, o.level);
        goal.script = ScriptHeader(o.level, plan.lifts, viaAtom) + d.script;
        if (!d.ok) {
            goal.error = d.error;
            return;
        }
        if (viaAtom && !d.collected) {
            goal.error = o.level + ": step " + std::to_string(plan.moves.size()) +
                         " (walk into the exit): the level ended without the Atom";
            return;
        }
        goal.endFrame = d.endFrame;
    }
    CheckReplay(o, dir, viaAtom, goal);
}

// Plays a plan found by stepping the game from a fresh start, without restoring anything, writing its
// input down: every move must leave the state the search saw it leave, and the last must end the level.
// A move that went otherwise is kept in `learned` with what the game did instead.
void PlayGamePlan(const SolveOptions& o, const ScratchDir& dir, const QuietLog& log, bool viaAtom, SolvedGoal& goal,
                  KnownOutcomes& learned) {
    if (!goal.gamePlan) return;
    const GamePlan& plan = *goal.gamePlan;
    {
        GameSession s(SessionOptions(o, dir));
        std::string error;
        if (!StartLevel(s, log, error)) {
            goal.error = o.level + ": " + error;
            return;
        }
        GameStepper stepper(s, false, true);
        if (!stepper.Ready(error)) {
            goal.error = o.level + ": " + error;
            return;
        }
        std::string before = StateKey(stepper.Capture());
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            const GameStep& step = plan.steps[i];
            const bool last = i + 1 == plan.steps.size();
            const std::string where = o.level + ": step " + std::to_string(i + 1) + " (" + GameMoveName(step.move) +
                                      " from " + step.from + "): ";
            const StepOutcome out = stepper.Do(step.move);
            goal.script = ScriptHeader(o.level, plan.lifts, viaAtom) + stepper.controls().text();
            if (out.kind == StepOutcome::Kind::Ended) {
                if (!last) goal.error = where + "the level ended before the plan did";
                else if (viaAtom && !out.collected) goal.error = where + "the level ended without the Atom";
                if (!goal.error.empty()) learned[{before, step.move}] = {out, {}};
                if (!goal.error.empty()) return;
                break;
            }
            if (out.kind == StepOutcome::Kind::Unsettled) {
                goal.error = where + "the game did not come to rest (the robot is in " + stepper.CellText() + ")";
                return;
            }
            Rewind::State now = stepper.Capture();
            if (last) {
                goal.error = where + "the level does not end (the robot is in " + stepper.CellText() + ")";
            } else if (out.lifted != step.lift || StateKey(now) != step.expect) {
                goal.error = where + "the game came to rest otherwise than while searching: " +
                             (out.lifted != step.lift ? std::string(out.lifted ? "a block was lifted" : "nothing was lifted")
                                                      : StateDifference(step.state, now));
            }
            if (!goal.error.empty()) {
                learned[{before, step.move}] = {out, std::move(now)};
                return;
            }
            before = step.expect;
        }
        goal.endFrame = stepper.endFrame();
    }
    CheckReplay(o, dir, viaAtom, goal);
}

// A level with mechanisms the model does not cover is searched by stepping the real game. When a plan
// does not play the same from the start (what a restored snapshot leaves out: the random numbers, the
// timing of a mechanism), the search is run again with that move's outcome as the game played it, a few
// times at most.
void SolveByStepping(const SolveOptions& o, const ScratchDir& dir, const QuietLog& log, SolveReport& report) {
    KnownOutcomes known;
    for (int round = 0; round < 4; ++round) {
        GameSearchResult r;
        {
            // One game at a time: the engine is the process's one engine while it runs.
            GameSession s(SessionOptions(o, dir));
            std::string error;
            if (!StartLevel(s, log, error)) {
                report.error = error;
                return;
            }
            r = GameSearch(s, report.hasAtom, o.limits, known);
        }
        auto fill = [&](SolvedGoal& g, SearchOutcome outcome, std::optional<GamePlan>& plan) {
            g = SolvedGoal{};
            g.search.outcome = outcome;
            g.search.stats = r.stats;
            g.search.why = r.why;
            g.steppedInGame = true;
            if (plan) {
                g.search.plan = Plan{plan->lifts, {}};
                g.gamePlan = std::move(plan);
            }
        };
        fill(report.toExit, r.exitOutcome, r.toExit);
        if (report.hasAtom) fill(report.viaAtom, r.atomOutcome, r.viaAtom);
        const size_t knownBefore = known.size();
        PlayGamePlan(o, dir, log, false, report.toExit, known);
        if (report.hasAtom) PlayGamePlan(o, dir, log, true, report.viaAtom, known);
        if (known.size() == knownBefore) return;  // nothing new learned: the plans stand or fail as they are
    }
}

std::string Stats(const SearchStats& st) {
    char buf[200];
    const double rate = st.seconds > 0 ? double(st.expanded) / st.seconds : 0;
    std::snprintf(buf, sizeof buf,
                  "%llu states stored, %llu expanded in %.3f s (%.0f states/s), %.1f bytes per stored state (%zu packed)",
                  (unsigned long long)st.states, (unsigned long long)st.expanded, st.seconds, rate, st.bytesPerState,
                  st.packedBytes);
    return buf;
}

std::string GoalText(const char* what, const SolvedGoal& g) {
    std::string out = std::string(what) + ": ";
    switch (g.search.outcome) {
        case SearchOutcome::Solved:
            out += std::to_string(g.search.plan->lifts) + (g.search.plan->lifts == 1 ? " lift" : " lifts");
            if (g.verified) out += " (replayed: the level ends on frame " + std::to_string(g.endFrame) + ")";
            else out += "\n  ERROR " + g.error;
            break;
        case SearchOutcome::NoSolution: out += "no solution (" + g.search.why + ")"; break;
        case SearchOutcome::GaveUp: out += "not solved: " + g.search.why; break;
        case SearchOutcome::Cancelled: out += "cancelled"; break;
        case SearchOutcome::Unsupported: out += "not solved: " + g.search.why; break;
    }
    return out + "\n  search" + (g.steppedInGame ? " (stepping the game)" : "") + ": " + Stats(g.search.stats) + "\n";
}

}  // namespace

SolveReport SolveLevel(const SolveOptions& o) {
    SolveReport report;
    ScratchDir dir;
    QuietLog log;
    std::optional<LevelModel> model;
    {
        GameSession s(SessionOptions(o, dir));
        std::string error;
        if (!StartLevel(s, log, error)) {
            report.error = error;
            return report;
        }
        model = ReadLevelModel(s.engine(), error);
        if (!model) {
            report.error = o.level + ": " + error;
            return report;
        }
    }
    report.hasAtom = model->hasAtom;
    if (!model->unsupported.empty()) {
        SolveByStepping(o, dir, log, report);
        return report;
    }
    report.toExit.search = Search(*model, false, o.limits);
    PlayAndCheck(o, dir, log, false, report.toExit);
    if (report.hasAtom) {
        report.viaAtom.search = Search(*model, true, o.limits);
        PlayAndCheck(o, dir, log, true, report.viaAtom);
    }
    return report;
}

std::string FormatReport(const std::string& level, const SolveReport& r) {
    if (!r.error.empty()) return "";
    std::string out = level + "\n" + GoalText("least lifts to the exit", r.toExit);
    if (r.hasAtom) out += GoalText("least lifts to the Atom and then the exit", r.viaAtom);
    else out += "least lifts to the Atom and then the exit: the level has no Atom\n";
    return out;
}

}  // namespace pel::solver
