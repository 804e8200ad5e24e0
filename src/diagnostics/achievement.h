#pragma once
// The base of every achievement trigger. A trigger sits on the object whose feat it watches (the robot,
// a block, a world-map node), finds its collaborator at creation and calls SetAchievementComplete() when
// it sees the feat; the completion is stored under `ID` (see achievements.h) and shown once on screen.
#include <string>

#include "core/object.h"

namespace pel {

class Achievement : public Component {
public:
    // ---- set on the scene object ----
    std::string ID;                  // names the achievement in the store and the catalogue
    bool debug = false;              // log and mark what the trigger counts
    bool disableWhenComplete = true; // stop watching once the achievement is done

    // Records the completion (once per player) and, with disableWhenComplete, switches the trigger off.
    void SetAchievementComplete();
    bool IsAchievementComplete() const;

    void OnCreate() override;
    void OnStart() override;

protected:
    // Each trigger's own set-up at creation: finding its collaborator.
    virtual void FindCollaborator() {}
};

}  // namespace pel
