/*
 * Builds a small playable level from rows of characters and drives it frame by frame for robot and
 * block tests. The helpers turn level characters into scene text, the constructor writes that text
 * and its assets into a test project and loads two scenes, and the lookups then find robot,
 * selectors and blocks by tag, name or direction. Tests set input with Hold and the Press methods,
 * advance with Frame, Frames or Run, then read the state. Input mode and the selectors'
 * lift-or-drop flag are static, so the destructor resets them for the next test.
 */
#include "player/play_world.h"

#include "core/engine.h"
#include "core/log.h"
#include "support/grid_level.h"

namespace pel::test {

namespace {

// Holds the objects that don't depend on the drawn level. The robot gets its flash by object name,
// so "Panel Flash" in the RobotObject call has to match the object declared above it.
std::string Common(const RobotTuning& t) {
    return R"(object "Grid Map"
  component Map
    waterW = -2
object Sound
  component SoundManager
    data = data:audio/sounds
object "Panel Flash"
  component PanelFlash
    flashDelay = 0.1
    flashCount = 3
)" + RobotObject({t, true, "Panel Flash"});
}

std::string BlockObject(const std::string& name, Vec2i cell, bool carryable) {
    return "object \"" + name + "\"\n" + At(cell) +
           "  component MovableBlock\n    data = data:blocks/block-data\n    dir = Right\n    isPushable = true\n"
           "    isCarryable = " + (carryable ? "true" : "false") +
           "\n  component BlockMapElementHandler\n    type = Solid\n  object Sprite\n    component SpriteRenderer\n";
}

// Type None leaves the effect as the only thing the element brings to its cell.
std::string EffectObject(const std::string& name, Vec2i cell, const char* effect) {
    return "object \"" + name + "\"\n" + At(cell) + "  component BlockMapElementHandler\n    type = None\n    effect = " +
           effect + "\n";
}

// Each object's name ends in its cell, which keeps names unique and lets BlockStartingAt rebuild
// one from a cell. Characters without a case here, such as '#' and '.', add no object text.
std::string Level(const std::vector<std::string>& rows, Vec2i origin) {
    return DrawGrid(rows, origin, [](char ch, Vec2i cell) -> std::string {
        const std::string at = CellName(cell);
        switch (ch) {
            case 'R': return StartAt("Start", cell);
            case 'B': return BlockObject("Block " + at, cell, true);
            case 'X': return BlockObject("Block " + at, cell, false);
            case 'L': return EffectObject("Lock " + at, cell, "Lock");
            case 'w': return EffectObject("Water " + at, cell, "Water");
            default: return "";
        }
    });
}

}  // namespace

PlayWorld::PlayWorld(const std::vector<std::string>& rows, Vec2i origin, RobotTuning tuning, const std::string& extra) {
    world_ = std::make_unique<TestWorld>();
    input_ = std::make_unique<InputSystem>();
    horizontal_ = input_->AddVirtualControl(kPlayerZero, "Horizontal");
    vertical_ = input_->AddVirtualControl(kPlayerZero, "Vertical");
    use_ = input_->AddVirtualControl(kPlayerZero, "Use");
    restart_ = input_->AddVirtualControl(kPlayerZero, "Restart");
    // The mode is static, so a value left by an earlier test would otherwise carry over into this
    // world.
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;

    world_->WriteProject(R"(["scenes/common", "levels/level"])");
    world_->WriteAsset("audio/sounds.asset", "asset AudioData\n");
    world_->WriteAsset("fx/effect.template", "object Effect\n");  // for tests that add an effect pool
    world_->WriteAsset("animations/robot.asset", R"(asset AnimationSet
  states = [{ name = "Idle" }, { name = "Idle Up" }, { name = "Idle Down" }, { name = "Walk" }, { name = "Climb" }]
)");
    world_->WriteAsset("animations/selector.asset", R"(asset AnimationSet
  states = [{ name = "Selector" }, { name = "Selector Red" }]
)");
    world_->WriteAsset("blocks/block-data.asset", R"(asset BlockData
  floatSpeed = 10
  bobRange = 0.1
  bobSpeed = 4
  rotationMultiplier = 0.2
  rotationDampening = 0.9
  floatZOffset = -0.5
  shakeAmp = 0.15
  shakeTime = 0.3
  shakeVibrato = 20
  shakeRotationAmp = 8
  shakeRotationTime = 0.3
  shakeRotationVibrato = 20
)");
    world_->WriteAsset("scenes/common.scene", Common(tuning));
    world_->WriteAsset("levels/level.scene", Level(rows, origin) + extra);
    Engine& e = engine();
    // ADD_FAILURE records the failure without returning; the fatal ASSERT macros cannot be used in
    // a constructor.
    if (!e.LoadSceneNow("scenes/common")) ADD_FAILURE() << "the common scene did not load";
    Scene* level = e.LoadSceneNow("levels/level");
    if (!level) ADD_FAILURE() << "the level did not load";
    e.SetActiveScene(level);

    player = e.FindWithTag("Player");
    movement = player->GetComponent<Movement>();
    carry = player->GetComponentInChildren<Carry>();
    map = Map::instance.get();
    for (const char* n : {"Selector Up", "Selector Right", "Selector Down", "Selector Left"})
        selectors.push_back(player->FindChild("Carry")->FindChild(n)->GetComponent<CarrySelector>());

    sounds_ = std::make_unique<SoundLog>(e, std::vector<std::string>{"fall", "fallLand", "blockDrop", "blockLift",
                                                                      "blockPush", "failed", "climb", "teleportBegin",
                                                                      "teleportEnd", "waterSplashLarge"});
}

PlayWorld::~PlayWorld() {
    // The log is checked before anything is torn down, so this covers errors logged up to the end
    // of the test body.
    for (auto& m : Log::History())
        if (m.type == LogType::Error || m.type == LogType::Exception) ADD_FAILURE() << "logged: " << m.text;
    sounds_.reset();
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    CarrySelector::canLiftOrDrop = false;
    // Left to the member order, input_ would be destroyed before world_. The explicit resets keep
    // the input system alive while the world goes.
    world_.reset();
    input_.reset();
}

// BeginFrame latches the control values before the step reads them. Use and Restart are zeroed
// afterwards, so a press lasts one frame, while the axes keep their values.
void PlayWorld::Frame(float dt) {
    input_->BeginFrame(frame_++);
    world_->Step(1, dt);
    input_->SetVirtualControlValue(use_, 0);
    input_->SetVirtualControlValue(restart_, 0);
}

void PlayWorld::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

// Adding 0.5 rounds to the nearest whole frame, so a quotient just under an integer does not lose
// one. For example, 0.1 s at 1/144 s is 14.4 frames and runs 14.
void PlayWorld::Run(float seconds, float dt) { Frames(int(seconds / dt + 0.5f), dt); }

void PlayWorld::Hold(float horizontal, float vertical) {
    input_->SetVirtualControlValue(horizontal_, horizontal);
    input_->SetVirtualControlValue(vertical_, vertical);
}

void PlayWorld::PressUse() { input_->SetVirtualControlValue(use_, 1); }
void PlayWorld::PressRestart() { input_->SetVirtualControlValue(restart_, 1); }

// Null when no object has that name.
MovableBlock* PlayWorld::Block(const std::string& name) const {
    GameObject* o = world_->engine().FindByName(name);
    return o ? o->GetComponent<MovableBlock>() : nullptr;
}

MovableBlock* PlayWorld::BlockStartingAt(Vec2i cell) const {
    return Block("Block " + CellName(cell));
}

// Matches by the carry's current direction, not by position in the list; null when no selector
// faces that way.
CarrySelector* PlayWorld::ActiveSelector() const {
    const Dir d = Utils::Vec3ToDir(carry->direction);
    for (auto* s : selectors)
        if (s->direction == d) return s;
    return nullptr;
}

}  // namespace pel::test
