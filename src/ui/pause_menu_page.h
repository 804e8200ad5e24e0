#pragma once
// A page of the pause menu (the main page, options, controls, credits ...) and the items on it.
//
// A page gathers its items (PauseMenuItem among its children, shown or not) when it is created. When the
// page is shown, SelectFirst selects the first item's control so that keys and the controller start
// there; on a touch device nothing is selected, since nothing there is navigated by keys.
#include <string>
#include <vector>

#include "core/object.h"

namespace pel {

class Button;
class Slider;

class PauseMenuItem : public Component {
public:
    std::string text;  // set on the scene object: the item's caption
    Ref<Button> button;
    Ref<Slider> slider;

    // Writes `text` into every text label among the item's children.
    void UpdateText();
    Button* GetButton() const { return button.get(); }
    Slider* GetSlider() const { return slider.get(); }

    void OnCreate() override;
    void OnStart() override { UpdateText(); }
};

class PauseMenuPage : public Component {
public:
    std::vector<Ref<PauseMenuItem>> menuItems;

    const std::vector<Ref<PauseMenuItem>>& GetMenuItems() const { return menuItems; }
    // Selects the first item's control (nothing on a mobile platform).
    void SelectFirst();

    void OnCreate() override;
};

}  // namespace pel
