#pragma once
// The game as it really runs, in-process: the shipped boot and level-common scenes with one level, the
// real robot, templates and undo history, driven frame by frame with input from scripts, on-screen
// controls or raw devices. A level may be a shipped one or a small fixture written by the test into a
// content folder that links to the shipped assets for everything else.
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "core/input/action.h"
#include "core/json.h"
#include "core/math.h"
#include "support/frames_until.h"
#include "support/game_globals.h"
#include "support/linked_content.h"
#include "support/sound_log.h"
#include "support/temp_dir.h"

namespace pel {
class Carry;
class Movement;
class Rewind;
class Teleport;
class UndoTransition;
class GameObject;
}  // namespace pel

namespace pel::test {

// A content folder that plays like the shipped one: the shipped scenes, levels, templates, sprites and
// data linked in, the test's own levels beside them, and sounds that can be counted. Removed when it
// goes out of scope.
class FixtureContent {
public:
    FixtureContent();
    std::string dir() const { return content_.dir(); }
    // Writes "levels/NAME.scene" and lists it in the content's scenes.
    void WriteLevel(const std::string& name, const std::string& text);

private:
    LinkedContent content_;
};

// A level drawn as characters, one per 2 x 2 cell, the top-left one at `origin`, with shipped templates:
//   '#' ground         '.' air in the placement area      ' ' air outside it
//   'R' the robot's start (standing on the cell below)    'B' a crate ("Crate x,y" after its cell)
//   'a' 'b' a teleporter pair ("Teleporter a" <-> "Teleporter b")
//   'D' the duplicator pad ("Duplicator"), linked to every 'o' blank ("Blank 0", ... in reading order)
//   'L' a lock facing up ("Lock")        'A' the Atom ("Atom")      'E' the exit ("Exit")
//   'M' a beam emitter facing up ("Beam")                 'F' a firework facing up ("Firework")
std::string DrawLevel(const std::vector<std::string>& rows, Vec2i origin = {-12, 6});

struct RobotState {
    Vec2i cell;
    Vec3 direction;
    std::string carried;
    bool operator==(const RobotState&) const = default;
};

class UndoSession {
public:
    // `level` is a scene path ("levels/03-lift") in that content folder.
    UndoSession(const std::string& level, const FixtureContent& content);
    ~UndoSession();

    bool started() const { return started_; }
    GameSession& session() { return *session_; }

    // The script (the text of an input file) plays from the next frame on: its frame 0 is that frame.
    void PlayScript(const std::string& text);
    void Frame();
    // Whether the script presses or holds that button on the coming frame.
    bool ScriptPresses(Action button) const;
    void Frames(int n);
    template <class F>
    bool RunUntil(F&& cond, int maxFrames = 600) {
        return FramesUntil([this] { Frame(); }, cond, maxFrames);
    }
    // Through on-screen controls, seen from the next frame: held axes, one-frame presses (Use, Undo, Redo,
    // Restart).
    void Hold(float horizontal, float vertical = 0);
    void Press(Action button);
    // Walks (held) until the feet pass x, then stops; whether they did.
    bool WalkTo(float x, int maxFrames = 600);
    // Presses Undo and lets the frame run; whether a snapshot was used.
    bool Undo();
    // Presses Redo and lets the frame run; whether an undone step came back.
    bool Redo();
    // Presses Undo until the history is empty (at most `limit` times); the number of undos done.
    int UndoAll(int limit = 100);

    // The robot as it stands now (the dump's view of it, without making a dump).
    RobotState Robot() const;
    // Named sounds asked for since the last ClearSounds, by slot name.
    int CountSound(const std::string& slot) const { return sounds_ ? sounds_->Count(slot) : 0; }
    void ClearSounds() {
        if (sounds_) sounds_->Clear();
    }

    Json Dump() const { return session_->Dump(); }
    GameObject* Find(const std::string& name) const;
    Rewind* rewind() const;
    UndoTransition* wipe() const;
    // Whether any sprite of the undo wipe is drawn.
    bool WipeShown() const;
    GameObject* player() const;
    Movement* movement() const;
    Carry* carry() const;
    Teleport* teleport() const;
    Vec2i StandingCell() const;
    int64_t frame() const;

private:
    ScopedGameGlobals globals_;
    TempDir dataDir_{"pellimor-undo-data"};
    std::unique_ptr<GameSession> session_;
    bool started_ = false;
    int horizontal_ = -1, vertical_ = -1, use_ = -1, undo_ = -1, redo_ = -1, restart_ = -1;
    std::unique_ptr<SoundLog> sounds_;
};

// The parts of a dump that an undo must put back, in a form that compares regardless of object order
// and of the cell order of the map: every movable block (name, kind, cell, facing, carried) with the
// switched-on state of its mechanism, the duplicator's blanks and clones, teleporter partners, and every
// map element of the grid by cell. The robot is compared separately (it goes back to where it stood at
// the first lift, not to its start).
Json BlocksAndMechanisms(const Json& dump);
RobotState RobotOf(const Json& dump);
// What differs between two results of BlocksAndMechanisms, one entry per line; empty when they agree.
std::string Difference(const Json& now, const Json& expected);
void PrintTo(const RobotState& r, std::ostream* os);

}  // namespace pel::test
