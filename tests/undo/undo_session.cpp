#include "undo/undo_session.h"

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "core/assets.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/storage.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "undo/rewind.h"
#include "undo/undo_transition.h"

namespace pel::test {

namespace fs = std::filesystem;

namespace {

std::string TempRoot(const char* what) {
    std::random_device rd;
    return (fs::temp_directory_path() / (std::string("pellimor-undo-") + what + "-" + std::to_string(rd()) +
                                         std::to_string(rd())))
        .string();
}

void ResetUndoStatics() {
    Rewind::isUndoing = false;
    Rewind::canRewind = false;
    Rewind::previousUndoFrame = 0;
    LevelManager::isLevelChanging = false;
}

}  // namespace

// ---- fixture content ----

FixtureContent::FixtureContent() {
    root_ = TempRoot("content");
    dir_ = root_ + "/assets";
    const fs::path shipped(PELLIMOR_SOURCE_ASSETS);
    fs::create_directories(dir_ + "/levels");
    fs::create_directories(dir_ + "/scenes");
    // Everything is the shipped content itself, linked, except the scene list, the levels folder (the
    // shipped levels linked one by one beside the test's own) and the boot scene, whose sound manager
    // gets a sound bank with empty clips so that the sounds asked for can be counted.
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (name == "levels" || name == "scenes" || name == "project.json") continue;
        fs::create_symlink(entry.path(), fs::path(dir_) / name);
    }
    for (const char* sub : {"levels", "scenes"})
        for (const auto& entry : fs::directory_iterator(shipped / sub))
            if (entry.path().filename() != "boot.scene")
                fs::create_symlink(entry.path(), fs::path(dir_) / sub / entry.path().filename());
    std::ifstream bootIn(shipped / "scenes/boot.scene", std::ios::binary);
    std::stringstream boot;
    boot << bootIn.rdbuf();
    std::string text = boot.str();
    const std::string sound = "component SoundManager\n";
    if (size_t at = text.find(sound); at != std::string::npos)
        text.insert(at + sound.size(), "    data = data:undo-test/sounds\n");
    std::ofstream(fs::path(dir_) / "scenes/boot.scene", std::ios::binary) << text;
    fs::create_directories(dir_ + "/undo-test");
    std::ofstream(fs::path(dir_) / "undo-test/sounds.asset", std::ios::binary) << "asset AudioData\n";

    std::ifstream projectIn(shipped / "project.json", std::ios::binary);
    std::stringstream project;
    project << projectIn.rdbuf();
    std::string error;
    if (!ParseJson(project.str(), project_, error)) ADD_FAILURE() << "the shipped project.json: " << error;
    WriteProject();
}

void FixtureContent::WriteProject() {
    std::ofstream(fs::path(dir_) / "project.json", std::ios::binary) << DumpJson(project_);
    Assets::Get().ClearCache();
}

FixtureContent::~FixtureContent() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void FixtureContent::WriteLevel(const std::string& name, const std::string& text) {
    std::ofstream(fs::path(dir_) / "levels" / (name + ".scene"), std::ios::binary) << text;
    const std::string path = "levels/" + name;
    bool listed = false;
    for (const Json& sc : project_["scenes"]) listed = listed || sc == path;
    if (!listed) project_["scenes"].push_back(path);
    WriteProject();
}

// ---- fixture levels ----

namespace {

std::string At(Vec2i c, float dy = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "  at (%d, %g)\n", c.x, double(float(c.y) + dy));
    return buf;
}

std::string Instance(const std::string& tmpl, const std::string& name, Vec2i c, const std::string& body = "") {
    return "instance templates/blocks/" + tmpl + " as \"" + name + "\"\n" + At(c) + body;
}

}  // namespace

std::string DrawLevel(const std::vector<std::string>& rows, Vec2i origin) {
    std::string solid, panels, objects;
    std::vector<std::string> blanks;
    for (const std::string& row : rows)
        for (char ch : row)
            if (ch == 'o') blanks.push_back("@\"Blank " + std::to_string(blanks.size()) + "\"");
    int blank = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string s, p;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            const Vec2i cell(origin.x + 2 * int(c), origin.y - 2 * int(r));
            s += ch == '#' ? '#' : '.';
            p += (ch == '#' || ch == ' ') ? '.' : 'P';
            const std::string at = std::to_string(cell.x) + "," + std::to_string(cell.y);
            switch (ch) {
                case 'R':
                    objects += "object \"Level Start\"\n" + At(cell, -1) + "  component LevelStartPosition\n";
                    break;
                case 'B': objects += Instance("basic", "Crate " + at, cell); break;
                case 'a':
                case 'b': {
                    const std::string partner = ch == 'a' ? "b" : "a";
                    objects += Instance("teleporter", std::string("Teleporter ") + ch, cell,
                                        "  component TeleporterBehaviour\n    target = @\"Teleporter " + partner + "\"\n");
                    break;
                }
                case 'D': {
                    std::string list;
                    for (size_t i = 0; i < blanks.size(); ++i) list += (i ? ", " : "") + blanks[i];
                    objects += Instance("duplicator", "Duplicator", cell,
                                        "  component DuplicatorBehaviour\n    blanks = [" + list + "]\n");
                    break;
                }
                case 'o': objects += Instance("blank", "Blank " + std::to_string(blank++), cell); break;
                case 'L': objects += Instance("lock", "Lock", cell); break;
                case 'A': objects += Instance("collectible", "Atom", cell); break;
                case 'E': objects += Instance("exit", "Exit", cell); break;
                default: break;
            }
        }
        solid += "      |" + s + "|\n";
        panels += "      |" + p + "|\n";
    }
    const std::string o = "(" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ")";
    return "object GridSolid\n  tag GridSolid\n  component TileLayer\n    origin = " + o +
           "\n    legend = { \"#\" = ground }\n    cells:\n" + solid +
           "  component GridMapElementHandler\n    type = Solid\n"
           "object GridPanels\n  tag GridPanels\n  component TileLayer\n    origin = " +
           o + "\n    legend = { P = panel }\n    cells:\n" + panels +
           "  component GridMapElementHandler\n    type = Panel\n" + objects;
}

// ---- the session ----

UndoSession::UndoSession(const std::string& level, const FixtureContent& content) {
    ResetUndoStatics();
    savedAssets_ = Assets::Get().root();
    savedData_ = Storage::dataDirectory();
    dataDir_ = TempRoot("data");
    Log::ClearHistory();
    Log::SetConsoleEnabled(false);

    AppOptions o;
    o.headless = true;
    o.level = level;
    o.assetsDir = content.dir();
    o.dataDir = dataDir_;
    session_ = std::make_unique<GameSession>(o);
    std::string error;
    started_ = session_->Start(error);
    if (!started_) {
        ADD_FAILURE() << "the game did not start: " << error;
        return;
    }
    InputSystem& in = session_->input();
    horizontal_ = in.AddVirtualControl(kPlayerZero, "Horizontal");
    vertical_ = in.AddVirtualControl(kPlayerZero, "Vertical");
    use_ = in.AddVirtualControl(kPlayerZero, "Use");
    undo_ = in.AddVirtualControl(kPlayerZero, "Undo");
    hook_ = session_->engine().AddFrameHook([this](float, float) {
        SoundManager* s = SoundManager::instance.get();
        if (!s || !s->data) return;
        const AudioData& d = *s->data;
        const std::pair<const AudioData::Sound*, const char*> slots[] = {
            {&d.failed, "failed"}, {&d.blockPush, "blockPush"}, {&d.blockLift, "blockLift"},
            {&d.blockDrop, "blockDrop"}, {&d.teleportBegin, "teleportBegin"}};
        for (const AudioData::Sound* played : s->playedSounds)
            for (auto& [slot, name] : slots)
                if (slot == played) sounds_.push_back(name);
    });
}

UndoSession::~UndoSession() {
    if (session_ && hook_ >= 0) session_->engine().RemoveFrameHook(hook_);
    session_.reset();
    ResetUndoStatics();
    Assets::Get().SetRoot(savedAssets_);
    Storage::SetDataDirectory(savedData_);
    Log::SetConsoleEnabled(true);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

void UndoSession::PlayScript(const std::string& text) {
    // Script frames count from the session's first frame; shift the text's frames to start next frame.
    std::string shifted;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) {
            size_t digits = first;
            while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
            const long long f = std::stoll(line.substr(first, digits - first)) + session_->framesRun();
            line = std::to_string(f) + line.substr(digits);
        }
        shifted += line + "\n";
        start = end + 1;
    }
    auto script = std::make_shared<InputScript>();
    std::vector<InputScriptError> errors;
    if (!InputScript::Parse(shifted, "script", *script, errors)) {
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        return;
    }
    session_->input().SetScript(std::move(script));
}

bool UndoSession::ScriptPresses(Action button) const {
    const InputScript* script = session_->input().script();
    return script && script->ValueAt(button, session_->framesRun()) >= 0.5f;
}

void UndoSession::Frame() { session_->StepFrame(1.f / 60.f); }

void UndoSession::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void UndoSession::Hold(float horizontal, float vertical) {
    session_->input().SetVirtualControlValue(horizontal_, horizontal);
    session_->input().SetVirtualControlValue(vertical_, vertical);
}

void UndoSession::Press(Action button) {
    const int id = button == Action::Undo ? undo_ : use_;
    session_->input().SetVirtualControlValue(id, 1);
    session_->input().SetVirtualControlValue(id, 0);
}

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

bool UndoSession::Undo() {
    Rewind* r = rewind();
    const size_t before = r ? r->savedStates.size() : 0;
    Press(Action::Undo);
    Frame();
    r = rewind();
    return r && r->savedStates.size() + 1 == before;
}

int UndoSession::UndoAll(int limit) {
    int n = 0;
    while (n < limit && rewind() && !rewind()->savedStates.empty()) {
        if (!Undo()) break;
        ++n;
        Frames(3);
    }
    return n;
}

RobotState UndoSession::Robot() const {
    RobotState r;
    if (player()) r.cell = StandingCell();
    if (Carry* c = carry()) {
        r.direction = c->direction;
        if (GameObject* b = c->carriedBlock.get()) r.carried = b->name();
    }
    return r;
}

int UndoSession::CountSound(const std::string& slot) const { return int(std::count(sounds_.begin(), sounds_.end(), slot)); }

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
Vec2i UndoSession::StandingCell() const { return Utils::SnapToGridInt(player()->position() + Vec3(0, 0.95f, 0)); }
int64_t UndoSession::frame() const { return session_->engine().time().frameCount; }

// ---- comparing dumps ----

namespace {

const Json* Component(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

}  // namespace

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
            r["cell"] = (*mb)["targetCell"];
            r["isCarried"] = (*mb)["isCarried"];
        } else {
            const Vec3 p((o["position"][0]).get<float>(), (o["position"][1]).get<float>(), 0);
            const Vec2i c = Utils::SnapToGridInt(p);
            r["cell"] = Json::array({c.x, c.y});
            r["parent"] = o["parent"];
        }
        for (const Json& c : o["components"]) {
            const Json& f = c["fields"];
            const std::string type = c["type"];
            if (f.contains("isActivated") && type != "BeamBehaviour" && type != "FireworkBehaviour")
                r[type + ".isActivated"] = f["isActivated"];
            for (const char* key : {"isExtended", "isCollectibleCollected", "isClosed", "target", "blanks", "state", "isHidden"})
                if (f.contains(key)) r[type + "." + key] = f[key];
            if (f.contains("clones")) r[type + ".clones"] = f["clones"].size();
        }
        records.push_back(r.dump());
    }
    std::sort(records.begin(), records.end());

    std::vector<std::string> cells;
    if (dump.contains("map") && dump["map"].is_array())
        for (const Json& cell : dump["map"])
            for (const Json& e : cell["elements"]) {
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

std::string Difference(const Json& now, const Json& expected) {
    std::string out;
    for (const char* part : {"blocks", "map"}) {
        std::vector<std::string> a, b;
        for (const Json& j : now[part]) a.push_back(j.dump());
        for (const Json& j : expected[part]) b.push_back(j.dump());
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::vector<std::string> onlyA, onlyB;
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
        if (const Json* c = Component(o, "Carry")) {
            r.direction = Vec3((*c)["direction"][0].get<float>(), (*c)["direction"][1].get<float>(),
                               (*c)["direction"][2].get<float>());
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
