/*
 * Builds the play world for the mechanism tests and turns levels drawn as characters into scene
 * text that the engine loads. The constructor writes the assets, creates the shared objects in a
 * level-common scene and runs the clock forward before a frame hook begins to record sounds.
 * LoadLevel then writes and loads a level and remembers its rows and origin, which CellOf needs to
 * turn a letter back into a cell. The robot helpers keep one object and its map element in step,
 * and the free functions at the end read beam cells from the map for comparison with an expected
 * run.
 */
#include "beams_mech_world.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/log.h"
#include "core/scene.h"
#include "player/movement.h"

namespace pel::test::beams {

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that the copied asset keeps its exact bytes. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const char* kBasicBlock =
    "# A plain block that beams and pistons can push.\n"
    "object Basic\n"
    "  component MovableBlock\n"
    "    isPushable = true\n"
    "    blockType = Basic\n"
    "  component BlockMapElementHandler\n"
    "    type = Solid\n";

// The named slots a test may ask about.
const std::vector<std::pair<const char*, AudioData::Sound AudioData::*>>& Slots() {
    // Pointers to members tie each name to a field of AudioData rather than to one object, so the
    // hook can apply them to the world's own audio data.
    static const std::vector<std::pair<const char*, AudioData::Sound AudioData::*>> slots = {
        {"gateOpen", &AudioData::gateOpen}, {"gateClose", &AudioData::gateClose},
        {"blockPush", &AudioData::blockPush}, {"failed", &AudioData::failed},
        {"pistonExtend", &AudioData::pistonExtend}, {"pistonContract", &AudioData::pistonContract}};
    return slots;
}

}  // namespace

BeamsWorld::BeamsWorld(bool withPool) {
    // The game's own block templates, so the tests play with what the levels use.
    const fs::path shipped = fs::path(PELLIMOR_SOURCE_ASSETS) / "templates" / "blocks";
    for (auto& entry : fs::directory_iterator(shipped))
        if (entry.path().extension() == ".template")
            world.WriteAsset("templates/blocks/" + entry.path().filename().string(), ReadFile(entry.path()));
    // The glide and shake the templates name.
    world.WriteAsset("data/block-data.asset", ReadFile(fs::path(PELLIMOR_SOURCE_ASSETS) / "data" / "block-data.asset"));
    world.WriteAsset("test/basic.template", kBasicBlock);
    world.WriteProject("[]");

    Engine& e = world.engine();
    // CreateObject puts objects into the active scene, so this scene has to be active before the
    // shared objects are made.
    e.SetActiveScene(e.CreateEmptyScene("level-common"));
    map = e.CreateObject("Grid Map")->AddComponent<Map>();
    map->waterW = -2;  // no water row
    if (withPool) {
        std::vector<TemplateRef> kinds;
        // One template is written per pool type, in enum order, so that kinds[k] belongs to
        // ObjectType(k). Names starting with Beam or ParticleTrail get the components their users
        // expect, and the others are bare objects.
        for (int k = 0; k < ObjectPool::kObjectTypeCount; ++k) {
            const std::string kind = EnumToString(ObjectPool::ObjectType(k));
            std::string text = "object \"" + kind + "\"\n";
            if (kind.rfind("Beam", 0) == 0) text += "  component LineSegments\n    segmentLength = 1\n";
            if (kind.rfind("ParticleTrail", 0) == 0)
                text += "  component ParticleEmitter\n    playOnAwake = false\n  component ParticleTarget\n";
            world.WriteAsset("fx/" + kind + ".template", text);
            kinds.push_back(TemplateRef{"fx/" + kind});
        }
        pool = e.CreateObject("Object Pool")->AddComponent<ObjectPool>();
        pool->poolObjects = kinds;
    }
    beams = e.CreateObject("Beam Collision Manager")->AddComponent<BeamCollisionManager>();
    // 40 units are 20 cells of 2 units, the range that the free-beam expectations are based on.
    beams->maxDistance = 40;
    targets = e.CreateObject("Activator Targets")->AddComponent<ActivatorTargets>();
    audio = std::make_shared<AudioData>();
    sound = e.CreateObject("Sound Manager")->AddComponent<SoundManager>();
    sound->data = audio;

    // The clock starts well past zero, as in the game, where a level never starts at time 0: a few rules
    // count from time stamps that begin at 0 (a beam's last push, a receptor's last flip).
    Step(30);

    // Frame hooks run after the per-frame calls and before the sound manager forgets the frame's sounds.
    hook_ = e.AddFrameHook([this](float, float) {
        // A played sound is recognised by its address inside the audio data, so sounds without a
        // named slot are passed over. The hook is added after the 30 warm-up frames and therefore
        // records nothing from them.
        for (const AudioData::Sound* s : sound->playedSounds)
            for (auto& [name, slot] : Slots())
                if (s == &((*audio).*slot)) sounds.push_back(name);
    });
}

BeamsWorld::~BeamsWorld() {
    // The hook captures this and writes to sounds, which is destroyed before world because it is
    // declared after it. Removing the hook here keeps it from touching members that are gone.
    if (hook_ >= 0) world.engine().RemoveFrameHook(hook_);
}

// Counts over the whole life of the world, not since the last call. A name missing from Slots()
// gives 0.
int BeamsWorld::CountSound(const std::string& name) const {
    int n = 0;
    for (auto& s : sounds) n += s == name;
    return n;
}

// Draws two tile layers from the same rows: the solid layer keeps only '#', and the panel layer
// marks every character except '#' and a space. The row "#>. #" becomes "#...#" in the first and
// ".PP.." in the second, so a piece's own cell is also a placement cell.
std::string BeamsWorld::LevelText(const std::vector<std::string>& rows, const std::vector<Piece>& pieces, Vec2i origin,
                                 const std::string& extraScene) {
    std::string solid, panels;
    for (auto& r : rows) {
        std::string s, p;
        for (char c : r) {
            s += c == '#' ? '#' : '.';
            p += (c == '#' || c == ' ') ? '.' : 'P';
        }
        solid += "      |" + s + "|\n";
        panels += "      |" + p + "|\n";
    }
    const std::string at = "(" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ")";
    std::string text = "object GridSolid\n  tag GridSolid\n  component TileLayer\n    origin = " + at +
                       "\n    legend = { \"#\" = ground }\n    cells:\n" + solid +
                       "  component GridMapElementHandler\n    type = Solid\n\n"
                       "object GridPanels\n  tag GridPanels\n  component TileLayer\n    origin = " + at +
                       "\n    legend = { P = panel }\n    cells:\n" + panels +
                       "  component GridMapElementHandler\n    type = Panel\n\n";
    for (auto& piece : pieces) {
        bool placed = false;
        // Takes the first match in reading order, the same scan that CellOf makes, so both agree
        // on the cell. A letter drawn twice places its piece once, and a piece whose letter is not
        // drawn is left out.
        for (size_t r = 0; r < rows.size() && !placed; ++r)
            for (size_t c = 0; c < rows[r].size() && !placed; ++c) {
                if (rows[r][c] != piece.key) continue;
                placed = true;
                // Rows run downwards while y grows upwards. With the origin at (-8, 4), column 4
                // of row 3 is (-8 + 8, 4 - 6) = (0, -2).
                const int x = origin.x + 2 * int(c), y = origin.y - 2 * int(r);
                text += "instance " + piece.templatePath + " as \"" + piece.name + "\"\n  at (" + std::to_string(x) +
                        ", " + std::to_string(y) + ")\n";
                if (piece.templatePath.find("panel") == std::string::npos)
                    text += "  component MovableBlock\n    dir = " + EnumToString(piece.dir) + "\n";
                // The extra lines come after the direction, and may name MovableBlock again to set
                // more of its fields.
                text += piece.extra + "\n";
            }
    }
    return text + extraScene;
}

Scene* BeamsWorld::LoadLevel(const std::vector<std::string>& rows, const std::vector<Piece>& pieces, Vec2i origin,
                            const std::string& extraScene) {
    rows_ = rows;
    origin_ = origin;
    world.WriteAsset("levels/mech.scene", LevelText(rows, pieces, origin, extraScene));
    // Marks the end of the log, so that only errors logged during this load fail the test. Such a
    // failure is recorded without stopping the test.
    const size_t before = Log::History().size();
    Scene* s = world.engine().LoadSceneNow("levels/mech");
    if (s) world.engine().SetActiveScene(s);
    // A level that does not load as written makes every later expectation meaningless.
    for (size_t i = before; i < Log::History().size(); ++i)
        if (Log::History()[i].type == LogType::Error) ADD_FAILURE() << "loading the level: " << Log::History()[i].text;
    return s;
}

// Gives the cell where the letter was drawn, not where its piece is now. An unknown letter, or a
// call before LoadLevel, gives a cell far outside the drawn levels, so comparisons fail instead of
// matching by chance.
Vec2i BeamsWorld::CellOf(char key) const {
    for (size_t r = 0; r < rows_.size(); ++r)
        for (size_t c = 0; c < rows_[r].size(); ++c)
            if (rows_[r][c] == key) return {origin_.x + 2 * int(c), origin_.y - 2 * int(r)};
    return {9999, 9999};
}

// Searches the loaded scenes in order, level-common included, and returns the first live object of
// that name. Destroyed objects can still be listed and are skipped.
GameObject* BeamsWorld::Find(const std::string& name) const {
    Engine& e = const_cast<TestWorld&>(world).engine();
    for (int i = 0; i < e.sceneCount(); ++i)
        for (auto& o : e.GetSceneAt(i)->objects())
            if (!o->IsDestroyed() && o->name() == name) return o.get();
    return nullptr;
}

GameObject* BeamsWorld::PlaceRobot(Vec2i cell) {
    if (!robot_) {
        Engine& e = world.engine();
        Scene* keep = e.activeScene();
        // The robot is created once, in level-common rather than in the level, and the previously
        // active scene is restored right after.
        e.SetActiveScene(e.GetSceneByPath("level-common"));
        robot_ = e.CreateObject("Robot");
        e.SetActiveScene(keep);
        robot_->SetTag("Player");
        robot_->AddComponent<Movement>()->SetEnabled(false);
    }
    MoveRobot(cell);
    return robot_;
}

// Needs an earlier PlaceRobot call, since robot_ is used unchecked. The object is set one unit
// below the cell's centre, while its element lies in the cell itself. After RemoveRobot the
// element is gone, so a new one is added.
void BeamsWorld::MoveRobot(Vec2i cell) {
    robot_->SetPosition({float(cell.x), float(cell.y) - 1, 0});
    if (robotElement_ && map->Contains(robotElement_.get()))
        map->SetMapElementPos(robotElement_, cell);
    else
        robotElement_ = map->AddMapElement(robot_, cell, ObstacleType::Player, EffectType::None);
}

void BeamsWorld::RemoveRobot() {
    if (robotElement_) map->RemoveMapElement(robotElement_);
    robotElement_.reset();
}

// Searches the whole map by source, so it also finds elements the behaviour no longer lists;
// EffectCells starts from the behaviour's own list and drops those not in the map.
std::vector<Vec2i> BeamCellsOf(const Map& map, const GameObject* source) {
    std::vector<Vec2i> out;
    for (auto& c : map.mapElements.cells())
        for (auto& e : c.elements)
            if (e->source.get() == source && e->effectType == EffectType::Beam) out.push_back(c.key);
    return out;
}

std::vector<Vec2i> EffectCells(const Map& map, const BlockBehaviour& b) {
    std::vector<Vec2i> out;
    for (auto& e : b.mapElements)
        if (map.Contains(e.get())) out.push_back(map.GetMapElementPos(e));
    return out;
}

std::vector<Vec2i> CellRun(Vec2i first, Vec2i step, int count) {
    std::vector<Vec2i> out;
    for (int i = 0; i < count; ++i) out.push_back(first + step * i);
    return out;
}

}  // namespace pel::test::beams
