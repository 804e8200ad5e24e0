#pragma once
// The shipped game in-process, started from the boot scene the way the binary starts it, with the
// player's devices at hand: keys pressed for one frame, held or released, and the pause menu's parts.
#include <string>

#include "core/application.h"
#include "core/input/input_system.h"
#include "core/ui/event_system.h"
#include "levels/level_manager.h"
#include "player/player_input.h"
#include "support/game_globals.h"
#include "support/test_world.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_page.h"

namespace pel::test {

class MenuWorld {
public:
    MenuWorld() {
        ScopedGameGlobals::ResetPlayFlags();
        PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
    }
    ~MenuWorld() { PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER; }

    Engine& engine() { return world.engine(); }
    InputDevices& devices() { return input.devices(); }

    void Frame() {
        input.BeginFrame(frame_++);
        world.engine().Step(1.f / 60.f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    template <class F>
    bool FramesUntil(F&& cond, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
    // Down for one frame, up on the next.
    void Press(Key k) {
        devices().OnKey(k, true);
        Frame();
        devices().OnKey(k, false);
        Frame();
    }

    // Boots the game; with no save it goes straight into the first level.
    bool BootIntoFirstLevel() {
        if (!world.engine().LoadSceneNow("scenes/boot")) return false;
        return FramesUntil([this] { return levelManager() && world.engine().FindWithTag("Player"); }, 120) &&
               FramesUntil([] { return !LevelManager::isLevelChanging; }, 120);
    }

    LevelManager* levelManager() {
        GameObject* o = world.engine().FindWithTag("LevelManager");
        return o ? o->GetComponent<LevelManager>() : nullptr;
    }
    PauseMenu* menu() { return PauseMenu::instance.get(); }
    std::string currentPage() {
        PauseMenu* m = menu();
        return m && m->currentPage ? m->currentPage->gameObject()->name() : std::string();
    }
    std::string selected() {
        EventSystem* es = EventSystem::current.get();
        GameObject* o = es ? es->currentSelectedGameObject() : nullptr;
        return o ? o->name() : std::string();
    }
    // Moves the selection down (or up) by `steps` items with the arrow keys.
    void MoveSelection(int steps) {
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) Press(steps < 0 ? Key::Up : Key::Down);
    }
    // Presses the control the selection is on.
    void Submit() { Press(Key::Return); }
    // Waits out the panel's shrink and punch.
    void Settle() { Frames(30); }

    TestWorld world{true};
    InputSystem input;

private:
    int64_t frame_ = 0;
};

}  // namespace pel::test
