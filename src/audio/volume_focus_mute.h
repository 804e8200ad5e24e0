#pragma once
// Silences the game while its window does not have the focus, when the setting "MuteWhenUnfocused" (default
// 1) asks for it. It works on the mixer's master level, so the effects and music volumes the player chose
// are kept as they were and come back with the focus; the level glides over one mixing block, so the cut
// makes no click. The setting is read each time the focus changes, never every frame.
#include "core/object.h"

namespace pel {

class FocusMute : public Component {
public:
    // Whether the game is muted now because it lost the focus.
    bool isMuted() const { return muted_; }

    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Unmute();

    bool focused_ = true;
    bool muted_ = false;
    float masterDb_ = 0;  // the master level before the mute
};

}  // namespace pel
