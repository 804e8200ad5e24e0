#include "mechanisms/teleport_world.h"

#include <fstream>
#include <sstream>

#include "core/dump.h"
#include "core/engine.h"
#include "levels/level_manager.h"
#include "levels/scene_reference.h"
#include "player/player_input.h"

namespace pel::test {

namespace {

std::string ReadShipped(const std::string& relative) {
    std::ifstream in(std::string(PELLIMOR_SOURCE_ASSETS) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* kShippedTemplates[] = {
    "templates/blocks/teleporter", "templates/blocks/blank",     "templates/blocks/duplicator",
    "templates/blocks/collectible", "templates/blocks/exit",     "templates/blocks/firework",
    "templates/effects/rocket",     "templates/effects/explosion",  "templates/blocks/piston",
};

std::string Boot() {
    return R"(object Sound
  component SoundManager
    data = data:audio/sounds
)";
}

std::string Pool() {
    std::string list;
    for (int i = 0; i < 17; ++i) {
        if (i) list += ", ";
        list += (i >= 14) ? "template:fx/line" : "template:fx/flash";
    }
    return "object \"Object Pool\"\n  component ObjectPool\n    poolObjects = [" + list + "]\n";
}

std::string Common() {
    return R"(object "Grid Map"
  component Map
    waterW = -2
)" + Pool() + R"(object "Level Manager"
  tag LevelManager
  component LevelManager
    worldMap = scene:scenes/world-map
    levelCommon = scene:scenes/level-common
    levelChangeDelay = 0.5
    levelEventTargets = [@"Grid Map", @"Object Pool", @Player]
object Player
  tag Player
  component Movement
    spriteRend = @Player/Sprite
    width = 0.8
    height = 1.9
    FallSpeed = 11
    FallingWalkSpeed = 3
    ClimbSpeed = 7
    climbCoolDown = 0.2
    turningStopTime = 0.12
    verticalLookNudgeTime = 0.3
    pushSpeedHorizontal = 3
    pushSpeedUp = 15
    pushSpeedDown = 5
    pushForceDecay = 15
  component Teleport
    spriteObj = @Player/Sprite
    speed = 18
    rotateTime = 0.5
    ease = "InOutQuad"
  component PlayerMapElementHandler
  component PlayerControllerInput
    movement = @Player
    carry = @Player/Carry
  object Sprite
    component SpriteRenderer
  object Carry
    at (0, 0.95, 0)
    component Carry
      carryOffset = (0.8, 0.5, -0.5)
    object "Selector Up"
      component CarrySelector
        direction = Up
        offset = (0, 2, -0.2)
      component SpriteRenderer
    object "Selector Right"
      component CarrySelector
        direction = Right
        offset = (2, 0, -0.2)
      component SpriteRenderer
    object "Selector Down"
      component CarrySelector
        direction = Down
        offset = (0, -2, -0.2)
      component SpriteRenderer
    object "Selector Left"
      component CarrySelector
        direction = Left
        offset = (-2, 0, -0.2)
      component SpriteRenderer
)";
}

std::string WorldMap() {
    return R"(object "Level Nodes"
  tag LevelNodes
  component LevelNodeInfo
  component SaveLevels
  object "Level One"
    component LevelNode
      id = "one"
)";
}

std::string At(Vec2i c) { return "  at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")\n"; }

std::string Instance(const std::string& tmpl, const std::string& name, Vec2i c, const std::string& body = "") {
    return "instance templates/blocks/" + tmpl + " as \"" + name + "\"\n" + At(c) + body;
}

std::string Level(const std::vector<std::string>& rows, Vec2i origin) {
    std::string solid, panels, objects;
    std::vector<std::string> blanks;
    for (const std::string& row : rows)
        for (char ch : row)
            if (ch == 'o' || ch == 'O') blanks.push_back("@\"Blank " + std::to_string(blanks.size()) + "\"");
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
                case 'R': objects += "object Start\n" + At({cell.x, cell.y - 1}) + "  component LevelStartPosition\n"; break;
                case 'B': objects += MechWorld::PlainBlock("Block " + at, cell); break;
                case 'a': case 'b': case 'c': case 'd': {
                    const char partner = ch == 'a' ? 'b' : ch == 'b' ? 'a' : ch == 'c' ? 'd' : 'c';
                    objects += Instance("teleporter", std::string("Teleporter ") + ch, cell,
                                        "  component TeleporterBehaviour\n    target = @\"Teleporter " +
                                            std::string(1, partner) + "\"\n");
                    break;
                }
                case 'D': {
                    std::string list;
                    for (size_t i = 0; i < blanks.size(); ++i) list += (i ? ", " : "") + blanks[i];
                    objects += Instance("duplicator", "Duplicator", cell,
                                        "  component DuplicatorBehaviour\n    blanks = [" + list + "]\n");
                    break;
                }
                case 'O':
                    objects += "object Start\n" + At({cell.x, cell.y - 1}) + "  component LevelStartPosition\n";
                    [[fallthrough]];
                case 'o': objects += Instance("blank", "Blank " + std::to_string(blank++), cell); break;
                case 'A': objects += Instance("collectible", "Atom", cell); break;
                case 'E': objects += Instance("exit", "Exit", cell); break;
                case 'F': objects += Instance("firework", "Firework", cell, "  component MovableBlock\n    dir = Right\n"); break;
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
           "object GridPanels\n  tag GridPanels\n  component TileLayer\n    origin = " + o +
           "\n    legend = { P = panel }\n    cells:\n" + panels +
           "  component GridMapElementHandler\n    type = Panel\n" + objects;
}

}  // namespace

MechWorld::MechWorld(const std::vector<std::string>& rows, MechWorldOptions options) {
    world_ = std::make_unique<TestWorld>();
    input_ = std::make_unique<InputSystem>();
    horizontal_ = input_->AddVirtualControl(kPlayerZero, "Horizontal");
    vertical_ = input_->AddVirtualControl(kPlayerZero, "Vertical");
    use_ = input_->AddVirtualControl(kPlayerZero, "Use");
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    LevelManager::isLevelChanging = false;

    for (const char* t : kShippedTemplates) world_->WriteAsset(std::string(t) + ".template", ReadShipped(std::string(t) + ".template"));
    world_->WriteAsset("data/block-data.asset", ReadShipped("data/block-data.asset"));  // the templates' glide and shake
    world_->WriteAsset("fx/flash.template", "object Flash\n  component DeactivateWhenFinished\n    lifetime = 0.25\n    waitForParticles = false\n");
    world_->WriteAsset("fx/line.template", "object Line\n  component LineSegments\n    segmentLength = 1\n    segmentPrototype = @Segment\n"
                                           "  object Segment\n    component SpriteRenderer\n");
    world_->WriteAsset("audio/sounds.asset", "asset AudioData\n");
    for (auto& [path, text] : options.assets) world_->WriteAsset(path, text);
    world_->WriteProject(R"(["scenes/boot", "scenes/world-map", "scenes/level-common", "levels/one"])");
    world_->WriteAsset("scenes/boot.scene", Boot());
    world_->WriteAsset("scenes/level-common.scene", Common());
    world_->WriteAsset("scenes/world-map.scene", WorldMap());
    world_->WriteAsset("levels/one.scene", Level(rows, options.origin) + options.extra);

    Engine& e = engine();
    e.Seed(options.seed);
    e.SetReverseUpdateOrder(options.reverseUpdateOrder);
    if (!e.LoadSceneNow("scenes/boot")) ADD_FAILURE() << "the boot scene did not load";
    if (!e.LoadSceneNow("scenes/level-common")) ADD_FAILURE() << "the level-common scene did not load";
    Scene* level = e.LoadSceneNow("levels/one");
    if (!level) ADD_FAILURE() << "the level did not load";
    e.SetActiveScene(level);
    if (GameObject* lm = e.FindWithTag("LevelManager"))
        if (auto* m = lm->GetComponent<LevelManager>()) m->SetCurrentLevel(SceneReference("levels/one"), "one");

    player = e.FindWithTag("Player");
    movement = player ? player->GetComponent<Movement>() : nullptr;
    teleport = player ? player->GetComponent<Teleport>() : nullptr;
    carry = player ? player->GetComponentInChildren<Carry>() : nullptr;
    map = Map::instance.get();

    if (SoundManager* s = SoundManager::instance.get(); s && s->data) {
        AudioData& d = *s->data;
        slots_ = {{&d.teleportBegin, "teleportBegin"},
                  {&d.teleportEnd, "teleportEnd"},
                  {&d.fireworkLaunch, "fireworkLaunch"},
                  {&d.fireworkExplode, "fireworkExplode"},
                  {&d.fireworkLaunchQuiet, "fireworkLaunchQuiet"},
                  {&d.collectibleTake, "collectibleTake"},
                  {&d.blockLift, "blockLift"},
                  {&d.blockDrop, "blockDrop"},
                  {&d.blockPush, "blockPush"},
                  {&d.failed, "failed"}};
    }
    // Frame hooks run after the per-frame calls and tweens, before the manager forgets this frame's sounds.
    hook_ = e.AddFrameHook([this](float, float) {
        SoundManager* s = SoundManager::instance.get();
        if (!s) return;
        for (const AudioData::Sound* played : s->playedSounds)
            for (auto& [slot, name] : slots_)
                if (slot == played) sounds_.push_back(name);
    });
}

MechWorld::~MechWorld() {
    engine().RemoveFrameHook(hook_);
    engine().SetReverseUpdateOrder(false);
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    LevelManager::isLevelChanging = false;
    world_.reset();
    input_.reset();
}

void MechWorld::Frame() {
    input_->BeginFrame(frame_++);
    world_->Step(1, 1.f / 60.f);
    input_->SetVirtualControlValue(use_, 0);
}

void MechWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

bool MechWorld::WalkTo(float x, int maxFrames) {
    const float dir = x >= Feet().x ? 1.f : -1.f;
    Ref<GameObject> robot(player);
    Hold(dir);
    // A level that ends on the way takes the robot with it: give up then.
    const bool ok = RunUntil([&] { return !robot || (dir > 0 ? Feet().x >= x : Feet().x <= x); }, maxFrames);
    Hold(0);
    return ok && robot;
}

int MechWorld::CountSound(const std::string& slot) const {
    int n = 0;
    for (auto& s : sounds_)
        if (s == slot) ++n;
    return n;
}

Json MechWorld::Dump(const std::string& name) const {
    GameObject* o = Find(name);
    return o ? DumpObject(*o) : Json(nullptr);
}

std::string MechWorld::PlainBlock(const std::string& name, Vec2i cell, const std::string& dir) {
    return "object \"" + name + "\"\n" + At(cell) + "  component MovableBlock\n    dir = " + dir +
           "\n    isPushable = true\n    isCarryable = true\n  component BlockMapElementHandler\n    type = Solid\n"
           "  object Sprite\n    component SpriteRenderer\n";
}

Json MechWorld::FieldOf(const std::string& object, const std::string& type, const std::string& field) const {
    Json o = Dump(object);
    if (o.is_null()) return nullptr;
    for (auto& c : o["components"])
        if (c["type"] == type && c.contains("fields") && c["fields"].contains(field)) return c["fields"][field];
    return nullptr;
}

}  // namespace pel::test
