#include "environment/simplify_visuals.h"

#include "core/engine.h"
#include "core/registry.h"
#include "core/scene.h"
#include "environment/reflection.h"
#include "environment/tile_pattern_generator.h"

namespace pel {

PEL_REGISTER_COMPONENT(SimplifyVisuals) {
    type.Field("backgroundObjects", &SimplifyVisuals::backgroundObjects);
    type.Field("weatherObjects", &SimplifyVisuals::weatherObjects);
    type.Field("waterObjects", &SimplifyVisuals::waterObjects);
    type.Field("transitionFXObjects", &SimplifyVisuals::transitionFXObjects);
    type.Field("reflection", &SimplifyVisuals::reflection);
    type.State("isDecorationsEnabled", [](const SimplifyVisuals&) { return SimplifyVisuals::isDecorationsEnabled; });
    type.State("isBackgroundEnabled", [](const SimplifyVisuals&) { return SimplifyVisuals::isBackgroundEnabled; });
    type.State("isWeatherEnabled", [](const SimplifyVisuals&) { return SimplifyVisuals::isWeatherEnabled; });
    type.State("isWaterEnabled", [](const SimplifyVisuals&) { return SimplifyVisuals::isWaterEnabled; });
    type.State("isTransitionFXEnabled", [](const SimplifyVisuals&) { return SimplifyVisuals::isTransitionFXEnabled; });
}

namespace {
void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->SetActive(on);
}
}  // namespace

void SimplifyVisuals::OnStart() {
    ReadSettings();
    // The shared groups follow the stored options from the first frame, level or not.
    settingsChanged = true;
}

void SimplifyVisuals::OnUpdate() {
    if (!scaffoldingObject || !patternGenerator) {
        // A level's layers come and go with the level: each new level gets the options applied.
        Engine& e = Engine::Get();
        GameObject* scaffolding = e.FindWithTag("GridScaffolding");
        GameObject* ground = e.FindWithTag("GridSolid");
        TilePatternGenerator* generator = ground ? ground->GetComponent<TilePatternGenerator>() : nullptr;
        if (scaffolding) scaffoldingObject = scaffolding;
        if (generator) patternGenerator = generator;
        if (scaffolding || generator) settingsChanged = true;
    }
    if (settingsChanged) Apply();
    settingsChanged = false;
    decorationsSettingChanged = false;
}

void SimplifyVisuals::Apply() {
    SetAllActive(backgroundObjects, isBackgroundEnabled);
    SetAllActive(weatherObjects, isWeatherEnabled);
    SetAllActive(transitionFXObjects, isTransitionFXEnabled);
    if (scaffoldingObject) scaffoldingObject->SetActive(isDecorationsEnabled);
    if (decorationsSettingChanged && patternGenerator) {
        if (isDecorationsEnabled)
            patternGenerator->Generate();
        else
            patternGenerator->GenerateSimple();
    }
    SetAllActive(waterObjects, isWaterEnabled);
    // Every part of the water carries the tag, so a part added to the scene needs no list entry. The
    // search sees switched-off parts too: the option itself switches them off.
    if (taggedWater.empty()) {
        Engine& e = Engine::Get();
        for (int i = 0; i < e.sceneCount(); ++i)
            for (auto& o : e.GetSceneAt(i)->objects())
                if (!o->IsDestroyed() && o->CompareTag("Water")) taggedWater.emplace_back(o.get());
    }
    std::erase_if(taggedWater, [](const Ref<GameObject>& o) { return !o; });
    SetAllActive(taggedWater, isWaterEnabled);
    // The water's own look follows the option too, so it comes back as it was when switched on again.
    if (Reflection* r = reflection.get()) {
        if (isWaterEnabled)
            r->DefaultVisuals();
        else
            r->SimplifyVisuals();
    }
}

}  // namespace pel
