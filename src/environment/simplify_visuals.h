#pragma once
// Applies the player's five visual options to the scene: decorations (the level's scaffolding layer and
// the ground's decorated pattern, repainted as a plain checker when they go off and with a new random
// pattern when they come back), background, weather, water and transition effects. Each option
// switches its group of scene objects on or off at once when it changes on the options page, and again
// whenever a level comes up. The flags are shared: the option toggles write them and raise the
// "changed" flags, and the one SimplifyVisuals in the level-common scene applies them on its next frame.
#include <vector>

#include "core/object.h"
#include "progress/settings.h"

namespace pel {

class Reflection;
class TilePatternGenerator;

class SimplifyVisuals : public Component {
public:
    static inline bool isDecorationsEnabled = true;
    static inline bool isBackgroundEnabled = true;
    static inline bool isWeatherEnabled = true;
    static inline bool isWaterEnabled = true;
    static inline bool isTransitionFXEnabled = true;
    static inline bool settingsChanged = false;
    static inline bool decorationsSettingChanged = false;

    // Reads all five from the settings store.
    static void ReadSettings() {
        isDecorationsEnabled = Settings::GetInt(settings_keys::DecorationsEnabled) == 1;
        isBackgroundEnabled = Settings::GetInt(settings_keys::BackgroundEnabled) == 1;
        isWeatherEnabled = Settings::GetInt(settings_keys::WeatherEnabled) == 1;
        isWaterEnabled = Settings::GetInt(settings_keys::WaterEnabled) == 1;
        isTransitionFXEnabled = Settings::GetInt(settings_keys::TransitionFXEnabled) == 1;
    }

    // ---- set on the scene object ----
    std::vector<Ref<GameObject>> backgroundObjects;
    std::vector<Ref<GameObject>> weatherObjects;
    std::vector<Ref<GameObject>> waterObjects;  // besides every object tagged "Water"
    std::vector<Ref<GameObject>> transitionFXObjects;
    Ref<Reflection> reflection;  // the water's: its material is simplified with the water option off

    // ---- looked up ----
    Ref<GameObject> scaffoldingObject;  // the level's layer tagged "GridScaffolding"
    Ref<TilePatternGenerator> patternGenerator;  // on the level's layer tagged "GridSolid"
    std::vector<Ref<GameObject>> taggedWater;    // the parts of the water, found once by their tag

    // Switches every group to the current options.
    void Apply();

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
