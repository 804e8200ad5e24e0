#pragma once
// Decoration: launches rockets straight up near the robot at random intervals; they burst at a random
// height instead of hitting anything. Place it below the view: rockets start at its height and depth.
#include "blocks/firework_behaviour.h"

namespace pel {

class FireworkSpawner : public FireworkBehaviour {
public:
    // ---- set on the scene object ----
    float explodeHeightMin = 0;  // kept for the data; the rocket template's maximum bounds the height
    float explodeHeightMax = 0;  // the lowest burst height (world y)
    float spawnTimeMin = 0;      // seconds between two launches
    float spawnTimeMax = 0;

    float nextSpawnTime = 0;
    Ref<GameObject> player;      // the object tagged "Player"

    void OnStart() override;
    void OnUpdate() override;

private:
    void ScheduleNext();
};

}  // namespace pel
