/*
 * Builds a playable level from rows of characters and drives it frame by frame for the mechanism
 * tests. The constructor writes templates, data and scene text into a TestWorld, loads the boot,
 * common and level scenes in that order, then looks up the robot's components for the tests to
 * read. Input is set on virtual controls and takes effect in Frame, through which Frames, Run,
 * RunUntil and WalkTo also advance. The input mode and the level-changing flag are process-wide
 * statics, so both the constructor and the destructor set them.
 */
#include "mechanisms/teleport_world.h"

#include "core/dump.h"
#include "core/engine.h"
#include "levels/level_manager.h"
#include "levels/scene_reference.h"
#include "player/player_input.h"
#include "support/dump_reader.h"
#include "support/grid_level.h"
#include "support/linked_content.h"
#include "support/robot_scene.h"

namespace pel::test {

namespace {

// Paths carry no extension: the constructor appends ".template" both to fetch the shipped text and
// to name the written asset. A new level character that places a block needs its template listed
// here.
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

// The list is positional: of its 17 entries, 0 to 13 are flashes and 14 to 16 are lines.
std::string Pool() {
    std::string list;
    for (int i = 0; i < 17; ++i) {
        if (i) list += ", ";
        list += (i >= 14) ? "template:fx/line" : "template:fx/flash";
    }
    return "object \"Object Pool\"\n  component ObjectPool\n    poolObjects = [" + list + "]\n";
}

// The names in levelEventTargets must match the objects declared in this same scene text, so
// renaming one means changing both places.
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
)" + RobotObject();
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

// Blank references are collected before drawing because the duplicator may come earlier in the
// rows than its blanks. The running number must therefore agree with BlankRefs, which is why 'o'
// and 'O' share one counter: "D.o.O" links the pad to "Blank 0" and "Blank 1".
std::string Level(const std::vector<std::string>& rows, Vec2i origin) {
    const std::string blanks = BlankRefs(rows, "oO");
    int blank = 0;
    return DrawGrid(rows, origin, [&](char ch, Vec2i cell) -> std::string {
        switch (ch) {
            case 'R': return StartAt("Start", cell);
            case 'B': return MechWorld::PlainBlock("Block " + CellName(cell), cell);
            case 'a': case 'b': case 'c': case 'd': {
                // Pairs point at each other, a with b and c with d, so drawing one letter without
                // its partner leaves a target that names no drawn object.
                const char partner = ch == 'a' ? 'b' : ch == 'b' ? 'a' : ch == 'c' ? 'd' : 'c';
                return BlockInstance("teleporter", std::string("Teleporter ") + ch, cell,
                                "  component TeleporterBehaviour\n    target = @\"Teleporter " +
                                    std::string(1, partner) + "\"\n");
            }
            case 'D':
                return BlockInstance("duplicator", "Duplicator", cell,
                                "  component DuplicatorBehaviour\n    blanks = [" + blanks + "]\n");
            case 'O': return StartAt("Start", cell) + BlockInstance("blank", "Blank " + std::to_string(blank++), cell);
            case 'o': return BlockInstance("blank", "Blank " + std::to_string(blank++), cell);
            case 'A': return BlockInstance("collectible", "Atom", cell);
            case 'E': return BlockInstance("exit", "Exit", cell);
            case 'F': return BlockInstance("firework", "Firework", cell, "  component MovableBlock\n    dir = Right\n");
            default: return "";
        }
    });
}

}  // namespace

// Every asset has to be written before the first scene loads, since the scenes refer to the
// templates by path.
MechWorld::MechWorld(const std::vector<std::string>& rows, MechWorldOptions options) {
    world_ = std::make_unique<TestWorld>();
    input_ = std::make_unique<InputSystem>();
    horizontal_ = input_->AddVirtualControl(kPlayerZero, "Horizontal");
    vertical_ = input_->AddVirtualControl(kPlayerZero, "Vertical");
    use_ = input_->AddVirtualControl(kPlayerZero, "Use");
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    LevelManager::isLevelChanging = false;

    for (const char* t : kShippedTemplates) world_->WriteAsset(std::string(t) + ".template", LinkedContent::Shipped(std::string(t) + ".template"));
    world_->WriteAsset("data/block-data.asset", LinkedContent::Shipped("data/block-data.asset"));  // the templates' glide and shake
    world_->WriteAsset("fx/flash.template", "object Flash\n  component DeactivateWhenFinished\n    lifetime = 0.25\n    waitForParticles = false\n");
    world_->WriteAsset("fx/line.template", "object Line\n  component LineSegments\n    segmentLength = 1\n    segmentPrototype = @Segment\n"
                                           "  object Segment\n    component SpriteRenderer\n");
    world_->WriteAsset("audio/sounds.asset", "asset AudioData\n");
    for (auto& [path, text] : options.assets) world_->WriteAsset(path, text);
    world_->WriteProject(R"(["scenes/boot", "scenes/world-map", "scenes/level-common", "levels/one"])");
    world_->WriteAsset("scenes/boot.scene", Boot());
    world_->WriteAsset("scenes/level-common.scene", Common());
    world_->WriteAsset("scenes/world-map.scene", WorldMap());
    // The extra text follows the drawn objects directly, so it must begin with a complete
    // top-level object, as PlainBlock produces.
    world_->WriteAsset("levels/one.scene", Level(rows, options.origin) + options.extra);

    Engine& e = engine();
    // Seed and update order are set before any scene loads, so objects created during loading
    // already run under them.
    e.Seed(options.seed);
    e.SetReverseUpdateOrder(options.reverseUpdateOrder);
    // ADD_FAILURE records the problem and carries on; the fatal ASSERT macros return from the
    // function and cannot be used in a constructor.
    if (!e.LoadSceneNow("scenes/boot")) ADD_FAILURE() << "the boot scene did not load";
    if (!e.LoadSceneNow("scenes/level-common")) ADD_FAILURE() << "the level-common scene did not load";
    Scene* level = e.LoadSceneNow("levels/one");
    if (!level) ADD_FAILURE() << "the level did not load";
    e.SetActiveScene(level);
    // The level was loaded directly rather than through the manager, so the manager has to be told
    // which one is current.
    if (GameObject* lm = e.FindWithTag("LevelManager"))
        if (auto* m = lm->GetComponent<LevelManager>()) m->SetCurrentLevel(SceneReference("levels/one"), "one");

    // Without a robot these pointers stay null, and Feet, StandingCell and WalkTo must not be
    // called.
    player = e.FindWithTag("Player");
    movement = player ? player->GetComponent<Movement>() : nullptr;
    teleport = player ? player->GetComponent<Teleport>() : nullptr;
    carry = player ? player->GetComponentInChildren<Carry>() : nullptr;
    map = Map::instance.get();

    sounds_ = std::make_unique<SoundLog>(e, std::vector<std::string>{
                                                "teleportBegin", "teleportEnd", "fireworkLaunch", "fireworkExplode",
                                                "fireworkLaunchQuiet", "collectibleTake", "blockLift", "blockDrop",
                                                "blockPush", "failed"});
}

// The explicit resets replace the default reverse-member order, which would destroy the input
// system before the world. Here the sound log goes first, while its engine still exists, and the
// input outlives the world.
MechWorld::~MechWorld() {
    sounds_.reset();
    engine().SetReverseUpdateOrder(false);
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    LevelManager::isLevelChanging = false;
    world_.reset();
    input_.reset();
}

// Use is released after the step, so one PressUse lasts a single frame, whereas a Hold value stays
// until it is changed.
void MechWorld::Frame() {
    input_->BeginFrame(frame_++);
    world_->Step(1, 1.f / 60.f);
    input_->SetVirtualControlValue(use_, 0);
}

void MechWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// The direction is fixed at the start: from x -6 to 0 it holds +1 until the feet reach 0 or more.
// The robot may end slightly beyond x.
bool MechWorld::WalkTo(float x, int maxFrames) {
    const float dir = x >= Feet().x ? 1.f : -1.f;
    Ref<GameObject> robot(player);
    Hold(dir);
    // A level that ends on the way takes the robot with it: give up then.
    const bool ok = RunUntil([&] { return !robot || (dir > 0 ? Feet().x >= x : Feet().x <= x); }, maxFrames);
    Hold(0);
    // Losing the robot also ends RunUntil with true, so the reference is tested again to report
    // that case as false.
    return ok && robot;
}

Json MechWorld::Dump(const std::string& name) const {
    GameObject* o = Find(name);
    return o ? DumpObject(*o) : Json(nullptr);
}

// The direction is inserted as written, so it must be a name the scene format accepts, such as
// Right or Up.
std::string MechWorld::PlainBlock(const std::string& name, Vec2i cell, const std::string& dir) {
    return "object \"" + name + "\"\n" + At(cell) + "  component MovableBlock\n    dir = " + dir +
           "\n    isPushable = true\n    isCarryable = true\n  component BlockMapElementHandler\n    type = Solid\n"
           "  object Sprite\n    component SpriteRenderer\n";
}

Json MechWorld::FieldOf(const std::string& object, const std::string& type, const std::string& field) const {
    return dumped::Field(Dump(object), type, field);
}

}  // namespace pel::test
