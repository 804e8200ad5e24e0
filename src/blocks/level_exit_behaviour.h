#pragma once
// The level's exit (tagged "Exit"): the robot walking in ends the level and returns to the world map with
// the level completed and, if the Atom was taken, collected. The Atom and the undo history mark it.
#include "blocks/block_behaviour.h"

namespace pel {

class LevelExitBehaviour : public BlockBehaviour {
public:
    bool isCollectibleCollected = false;

    bool GetIsCollectibleCollected() const { return isCollectibleCollected; }
    // Marks the Atom as taken (the Atom itself, and the undo history restoring an exit saved that way).
    void PickUpCollectible() { isCollectibleCollected = true; }

    void OnBeginActivate() override;

    // While the solver steps a level to search it, reaching the exit is written down here instead of
    // ending the level, so that the search can go back and try other moves in the same game.
    struct Probe {
        bool active;
        bool reached;
        bool collected;  // the Atom had been taken when the exit was reached
    };
    static inline Probe probe{false, false, false};
};

}  // namespace pel
