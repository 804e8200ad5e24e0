#pragma once
// Shows its objects only while a level is played with the pointer or touch (MOUSE input mode): the
// on-screen buttons that only make sense inside a level. On the world map, which has no grid map, and
// in CONTROLLER mode they are hidden.
#include <vector>

#include "core/object.h"

namespace pel {

class DisableObjectsInWorldMap : public Component {
public:
    std::vector<Ref<GameObject>> objects;  // set on the scene object

    void OnUpdate() override;
};

}  // namespace pel
