#pragma once
// Gives every level's solid ground its tile pattern without each level file asking for it: when a layer
// tagged "GridSolid" appears that has no TilePatternGenerator of its own, this adds one with the shared
// pattern data and paints it at once, before the level's first frame is drawn. A level that brings its
// own generator (with other data) keeps it.
//
// Lives in the level-common scene, which outlasts the level scenes it is loaded beside, so a restart's
// fresh ground is dressed as well.
#include <memory>
#include <vector>

#include "core/object.h"
#include "environment/pattern_generator_data.h"

namespace pel {

class TilePatternGenerator;

class GroundPatternSetup : public Component {
public:
    static constexpr const char* groundTag = "GridSolid";

    // ---- set on the scene object ----
    std::shared_ptr<PatternGeneratorData> data;

    // ---- run-time state ----
    std::vector<Ref<GameObject>> dressed;  // the grounds looked after so far that still exist

    // Dresses every ground in the loaded scenes that has no generator yet. Returns how many it dressed.
    int DressGrounds();

    void OnUpdate() override;

private:
    bool AnyDressedLeft();
};

}  // namespace pel
