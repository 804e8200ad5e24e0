#pragma once
// Done once a lock on the world map has opened: sits on every lock node, and counts the lock as removed
// when it is open and its opening has been shown (not while it still looks shut).
#include "diagnostics/achievement.h"

namespace pel {

class LockNode;

class AchievementLockRemoved : public Achievement {
public:
    Ref<LockNode> lockNode;  // on this object

    void OnUpdate() override;

protected:
    void FindCollaborator() override;
};

}  // namespace pel
