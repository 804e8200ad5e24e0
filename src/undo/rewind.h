#pragma once
// Stand-in for the undo history: only the names that the carrying logic and the mechanisms call, with no
// behaviour yet (no snapshots are kept). The undo history replaces this file.
#include "core/object.h"

namespace pel {

class Rewind : public Component {
public:
    // Raised for two frames by a restore, so mechanisms skip sounds, flashes and waits while it settles.
    static inline bool isUndoing = false;
    // True while the history is not empty.
    static inline bool canRewind = false;

    // Pushes a snapshot of the level (stand-in: nothing).
    void SaveState() {}
};

}  // namespace pel
