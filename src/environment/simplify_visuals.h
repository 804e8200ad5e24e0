#pragma once
// The player's visual options as the game sees them while it runs: one flag per option (on when the
// stored setting is 1), and the two "changed" flags the option toggles raise so that whatever switches
// the matching groups of scene objects applies them on its next frame and clears them.
#include "progress/settings.h"

namespace pel {

struct SimplifyVisuals {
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
};

}  // namespace pel
