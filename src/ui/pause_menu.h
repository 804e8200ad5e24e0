#pragma once
// Stand-in for the pause menu: only the query that player input, camera panning and the touch overlay
// make each frame. The menu itself replaces this file.
#include "core/object.h"

namespace pel {

class PauseMenu : public Component {
public:
    static Ref<PauseMenu> instance;
    // Whether the menu is open (stand-in: never).
    static bool GetIsActive() { return false; }
};

}  // namespace pel
