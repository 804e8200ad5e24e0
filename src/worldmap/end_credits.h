#pragma once
// On the world map, back from the level that ends the game: once the map's reveals have played, the
// pause menu opens on its credits page, once per win of that level.
#include <string>

#include "core/object.h"

namespace pel {

class EndCredits : public Component {
public:
    // ---- set on the scene object ----
    // The name of the pause menu's credits page.
    std::string creditsPage = "Credits";

    void OnUpdate() override;
};

}  // namespace pel
