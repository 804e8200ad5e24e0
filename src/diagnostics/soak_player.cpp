#include "diagnostics/soak_player.h"

namespace pel {

// How often each thing happens, per frame. A player mostly walks and lifts; undo, restart and the menu
// come now and then, quitting almost never (it ends the run, which then starts again).
namespace {
constexpr float kUseChance = 1.f / 20;
constexpr float kUndoChance = 1.f / 120;
constexpr float kRestartChance = 1.f / 1800;
constexpr float kMenuChance = 1.f / 2400;
constexpr float kQuitChance = 1.f / 200000;
constexpr float kClickChance = 1.f / 45;
}  // namespace

SoakPlayer::SoakPlayer(InputSystem& input, uint64_t seed, bool clicks, int screenWidth, int screenHeight)
    : input_(input), random_(seed), clicks_(clicks), width_(screenWidth), height_(screenHeight) {
    horizontal_ = input_.AddVirtualControl(kPlayerZero, "Horizontal");
    vertical_ = input_.AddVirtualControl(kPlayerZero, "Vertical");
    use_ = input_.AddVirtualControl(kPlayerZero, "Use");
    undo_ = input_.AddVirtualControl(kPlayerZero, "Undo");
    restart_ = input_.AddVirtualControl(kPlayerZero, "Restart");
    // The keyboard's menu key and quitting belong to the system player.
    menu_ = input_.AddVirtualControl(kSystemPlayer, "Open Menu");
    quit_ = input_.AddVirtualControl(kSystemPlayer, "Quit");
}

SoakPlayer::~SoakPlayer() {
    for (int id : {horizontal_, vertical_, use_, undo_, restart_, menu_, quit_}) input_.RemoveVirtualControl(id);
}

void SoakPlayer::Press(int control, int64_t& count) {
    input_.SetVirtualControlValue(control, 1);
    pressed_.push_back(control);
    ++count;
}

void SoakPlayer::BeforeFrame() {
    for (int id : pressed_) input_.SetVirtualControlValue(id, 0);
    const bool pressedLastFrame = !pressed_.empty();
    pressed_.clear();
    if (mouseHeld_) {
        input_.devices().OnMouseButton(0, false);
        mouseHeld_ = false;
    }

    // The stick: a push held for a while, mostly full, now and then part way; with clicks on, the hands
    // stay off it most of the time so that the pointer drives the robot.
    auto stick = [&](int control, int& hold, float restChance) {
        if (--hold > 0) return;
        hold = random_.Range(1, 45);
        float v = 0;
        if (random_.Value() >= restChance) {
            v = random_.Value() < 0.5f ? -1.f : 1.f;
            if (random_.Value() < 0.15f) v *= random_.Range(0.1f, 0.9f);
        }
        input_.SetVirtualControlValue(control, v);
    };
    stick(horizontal_, holdHorizontal_, clicks_ ? 0.85f : 0.3f);
    stick(vertical_, holdVertical_, clicks_ ? 0.95f : 0.75f);

    // A button goes down for one frame and is let go the next, so two presses never merge.
    if (!pressedLastFrame) {
        const float r = random_.Value();
        float edge = kUseChance;
        if (r < edge) Press(use_, counts_.uses);
        else if (r < (edge += kUndoChance)) Press(undo_, counts_.undos);
        else if (r < (edge += kRestartChance)) Press(restart_, counts_.restarts);
        else if (r < (edge += kMenuChance)) Press(menu_, counts_.menus);
        else if (r < (edge += kQuitChance)) Press(quit_, counts_.quits);
    }

    if (clicks_ && random_.Value() < kClickChance) {
        input_.devices().OnMouseMove(Vec2(random_.Range(0.f, float(width_ - 1)), random_.Range(0.f, float(height_ - 1))));
        input_.devices().OnMouseButton(0, true);
        mouseHeld_ = true;
        ++counts_.clicks;
    }
}

}  // namespace pel
