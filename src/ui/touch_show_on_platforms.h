#pragma once
// Keeps its object only on the platforms it is meant for: before its first frame the object is switched
// off on a mobile platform unless `mobile` is set, elsewhere unless `pc` is set.
#include "core/object.h"

namespace pel {

class ShowOnPlatforms : public Component {
public:
    // ---- set on the scene object ----
    bool pc = true;
    bool mobile = false;

    void OnStart() override;
};

}  // namespace pel
