#pragma once
// Where the robot starts in a level: it is placed just above this object and allowed to move.
#include "core/object.h"

namespace pel {

class LevelStartPosition : public Component {
public:
    // True on the level that plays the ending song.
    bool isEndLevel = false;

    void OnStart() override;
};

}  // namespace pel
