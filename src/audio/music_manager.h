#pragma once
// The background music. For now only the ending-song switch that each level's start position sets;
// the playlist itself is added on top of this class later.
#include "core/object.h"

namespace pel {

class MusicManager : public Component {
public:
    // True while a level whose start position is marked as the end level is on.
    static bool isEndingSongPlaying;
};

}  // namespace pel
