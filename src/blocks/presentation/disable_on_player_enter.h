#pragma once
// A decoration that disappears for good when the player steps into its cell (grass that is trodden
// down, a hint marker that has done its job).
#include "core/object.h"

namespace pel {

class DisableOnPlayerEnter : public Component {
public:
    void OnUpdate() override;
};

}  // namespace pel
