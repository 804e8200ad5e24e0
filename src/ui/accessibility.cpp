#include "ui/accessibility.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/log.h"
#include "core/scene2d/text_label.h"
#include "core/tween/tween_manager.h"
#include "progress/settings.h"

namespace pel {
namespace {

struct Options {
    bool colorBlindCues = false;
    bool reducedMotion = false;
    int textSize = 1;
};

Options g_options;
bool g_read = false;
uint64_t g_readAt = 0;

// The settings store already reads a value its key cannot take as the nearest valid one, with one
// warning naming the file and place; the clamp here only keeps this reader safe on its own.
int32_t ReadInRange(const SettingKey& k, int32_t lo, int32_t hi) { return std::clamp(Settings::GetInt(k), lo, hi); }

const Options& Current() {
    const uint64_t now = Settings::changeCount();
    if (!g_read || now != g_readAt) {
        g_options.colorBlindCues = ReadInRange(settings_keys::ColorBlindCues, 0, 1) == 1;
        g_options.reducedMotion = ReadInRange(settings_keys::ReducedMotion, 0, 1) == 1;
        g_options.textSize = ReadInRange(settings_keys::TextSize, 0, 2);
        g_read = true;
        g_readAt = Settings::changeCount();  // the reads themselves may have moved a damaged file aside
    }
    return g_options;
}

}  // namespace

bool Accessibility::ColorBlindCues() { return Current().colorBlindCues; }
bool Accessibility::ReducedMotion() { return Current().reducedMotion; }
int Accessibility::TextSize() { return Current().textSize; }

float Accessibility::TextScale(int textSize) {
    switch (std::clamp(textSize, 0, 2)) {
        case 0: return 0.75f;
        case 2: return 1.5f;
        default: return 1.f;
    }
}

void Accessibility::Apply() {
    const Options& o = Current();
    TweenManager::motionReduced = o.reducedMotion;
    TextLabel::sizeScale = TextScale(o.textSize);
}

void Accessibility::Forget() { g_read = false; }

}  // namespace pel
