#pragma once
// Development aids that players never see: outside a development build the scene object deactivates
// itself when it is created.
#include "core/object.h"

namespace pel {

class DisableInBuild : public Component {
public:
    void OnCreate() override;
};

}  // namespace pel
