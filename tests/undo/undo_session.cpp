/*
 * Runs a headless game session one fixed frame at a time and turns its state into values that can
 * be compared. A content folder is prepared first and a session starts on it; virtual controls or
 * a script then feed the input that each frame consumes. Game objects are looked up again on every
 * call, so no pointer outlives a frame here. Dumps are reduced to sorted records, which are
 * compared as multisets. The control ids and the sound log are set up only after a successful
 * start, so check started() before sending input.
 */
#include "undo/undo_session.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/log.h"
#include "core/scene2d/sprite_renderer.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "support/dump_reader.h"
#include "support/grid_level.h"
#include "support/level_play.h"
#include "undo/rewind.h"
#include "undo/undo_transition.h"

namespace pel::test {

// ---- fixture content ----

// Everything is the shipped content itself, linked, except the scene list, the levels and scenes folders
// (the shipped files linked one by one beside the test's own) and the boot scene, whose sound manager
// gets a sound bank with empty clips so that the sounds asked for can be counted.
FixtureContent::FixtureContent() : content_("pellimor-undo-content", {"levels", "scenes"}) {
    std::string text = LinkedContent::Shipped("scenes/boot.scene");
    const std::string sound = "component SoundManager\n";
    // The new line goes straight after the component's header, indented as one of its fields. If
    // the header is not found, the scene is written unchanged and nothing is reported.
    if (size_t at = text.find(sound); at != std::string::npos)
        text.insert(at + sound.size(), "    data = data:undo-test/sounds\n");
    EXPECT_TRUE(content_.Write("scenes/boot.scene", text));
    // The path without its extension has to match the data: reference inserted into the boot scene
    // above.
    EXPECT_TRUE(content_.Write("undo-test/sounds.asset", "asset AudioData\n"));
}

// The file is written before it is listed. Both failures are non-fatal, so the test carries on
// after reporting them.
void FixtureContent::WriteLevel(const std::string& name, const std::string& text) {
    EXPECT_TRUE(content_.Write("levels/" + name + ".scene", text));
    std::string error;
    if (!content_.ListScene("levels/" + name, error)) ADD_FAILURE() << "the shipped project.json: " << error;
}

// ---- fixture levels ----

std::string DrawLevel(const std::vector<std::string>& rows, Vec2i origin) {
    // Built before drawing because a 'D' may come ahead of the blanks it links to. The names in
    // these references must agree with the numbers the counter below hands out.
    const std::string blanks = BlankRefs(rows, "o");
    int blank = 0;
    return DrawGrid(rows, origin, [&](char ch, Vec2i cell) -> std::string {
        switch (ch) {
            case 'R': return StartAt("\"Level Start\"", cell);
            case 'B': return BlockInstance("basic", "Crate " + CellName(cell), cell);
            case 'a':
            case 'b': {
                // Each teleporter names the other as its target, so a drawing with only one of the
                // two letters leaves a reference to an object it never creates.
                const std::string partner = ch == 'a' ? "b" : "a";
                return BlockInstance("teleporter", std::string("Teleporter ") + ch, cell,
                                     "  component TeleporterBehaviour\n    target = @\"Teleporter " + partner + "\"\n");
            }
            case 'D':
                return BlockInstance("duplicator", "Duplicator", cell,
                                     "  component DuplicatorBehaviour\n    blanks = [" + blanks + "]\n");
            case 'o': return BlockInstance("blank", "Blank " + std::to_string(blank++), cell);
            case 'L': return BlockInstance("lock", "Lock", cell);
            case 'A': return BlockInstance("collectible", "Atom", cell);
            case 'E': return BlockInstance("exit", "Exit", cell);
            case 'M': return BlockInstance("beam", "Beam", cell, "  component MovableBlock\n    dir = Up\n");
            case 'F': return BlockInstance("firework", "Firework", cell);
            case 'P': return BlockInstance("piston", "Piston", cell, "  component MovableBlock\n    dir = Right\n");
            default: return "";
        }
    });
}

// ---- the session ----

UndoSession::UndoSession(const std::string& level, const FixtureContent& content) {
    Log::ClearHistory();

    AppOptions o;
    o.headless = true;
    o.level = level;
    o.assetsDir = content.dir();
    // Lies in this session's own temporary directory, so sessions do not share data files.
    o.dataDir = (dataDir_.path() / "data").string();
    session_ = std::make_unique<GameSession>(o);
    std::string error;
    started_ = session_->Start(error);
    // After a failed start the control ids stay at -1 and there is no sound log, in which case
    // CountSound gives 0.
    if (!started_) {
        ADD_FAILURE() << "the game did not start: " << error;
        return;
    }
    InputSystem& in = session_->input();
    horizontal_ = in.AddVirtualControl(kPlayerZero, "Horizontal");
    vertical_ = in.AddVirtualControl(kPlayerZero, "Vertical");
    use_ = in.AddVirtualControl(kPlayerZero, "Use");
    undo_ = in.AddVirtualControl(kPlayerZero, "Undo");
    redo_ = in.AddVirtualControl(kPlayerZero, "Redo");
    restart_ = in.AddVirtualControl(kPlayerZero, "Restart");
    sounds_ = std::make_unique<SoundLog>(session_->engine(), std::vector<std::string>{"failed", "blockPush", "blockLift",
                                                                                     "blockDrop", "teleportBegin"});
}

UndoSession::~UndoSession() {
    // The log was built on the session's engine, so it goes first. The data folder and the saved
    // globals are members and outlast both.
    sounds_.reset();
    session_.reset();
}

// With 5 frames already run, an entry for frame 10 plays on session frame 15. A text that does not
// parse is reported error by error and leaves the current script in place.
void UndoSession::PlayScript(const std::string& text) {
    // Script frames count from the session's first frame; shift the text's frames to start next frame.
    const std::string shifted = ShiftScriptFrames(text, session_->framesRun());
    auto script = std::make_shared<InputScript>();
    std::vector<InputScriptError> errors;
    if (!InputScript::Parse(shifted, "script", *script, errors)) {
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        return;
    }
    session_->input().SetScript(std::move(script));
}

// framesRun() is the number of the coming frame, the same base PlayScript shifts by. A value of
// 0.5 or more counts as pressed; without a script the answer is false.
bool UndoSession::ScriptPresses(Action button) const {
    const InputScript* script = session_->input().script();
    return script && script->ValueAt(button, session_->framesRun()) >= 0.5f;
}

void UndoSession::Frame() { session_->StepFrame(1.f / 60.f); }

void UndoSession::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// The values stay until the next call. Since vertical defaults to 0, Hold(0) releases both axes.
void UndoSession::Hold(float horizontal, float vertical) {
    session_->input().SetVirtualControlValue(horizontal_, horizontal);
    session_->input().SetVirtualControlValue(vertical_, vertical);
}

void UndoSession::Press(Action button) {
    // Any action other than Undo, Redo and Restart ends up as Use.
    const int id = button == Action::Undo      ? undo_
                   : button == Action::Redo    ? redo_
                   : button == Action::Restart ? restart_
                                               : use_;
    // Both values are set before a frame runs, so this relies on the input system keeping the
    // press for the next frame. The button is not held beyond it.
    session_->input().SetVirtualControlValue(id, 1);
    session_->input().SetVirtualControlValue(id, 0);
}

// The direction is chosen once, from the starting position: from 2 to 5 it holds right until x is
// at least 5. A blocked robot gives false after maxFrames. The axes are released either way, which
// takes effect with the next frame run.
bool UndoSession::WalkTo(float x, int maxFrames) {
    const float from = player()->position().x;
    Hold(x > from ? 1.f : -1.f);
    const bool ok = RunUntil(
        [&] {
            const float px = player()->position().x;
            return x > from ? px >= x : px <= x;
        },
        maxFrames);
    Hold(0);
    return ok;
}

// Success means the history shrank by exactly one: 3 to 2 is true, while a refused undo (3 to 3,
// or 0 to 0) is false. Adding 1 to the new size avoids subtracting from an unsigned zero.
bool UndoSession::Undo() {
    Rewind* r = rewind();
    const size_t before = r ? r->savedStates.size() : 0;
    Press(Action::Undo);
    Frame();
    // Looked up again because the frame just run may have replaced the grid map.
    r = rewind();
    return r && r->savedStates.size() + 1 == before;
}

bool UndoSession::Redo() {
    Rewind* r = rewind();
    const size_t before = r ? r->redoStates.size() : 0;
    Press(Action::Redo);
    Frame();
    r = rewind();
    return r && r->redoStates.size() + 1 == before;
}

// Stops at the limit, at an empty history or at the first refused undo, so a result below the
// number of snapshots tells the caller that some remain.
int UndoSession::UndoAll(int limit) {
    int n = 0;
    while (n < limit && rewind() && !rewind()->savedStates.empty()) {
        if (!Undo()) break;
        ++n;
        Frames(3);
    }
    return n;
}

// Without a player the default state is returned. An empty carried name stands for empty hands, as
// it does in RobotOf.
RobotState UndoSession::Robot() const {
    RobotState r;
    if (player()) r.cell = StandingCell();
    if (Carry* c = carry()) {
        r.direction = c->direction;
        if (GameObject* b = c->carriedBlock.get()) r.carried = b->name();
    }
    return r;
}

GameObject* UndoSession::Find(const std::string& name) const { return session_->engine().FindByName(name); }

Rewind* UndoSession::rewind() const {
    GameObject* o = Find("Grid Map");
    return o ? o->GetComponent<Rewind>() : nullptr;
}

UndoTransition* UndoSession::wipe() const {
    GameObject* o = Find("Undo Wipe");
    return o ? o->GetComponent<UndoTransition>() : nullptr;
}

bool UndoSession::WipeShown() const {
    if (UndoTransition* w = wipe())
        for (auto& r : w->spriteRenderers)
            if (r && r->enabled()) return true;
    return false;
}

GameObject* UndoSession::player() const { return session_->engine().FindWithTag("Player"); }
Movement* UndoSession::movement() const { return player() ? player()->GetComponent<Movement>() : nullptr; }
Carry* UndoSession::carry() const { return player() ? player()->GetComponentInChildren<Carry>(true) : nullptr; }
Teleport* UndoSession::teleport() const { return player() ? player()->GetComponent<Teleport>() : nullptr; }
// Needs a player. The position is at the feet, close to the border between two cells; sampling
// 0.95 higher, nearly half of a 2-unit cell, keeps the rounding away from that border. RobotOf
// must use the same offset.
Vec2i UndoSession::StandingCell() const { return Utils::SnapToGridInt(player()->position() + Vec3(0, 0.95f, 0)); }
int64_t UndoSession::frame() const { return session_->engine().time().frameCount; }

// ---- comparing dumps ----

namespace {

// Null when the object has no such component, which the callers use as their test for its
// presence.
const Json* Component(const Json& object, const std::string& type) { return dumped::Fields(object, type); }

}  // namespace

// Each record is serialised to a string so that records can be sorted, which removes the object
// order of the dump from the comparison.
Json BlocksAndMechanisms(const Json& dump) {
    std::vector<std::string> records;
    for (const Json& o : dump["objects"]) {
        const Json* mb = Component(o, "MovableBlock");
        const Json* dup = Component(o, "DuplicatorBehaviour");
        const Json* arm = Component(o, "LockArmBehaviour");
        if (!mb && !dup && !arm) continue;
        Json r = Json::object();
        r["name"] = o["name"];
        r["active"] = o["active"];
        if (mb) {
            r["blockType"] = (*mb)["blockType"];
            r["dir"] = (*mb)["dir"];
            // Taken from the block's target cell, so its exact position plays no part in the
            // comparison.
            r["cell"] = (*mb)["targetCell"];
            r["isCarried"] = (*mb)["isCarried"];
        } else {
            // Without a MovableBlock there is no target cell to read, so the cell is snapped from
            // the position.
            const Vec3 p((o["position"][0]).get<float>(), (o["position"][1]).get<float>(), 0);
            const Vec2i c = Utils::SnapToGridInt(p);
            r["cell"] = Json::array({c.x, c.y});
            r["parent"] = o["parent"];
        }
        for (const Json& c : o["components"]) {
            const Json& f = c["fields"];
            const std::string type = c["type"];
            // The activation of beams and fireworks is left out, so a difference there does not
            // show up in Difference. Prefixing keys with the component type keeps two components
            // of one object from overwriting each other.
            if (f.contains("isActivated") && type != "BeamBehaviour" && type != "FireworkBehaviour")
                r[type + ".isActivated"] = f["isActivated"];
            for (const char* key : {"isExtended", "isCollectibleCollected", "isClosed", "target", "blanks", "state", "isHidden"})
                if (f.contains(key)) r[type + "." + key] = f[key];
            // Only the number of clones is compared, not which objects they are.
            if (f.contains("clones")) r[type + ".clones"] = f["clones"].size();
        }
        records.push_back(r.dump());
    }
    std::sort(records.begin(), records.end());

    std::vector<std::string> cells;
    if (dump.contains("map") && dump["map"].is_array())
        for (const Json& cell : dump["map"])
            for (const Json& e : cell["elements"]) {
                // The robot's own map entries would differ whenever it stands elsewhere, and it is
                // compared separately.
                if (e["obstacle"] == "Player") continue;
                cells.push_back(cell["cell"].dump() + " " + e.dump());
            }
    std::sort(cells.begin(), cells.end());

    Json out = Json::object();
    out["blocks"] = Json::array();
    for (auto& s : records) out["blocks"].push_back(Json::parse(s));
    out["map"] = cells;
    return out;
}

// Both arguments must come from BlocksAndMechanisms, since both parts are read without a check. A
// block that changed cell gives two lines in its part, one for each side.
std::string Difference(const Json& now, const Json& expected) {
    std::string out;
    for (const char* part : {"blocks", "map"}) {
        std::vector<std::string> a, b;
        for (const Json& j : now[part]) a.push_back(j.dump());
        for (const Json& j : expected[part]) b.push_back(j.dump());
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::vector<std::string> onlyA, onlyB;
        // set_difference needs sorted ranges and respects repeats: an entry present twice now and
        // once in the expected result is reported once.
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
        for (auto& x : onlyA) out += std::string("  now has:      ") + x + "\n";
        for (auto& x : onlyB) out += std::string("  expected has: ") + x + "\n";
    }
    return out;
}

RobotState RobotOf(const Json& dump) {
    RobotState r;
    for (const Json& o : dump["objects"]) {
        if (o["name"] == "Player" && o["tag"] == "Player") {
            const Vec3 p(o["position"][0].get<float>(), o["position"][1].get<float>(), 0);
            r.cell = Utils::SnapToGridInt(p + Vec3(0, 0.95f, 0));
        }
        // Checked on every object, not just the player, because the component may sit on a child,
        // where carry() also looks. If several objects had one, the last would win.
        if (const Json* c = Component(o, "Carry")) {
            r.direction = Vec3((*c)["direction"][0].get<float>(), (*c)["direction"][1].get<float>(),
                               (*c)["direction"][2].get<float>());
            // Anything but a string here leaves the name empty, meaning nothing is carried.
            if ((*c)["carriedBlock"].is_string()) r.carried = (*c)["carriedBlock"].get<std::string>();
        }
    }
    return r;
}

void PrintTo(const RobotState& r, std::ostream* os) {
    *os << "cell (" << r.cell.x << ", " << r.cell.y << ") facing (" << r.direction.x << ", " << r.direction.y
        << ") carrying '" << r.carried << "'";
}

}  // namespace pel::test
