/*
 * Collects the items of a page and chooses where keyboard or controller navigation starts. Each
 * item looks up its own Button and Slider at creation, and SelectFirst later walks the page's list
 * to hand one of those controls to the event system.
 */
#include "ui/pause_menu_page.h"

#include "core/application.h"
#include "core/registry.h"
#include "core/scene2d/text_label.h"
#include "core/ui/button.h"
#include "core/ui/event_system.h"
#include "core/ui/slider.h"

namespace pel {

PEL_REGISTER_COMPONENT(PauseMenuItem) { type.Field("text", &PauseMenuItem::text); }

PEL_REGISTER_COMPONENT(PauseMenuPage) {
    type.State("menuItems", [](const PauseMenuPage& p) { return int(p.menuItems.size()); });
}

void PauseMenuItem::OnCreate() {
    // Either may be missing; an item with neither is passed over by SelectFirst.
    button = GetComponent<Button>();
    slider = GetComponent<Slider>();
}

void PauseMenuItem::UpdateText() {
    for (TextLabel* l : gameObject()->GetComponentsInChildren<TextLabel>(true)) l->text = text;
}

void PauseMenuPage::OnCreate() {
    menuItems.clear();
    // Gathered once, in the order the search returns them, which is the order SelectFirst tries
    // them in.
    for (PauseMenuItem* i : gameObject()->GetComponentsInChildren<PauseMenuItem>(true)) menuItems.push_back(i);
}

void PauseMenuPage::SelectFirst() {
    EventSystem* es = EventSystem::current.get();
    if (!es) return;
    if (Application::isMobilePlatform) {
        es->ClearSelection();
        return;
    }
    for (const Ref<PauseMenuItem>& item : menuItems) {
        if (!item) continue;
        // On an item that has both controls the button wins over the slider.
        if (Button* b = item->GetButton()) {
            es->SetSelectedGameObject(b->gameObject());
            return;
        }
        // The first item is what the player starts on, whatever kind of control it is.
        if (Slider* s = item->GetSlider()) {
            es->SetSelectedGameObject(s->gameObject());
            return;
        }
    }
}

}  // namespace pel
