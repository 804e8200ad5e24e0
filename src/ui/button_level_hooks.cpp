/*
 * Gives menu buttons three level actions, registered as operations under their names. Each first
 * looks up what it needs, then closes the pause menu if there is one, and only then acts on the
 * level or the hint.
 */
#include "ui/button_level_hooks.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "levels/level_manager.h"
#include "solver/level_hint.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(ButtonLevelHooks) {}
PEL_REGISTER_OPERATION(ButtonLevelHooks, "ReturnToMap", &ButtonLevelHooks::ReturnToMap);
PEL_REGISTER_OPERATION(ButtonLevelHooks, "RestartLevel", &ButtonLevelHooks::RestartLevel);
PEL_REGISTER_OPERATION(ButtonLevelHooks, "ShowHint", &ButtonLevelHooks::ShowHint);

// Looked up by tag on each call and not kept; null when no object has the tag or it lacks the
// component.
LevelManager* ButtonLevelHooks::FindLevelManager() {
    GameObject* o = Engine::Get().FindWithTag("LevelManager");
    return o ? o->GetComponent<LevelManager>() : nullptr;
}

void ButtonLevelHooks::ReturnToMap() {
    LevelManager* lm = FindLevelManager();
    if (!lm) return;
    if (PauseMenu* m = PauseMenu::instance.get()) m->ExitMenu(true);
    // Clearing both flags and leaving is a return without a win.
    lm->ReturnToWorldMap(false, false);
}

void ButtonLevelHooks::RestartLevel() {
    LevelManager* lm = FindLevelManager();
    if (!lm) return;
    if (PauseMenu* m = PauseMenu::instance.get()) m->ExitMenu(true);
    lm->RestartLevel();
}

void ButtonLevelHooks::ShowHint() {
    LevelHint* hint = LevelHint::instance.get();
    // Both are checked before the menu closes, so without a hint or a level the click leaves the
    // menu open.
    if (!hint || !FindLevelManager()) return;
    if (PauseMenu* m = PauseMenu::instance.get()) m->ExitMenu(true);
    hint->RequestHint();
}

}  // namespace pel
