#include "core/ui/ui_sounds.h"

namespace pel {
namespace {
UiSoundHandler& Handler() {
    static UiSoundHandler h;
    return h;
}
}  // namespace

void SetUiSoundHandler(UiSoundHandler handler) { Handler() = std::move(handler); }

void PlayUiSound(UiSound sound, GameObject* control) {
    // Copied first: the handler may replace itself.
    if (UiSoundHandler h = Handler()) h(sound, control);
}

}  // namespace pel
