#include "environment/ground_pattern_setup.h"

#include <algorithm>

#include "core/engine.h"
#include "core/registry.h"
#include "core/tile_layer.h"
#include "environment/tile_pattern_generator.h"

namespace pel {

PEL_REGISTER_COMPONENT(GroundPatternSetup) {
    type.Field("data", &GroundPatternSetup::data);
    type.State("dressed", [](const GroundPatternSetup& s) {
        return int(std::count_if(s.dressed.begin(), s.dressed.end(), [](auto& r) { return bool(r); }));
    });
}

void GroundPatternSetup::OnUpdate() {
    // While the level's ground stands there is nothing to look for: the search runs only between the
    // unload of one level and the load of the next.
    if (AnyDressedLeft()) return;
    DressGrounds();
}

bool GroundPatternSetup::AnyDressedLeft() {
    std::erase_if(dressed, [](const Ref<GameObject>& r) { return !r; });
    return !dressed.empty();
}

int GroundPatternSetup::DressGrounds() {
    int count = 0;
    for (GameObject* ground : Engine::Get().FindAllWithTag(groundTag)) {
        if (std::any_of(dressed.begin(), dressed.end(), [&](auto& r) { return r.get() == ground; })) continue;
        if (!ground->GetComponent<TileLayer>()) continue;
        dressed.emplace_back(ground);
        if (ground->GetComponent<TilePatternGenerator>()) continue;  // the level brought its own
        auto* generator = ground->AddComponent<TilePatternGenerator>();
        generator->data = data;
        generator->map = ground->GetComponent<TileLayer>();
        generator->PaintOnce();
        ++count;
    }
    return count;
}

}  // namespace pel
