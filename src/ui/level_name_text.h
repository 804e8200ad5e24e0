#pragma once
// Shows the name of the level being played (its world-map node's name) in every label of `texts`; the
// labels are empty where no level is played, as on the world map.
#include <vector>

#include "core/object.h"

namespace pel {

class TextLabel;

class LevelNameText : public Component {
public:
    std::vector<Ref<TextLabel>> texts;  // set on the scene object
    Ref<GameObject> levelManager;       // the object tagged "LevelManager", looked up while missing

    void OnUpdate() override;
};

}  // namespace pel
