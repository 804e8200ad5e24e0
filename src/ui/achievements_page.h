#pragma once
// The achievements page of the pause menu: every achievement of the catalogue in its order, its title,
// whether it is done, and beneath it what to do for it. The list is written into `list` each frame the
// page is shown, so a feat completed while the menu is open (or before it) shows at once.
#include <string>

#include "core/object.h"

namespace pel {

class TextLabel;

class AchievementsPage : public Component {
public:
    Ref<TextLabel> list;  // set on the scene object
    Ref<TextLabel> count; // "3 of 8 done"; optional

    // The list's text for the achievements as they stand, with colour tags.
    static std::string ListText();
    static std::string CountText();

    void OnEnable() override { Refresh(); }
    void OnUpdate() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace pel
