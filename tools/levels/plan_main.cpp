// pellimor_plan: turns a level's plan (what a player does, step by step: walk to a column, lift, turn, look
// up, undo) into the frame-by-frame input script that the tests replay. The plan is played in the real
// game while the script is written, one frame at a time: every step watches the robot and the blocks and
// gives its input only once the game is ready for it, so the script it writes does exactly what the plan
// says when it is replayed (the game is deterministic in headless mode).
//
// Plan lines (one step a line, "#" starts a comment; the comment lines before the first step become the
// script's header):
//   walk X          walk to the centre of column X (whole cells; climbs and drops on the way)
//   left N, right N hold the direction for N frames, then let go
//   turn left|right turn round on the spot
//   use             lift or drop (after the robot has come to rest)
//   use up, use down  look up or down first, then lift or drop
//   look up|down    look without lifting
//   undo, restart   press the button and wait for the game to come to rest
//   wait N          do nothing for N frames
//   rise Y          do nothing until the robot's feet are at height Y or above (riding a beam)
//   settle          wait until the robot and every block are at rest
//   end             wait for the exit to end the level and the world map to come back
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "blocks/movable_block.h"
#include "core/assets.h"
#include "core/engine.h"
#include "core/input/input_script.h"
#include "core/log.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"

namespace {

using namespace pel;

constexpr const char* kUsage =
    "usage: pellimor_plan LEVEL PLAN OUT.input [--assets DIR] [--trace]\n"
    "  Plays levels/LEVEL by the steps of PLAN and writes the input script that replays it to OUT.input.\n"
    "  Prints the frame the level ended on and whether the Atom was taken; exit code 0 when the level\n"
    "  ended at its exit, 1 when it did not or a step could not be done, 2 for a bad argument.\n";

struct Step {
    int line = 0;
    std::string verb, arg;
};

class Driver {
public:
    Driver(GameSession& s, bool trace) : session_(s), trace_(trace) {}

    bool Run(const std::vector<Step>& steps) {
        for (const Step& st : steps) {
            step_ = &st;
            if (!Do(st)) return false;
        }
        return true;
    }

    std::string ScriptText(const std::string& header) const {
        std::string out = header;
        out += text_;
        return out;
    }
    int ended() const { return endFrame_; }
    int lifts() const { return lifts_; }
    bool collected() const { return collected_; }
    int64_t frame() const { return frame_; }

private:
    Engine& E() { return session_.engine(); }
    Movement* Robot() {
        GameObject* p = E().FindByName("Player");
        return p ? p->GetComponent<Movement>() : nullptr;
    }
    Carry* CarryOf() {
        GameObject* c = E().FindByName("Carry");
        return c ? c->GetComponent<Carry>() : nullptr;
    }
    bool Teleporting() {
        GameObject* p = E().FindByName("Player");
        Teleport* t = p ? p->GetComponent<Teleport>() : nullptr;
        return t && t->isTeleporting;
    }
    bool BlocksMoving() {
        for (int i = 0; i < E().sceneCount(); ++i)
            for (auto& o : E().GetSceneAt(i)->objects())
                if (!o->IsDestroyed() && o->activeInHierarchy())
                    if (auto* b = o->GetComponent<MovableBlock>(); b && !b->isCarried && b->isMoving) return true;
        return false;
    }
    bool RobotAtRest() {
        Movement* m = Robot();
        if (!m) return false;
        return m->canMove && !Teleporting() && !m->isClimbing && (m->isGrounded || m->isFloatingAboveBeam) &&
               std::fabs(m->pBeamForce.x) < 0.05f;
    }
    bool AtRest() { return RobotAtRest() && !BlocksMoving(); }

    void Set(const char* action, float v, float& current) {
        if (current == v) return;
        current = v;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%-5lld %s=%g\n", (long long)frame_, action, v);
        text_ += buf;
        dirty_ = true;
    }
    void Press(const char* action) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%-5lld %s\n", (long long)frame_, action);
        text_ += buf;
        dirty_ = true;
    }
    // Runs one frame with the script as written so far.
    void Frame() {
        if (dirty_) {
            auto script = std::make_shared<InputScript>();
            std::vector<InputScriptError> errors;
            if (!InputScript::Parse(text_, "plan", *script, errors)) {
                for (auto& e : errors) std::fprintf(stderr, "script: %s\n", e.ToString().c_str());
                std::exit(1);
            }
            session_.input().SetScript(script);
            dirty_ = false;
        }
        session_.StepFrame(1.0f / 60.0f);
        ++frame_;
        // The Atom is counted as it reaches the exit behind the robot, which may be a few frames after the
        // exit has ended the level.
        if (LevelManager* lm = E().FindObjectOfType<LevelManager>(); lm && lm->isCurrentLevelComplete) {
            if (endFrame_ < 0) endFrame_ = int(frame_);
            collected_ = collected_ || lm->isCurrentCollictibleCollected;
        }
        if (trace_)
            if (Movement* m = Robot())
                std::fprintf(stderr, "%lld x %.2f y %.2f legs (%d,%d) g%d c%d f%g\n", (long long)frame_, m->position().x,
                             m->position().y, m->legsGridPos.x, m->legsGridPos.y, m->isGrounded, m->isClimbing, m->facing);
    }
    void Wait(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Waits for rest: at least `least` frames, then until robot and blocks are still (at most `most`).
    bool Settle(int least, int most) {
        int still = 0;
        for (int i = 0; i < most; ++i) {
            if (endFrame_ >= 0) return true;
            Frame();
            still = AtRest() ? still + 1 : 0;
            if (i + 1 >= least && still >= 3) return true;
        }
        return false;
    }
    bool Fail(const std::string& why) {
        std::fprintf(stderr, "plan line %d (%s %s): %s at frame %lld\n", step_->line, step_->verb.c_str(),
                     step_->arg.c_str(), why.c_str(), (long long)frame_);
        return false;
    }

    bool Do(const Step& st) {
        const std::string& v = st.verb;
        if (v == "walk") return WalkTo(std::atoi(st.arg.c_str()));
        if (v == "left" || v == "right") {
            Set("Horizontal", v == "left" ? -1.f : 1.f, h_);
            Wait(std::max(1, std::atoi(st.arg.c_str())));
            Set("Horizontal", 0, h_);
            return true;
        }
        if (v == "turn") {
            Settle(2, 240);
            Set("Horizontal", st.arg == "left" ? -1.f : 1.f, h_);
            Wait(2);
            Set("Horizontal", 0, h_);
            Wait(4);
            return true;
        }
        if (v == "look" || (v == "use" && !st.arg.empty())) {
            Settle(2, 240);
            const float dir = st.arg == "up" ? 1.f : -1.f;
            if (st.arg != "up" && st.arg != "down") return Fail("up or down?");
            Set("Vertical", dir, vert_);
            Wait(22);
            Set("Vertical", 0, vert_);
            Wait(3);
            if (v == "look") return true;
            return Use();
        }
        if (v == "use") {
            Settle(2, 240);
            return Use();
        }
        if (v == "undo" || v == "restart") {
            Settle(2, 240);
            Wait(2);
            Press(v == "undo" ? "Undo" : "Restart");
            Wait(2);
            if (!Settle(40, 600)) return Fail("the game did not come to rest");
            return true;
        }
        if (v == "rise") {
            const float y = float(std::atof(st.arg.c_str()));
            for (int i = 0; i < 900; ++i) {
                Movement* m = Robot();
                if (m && m->position().y >= y) return true;
                Frame();
            }
            return Fail("the robot never rose that high");
        }
        if (v == "wait") {
            Wait(std::max(1, std::atoi(st.arg.c_str())));
            return true;
        }
        if (v == "settle") {
            if (!Settle(2, 900)) return Fail("still moving");
            return true;
        }
        if (v == "end") {
            for (int i = 0; i < 1200 && endFrame_ < 0; ++i) Frame();
            if (endFrame_ < 0) return Fail("the level did not end");
            Set("Horizontal", 0, h_);
            Wait(60);
            return true;
        }
        return Fail("unknown step");
    }

    bool Use() {
        Carry* c = CarryOf();
        const bool carried = c && c->carriedBlock;
        // The carry offers a lift or drop only on steady footing, two frames in a row.
        for (int i = 0; i < 60 && c && !(carried ? c->canDrop : c->canLift); ++i) Frame();
        Press("Use");
        Wait(2);
        c = CarryOf();
        const bool now = c && c->carriedBlock;
        if (now == carried) return Fail(carried ? "the drop was refused" : "nothing was lifted");
        if (now) ++lifts_;
        Settle(6, 300);
        return true;
    }

    bool WalkTo(int x) {
        Settle(2, 240);
        int stuck = 0;
        float lastX = 1e9f, lastY = 1e9f;
        for (int i = 0; i < 3000; ++i) {
            if (endFrame_ >= 0) {
                Set("Horizontal", 0, h_);
                return true;
            }
            Movement* m = Robot();
            if (!m) return Fail("no robot");
            if (!m->canMove || Teleporting()) {
                Set("Horizontal", 0, h_);
                Frame();
                stuck = 0;
                continue;
            }
            const float px = m->position().x;
            const float d = float(x) - px;
            // A frame's walk is about 0.09 units: stop within that of the centre, on the ground.
            if (std::fabs(d) < 0.1f && m->isGrounded && !m->isClimbing) {
                Set("Horizontal", 0, h_);
                Settle(2, 240);
                return true;
            }
            Set("Horizontal", d > 0 ? 1.f : -1.f, h_);
            Frame();
            // Stuck: neither across nor up or down for a second and a half (a beam may carry the robot up
            // a wall while it walks into it).
            const float py = m->position().y;
            if (std::fabs(px - lastX) < 0.001f && std::fabs(py - lastY) < 0.001f) {
                if (++stuck > 90) return Fail("stuck at x " + std::to_string(px));
            } else {
                stuck = 0;
            }
            lastX = px;
            lastY = py;
        }
        return Fail("never got there");
    }

    GameSession& session_;
    bool trace_;
    const Step* step_ = nullptr;
    std::string text_;
    bool dirty_ = true;
    int64_t frame_ = 0;
    float h_ = 0, vert_ = 0;
    int endFrame_ = -1;
    int lifts_ = 0;
    bool collected_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> pos;
    std::string assets;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (a == "--trace") trace = true;
        else if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else pos.push_back(a);
    }
    if (pos.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream in(pos[1]);
    if (!in) {
        std::fprintf(stderr, "pellimor_plan: cannot read %s\n", pos[1].c_str());
        return 2;
    }
    std::vector<Step> steps;
    std::string header, line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string body = line.substr(0, line.find('#'));
        std::istringstream ss(body);
        Step st;
        st.line = n;
        if (!(ss >> st.verb)) {
            if (steps.empty() && line.find('#') != std::string::npos) header += line.substr(line.find('#')) + "\n";
            continue;
        }
        ss >> st.arg;
        steps.push_back(st);
    }
    if (assets.empty()) assets = Assets::FindDefaultRoot(argv[0]);
    const auto data = std::filesystem::temp_directory_path() / ("pellimor-plan-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    Log::SetConsoleEnabled(false);

    AppOptions options;
    options.headless = true;
    options.level = "levels/" + pos[0];
    options.frames = 1 << 30;
    options.assetsDir = assets;
    options.dataDir = data.string();
    GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "pellimor_plan: %s\n", error.c_str());
        return 1;
    }
    Driver d(session, trace);
    const bool ok = d.Run(steps);
    std::ofstream out(pos[2]);
    const std::string summary = "# " + std::to_string(d.lifts()) + (d.lifts() == 1 ? " lift" : " lifts") +
                                "; the exit ends the level on frame " + std::to_string(d.ended()) +
                                (d.collected() ? ", with the Atom" : "") + ".\n";
    out << d.ScriptText(header + summary);
    std::filesystem::remove_all(data);
    int errors = 0;
    for (auto& m : Log::History())
        if (m.type == LogType::Error) {
            ++errors;
            std::fprintf(stderr, "log error: %s\n", m.text.c_str());
        }
    std::printf("%s: %s at frame %d, Atom %s, %d lifts, %d log errors\n", pos[0].c_str(),
                d.ended() >= 0 ? "exit" : "NO EXIT", d.ended(), d.collected() ? "taken" : "not taken", d.lifts(), errors);
    return ok && d.ended() >= 0 && errors == 0 ? 0 : 1;
}
