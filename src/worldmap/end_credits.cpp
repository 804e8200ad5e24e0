/*
 * Polls every frame for a won end level and holds that request until no map reveal is running and
 * a pause menu exists.
 */
#include "worldmap/end_credits.h"

#include "core/registry.h"
#include "levels/level_manager.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_page.h"
#include "worldmap/level_node.h"

namespace pel {

PEL_REGISTER_COMPONENT(EndCredits) { type.Field("creditsPage", &EndCredits::creditsPage); }

void EndCredits::OnUpdate() {
    if (!LevelManager::isEndLevelWon || LevelNode::isTransitionPlaying) return;
    PauseMenu* menu = PauseMenu::instance.get();
    if (!menu) return;
    // Spent before the page lookup, so a page name that matches nothing drops the request.
    LevelManager::isEndLevelWon = false;
    PauseMenuPage* page = nullptr;
    for (PauseMenuPage* p : menu->gameObject()->GetComponentsInChildren<PauseMenuPage>(true))
        if (p->gameObject()->name() == creditsPage) page = p;
    if (!page) return;
    if (!PauseMenu::GetIsActive()) menu->OpenMenu();
    menu->ChangePage(page);
}

}  // namespace pel
