#include "player/play_world.h"

#include <sstream>

#include "core/engine.h"
#include "core/log.h"

namespace pel::test {

namespace {

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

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
object Player
  tag Player
  component Movement
    spriteRend = @Player/Sprite
    anim = @Player/Sprite
    width = )" + Num(t.width) + R"(
    height = )" + Num(t.height) + R"(
    FallSpeed = )" + Num(t.fallSpeed) + R"(
    FallingWalkSpeed = )" + Num(t.fallingWalkSpeed) + R"(
    ClimbSpeed = )" + Num(t.climbSpeed) + R"(
    climbCoolDown = )" + Num(t.climbCoolDown) + R"(
    turningStopTime = )" + Num(t.turningStopTime) + R"(
    verticalLookNudgeTime = )" + Num(t.verticalLookNudgeTime) + R"(
    pushSpeedHorizontal = )" + Num(t.pushSpeedHorizontal) + R"(
    pushSpeedUp = )" + Num(t.pushSpeedUp) + R"(
    pushSpeedDown = )" + Num(t.pushSpeedDown) + R"(
    pushForceDecay = )" + Num(t.pushForceDecay) + R"(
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
    component AnimationController
      animations = data:animations/robot
  object Carry
    at (0, 0.95, 0)
    component Carry
      carryOffset = (0.8, 0.5, -0.5)
      panelFlash = @"Panel Flash"
    object "Selector Up"
      component CarrySelector
        direction = Up
        offset = (0, 2, -0.2)
      component SpriteRenderer
      component AnimationController
        animations = data:animations/selector
    object "Selector Right"
      component CarrySelector
        direction = Right
        offset = (2, 0, -0.2)
      component SpriteRenderer
      component AnimationController
        animations = data:animations/selector
    object "Selector Down"
      component CarrySelector
        direction = Down
        offset = (0, -2, -0.2)
      component SpriteRenderer
      component AnimationController
        animations = data:animations/selector
    object "Selector Left"
      component CarrySelector
        direction = Left
        offset = (-2, 0, -0.2)
      component SpriteRenderer
      component AnimationController
        animations = data:animations/selector
)";
}

std::string BlockObject(const std::string& name, Vec2i cell, bool carryable) {
    return "object \"" + name + "\"\n  at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
           ")\n  component MovableBlock\n    data = data:blocks/block-data\n    dir = Right\n    isPushable = true\n"
           "    isCarryable = " + (carryable ? "true" : "false") +
           "\n  component BlockMapElementHandler\n    type = Solid\n  object Sprite\n    component SpriteRenderer\n";
}

std::string EffectObject(const std::string& name, Vec2i cell, const char* effect) {
    return "object \"" + name + "\"\n  at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
           ")\n  component BlockMapElementHandler\n    type = None\n    effect = " + effect + "\n";
}

std::string Level(const std::vector<std::string>& rows, Vec2i origin) {
    std::string solid, panels, objects;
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
                    objects += "object Start\n  at (" + std::to_string(cell.x) + ", " + std::to_string(cell.y - 1) +
                               ")\n  component LevelStartPosition\n";
                    break;
                case 'B': objects += BlockObject("Block " + at, cell, true); break;
                case 'X': objects += BlockObject("Block " + at, cell, false); break;
                case 'L': objects += EffectObject("Lock " + at, cell, "Lock"); break;
                case 'w': objects += EffectObject("Water " + at, cell, "Water"); break;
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

PlayWorld::PlayWorld(const std::vector<std::string>& rows, Vec2i origin, RobotTuning tuning, const std::string& extra) {
    world_ = std::make_unique<TestWorld>();
    input_ = std::make_unique<InputSystem>();
    horizontal_ = input_->AddVirtualControl(kPlayerZero, "Horizontal");
    vertical_ = input_->AddVirtualControl(kPlayerZero, "Vertical");
    use_ = input_->AddVirtualControl(kPlayerZero, "Use");
    restart_ = input_->AddVirtualControl(kPlayerZero, "Restart");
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

    if (SoundManager* s = SoundManager::instance.get()) {
        AudioData& d = *s->data;
        slots_ = {{&d.fall, "fall"},           {&d.fallLand, "fallLand"},     {&d.blockDrop, "blockDrop"},
                  {&d.blockLift, "blockLift"}, {&d.blockPush, "blockPush"},   {&d.failed, "failed"},
                  {&d.climb[0], "climb"},      {&d.teleportBegin, "teleportBegin"},
                  {&d.teleportEnd, "teleportEnd"}, {&d.waterSplashLarge, "waterSplashLarge"}};
    }
    // Frame hooks run after the per-frame calls and before the manager forgets this frame's sounds.
    hook_ = e.AddFrameHook([this](float, float) {
        SoundManager* s = SoundManager::instance.get();
        if (!s) return;
        for (const AudioData::Sound* played : s->playedSounds)
            for (auto& [slot, name] : slots_)
                if (slot == played) sounds_.push_back(name);
    });
}

PlayWorld::~PlayWorld() {
    for (auto& m : Log::History())
        if (m.type == LogType::Error || m.type == LogType::Exception) ADD_FAILURE() << "logged: " << m.text;
    engine().RemoveFrameHook(hook_);
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    CarrySelector::canLiftOrDrop = false;
    world_.reset();
    input_.reset();
}

void PlayWorld::Frame(float dt) {
    input_->BeginFrame(frame_++);
    world_->Step(1, dt);
    input_->SetVirtualControlValue(use_, 0);
    input_->SetVirtualControlValue(restart_, 0);
}

void PlayWorld::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void PlayWorld::Run(float seconds, float dt) { Frames(int(seconds / dt + 0.5f), dt); }

void PlayWorld::Hold(float horizontal, float vertical) {
    input_->SetVirtualControlValue(horizontal_, horizontal);
    input_->SetVirtualControlValue(vertical_, vertical);
}

void PlayWorld::PressUse() { input_->SetVirtualControlValue(use_, 1); }
void PlayWorld::PressRestart() { input_->SetVirtualControlValue(restart_, 1); }

bool PlayWorld::Played(const std::string& slot) const {
    for (auto& s : sounds_)
        if (s == slot) return true;
    return false;
}

MovableBlock* PlayWorld::Block(const std::string& name) const {
    GameObject* o = world_->engine().FindByName(name);
    return o ? o->GetComponent<MovableBlock>() : nullptr;
}

MovableBlock* PlayWorld::BlockStartingAt(Vec2i cell) const {
    return Block("Block " + std::to_string(cell.x) + "," + std::to_string(cell.y));
}

CarrySelector* PlayWorld::ActiveSelector() const {
    const Dir d = Utils::Vec3ToDir(carry->direction);
    for (auto* s : selectors)
        if (s->direction == d) return s;
    return nullptr;
}

}  // namespace pel::test
