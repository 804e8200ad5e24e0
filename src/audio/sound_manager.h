#pragma once
// The one sound-effect manager, in the boot scene. For now it only keeps the level-start quiet window:
// the voices, the named sounds and the talk chirps are added on top of this class later.
#include "core/object.h"

namespace pel {

class SoundManager : public Component {
public:
    static Ref<SoundManager> instance;

    // Seconds of silence after a level starts (set on the scene object).
    float levelStartCoolDown = 0;
    // Game time of the last ResetCoolDown.
    float levelStartTime = 0;

    // Opens the quiet window: called when a level manager starts and on every level change.
    void ResetCoolDown();
    // True while the quiet window after a level start is still open.
    bool IsInLevelStartCoolDown() const;

    void OnCreate() override;
};

}  // namespace pel
