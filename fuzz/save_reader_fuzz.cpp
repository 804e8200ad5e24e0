// Feeds arbitrary bytes to the readers of the save file and the settings file. Neither may crash, leak
// or misbehave, and whatever one accepts must come out of its own writer the same way it went in.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/log.h"
#include "progress/level_save.h"
#include "progress/settings.h"

namespace {

bool SameSave(const pel::Save& a, const pel::Save& b) {
    if (a.saveTime != b.saveTime || !(a.worldMapSelectorPosition == b.worldMapSelectorPosition)) return false;
    if (a.levels.size() != b.levels.size()) return false;
    for (size_t i = 0; i < a.levels.size(); ++i) {
        const auto& x = a.levels[i];
        const auto& y = b.levels[i];
        if (x.id != y.id || x.accessibilityTransitionPlayed != y.accessibilityTransitionPlayed ||
            x.isCompleted != y.isCompleted || x.isCollectibleCollected != y.isCollectibleCollected)
            return false;
    }
    return true;
}

void CheckSave(std::string_view text) {
    pel::Save save;
    std::string error;
    if (!pel::SaveFromText(text, save, error)) return;
    pel::Save again;
    if (!pel::SaveFromText(pel::SaveToText(save), again, error) || !SameSave(save, again)) std::abort();
}

void CheckSettings(std::string_view text) {
    pel::Json j;
    std::string error;
    if (!pel::ParseJson(text, j, error)) return;
    pel::SettingsSaveObject settings;
    if (!pel::Settings::FromJson(j, settings, error)) return;
    pel::Json written;
    pel::SettingsSaveObject again;
    if (!pel::ParseJson(pel::DumpJson(pel::Settings::ToJson(settings)), written, error) ||
        !pel::Settings::FromJson(written, again, error) || again.settingsInt != settings.settingsInt)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Rejections are logged; keep the log from growing over millions of runs.
    static const bool quiet = [] {
        pel::Log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSave(text);
    CheckSettings(text);
    return 0;
}
