// One frame of play: the robot walking back and forth across a level of 40 blocks while carrying a
// block, with its input, carrying logic, selectors and map registration, the blocks gliding and their
// map elements, all through the engine's frame. Goal: at least 50,000 frames a second on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "blocks/block_data.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene2d/sprite_renderer.h"
#include "grid/block_map_element_handler.h"
#include "grid/map.h"
#include "grid/player_map_element_handler.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "player/carry_selector.h"
#include "player/movement.h"
#include "player/player_controller_input.h"
#include "player/teleport.h"

namespace pel {
namespace {

constexpr int kCellsX = 40, kBlocks = 40;
constexpr int kMinX = -40;           // cell keys run kMinX .. kMinX + 2 * (kCellsX - 1)
constexpr float kDt = 1.f / 60;

struct PlayLevel {
    InputSystem input;
    Engine engine;
    Map* map = nullptr;
    Movement* movement = nullptr;
    Carry* carry = nullptr;
    int horizontal = 0, use = 0;
    int64_t frame = 0;
    float heading = 1;

    PlayLevel() {
        Log::SetConsoleEnabled(false);
        engine.CreateEmptyScene("bench");
        map = engine.CreateObject("Grid")->AddComponent<Map>();
        map->waterW = -2;
        GameObject* solid = engine.CreateObject("GridSolid");
        GameObject* panels = engine.CreateObject("GridPanels");
        // Floor at y -2, walls at both ends, the placement area over four rows above the floor.
        for (int i = 0; i < kCellsX; ++i)
            for (int j = -1; j < 4; ++j) {
                Vec2i c(kMinX + 2 * i, 2 * j);
                const bool wall = j == -1 || i == 0 || i == kCellsX - 1;
                map->AddMapElement(wall ? solid : panels, c, wall ? ObstacleType::Solid : ObstacleType::Panel,
                                   EffectType::None);
            }

        auto data = std::make_shared<BlockData>();
        data->floatSpeed = 10;
        data->bobRange = 0.1f;
        data->bobSpeed = 4;
        data->rotationMultiplier = 0.2f;
        data->rotationDampening = 0.9f;
        data->floatZOffset = -0.5f;
        // Blocks stacked in the upper rows, out of the robot's way, plus one on the floor to carry.
        for (int k = 0; k < kBlocks; ++k) {
            Vec2i c = k == 0 ? Vec2i(2, 0) : Vec2i(kMinX + 2 * (1 + (k % (kCellsX - 2))), 4 + 2 * (k / (kCellsX - 2)));
            GameObject* o = engine.CreateObject("Block " + std::to_string(k));
            o->SetPosition(Vec3(Vec2(c)));
            auto* b = o->AddComponent<MovableBlock>();
            b->data = data;
            b->isPushable = true;
            o->AddComponent<BlockMapElementHandler>()->type = ObstacleType::Solid;
            engine.CreateObject("Sprite", o)->AddComponent<SpriteRenderer>();
        }

        auto sounds = engine.CreateObject("Sound")->AddComponent<SoundManager>();
        sounds->data = std::make_shared<AudioData>();

        GameObject* player = engine.CreateObject("Player");
        player->SetTag("Player");
        player->SetPosition({0, -0.95f, 0});
        GameObject* sprite = engine.CreateObject("Sprite", player);
        sprite->AddComponent<SpriteRenderer>();
        sprite->AddComponent<AnimationController>();
        // The robot's movement comes before its carrying parts: each aim looks it up when it is made.
        movement = player->AddComponent<Movement>();
        movement->spriteRend = sprite->GetComponent<SpriteRenderer>();
        movement->width = 0.8f;
        movement->height = 1.9f;
        movement->FallSpeed = 11;
        movement->FallingWalkSpeed = 3;
        movement->ClimbSpeed = 7;
        movement->climbCoolDown = 0.2f;
        movement->turningStopTime = 0.12f;
        movement->verticalLookNudgeTime = 0.3f;
        movement->pushSpeedHorizontal = 3;
        movement->pushSpeedUp = 15;
        movement->pushSpeedDown = 5;
        movement->pushForceDecay = 15;
        GameObject* carryObj = engine.CreateObject("Carry", player);
        carryObj->transform().SetLocalPosition({0, 0.95f, 0});
        carry = carryObj->AddComponent<Carry>();
        carry->carryOffset = {0.8f, 0.5f, -0.5f};
        const Dir dirs[4] = {Dir::Up, Dir::Right, Dir::Down, Dir::Left};
        for (Dir d : dirs) {
            GameObject* s = engine.CreateObject("Selector", carryObj);
            s->AddComponent<SpriteRenderer>();
            s->AddComponent<AnimationController>();
            auto* sel = s->AddComponent<CarrySelector>();
            sel->direction = d;
            Vec2 v = Vec2(Utils::DirToVec2i(d)) * 2;
            sel->offset = {v.x, v.y, -0.2f};
        }
        movement->carry = carry;
        player->AddComponent<Teleport>();
        player->AddComponent<PlayerMapElementHandler>();
        auto* in = player->AddComponent<PlayerControllerInput>();
        in->movement = movement;
        in->carry = carry;

        horizontal = input.AddVirtualControl(kPlayerZero, "Horizontal");
        use = input.AddVirtualControl(kPlayerZero, "Use");
        for (int i = 0; i < 10; ++i) Frame();
        // Pick up the block in front and walk off with it.
        input.SetVirtualControlValue(use, 1);
        Frame();
        input.SetVirtualControlValue(use, 0);
        for (int i = 0; i < 10; ++i) Frame();
        if (!carry->carriedBlock) Log::Warning("play bench: the robot did not lift its block");
        input.SetVirtualControlValue(horizontal, heading);
    }

    void Frame() {
        input.BeginFrame(frame++);
        engine.Step(kDt);
    }

    // Turns round near the walls, so the robot keeps walking.
    void Steer() {
        const float x = movement->position().x;
        if ((heading > 0 && x > float(kMinX + 2 * (kCellsX - 4))) || (heading < 0 && x < float(kMinX + 6))) {
            heading = -heading;
            input.SetVirtualControlValue(horizontal, heading);
        }
    }
};

void BM_PlayFrame(benchmark::State& state) {
    PlayLevel level;
    if (!level.carry->carriedBlock) {
        state.SkipWithError("the robot did not lift its block, so the frame would not measure carrying");
        return;
    }
    for (auto _ : state) {
        level.Steer();
        level.Frame();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["carrying"] = level.carry->carriedBlock ? 1 : 0;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
