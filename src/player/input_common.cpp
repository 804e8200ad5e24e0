/*
 * Takes two input handles at creation, sets the input mode shared through PlayerInput once at
 * start, then polls each handle every update for its one action.
 */
#include "player/input_common.h"

#include "core/application.h"
#include "core/engine.h"
#include "core/registry.h"
#include "levels/level_manager.h"
#include "player/player_input.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(InputCommon) {
    type.State("inputMode", [](const InputCommon&) { return EnumToString(PlayerInput::inputMode); });
}

void InputCommon::OnCreate() {
    if (!InputSystem::Exists()) return;
    inputPlayer = InputSystem::Get().GetPlayer(kPlayerZero);
    systemInputPlayer = InputSystem::Get().GetPlayer(kSystemPlayer);
}

void InputCommon::OnStart() {
    // Either condition is enough: a mobile platform gets MOUSE even with the setting at 0.
    // ClickToMove and Movement::Walk branch on this mode.
    const bool onScreen = Settings::GetInt(settings_keys::UseOnScreenControls) != 0 || Application::isMobilePlatform;
    PlayerInput::inputMode = onScreen ? PlayerInput::InputMode::MOUSE : PlayerInput::InputMode::CONTROLLER;
}

void InputCommon::OnUpdate() {
    if (inputPlayer.GetButtonDown("Restart"))
        if (GameObject* o = Engine::Get().FindWithTag("LevelManager"))
            if (auto* lm = o->GetComponent<LevelManager>()) lm->RestartLevel();
    if (systemInputPlayer.GetButtonDown("Quit")) Application::Quit();
}

}  // namespace pel
