#pragma once
// Plays a level's plan (what a player does, step by step: walk to a column, lift, turn, look up, undo) in
// a running game session, writing the frame-by-frame input script as it goes. Every step watches the
// robot and the blocks and gives its input only once the game is ready for it, so the script does exactly
// what the plan says when it is replayed (the game is deterministic in headless mode), and the same plan
// plays the same way whenever in a session the level was started. Used by pellimor_plan, which writes the
// shipped solution scripts, and by the test that plays the whole map.
//
// Plan lines:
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
//   end             wait for the exit to end the level
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/input/input_script.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"

namespace pel::plan {

struct Step {
    int line = 0;
    std::string verb, arg;
};

class Driver {
public:
    Driver(GameSession& s, bool trace) : session_(s), trace_(trace), frame_(s.framesRun()) {}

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
    // Why the last step could not be done (empty while every step went through).
    const std::string& error() const { return error_; }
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
        char buf[160];
        std::snprintf(buf, sizeof buf, "plan line %d (%s %s): ", step_->line, step_->verb.c_str(), step_->arg.c_str());
        error_ = buf + why + " at frame " + std::to_string(frame_);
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
    int64_t frame_;
    float h_ = 0, vert_ = 0;
    int endFrame_ = -1;
    int lifts_ = 0;
    bool collected_ = false;
    std::string error_;
};


// Reads a plan: one step a line, "#" starts a comment; the comment lines before the first step are its
// header.
inline std::vector<Step> ReadPlan(std::istream& in, std::string& header) {
    std::vector<Step> steps;
    std::string line;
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
    return steps;
}

}  // namespace pel::plan
