#pragma once
// Blinks the placement area when the player tries to put a block where no panel is. On the first frames
// it makes a hidden copy of the level's panel layer (the object tagged "GridPanels") as its own child,
// just in front of it, with every panel tile swapped for its flash tile; the copy never registers in the
// grid map. A flash shows and hides the copy flashCount times.
#include <string>
#include <vector>

#include "core/object.h"
#include "core/sequence.h"

namespace pel {

class TileLayer;

class PanelFlash : public Component {
public:
    static constexpr float copyDepth = -0.03f;  // local z of the copy: just in front of the panels

    // The first one made, for code that has no reference set.
    static Ref<PanelFlash> instance;

    // ---- set on the scene object ----
    float flashDelay = 0;
    int flashCount = 0;
    std::vector<std::string> originalTiles;  // tile names, paired by index with
    std::vector<std::string> flashTiles;     // the tiles they become in the copy

    // ---- run-time state ----
    Ref<GameObject> flashPanel;     // the blinking copy
    Ref<GameObject> originalPanel;  // the level's panel layer
    Ref<TileLayer> map;             // the copy's tile layer
    float lastFlashTime = 0;        // kept for the data; unused
    int currentCount = 0;           // blinks still to come
    bool isInitComplete = false;

    // Blinks the copy; a flash already running starts over. Nothing until the copy exists.
    void StartFlash();
    bool isFlashing() const { return currentCount > 0; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    void SetUp(GameObject* panels);
    Sequence Flash();
    SequenceHandle flash_;
};

}  // namespace pel
